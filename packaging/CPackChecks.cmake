# Read by cpack before it packs: a Debian package names its maintainer, and tamril takes that
# from the maker's build settings, so they must be set.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  message(FATAL_ERROR "A Debian package needs its maintainer: configure the build with "
    "-DTAMRIL_MAKER_NAME=NAME -DTAMRIL_MAKER_EMAIL=ADDRESS "
    "(the About screen shows the same values).")
endif()
