# `make install`: installs the build BUILD under $DESTDIR PREFIX, the binary
# stripped, and adds what it put there to RECORD (BUILD/install_record.txt
# unless given): every file, and every folder it had to create, ending in a
# slash. `make uninstall` (uninstall.cmake) takes exactly that away again.
#
#   DESTDIR=... cmake -DBUILD=build -DPREFIX=/usr/local -P cmake/install.cmake
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
if(NOT DEFINED RECORD)
  set(RECORD ${BUILD}/install_record.txt)
endif()
set(root "")
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  get_filename_component(root "$ENV{DESTDIR}" ABSOLUTE)
  set(ENV{DESTDIR} "${root}")
endif()

# An install into an empty scratch folder shows which folders an install
# makes; those missing under DESTDIR now are the ones this install creates.
set(scratch ${BUILD}/install-scratch)
file(REMOVE_RECURSE ${scratch})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${scratch}
          ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed: ${result}")
endif()
file(GLOB_RECURSE made LIST_DIRECTORIES true RELATIVE ${scratch} ${scratch}/*)
set(created)
foreach(path ${made})
  if(IS_DIRECTORY "${scratch}/${path}" AND NOT EXISTS "${root}/${path}")
    list(APPEND created "${root}/${path}/")
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                        --strip RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed: ${result}")
endif()

# Added to an earlier record, so that installing twice still uninstalls whole.
set(record)
if(EXISTS ${RECORD})
  file(STRINGS ${RECORD} record)
endif()
# CMake's list of the files leaves DESTDIR out.
file(STRINGS ${BUILD}/install_manifest.txt files)
list(TRANSFORM files PREPEND "${root}")
list(APPEND record ${files} ${created})
list(REMOVE_DUPLICATES record)
list(JOIN record "\n" text)
file(WRITE ${RECORD} "${text}\n")
