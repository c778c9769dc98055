# Installing the game, the release archive (cpack -G TGZ) and the Debian package
# (cpack -G DEB).
#
# `cmake --install` and the release archive lay out a self-contained game folder:
#   <prefix>/lib/zabel2/zabel2          the executable
#   <prefix>/lib/zabel2/dat/, cg/       its data, with the starting my.dat and ex.dat
#   <prefix>/bin/zabel2                 launcher: runs the executable in its folder
#   <prefix>/share/applications, share/icons/hicolor, share/metainfo: the desktop menu
# The folder is under lib/ and not share/ because it holds a machine-specific
# executable; share/ is for files any machine can use. It is not under
# lib/<multiarch>/ so the launcher finds it at one fixed place relative to itself,
# wherever the prefix is installed or the archive unpacked. Where the player can write
# that folder the records stay in it; elsewhere (a system prefix) they go to the
# player's own folders (src/records/GameFolders.h).
#
# Installing a newer build over an older one replaces the program, the pictures,
# the sounds and the name tables, but never the player's save file dat/my.dat, the
# achievement file dat/ex.dat or the result file 結果.txt: my.dat and ex.dat are
# installed only where there are none yet, and 結果.txt is never installed.
#
# The Debian package (component `deb`, left out of a plain `cmake --install`) follows
# the FHS instead: the program in /usr/games, its read-only data in
# /usr/share/games/zabel2, and every player file in the player's own folders, so
# that nothing dpkg replaces at an upgrade is ever the player's.

