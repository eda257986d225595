# Read by cpack before it packs: the archives take their times from the commit, not the clock.
if(CPACK_OKTAQUAD_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_OKTAQUAD_SOURCE_DATE_EPOCH}")
endif()
