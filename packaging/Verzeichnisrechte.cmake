# CPack step before packing: every directory of the package readable and searchable by all.
# Directories that installing creates on the way keep the packager's umask whatever CMake is
# told, and a package built under umask 077 would install directories only root can enter.
file(GLOB_RECURSE verzeichnisse LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(pfad IN LISTS verzeichnisse)
    if(IS_DIRECTORY "${pfad}" AND NOT IS_SYMLINK "${pfad}")
        file(CHMOD "${pfad}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                                   GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