set(ZABEL_INSTALL_DIR lib/zabel2)
set(ZABEL_APP_ID org.zabel2.Zabel2)
set(ZABEL_DATA ${CMAKE_SOURCE_DIR}/data)
set(ZABEL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(ZABEL_HOMEPAGE "https://zabel2.example.org/" CACHE STRING
    "The game's home page, named by the metainfo and the package (ends with /)")
set(ZABEL_BUG_REPORT "https://zabel2.example.org/bugs/" CACHE STRING
    "Where players report bugs: named by --help, the manual page and the metainfo")
set(ZABEL_UPDATE_CONTACT "zabel2@example.org" CACHE STRING
    "Who software centres write to about the metainfo (its update_contact)")
set(ZABEL_WEB_URL "" CACHE STRING
    "Where the browser edition is played, named by the metainfo as a launchable URL (none when empty)")
if(ZABEL_WEB_URL)
  set(ZABEL_METAINFO_WEB_LAUNCHABLE "  <launchable type=\"url\">${ZABEL_WEB_URL}</launchable>\n")
else()
  set(ZABEL_METAINFO_WEB_LAUNCHABLE "")
endif()
# The metainfo names the home page and the screenshots under it.
set(ZABEL_PACKAGING_METAINFO ${CMAKE_BINARY_DIR}/packaging/${ZABEL_APP_ID}.metainfo.xml)
configure_file(${ZABEL_PACKAGING}/${ZABEL_APP_ID}.metainfo.xml.in ${ZABEL_PACKAGING_METAINFO} @ONLY)

if(TARGET zabel2)
  install(TARGETS zabel2 RUNTIME DESTINATION ${ZABEL_INSTALL_DIR})
  target_compile_definitions(zabel2 PRIVATE ZABEL_VERSION="${PROJECT_VERSION}")
  target_compile_definitions(zabel_command_line PRIVATE ZABEL_VERSION="${PROJECT_VERSION}"
                             ZABEL_BUG_REPORT="${ZABEL_BUG_REPORT}" ZABEL_HOMEPAGE="${ZABEL_HOMEPAGE}")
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

install(FILES ${ZABEL_PACKAGING_METAINFO} DESTINATION share/metainfo)

# The icon at every size the content generator writes (data/icons/zabel2-<size>.png)
# and the scalable one.
file(GLOB ZABEL_ICONS CONFIGURE_DEPENDS ${ZABEL_DATA}/icons/zabel2-*.png)
set(ZABEL_ICON_SIZES "")
foreach(icon IN LISTS ZABEL_ICONS)
  if(icon MATCHES "zabel2-([0-9]+)\\.png$")
    list(APPEND ZABEL_ICON_SIZES ${CMAKE_MATCH_1})
  endif()
endforeach()
foreach(size IN LISTS ZABEL_ICON_SIZES)
  install(FILES ${ZABEL_DATA}/icons/zabel2-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${ZABEL_APP_ID}.png)
endforeach()
install(FILES ${ZABEL_DATA}/icons/zabel2.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${ZABEL_APP_ID}.svg)

# --- The Debian package's files (component deb) ---
set(ZABEL_DEB_DATA share/games/zabel2)
set(ZABEL_DEB_WORK ${CMAKE_BINARY_DIR}/packaging/deb)
set(ZABEL_DEB_REVISION 1 CACHE STRING "The Debian revision of the package (1.0-<revision>)")
if(TARGET zabel2)
  install(TARGETS zabel2 RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
  # A stripped program keeps the compiler's notes in .comment and .note; Debian's own
  # strip (dh_strip) removes them too.
  if(CMAKE_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/zabel2\")
      endif()" COMPONENT deb EXCLUDE_FROM_ALL)
  endif()
endif()
# The starting my.dat and ex.dat are data here: the game copies them into the
# player's folder at the first start and never writes them.
install(DIRECTORY ${ZABEL_DATA}/dat ${ZABEL_DATA}/cg DESTINATION ${ZABEL_DEB_DATA}
        COMPONENT deb EXCLUDE_FROM_ALL)
set(ZABEL_DESKTOP_EXEC /usr/games/zabel2)
set(ZABEL_DESKTOP_TRYEXEC /usr/games/zabel2)
configure_file(${ZABEL_PACKAGING}/${ZABEL_APP_ID}.desktop.in ${ZABEL_DEB_WORK}/${ZABEL_APP_ID}.desktop @ONLY)
install(FILES ${ZABEL_DEB_WORK}/${ZABEL_APP_ID}.desktop DESTINATION share/applications
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${ZABEL_PACKAGING_METAINFO} DESTINATION share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
foreach(size IN LISTS ZABEL_ICON_SIZES)
  install(FILES ${ZABEL_DATA}/icons/zabel2-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${ZABEL_APP_ID}.png COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${ZABEL_DATA}/icons/zabel2.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${ZABEL_APP_ID}.svg COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${ZABEL_PACKAGING}/debian/copyright DESTINATION share/doc/zabel2 COMPONENT deb EXCLUDE_FROM_ALL)
# The changelog and the manual page, compressed as Debian wants them (gzip -9n: no
# name or time inside, so a rebuild gives the same bytes). The changelog's first entry
# carries the package's version (packaging/DebianChangelog.cmake); the manual page
# names the bug-report address and the home page.
configure_file(${ZABEL_PACKAGING}/zabel2.6 ${ZABEL_DEB_WORK}/zabel2.6 @ONLY)
find_program(ZABEL_GZIP gzip)
if(ZABEL_GZIP)
  add_custom_command(OUTPUT ${ZABEL_DEB_WORK}/changelog.Debian.gz
                     COMMAND ${CMAKE_COMMAND} -DZABEL_CHANGELOG=${ZABEL_PACKAGING}/debian/changelog
                             -DZABEL_CHANGELOG_VERSION=${PROJECT_VERSION}-${ZABEL_DEB_REVISION}
                             -DZABEL_CHANGELOG_OUT=${ZABEL_DEB_WORK}/changelog.Debian.gz -DZABEL_GZIP=${ZABEL_GZIP}
                             -P ${ZABEL_PACKAGING}/DebianChangelog.cmake
                     DEPENDS ${ZABEL_PACKAGING}/debian/changelog ${ZABEL_PACKAGING}/DebianChangelog.cmake VERBATIM)
  add_custom_command(OUTPUT ${ZABEL_DEB_WORK}/zabel2.6.gz
                     COMMAND sh -c "\"$1\" -9n -c \"$2\" > \"$3\"" sh ${ZABEL_GZIP}
                             ${ZABEL_DEB_WORK}/zabel2.6 ${ZABEL_DEB_WORK}/zabel2.6.gz
                     DEPENDS ${ZABEL_DEB_WORK}/zabel2.6 VERBATIM)
  set(gz_files ${ZABEL_DEB_WORK}/changelog.Debian.gz ${ZABEL_DEB_WORK}/zabel2.6.gz)
  add_custom_target(zabel_deb_docs ALL DEPENDS ${gz_files})
  install(FILES ${ZABEL_DEB_WORK}/changelog.Debian.gz DESTINATION share/doc/zabel2 COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${ZABEL_DEB_WORK}/zabel2.6.gz DESTINATION share/man/man6 COMPONENT deb EXCLUDE_FROM_ALL)
endif()

# The release archive: one folder zabel2-<version>-<system>-<processor>/ holding
# bin/, lib/zabel2/ and share/ as above, to unpack anywhere the player can write.
# The Debian package: cpack -G DEB (packaging/CPackPerGenerator.cmake picks the
# component), zabel2_<version>-<revision>_<arch>.deb.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME zabel2)
set(CPACK_PACKAGE_VENDOR zabel2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A year-long adventure in one window")
set(CPACK_PACKAGE_FILE_NAME
    "zabel2-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${ZABEL_PACKAGING}/CPackDesktopExec.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${ZABEL_PACKAGING}/CPackPerGenerator.cmake)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/_CPack_Packages/")

set(CPACK_PACKAGE_CONTACT "The zabel2 developers <zabel2@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZABEL_DEB_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZABEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound thread loads SDL2 by name (frontends/desktop/sound), so shlibdeps cannot see it.
if(ZABEL_SDL_RUNTIME)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, fonts-ipafont-mincho | fonts-noto-cjk, qt6-wayland")
# packaging/debian/description: the synopsis on its first line, then the long description.
file(READ ${ZABEL_PACKAGING}/debian/description ZABEL_DEB_DESCRIPTION)
string(STRIP "${ZABEL_DEB_DESCRIPTION}" ZABEL_DEB_DESCRIPTION)
string(FIND "${ZABEL_DEB_DESCRIPTION}" "\n" eol)
string(SUBSTRING "${ZABEL_DEB_DESCRIPTION}" 0 ${eol} CPACK_ZABEL_DEB_SYNOPSIS)
math(EXPR eol "${eol} + 1")
string(SUBSTRING "${ZABEL_DEB_DESCRIPTION}" ${eol} -1 CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_ZABEL_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_ZABEL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_ZABEL_GZIP ${ZABEL_GZIP})
include(CPack)
