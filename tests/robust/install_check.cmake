# `make install` of BUILD into the scratch folder DEST (as DESTDIR) puts the
# stripped binary, the manual page, README.md, LICENSE and the sample
# configuration where the README says, and `make uninstall` takes exactly that away again: DEST is left as
# it was before, empty or holding only what was there first.
#
#   cmake -DBUILD=... -DSOURCE=... -DDEST=... -DREADELF=... -P install_check.cmake
set(prefix /usr/local)
set(root ${DEST}${prefix})
set(record ${DEST}-record.txt)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${result}")
  endif()
endfunction()

function(install_into_dest)
  run(${CMAKE_COMMAND} -E env DESTDIR=${DEST} ${CMAKE_COMMAND} -DBUILD=${BUILD}
      -DPREFIX=${prefix} -DRECORD=${record} -P ${SOURCE}/cmake/install.cmake)
endfunction()

function(check_installed)
  set(binary ${root}/bin/tollivan)
  execute_process(COMMAND ${binary} --version
    OUTPUT_VARIABLE version RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT version STREQUAL "tollivan .010\n")
    message(FATAL_ERROR "installed binary: ${result} '${version}'")
  endif()
  execute_process(COMMAND ${READELF} -S --wide ${binary}
    OUTPUT_VARIABLE sections RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR sections MATCHES "\\.symtab|\\.debug_")
    message(FATAL_ERROR "${binary} is not stripped: ${result}\n${sections}")
  endif()

  set(page ${root}/share/man/man1/tollivan.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "no ${page}")
  endif()
  file(READ ${page} text)
  foreach(section NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES)
    string(FIND "${text}" ".SH ${section}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page has no ${section} section")
    endif()
  endforeach()

  foreach(doc README.md LICENSE sample/tollivan.cfg)
    string(REPLACE "sample/" "examples/" installed ${doc})
    set(copy ${root}/share/doc/tollivan/${installed})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/${doc}
                            ${copy} RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${copy} is missing or differs from ${doc}")
    endif()
  endforeach()
endfunction()

# Each case: what DEST holds first, how many times it is installed.
foreach(case "empty;1" "installed twice;2" "holding a manual page;1")
  list(GET case 0 name)
  list(GET case 1 installs)
  file(REMOVE_RECURSE ${DEST} ${record})
  file(MAKE_DIRECTORY ${DEST})
  set(before "")
  if(name STREQUAL "holding a manual page")
    file(WRITE ${root}/share/man/man1/other.1 ".TH OTHER 1\n")
    file(GLOB_RECURSE before LIST_DIRECTORIES true ${DEST}/*)
  endif()
  foreach(i RANGE 1 ${installs})
    install_into_dest()
  endforeach()
  check_installed()
  run(${CMAKE_COMMAND} -DRECORD=${record} -P ${SOURCE}/cmake/uninstall.cmake)
  file(GLOB_RECURSE after LIST_DIRECTORIES true ${DEST}/*)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "DEST ${name}: after make uninstall it holds\n"
                        "${after}\ninstead of\n${before}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DEST} ${record})
