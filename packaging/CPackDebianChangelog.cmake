# Runs in CPack before the .deb is packed: the staged changelog.Debian.gz names the
# revision being packed (packaging/DebianChangelog.cmake).
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/zabel2/changelog.Debian.gz")
foreach(ZABEL_CHANGELOG_OUT IN LISTS staged)
  set(ZABEL_CHANGELOG "${CPACK_ZABEL_SOURCE_DIR}/packaging/debian/changelog")
  set(ZABEL_CHANGELOG_VERSION "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  set(ZABEL_GZIP "${CPACK_ZABEL_GZIP}")
  include("${CPACK_ZABEL_SOURCE_DIR}/packaging/DebianChangelog.cmake")
endforeach()
