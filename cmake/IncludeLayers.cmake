# The layers include one way: records, then the rules (game), then the session, then
# the front ends; the rule layers name no toolkit and no sound library. In the desktop
# front end, form/ builds on boxes/ and extras/, and all of them on base/; nothing
# includes its way back up. Each rule is a folder, the includes its files may not have
# and why; a file that has one stops this script with the file, the line and the reason.
#
# Usage: cmake -DROOT=<tree> -P IncludeLayers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P IncludeLayers.cmake")
endif()

set(problems "")
set(checked 0)
function(layer dir pattern why)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f ${files})
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*${pattern}")
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        string(APPEND problems "\n  ${rel}: ${line}  (${why})")
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
  set(checked ${checked} PARENT_SCOPE)
endfunction()

layer(src/records "\"(game|session|desktop|web)/" "the files know nothing of the rules, the session or a front end")
layer(src/game "\"(session|desktop|web)/" "the rules know nothing of the session or a front end")
layer(src/session "\"(desktop|web)/" "the session knows no front end")
layer(src "<(Q[A-Za-z]*|SDL[^>]*)>" "the rule layers are plain C++: no Qt, no SDL")
layer(frontends/web "\"desktop/" "the browser's front end builds on the session, not on the desktop's")
layer(frontends/desktop/base "\"desktop/(form|boxes|extras|sound)/" "base/ is what every desktop folder builds on")
layer(frontends/desktop/sound "\"desktop/(form|boxes|extras)/" "the wave mixer knows no window")
layer(frontends/desktop/boxes "\"desktop/(form|extras)/" "the boxes build on base/, not on the form or the extras")
layer(frontends/desktop/extras "\"desktop/(form|boxes)/" "the extras build on base/, not on the form or the boxes")

if(problems)
  message(FATAL_ERROR "includes that run back up a layer:${problems}")
endif()
message(STATUS "include layers: ${checked} files checked, every include one way")
