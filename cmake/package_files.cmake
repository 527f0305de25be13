# Run by CPack once the files are installed into its staging directory and
# before the Debian package is made of them: the manual page is compressed
# as Debian keeps manual pages (gzip -9n: no name, no time stamp), and the
# copyright file goes to share/doc/hob. The binary is stripped by
# CPACK_STRIP_FILES.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(page "${root}/share/man/man1/hob.1")
if(NOT EXISTS "${page}")
    message(FATAL_ERROR "no manual page at ${page}")
endif()
execute_process(COMMAND "${CPACK_HOB_GZIP}" -9nf "${page}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip of ${page} failed")
endif()
file(COPY "${CPACK_HOB_SOURCE_DIR}/doc/copyright" DESTINATION "${root}/share/doc/hob"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
