# `cpack -G DEB` in a build folder (the release build for a package to hand out) makes
# quaverly_<version>_<arch>.deb of what `cmake --install` installs under /usr, its Depends
# found by dpkg-shlibdeps from the libraries the programs link.
set(CPACK_PACKAGE_NAME quaverly)
set(CPACK_PACKAGE_VENDOR "The Quaverly developers")
set(CPACK_PACKAGE_CONTACT "The Quaverly developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "melody editor for the PC loudspeaker")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "melody editor for the PC loudspeaker
 Quaverly writes single-voice tunes on a treble staff in a two-colour window,
 plays them through the loudspeaker and writes them out as Pascal, C and BASIC
 sources, ANSI music, SPKR.SYS tone lists and data files (qv), also from the
 command line. qv2tun converts melody files of version 1.5.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
