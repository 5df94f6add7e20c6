# `make uninstall`: removes what install.cmake recorded in RECORD
# (BUILD/install_record.txt unless given): the files, then the folders that
# install created, deepest first, each only when nothing else is left in it.
#
#   cmake -DBUILD=build -P cmake/uninstall.cmake
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
if(NOT DEFINED RECORD)
  set(RECORD ${BUILD}/install_record.txt)
endif()
if(NOT EXISTS ${RECORD})
  message(FATAL_ERROR "nothing to uninstall: no ${RECORD} of a make install")
endif()
file(STRINGS ${RECORD} record)
set(folders)
foreach(path ${record})
  if(path MATCHES "/$")
    list(APPEND folders "${path}")
  elseif(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
endforeach()
# A folder sorts before the folders inside it.
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  file(GLOB left LIST_DIRECTORIES true "${folder}*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing: ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(REMOVE ${RECORD})
