# Runs in CPack before the release archive is packed: the staged desktop entry
# names the launcher by the staging folder's path, which means nothing where the
# archive is unpacked; there it starts the bare command `zabel2` from the PATH.
file(GLOB_RECURSE entries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/org.zabel2.Zabel2.desktop")
foreach(entry IN LISTS entries)
  file(STRINGS "${entry}" lines ENCODING UTF-8)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Exec=")
      set(line "Exec=zabel2")
    elseif(line MATCHES "^TryExec=")
      set(line "TryExec=zabel2")
    endif()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE "${entry}" "${text}")
endforeach()
