# What `make install` puts where (below CMAKE_INSTALL_PREFIX, and DESTDIR
# when given), and the Debian package `make package` builds from the same
# rules with CPack.
#
#   bin/hob                  the shell
#   share/man/man1/hob.1     its manual page, naming the prefix
#   share/hob/macros.hob     the sample macro file
#
# The Makefile's uninstall target removes exactly these three files. The
# package has them below /usr with the binary stripped and the manual page
# compressed (share/man/man1/hob.1.gz), and share/doc/hob/copyright.

install(TARGETS hob RUNTIME DESTINATION bin)
install(CODE "set(HOB_MAN_SOURCE \"${CMAKE_SOURCE_DIR}/doc/hob.1\")
set(HOB_MAN_STAGE \"${CMAKE_BINARY_DIR}/man\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_man.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/examples/macros.hob DESTINATION share/hob)

# Installing needs the shell alone: the tests are not built for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hob)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "HOB developers <hob@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive command shell and macro language from MS-DOS")
set(CPACK_PACKAGE_DESCRIPTION "HOB is an interactive command shell and macro language first made for \
MS-DOS, rebuilt for POSIX hosts: a line editor with history, macros with \
arguments and labels, logical names, computations and its own redirection; \
every other line goes to the user's own shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION shells)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A static binary needs no shared library; a dynamic one (HOB_STATIC off, as
# in the sanitizer build) gets its dependencies from dpkg-shlibdeps where
# that is installed (Debian package dpkg-dev).
find_program(HOB_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT HOB_STATIC AND HOB_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The binary stripped; the manual page compressed and the copyright file
# added in the staging directory (cmake/package_files.cmake).
set(CPACK_STRIP_FILES ON)
find_program(HOB_GZIP gzip)
set(CPACK_HOB_GZIP ${HOB_GZIP})
set(CPACK_HOB_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_files.cmake)
include(CPack)
