# Builds of one commit give the same bytes wherever and whenever they run: no build folder in
# the program, and one time for everything that records one.
include(CheckCXXCompilerFlag)

check_cxx_compiler_flag("-ffile-prefix-map=/a=/b" OKTAQUAD_HAT_PREFIX_MAP)
if(OKTAQUAD_HAT_PREFIX_MAP)
    target_compile_options(oktaquad_flags INTERFACE
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
endif()

# The time of the last commit, unless the builder gives one; without either (no git, no
# checkout), the files keep their own times.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(OKTAQUAD_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE OKTAQUAD_SOURCE_DATE_EPOCH
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
        if(NOT git_status EQUAL 0)
            set(OKTAQUAD_SOURCE_DATE_EPOCH "")
        endif()
    endif()
    if(NOT OKTAQUAD_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(OKTAQUAD_SOURCE_DATE_EPOCH "")
    endif()
endif()
