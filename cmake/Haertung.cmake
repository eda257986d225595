# Hardening of the project's own code, as far as the compiler and the linker at hand support it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

check_cxx_compiler_flag(-fstack-protector-strong OKTAQUAD_HAT_STACK_PROTECTOR)
if(OKTAQUAD_HAT_STACK_PROTECTOR)
    target_compile_options(oktaquad_flags INTERFACE -fstack-protector-strong)
endif()

# The checked variants of the C library's string and memory functions. They work only with
# optimisation (the C library warns otherwise, an error here), and a compiler that already sets a
# level of its own would warn of the redefinition.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
    target_compile_options(oktaquad_flags INTERFACE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
endif()

# Read-only relocations and all symbols bound at start, as Debian links its programs; ELF
# linkers only.
check_linker_flag(CXX "LINKER:-z,relro" OKTAQUAD_HAT_RELRO)
check_linker_flag(CXX "LINKER:-z,now" OKTAQUAD_HAT_BIND_NOW)

function(oktaquad_haerte_programm ziel)
    if(OKTAQUAD_HAT_RELRO)
        target_link_options(${ziel} PRIVATE "LINKER:-z,relro")
    endif()
    if(OKTAQUAD_HAT_BIND_NOW)
        target_link_options(${ziel} PRIVATE "LINKER:-z,now")
    endif()
endfunction()
