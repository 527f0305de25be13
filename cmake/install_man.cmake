# Run by `cmake --install` (and so by CPack): installs the manual page with
# the prefix it is installed below written into its ".ds Pf" line, so that
# its FILES and EXAMPLES name the paths of this installation.
# HOB_MAN_SOURCE and HOB_MAN_STAGE are set by the install rules before it.
file(READ "${HOB_MAN_SOURCE}" page)
string(REGEX REPLACE "\n\\.ds Pf [^\n]*\n" "\n.ds Pf ${CMAKE_INSTALL_PREFIX}\n" page "${page}")
file(WRITE "${HOB_MAN_STAGE}/hob.1" "${page}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/man/man1" TYPE FILE
     FILES "${HOB_MAN_STAGE}/hob.1")
