# The installed layout, for make install (cmake --install) and the Debian
# package (make deb) alike: the editor and its help file together in
# PREFIX/lib/yakocfg, so the help is found beside the real executable, a link
# in PREFIX/bin, the manual page, and the copyright and changelog files.
# CPack builds the package from these install rules; dpkg-shlibdeps works out
# the libraries it depends on.

set(YAKO_PACKAGE_MAINTAINER "yakocfg developers <yakocfg@example.org>"
  CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(YAKO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog names this version; its date is the build's (or
# SOURCE_DATE_EPOCH's, for a reproducible package).
string(TIMESTAMP YAKO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${YAKO_PACKAGE_DIR}/changelog @ONLY)
file(CREATE_LINK ../lib/yakocfg/yakocfg ${YAKO_PACKAGE_DIR}/yakocfg SYMBOLIC)

# Compressed the Debian way: best compression, no name or time stamp inside.
function(yako_gzip source target)
  add_custom_command(
    OUTPUT ${target}
    COMMAND gzip -9n < ${source} > ${target}
    DEPENDS ${source})
endfunction()
yako_gzip(${CMAKE_SOURCE_DIR}/man/yakocfg.1 ${YAKO_PACKAGE_DIR}/yakocfg.1.gz)
yako_gzip(${YAKO_PACKAGE_DIR}/changelog ${YAKO_PACKAGE_DIR}/changelog.gz)
# Everything the package holds (make deb builds only this).
add_custom_target(package_contents ALL DEPENDS ${YAKO_PACKAGE_DIR}/yakocfg.1.gz ${YAKO_PACKAGE_DIR}/changelog.gz)
add_dependencies(package_contents yakocfg helpfile completion)

install(TARGETS yakocfg RUNTIME DESTINATION lib/yakocfg)
# Stripped as Debian strips: no symbols, no compiler notes.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
  --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/yakocfg/yakocfg\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_BINARY_DIR}/VOVEVID.ORE DESTINATION lib/yakocfg)
install(FILES ${YAKO_PACKAGE_DIR}/yakocfg DESTINATION bin)
install(FILES ${YAKO_PACKAGE_DIR}/yakocfg.1.gz DESTINATION share/man/man1)
# Where bash-completion looks for a command's completion, by the command's name.
install(FILES ${CMAKE_BINARY_DIR}/yakocfg.bash-completion DESTINATION share/bash-completion/completions
  RENAME yakocfg)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${YAKO_PACKAGE_DIR}/changelog.gz
  DESTINATION share/doc/yakocfg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yakocfg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration editor of the YAKO chat door for SLBBS")
set(CPACK_PACKAGE_DESCRIPTION
  "A full-screen text-mode editor of YAKO.CFG, the configuration of YAKO, a
multi-node chat door for the SLBBS bulletin-board host. It reads the host's
CONFIG.SL2 to find the board's data directory, edits the chat program's
directories, global switches, room preferences and colours, club rooms and
security attributes on five screens by keyboard and mouse, shows help for
every line, and writes the file back. Run with -U, it brings YAKO.CFG up to
the current layout without a screen, for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${YAKO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
include(CPack)
