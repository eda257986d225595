# CPack step before packing: the staged tree made into what a Debian package of a game holds.
set(baum "${CPACK_TEMPORARY_DIRECTORY}")

# Debian keeps games in /usr/games; the install rules keep the usual place for everyone else.
set(programm "${baum}/usr/${CPACK_OKTAQUAD_BINDIR}/oktaquad")
if(EXISTS "${programm}" AND NOT CPACK_OKTAQUAD_BINDIR STREQUAL CPACK_OKTAQUAD_SPIELEDIR)
    file(MAKE_DIRECTORY "${baum}/usr/${CPACK_OKTAQUAD_SPIELEDIR}")
    file(RENAME "${programm}" "${baum}/usr/${CPACK_OKTAQUAD_SPIELEDIR}/oktaquad")
    file(GLOB rest "${baum}/usr/${CPACK_OKTAQUAD_BINDIR}/*")
    if(NOT rest)
        file(REMOVE_RECURSE "${baum}/usr/${CPACK_OKTAQUAD_BINDIR}")
    endif()
    set(programm "${baum}/usr/${CPACK_OKTAQUAD_SPIELEDIR}/oktaquad")
endif()

# The compilers' version notes are of no use to a stripped program, as Debian's own strip step
# knows.
if(EXISTS "${programm}" AND CPACK_OKTAQUAD_OBJCOPY)
    execute_process(COMMAND "${CPACK_OKTAQUAD_OBJCOPY}" --remove-section=.comment
                            --remove-section=.note "${programm}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

# Every directory of the package readable and searchable by all. Directories that installing
# creates on the way keep the packager's umask whatever CMake is told, and a package built under
# umask 077 would install directories only root can enter.
file(GLOB_RECURSE verzeichnisse LIST_DIRECTORIES true "${baum}/*")
foreach(pfad IN LISTS verzeichnisse)
    if(IS_DIRECTORY "${pfad}" AND NOT IS_SYMLINK "${pfad}")
        file(CHMOD "${pfad}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                                   GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()

# No file newer than the commit it was built from, so that the time of the build is not packed.
if(CPACK_OKTAQUAD_SOURCE_DATE_EPOCH)
    execute_process(COMMAND find "${baum}" -newermt "@${CPACK_OKTAQUAD_SOURCE_DATE_EPOCH}"
                            -exec touch -h -d "@${CPACK_OKTAQUAD_SOURCE_DATE_EPOCH}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
