// The four button pictures (12 × 12 cells, doubled to 24 × 24) and the desktop icon
// (16 × 16 cells). Letters are the palette colours of PicCanvas.h.
#pragma once
#include "PicCanvas.h"

namespace contentgen::pic::icon {

// The adventure button: a sword.
inline const Sprite kSword = {
    "..........i.",
    ".........iix",
    "........iix.",
    ".......iix..",
    "......iix...",
    ".....iix....",
    ".Y..iix.....",
    "..YiixX.....",
    "...YX.......",
    "..nNYY......",
    ".nN...Y.....",
    ".Y..........",
};

// The magic button: a healing sparkle.
inline const Sprite kSparkle = {
    ".....c......",
    ".....c....l.",
    "....cac..lel",
    "....cac...l.",
    "..ccaaacc...",
    "ccaawwwaacc.",
    "..ccaaacc...",
    "....cac.....",
    ".l..cac..a..",
    "lel..c..awa.",
    ".l...c...a..",
    "............",
};

// The training button: a dumbbell.
inline const Sprite kDumbbell = {
    "............",
    ".dd......dd.",
    "dGGd....dGGd",
    "dGgd....dgGd",
    "dGgdXXXXdgGd",
    "dGgdxxxxdgGd",
    "dGgdXXXXdgGd",
    "dGgd....dgGd",
    "dGGd....dGGd",
    ".dd......dd.",
    "............",
    "............",
};

// The shop button: a money bag.
inline const Sprite kMoneyBag = {
    "...N....N...",
    "....NNNN....",
    ".....tT.....",
    "....rrrr....",
    "....TttT....",
    "...TttttT...",
    "..TttYYttT..",
    ".TttYyyYttT.",
    ".TttYyyYttT.",
    ".TtttYYtttT.",
    "..TttttttT..",
    "...TTTTTT...",
};

// The desktop icon: a blue shield with a sword behind it.
inline const Sprite kEmblem = {
    "..............ii",
    ".............iix",
    "..YYYYYYYYY.iix.",
    ".YbbbbbbbbbYix..",
    ".YbbbbybbbbYx...",
    ".YbbbyyybbbY....",
    ".YbbbbybbbbY....",
    ".YbbbbybbbbY....",
    ".YBbbbbbbbBY....",
    "..YBbbbbbBYY....",
    "..YYBbbbBYiY....",
    "...YYBBBYix.....",
    "....YYYYYX......",
    "...YY.YYY.......",
    "..nNY...........",
    ".NN.............",
};

}  // namespace contentgen::pic::icon
