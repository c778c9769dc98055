# Read by CPack for each generator. The Debian package installs the component `deb`
# (the FHS layout, cmake/Install.cmake) under /usr; the release archive installs the
# self-contained game folder, as a plain `cmake --install` does.

# Every file's time in the package is SOURCE_DATE_EPOCH, so the same tree packs to
# the same bytes: by default the time of the last commit, or outside git (a source
# archive) the date of the changelog's latest entry, as Debian's own builds take it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(ZABEL_GIT git)
  set(epoch "")
  if(ZABEL_GIT)
    execute_process(COMMAND "${ZABEL_GIT}" -C "${CPACK_ZABEL_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    find_program(ZABEL_PARSECHANGELOG dpkg-parsechangelog)
    if(ZABEL_PARSECHANGELOG)
      execute_process(COMMAND "${ZABEL_PARSECHANGELOG}" -l "${CPACK_ZABEL_SOURCE_DIR}/packaging/debian/changelog"
                              -STimestamp
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${CPACK_ZABEL_SOURCE_DIR}/packaging/debian/changelog" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ZABEL_BUILD_DIR};zabel2;deb;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_ZABEL_SOURCE_DIR}/packaging/CPackDebianChangelog.cmake")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_ZABEL_DEB_SYNOPSIS}")
endif()
