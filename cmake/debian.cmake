# Run by CPack on the staged files before it builds a package: what Debian
# wants beyond what `make install` puts there. The manual page and the
# README are compressed, the licence is the copyright file, and, as a
# package made from its own sources, it carries a changelog.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${usr}/${CPACK_TOLLIVAN_DOCDIR})

string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog
  "tollivan (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Tollivan ${CPACK_PACKAGE_VERSION}, packaged from its sources.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
file(RENAME ${doc}/LICENSE ${doc}/copyright)

file(GLOB pages ${usr}/${CPACK_TOLLIVAN_MANDIR}/man*/*)
foreach(file ${pages} ${doc}/README.md ${doc}/changelog)
  execute_process(COMMAND gzip -9n ${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed: ${result}")
  endif()
endforeach()
