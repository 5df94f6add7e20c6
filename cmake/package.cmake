# `make package`: a Debian package of what `make install` installs, under
# /usr, and a source tarball.
set(CPACK_PACKAGE_NAME tollivan)
set(CPACK_PACKAGE_CONTACT "Tollivan developers <tollivan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "define new FidoNet message areas for a BBS and its tosser")
set(CPACK_PACKAGE_DESCRIPTION [[
Tollivan is for the sysop of a FidoNet node whose BBS keeps its message
areas in an area control file. It asks for a new message area once, on one
screen form (echo tag, base name, access level, keys, description, messages
to keep, Squish or *.MSG format, path), then appends the area's block to the
BBS's area control file, announces the area to the tosser in SQUISH.CFG or
AREAS.BBS, and stores the AreaFix request for the uplink as a netmail
message, so that the new echo gets linked.]])
set(CPACK_STRIP_FILES ON)

# The package installs under /usr, the DEB generator's own prefix; set for
# all generators, a prefix would also move the source tarball's files under it.
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What Debian wants beyond the install: the manual page and README.md
# compressed, the licence as the copyright file, a changelog.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
set(CPACK_TOLLIVAN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_TOLLIVAN_MANDIR ${CMAKE_INSTALL_MANDIR})

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tollivan-${PROJECT_VERSION})
# What git ignores, and git's own files.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git$" "/\\\\.git/" "/build/" "/build-[^/]*/"
    "/demo/" "/bench/out/" "__pycache__" "\\\\.pyc$" "\\\\.swp$")
include(CPack)
