# The Debian package (`make package`, which runs cpack -G DEB in the user build): whatever the
# install() rules install, under /usr, stripped, owned by root, with the shared libraries'
# packages found by dpkg-shlibdeps. A native package: its version is the project's, with no
# Debian revision, so its changelog is /usr/share/doc/trimbora/changelog.gz.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trimbora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of SEG-2 seismic recordings into SEG-Y")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "trimbora reads a numbered sequence of SEG-2 shot files, as seismic recorders
write them, and writes all their traces into one SEG-Y file. An editable
dictionary moves the SEG-2 header strings into SEG-Y header fields. Samples
in all five SEG-2 data formats, in either byte order, are written as IBM
floats. Companion programs show what a survey's strings become, print and
draw the converted shots, and make a standard big-endian copy.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "trimbora authors <trimbora@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The look companion draws its labels with this font; cairo itself comes from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
