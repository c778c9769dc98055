// The foes of the pictures. Letters are the palette colours of PicCanvas.h, '.' is
// see-through.
#pragma once
#include "PicCanvas.h"

namespace contentgen::pic::monsters {

// An ordinary foe: a green imp with a club.
inline const Sprite kImp = {
    "..e..........e......",
    "..ee........ee......",
    "...eeeeeeeeee.......",
    "..eeeeeeeeeeee......",
    ".eeyyeeeeeyyeee.....",
    ".eeykeeeeekyeee.....",
    ".eeeeeeeeeeeeee..N..",
    "..eewkwwwwkwee..NnN.",
    "...eekkkkkkee...NnN.",
    "....eeeeeeee....NnN.",
    "..EEeeeeeeeeEE..Nn..",
    ".EeeENNNNNNEeeEENn..",
    ".Ee.ENNYYNNE.eeen...",
    ".ee.EeeeeeeE...n....",
    "....EeeeeeeE........",
    "....Eee..eeE........",
    "...EEe....eEE.......",
    "..EEE......EEE......",
};

// The boss of the map: a horned ogre with an axe.
inline const Sprite kOgre = {
    ".w......................w...",
    ".gw....................wg...",
    "..gw..................wg....",
    "..ggw...RRRRRRRRRR...wgg....",
    "...ggRRRRRRRRRRRRRRRRgg.....",
    "....RRRRRRRRRRRRRRRRRR......",
    "...RRRyyyRRRRRRRyyyRRRR.....",
    "...RRRykkRRRRRRRkkyRRRR.....",
    "...RRRRRRRRRzzRRRRRRRRR.....",
    "...RRRRRRRzzzzRRRRRRRRR.....",
    "....RRwRRRRRRRRRRRRwRR......",
    "....RRwwkkkkkkkkkkwwRR..xx..",
    ".....RRkwkwkwkwkwkkRR..xxxx.",
    "......RRRRRRRRRRRRRR..xxXXxx",
    "...rrrrRRRRRRRRRRRRrrrrxXXXx",
    "..rrrrrrrNNNNNNNNrrrrrrrxxx.",
    ".rrrrrrrrNNYYYYNNrrrrrrNx...",
    ".rrr.rrrrNNNNNNNNrrrr.rrN...",
    ".rrr.rrrrrrrrrrrrrrrr.rrN...",
    ".RRR.rrrrrrrrrrrrrrrr..rN...",
    ".RR..NNNNNNNNNNNNNNNN...N...",
    "....rrrrrrr...rrrrrrr...N...",
    "....rrrrrr.....rrrrrr.......",
    "...RRRRRR.......RRRRRR......",
    "..kkkkkkk.......kkkkkkk.....",
};

// The extra foe: a violet wraith with a scythe.
inline const Sprite kWraith = {
    "......VVVVV.........xxxx",
    ".....VVVVVVV.....xxxx...",
    "....VVVVVVVVV...xx....N.",
    "....VVkkkkkVV..x.....N..",
    "...VVkkmkmkkVV......N...",
    "...VVkkkkkkkVV.....N....",
    "...VVVkkkkkVVV....N.....",
    "..VVVVVVVVVVVVV..N......",
    "..VvVVVVVVVVVvVVgN......",
    ".VVvVVVVVVVVVvVVN.......",
    ".VvVVVVVVVVVVVvN........",
    "gV.VVVVVVVVVVVN.........",
    "...VVVVVVVVVVN..........",
    "...VVVVVVVVVV...........",
    "....VVVVVVVVV...........",
    "....VVV.VVV.VV..........",
    ".....V...V...V..........",
};

// The rare foe: a golden jewel beetle.
inline const Sprite kJewelBeetle = {
    ".....k......k.....",
    "......k....k......",
    ".......YYYY.......",
    "......YyyyyY......",
    ".....YyhkkhyY.....",
    "....YYYYYYYYYY....",
    "...YyyhyYYyyhyY...",
    "..YyyhhyYYyyhhyY..",
    ".kYyyhyyYYyyyhyYk.",
    "k.YyyyyyYYyyyyyY.k",
    "..YyyyyyYYyyyyyY..",
    ".k.YyyyyYYyyyyY.k.",
    "k...YYYYYYYYYY...k",
    "......k....k......",
};

// The witch on her broom.
inline const Sprite kWitch = {
    "..........VV............",
    ".........VVV............",
    "........VVVV............",
    ".......VVVVVV...........",
    "......VVVVVVVV..........",
    "...VVVVVVVVVVVVVV.......",
    "......ppsssspp..........",
    "......psksskpp..........",
    "......pssssspp..........",
    ".......sRRss.pp.........",
    "......VVVVVVV.pp........",
    ".....VVVVVVVVV.p........",
    "....sVVVVVVVVVV.........",
    "NNNNNsNNNNNNNNNNNNNtttt.",
    "....VVVVVVVVVVV...ttttTt",
    ".....VVVVVVVVV...tTtTtt.",
    "......kk...kk.....tttt..",
};

// The final foe, the Eraser: a crowned void with many eyes.
inline const Sprite kEraser = {
    "...........Y....Y....Y...........",
    "...........YY..YYY..YY...........",
    "...........YYYYYYYYYYY...........",
    "...........YrYYYrYYYrY...........",
    "..........kkkkkkkkkkkkk..........",
    "........kkkkkkkkkkkkkkkkk........",
    "......kkkkkkkkkkkkkkkkkkkkk......",
    ".....kkkkrrkkkkkkkkkkkrrkkkk.....",
    "....kkkkkryrkkkkkkkkkryrkkkkk....",
    "...kkkkkkkrrkkkkkkkkkkrrkkkkkk...",
    "..kkkmkkkkkkkkkrrrkkkkkkkkkmkkk..",
    "..kkkkkkkkkkkkryyyrkkkkkkkkkkkk..",
    ".kkkkkkkkkkkkrywkyrkkkkkkkkkkkkk.",
    ".kkVkkkkkkkkkkryyyrkkkkkkkkkkVkk.",
    ".kkVVkkkkkkkkkkrrrkkkkkkkkkkVVkk.",
    "kkkVVVkkkwkwkwkwkwkwkwkwkkkVVVkkk",
    "kkVVkVkkkkwkwkwkwkwkwkwkkkkVkVVkk",
    "kVVk.kVkkkkkkkkkkkkkkkkkkkVk.kVVk",
    "VVk..kVVkkkkkkkkkkkkkkkkkVVk..kVV",
    "Vk...kkVVkkkkkkkkkkkkkkkVVkk...kV",
    "V.....kkVVVkkkkkkkkkkkVVVkk.....V",
    "......kk..VVVkkkkkkkVVV..kk......",
    ".....kk.....VVVVVVVVV.....kk.....",
    "....kk.......VkVkVkV.......kk....",
    "...kk.........V.V.V.........kk...",
};

}  // namespace contentgen::pic::monsters
