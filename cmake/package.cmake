# The installed layout, for make install (cmake --install), make uninstall
# and the Debian package (make deb) alike: the editor and its help file
# together in PREFIX/lib/yakocfg, so the help is found beside the real
# executable, a link in PREFIX/bin, the manual page, the bash completion,
# and the copyright and changelog files.
# CPack builds the package from these install rules; dpkg-shlibdeps works out
# the libraries it depends on.
#
# Each installed file's place under the prefix, stated here once. make
# uninstall reads these lines alone (cmake -P cmake/uninstall.cmake, no build
# tree needed), so nothing below them is run there.
set(YAKO_PLACE_PROGRAM lib/yakocfg/yakocfg)
set(YAKO_PLACE_HELP lib/yakocfg/VOVEVID.ORE)
set(YAKO_PLACE_LINK bin/yakocfg)
set(YAKO_PLACE_MANUAL share/man/man1/yakocfg.1.gz)
set(YAKO_PLACE_COMPLETION share/bash-completion/completions/yakocfg)
set(YAKO_PLACE_COPYRIGHT share/doc/yakocfg/copyright)
set(YAKO_PLACE_CHANGELOG share/doc/yakocfg/changelog.gz)
set(YAKO_PLACES ${YAKO_PLACE_PROGRAM} ${YAKO_PLACE_HELP} ${YAKO_PLACE_LINK} ${YAKO_PLACE_MANUAL}
  ${YAKO_PLACE_COMPLETION} ${YAKO_PLACE_COPYRIGHT} ${YAKO_PLACE_CHANGELOG})
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

set(YAKO_PACKAGE_MAINTAINER "yakocfg developers <yakocfg@example.org>"
  CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(YAKO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog names this version; its date is the build's (or
# SOURCE_DATE_EPOCH's, for a reproducible package).
string(TIMESTAMP YAKO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${YAKO_PACKAGE_DIR}/changelog @ONLY)
# The link on the PATH, relative: it points at the program wherever the prefix is.
get_filename_component(YAKO_LINK_DIR ${YAKO_PLACE_LINK} DIRECTORY)
file(RELATIVE_PATH YAKO_LINK_TARGET /${YAKO_LINK_DIR} /${YAKO_PLACE_PROGRAM})
file(CREATE_LINK ${YAKO_LINK_TARGET} ${YAKO_PACKAGE_DIR}/yakocfg SYMBOLIC)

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

# yako_install(FILES|PROGRAM SOURCE PLACE): the file at its place.
function(yako_install kind source place)
  get_filename_component(dir ${place} DIRECTORY)
  get_filename_component(name ${place} NAME)
  if(kind STREQUAL "PROGRAM")
    if(NOT name STREQUAL source)
      message(FATAL_ERROR "the program ${source} cannot be installed as ${place}")
    endif()
    install(TARGETS ${source} RUNTIME DESTINATION ${dir})
  else()
    install(FILES ${source} DESTINATION ${dir} RENAME ${name})
  endif()
endfunction()

yako_install(PROGRAM yakocfg ${YAKO_PLACE_PROGRAM})
# Stripped as Debian strips: no symbols, no compiler notes.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
  --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${YAKO_PLACE_PROGRAM}\" COMMAND_ERROR_IS_FATAL ANY)")
yako_install(FILES ${CMAKE_BINARY_DIR}/VOVEVID.ORE ${YAKO_PLACE_HELP})
yako_install(FILES ${YAKO_PACKAGE_DIR}/yakocfg ${YAKO_PLACE_LINK})
yako_install(FILES ${YAKO_PACKAGE_DIR}/yakocfg.1.gz ${YAKO_PLACE_MANUAL})
# Where bash-completion looks for a command's completion, by the command's name.
yako_install(FILES ${CMAKE_BINARY_DIR}/yakocfg.bash-completion ${YAKO_PLACE_COMPLETION})
yako_install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${YAKO_PLACE_COPYRIGHT})
yako_install(FILES ${YAKO_PACKAGE_DIR}/changelog.gz ${YAKO_PLACE_CHANGELOG})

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
