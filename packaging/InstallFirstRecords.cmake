# Install-time step: puts the first save and achievement files into the game's dat/
# only where there are none yet, so installing over an older version keeps the
# player's records. In: ZABEL_DAT_DIR (under CMAKE_INSTALL_PREFIX, without DESTDIR),
# ZABEL_FIRST_RECORDS (the files to install).
foreach(record IN LISTS ZABEL_FIRST_RECORDS)
  get_filename_component(name "${record}" NAME)
  if(EXISTS "$ENV{DESTDIR}${ZABEL_DAT_DIR}/${name}")
    message(STATUS "Keeping the player's: $ENV{DESTDIR}${ZABEL_DAT_DIR}/${name}")
  else()
    # file(INSTALL) adds DESTDIR itself and lists the file in the install manifest.
    file(INSTALL DESTINATION "${ZABEL_DAT_DIR}" TYPE FILE FILES "${record}")
  endif()
endforeach()
