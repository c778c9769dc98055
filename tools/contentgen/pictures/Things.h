// Objects and small creatures of the pictures. Letters are the palette colours of
// PicCanvas.h, '.' is see-through.
#pragma once
#include "PicCanvas.h"

namespace contentgen::pic::things {

// A chest thrown open, the lid tipped back, nothing inside.
inline const Sprite kChestEmpty = {
    "..NNNNNNNNNNNNNNNN..",
    ".NTTTTTTTTTTTTTTTTN.",
    ".NTtttttttttttttTTN.",
    ".NTtttttttttttttTTN.",
    ".NNNNNNNNNNNNNNNNNN.",
    "NNnnnnnnnnnnnnnnnnNN",
    "NkkkkkkkkkkkkkkkkkkN",
    "NkdddddddddddddddkkN",
    "NkdGdddddddddddGddkN",
    "NNNNNNNNNNNNNNNNNNNN",
    "NnYYnnnnnYYnnnnnYYnN",
    "NYYYYYYYYkYYYYYYYYYN",
    "NnnnnnnnnYYnnnnnnnnN",
    "NnYYnnnnnnnnnnnnYYnN",
    "NNNNNNNNNNNNNNNNNNNN",
};

// The same chest heaped with gold and a jewel.
inline const Sprite kChestFull = {
    "..NNNNNNNNNNNNNNNN..",
    ".NTTTTTTTTTTTTTTTTN.",
    ".NTtttttttttttttTTN.",
    ".NTttttttYtttttTTTN.",
    ".NNNNNNNYhYNNNNNNNN.",
    "NNYhYyYYYYYcbYyYhYNN",
    "NYyYhYyYhYccYhYyYyYN",
    "NyYYyhYyYyYYyYhYyYYN",
    "NYhYyYYhYYyYhYYyYhYN",
    "NNNNNNNNNNNNNNNNNNNN",
    "NnYYnnnnnYYnnnnnYYnN",
    "NYYYYYYYYkYYYYYYYYYN",
    "NnnnnnnnnYYnnnnnnnnN",
    "NnYYnnnnnnnnnnnnYYnN",
    "NNNNNNNNNNNNNNNNNNNN",
};

// A gold coin.
inline const Sprite kCoin = {
    ".YYYY.",
    "YyhyyY",
    "YhyyYY",
    "YyyyYY",
    "YyyYYY",
    ".YYYY.",
};

// A row of floor spikes.
inline const Sprite kSpikes = {
    "..w.....w.....w.....w...",
    "..x.....x.....x.....x...",
    ".xxX...xxX...xxX...xxX..",
    ".xxX...xxX...xxX...xxX..",
    "xxxXX.xxxXX.xxxXX.xxxXX.",
    "xxxXX.xxxXX.xxxXX.xxxXX.",
    "XXXXXXXXXXXXXXXXXXXXXXXX",
};

// A small stone shrine with a glowing orb inside.
inline const Sprite kShrine = {
    ".........RR.........",
    "......RRRRRRRR......",
    "...RRRRRRRRRRRRRR...",
    "RRRRRRRRRRRRRRRRRRRR",
    "..zz............zz..",
    "..gG....cc......gG..",
    "..gG...caac.....gG..",
    "..gG..caawac....gG..",
    "..gG..caaaac....gG..",
    "..gG...caac.....gG..",
    "..gG....cc......gG..",
    "..gG..GGGGGG....gG..",
    "..gG..gggggG....gG..",
    "GGGGGGGGGGGGGGGGGGGG",
    "ggggggggggggggggggGG",
    "GGGGGGGGGGGGGGGGGGGG",
};

// A rare jewel on a pedestal.
inline const Sprite kJewel = {
    "....vvvv....",
    "...vmwvvm...",
    "..vmwvvvvm..",
    ".vmvvvvvvVm.",
    "..mvvvvvVm..",
    "...mvvvVm...",
    "....mvVm....",
    ".....mm.....",
    "..YYYYYYYY..",
    "...YyyyyY...",
    "....YyyY....",
    "....YyyY....",
    "...YYYYYY...",
    "..YYYYYYYY..",
};

// The Fuwafuwa: a round ball of fluff.
inline const Sprite kFuwa = {
    ".....w.w..w.......",
    "...w.wwwwwww.w....",
    "..wwwwwwwwwwwww...",
    ".wwwwiwwwwwiwwww..",
    ".wwwwwwwwwwwwwwww.",
    "wwwwwkkwwwwkkwwww.",
    "wwwwwkwwwwwkwwwwww",
    "wwpppwwwwwwwwpppww",
    "wwwwwwwwkkwwwwwwww",
    ".wwwwwwwwwwwwwwww.",
    ".wiwwwwwwwwwwwwiw.",
    "..wwiwwwwwwwiwww..",
    "...w.wwwiwwww.w...",
    ".....w.w..w.......",
};

// The Enen: a small orange creature with a flame on its head.
inline const Sprite kEnen = {
    ".......y........",
    "......yo........",
    ".....yoOy.......",
    "......yOOy......",
    ".....oooooo.....",
    "...oooooooooo...",
    "..oooooooooooo..",
    ".ooowkooowkoooo.",
    ".ooookoooookooo.",
    "oopppooooooppooo",
    "oooooookkoooooo.",
    ".oooooooooooooo.",
    "..OoooooooooooO.",
    "...OOOOOOOOOOO..",
    "...OO.....OO....",
};

// A clock face for the time castle.
inline const Sprite kClock = {
    "....YYYYYY....",
    "..YYhhhhhhYY..",
    ".YhhhhkhhhhhY.",
    ".Yhhhhkhhhhhy.",
    "YhhhhhkhhhhhhY",
    "YkhhhhkhhhhkhY",
    "Yhhhhhkkkkkhhy",
    "YhhhhhhhhhhhhY",
    "YhhhhhhhhhhhhY",
    ".YhhhhhhhhhhY.",
    ".YhhhhkhhhhhY.",
    "..YYhhhhhhYY..",
    "....YYYYYY....",
};

// A gravestone.
inline const Sprite kGrave = {
    ".....gggggg.....",
    "...gggggggggG...",
    "..ggggggggggGG..",
    "..ggggGGggggGG..",
    "..ggGGGGGGggGG..",
    "..ggggGGggggGG..",
    "..ggggGGggggGG..",
    "..ggggGGggggGG..",
    "..ggggggggggGG..",
    "..ggggggggggGG..",
    "..ggggggggggGG..",
    "..ggggggggggGG..",
    ".GGGGGGGGGGGGGG.",
    "GGGGGGGGGGGGGGGG",
};

// A straw training post.
inline const Sprite kTrainingPost = {
    ".....tttt.....",
    "....tTtttT....",
    "....tttttt....",
    ".....tTtt.....",
    "......NN......",
    "ttttttNNtttttt",
    "TtTtTtNNtTtTtT",
    "......NN......",
    "....ttttt.....",
    "....tTttTt....",
    "....tttTtt....",
    "....ttTttt....",
    "....tTttTt....",
    ".....tttt.....",
    "......NN......",
    "......NN......",
    "......NN......",
    "....NNNNNN....",
};

// A barbell lying by the training post.
inline const Sprite kBarbell = {
    ".dd..............dd.",
    "dGGd............dGGd",
    "dGGdxxxxxxxxxxxxdGGd",
    "dGGd............dGGd",
    ".dd..............dd.",
};

// A campfire.
inline const Sprite kCampfire = {
    "....y.....",
    "...yo..y..",
    "...yoy.oy.",
    "..yooyyoy.",
    "..yoohoooy",
    ".yoohhhoOy",
    ".yOohhhoO.",
    "..OOoooOO.",
    "NnNNnNNnNN",
    ".NnNNnNNN.",
};

// A potion bottle for the shop shelves.
inline const Sprite kPotion = {
    "..NN..",
    "..gg..",
    ".g..g.",
    "grrrrg",
    "grwrrg",
    ".gggg.",
};
inline const Sprite kPotionBlue = {
    "..NN..",
    "..gg..",
    ".g..g.",
    "gbbbbg",
    "gbwbbg",
    ".gggg.",
};

// A heart (a companion joining).
inline const Sprite kHeart = {
    ".rr.rr.",
    "rwrrrrr",
    "rrrrrrr",
    ".rrrrr.",
    "..rrr..",
    "...r...",
};

// An upward arrow of light (level-up).
inline const Sprite kArrowUp = {
    "...h...",
    "..hhh..",
    ".hhyhh.",
    "hhyyyhh",
    "..yyy..",
    "..yyy..",
    "..yyy..",
};

// A round tent.
inline const Sprite kTent = {
    "..........N...........",
    ".........tTt..........",
    "........tttTt.........",
    ".......ttttTTt........",
    "......tttttTTTt.......",
    ".....ttttttTTTTt......",
    "....tttttttTTTTTt.....",
    "...ttttttttNTTTTTt....",
    "..tttttttttkNTTTTTt...",
    ".ttttttttttkkNTTTTTt..",
    "tttttttttttkkkNTTTTTt.",
};

}  // namespace contentgen::pic::things
