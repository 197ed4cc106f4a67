# make uninstall: removes what make install put under DESTDIR and the
# prefix, by the layout cmake/package.cmake states, so that it needs no build
# tree (it works after make clean and from another clone). Each installed
# file is removed, then the package's own directories (those named after it)
# once they are empty; directories that other packages share (bin,
# share/man/man1 ...) stay, as does any file install did not put there.
#   DESTDIR=... cmake -DCMAKE_INSTALL_PREFIX=PREFIX -P cmake/uninstall.cmake
if(NOT CMAKE_INSTALL_PREFIX)
  message(FATAL_ERROR "uninstall: no CMAKE_INSTALL_PREFIX given")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(package ${YAKO_PLACE_PROGRAM} NAME)

set(own_dirs "")
foreach(place ${YAKO_PLACES})
  set(file "${root}/${place}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "uninstall: ${file} could not be removed")
    endif()
  endif()
  get_filename_component(dir ${place} DIRECTORY)
  get_filename_component(dir_name ${dir} NAME)
  if(dir_name STREQUAL package)
    list(APPEND own_dirs ${dir})
  endif()
endforeach()

list(REMOVE_DUPLICATES own_dirs)
foreach(dir ${own_dirs})
  set(path "${root}/${dir}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(GLOB left "${path}/*" "${path}/.*")
    if(left STREQUAL "")
      message(STATUS "Removing: ${path}/")
      file(REMOVE_RECURSE "${path}")
    endif()
  endif()
endforeach()
