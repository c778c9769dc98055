# Read by CPack for each generator. The Debian package installs the component `deb`
# (the FHS layout, cmake/Install.cmake) under /usr; the release archive installs the
# self-contained game folder, as a plain `cmake --install` does.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ZABEL_BUILD_DIR};zabel2;deb;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PRE_BUILD_SCRIPTS "")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_ZABEL_DEB_SYNOPSIS}")
endif()
