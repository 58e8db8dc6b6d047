# Read by cpack before it packs: every file and member of the package gets the time of the
# changelog's latest entry, as dpkg-buildpackage gives it, so that two builds of the
# package from the same build are the same bytes. A time the caller set is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VELKO_SOURCE_DATE_EPOCH})
endif()
