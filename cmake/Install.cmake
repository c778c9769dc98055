# Installing the game, and the release archive (cpack -G TGZ).
#
# The game reads and writes its records in its own folder, beside the executable, so
# an installed game is a self-contained folder:
#   <prefix>/lib/zabel2/zabel2          the executable
#   <prefix>/lib/zabel2/dat/, cg/       its data; my.dat, ex.dat and 結果.txt are the player's
#   <prefix>/bin/zabel2                 launcher: runs the executable in its folder
#   <prefix>/share/applications, share/icons/hicolor, share/metainfo: the desktop menu
# The folder is under lib/ and not share/ because it holds a machine-specific
# executable; share/ is for files any machine can use. It is not under
# lib/<multiarch>/ so the launcher finds it at one fixed place relative to itself,
# wherever the prefix is installed or the archive unpacked.
#
# Installing a newer build over an older one replaces the program, the pictures,
# the sounds and the name tables, but never the player's save file dat/my.dat, the
# achievement file dat/ex.dat or the result file 結果.txt: my.dat and ex.dat are
# installed only where there are none yet, and 結果.txt is never installed.

set(ZABEL_INSTALL_DIR lib/zabel2)
set(ZABEL_APP_ID org.zabel2.Zabel2)
set(ZABEL_DATA ${CMAKE_SOURCE_DIR}/data)
set(ZABEL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

if(TARGET zabel2)
  install(TARGETS zabel2 RUNTIME DESTINATION ${ZABEL_INSTALL_DIR})
endif()

install(DIRECTORY ${ZABEL_DATA}/cg/ DESTINATION ${ZABEL_INSTALL_DIR}/cg)
install(DIRECTORY ${ZABEL_DATA}/dat/ DESTINATION ${ZABEL_INSTALL_DIR}/dat
        PATTERN my.dat EXCLUDE
        PATTERN ex.dat EXCLUDE)

# The first save and achievement files, only for a new installation.
install(CODE "
  set(ZABEL_DAT_DIR \"\${CMAKE_INSTALL_PREFIX}/${ZABEL_INSTALL_DIR}/dat\")
  set(ZABEL_FIRST_RECORDS \"${ZABEL_DATA}/dat/my.dat;${ZABEL_DATA}/dat/ex.dat\")
  include(\"${ZABEL_PACKAGING}/InstallFirstRecords.cmake\")
")

install(PROGRAMS ${ZABEL_PACKAGING}/zabel2.sh DESTINATION bin RENAME zabel2)

# The desktop entry starts the launcher by its full path, written at install time:
# a menu started from a login session does not always have <prefix>/bin on its PATH
# (~/.local/bin, for one, only when it existed at login). The release archive's
# entry names the bare command instead (packaging/CPackDesktopExec.cmake), since
# where the archive will be unpacked is not known.
install(CODE "
  set(ZABEL_DESKTOP_TEMPLATE \"${ZABEL_PACKAGING}/${ZABEL_APP_ID}.desktop.in\")
  set(ZABEL_DESKTOP_WORK \"${CMAKE_BINARY_DIR}/packaging/${ZABEL_APP_ID}.desktop\")
  include(\"${ZABEL_PACKAGING}/InstallDesktopEntry.cmake\")
")

install(FILES ${ZABEL_PACKAGING}/${ZABEL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

foreach(size 48 256)
  if(EXISTS ${ZABEL_DATA}/icons/zabel2-${size}.png)
    install(FILES ${ZABEL_DATA}/icons/zabel2-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME ${ZABEL_APP_ID}.png)
  endif()
endforeach()

# The release archive: one folder zabel2-<version>-<system>-<processor>/ holding
# bin/, lib/zabel2/ and share/ as above, to unpack anywhere the player can write.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME zabel2)
set(CPACK_PACKAGE_VENDOR zabel2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A year-long adventure in one window")
set(CPACK_PACKAGE_FILE_NAME
    "zabel2-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${ZABEL_PACKAGING}/CPackDesktopExec.cmake)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/_CPack_Packages/")
include(CPack)
