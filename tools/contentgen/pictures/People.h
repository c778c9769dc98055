// The hero and the other people of the pictures. Letters are the palette colours of
// PicCanvas.h, '.' is see-through.
#pragma once
#include "PicCanvas.h"

namespace contentgen::pic::people {

// The hero, facing the viewer, sword in the right hand.
inline const Sprite kHero = {
    "..................i.",
    ".......NNNN......ix.",
    ".....NNNNNNNN....ix.",
    "....NNNNNNNNNN...ix.",
    "....NrrrrrrrrN...ix.",
    "....NssssssssN...ix.",
    "....sskssssksS...ix.",
    ".....ssssssssS...ix.",
    "......ssPPssS....ix.",
    ".......SSSS.....YYYY",
    "....bbbbbbbbbb...n..",
    "...sbbbbYYbbbbbsss..",
    "...sbbbbYYbbbbb.....",
    "...s.bbbbbbbbb......",
    "...s.NNNYYNNN.......",
    ".....BBBBBBBB.......",
    ".....BBB..BBB.......",
    ".....BBB..BBB.......",
    ".....BB....BB.......",
    "....NNN....NNN......",
    "....NNN....NNN......",
};

// The hero seen from behind, walking away (the start of the journey).
inline const Sprite kHeroBack = {
    ".....NNNN.....",
    "...NNNNNNNN...",
    "..NNNNNNNNNN..",
    "..rrrrrrrrrr..",
    "..NNNNNNNNNNr.",
    "..NNNNNNNNNN.r",
    "...NNNNNNNN...",
    "....SSSSSS....",
    "..bbbbbbbbbb..",
    ".sbnbbbbbbbbs.",
    ".sbbnbbbbbbbs.",
    ".sbbbnbbbbbbs.",
    "..bbbbnbbbbb..",
    "..NNNNNNNNNN..",
    "...BBBBBBBB...",
    "...BBB..BBB...",
    "...BBB..BBB...",
    "...BB....BB...",
    "..NNN....NNN..",
};

// The hero lying fallen (death and revival).
inline const Sprite kHeroFallen = {
    "........................",
    "..NNNN..................",
    ".NNNNNNr.....bbbbbbb....",
    ".NsssNNrsbbbbbbbbbbbBBBN",
    ".NsksNNrsbbbbYYbbbbbBBBN",
    ".NsssNNr.bbbbbbbbbbbBBBN",
    "..NNNN.......sss........",
};

// The hero with both arms raised (level-up).
inline const Sprite kHeroCheer = {
    "..s..............s..",
    "..s..............s..",
    "..ss....NNNN....ss..",
    "...sbNNNNNNNNNNbs...",
    "...bbNNNNNNNNNNbb...",
    "....bNrrrrrrrrNb....",
    "....bNssssssssNb....",
    "....bsskssssksSb....",
    ".....ssssssssSb.....",
    "......ssPPPPS.......",
    ".......SSSSb........",
    ".....bbbbbbbbbb.....",
    ".....bbbbYYbbbb.....",
    ".....bbbbYYbbbb.....",
    "......bbbbbbbb......",
    "......NNNYYNNN......",
    "......BBBBBBBB......",
    ".....BBB....BBB.....",
    ".....BB......BB.....",
    "....NNN......NNN....",
    "....NNN......NNN....",
};

// The hero swinging at the training post, seen from the side.
inline const Sprite kHeroSwing = {
    ".......NNNN.........",
    ".....NNNNNNNN.......",
    "....NNNNNNNNNN......",
    "...rrrrrrrrrrr......",
    "....NNNNNssssN......",
    "....NNNNssskss......",
    ".....NNNsssssS......",
    "......NNsssSS.......",
    ".......SSSS.........",
    "....bbbbbbbbssxxxxxi",
    "...bbbbbbbbbYYxxxxii",
    "...bbbbbbbbb........",
    "....bbbbbbbb........",
    "....NNNYYNNN........",
    "....BBBBBBBB........",
    "...BBB...BBB........",
    "..BBB.....BBB.......",
    ".BBB.......BBB......",
    "NNN.........NNN.....",
    "NNN.........NNN.....",
};

// A companion: a young mage with a staff and a pointed hood.
inline const Sprite kCompanion = {
    ".......ee.........Y.",
    "......eeee.......YoY",
    ".....eeeeee.......Y.",
    "....eeeeeeee......n.",
    "...eeEEEEEEee.....n.",
    "...eEssssssEe.....n.",
    "...esskssksse.....n.",
    "....ssssssss......n.",
    ".....ssPPss.......n.",
    "......SSSS.......sn.",
    "....eeeeeeeeee...sn.",
    "...eeeeeeeeeeeeess..",
    "...ee.eeeeeee.e.....",
    "...ss.eeeeeee.......",
    "......eeeeeee.......",
    ".....eeeeeeeee......",
    ".....eeeeeeeee......",
    "....eeeeeeeeeee.....",
    "......NN...NN.......",
    ".....NNN...NNN......",
};

// The shopkeeper of the town, behind the counter.
inline const Sprite kShopkeeper = {
    "....NNNNNN....",
    "...NNNNNNNN...",
    "..NNssssssNN..",
    "..NsskssksSN..",
    "...ssssssssS..",
    "...sNNNNNNsS..",
    "....sNNNNsS...",
    ".....SSSS.....",
    "..wwwwwwwwww..",
    ".swwwwwwwwwws.",
    ".swwrwwwwrwws.",
    ".swwrrrrrrwws.",
};

// The hooded merchant of the mysterious shop.
inline const Sprite kMerchant = {
    ".....VVVVV......",
    "....VVVVVVV.....",
    "...VVVVVVVVV....",
    "...VVkkkkkVV....",
    "..VVkykkkykVV...",
    "..VVkkkkkkkVV...",
    "..VVVkkkkkVVV...",
    ".VVVVVVVVVVVVV..",
    ".VVVvVVVVVvVVV..",
    "VVVVvVVVVVvVVVV.",
    "VVVsvVVVVVvsVVV.",
    "VVVssVVVVVssVVV.",
};

// The goddess of the spring.
inline const Sprite kGoddess = {
    "......yyyy......",
    ".....yYwwYy.....",
    "....YYYYYYYY....",
    "....YssssssY....",
    "...YYskssksYY...",
    "...YYssssssYY...",
    "...YY.sPPs.YY...",
    "...YY..SS..YY...",
    "....iwwwwwwi....",
    "...siwwwwwwis...",
    "..s.iwwwwwwi.s..",
    "..s..wwwwww..s..",
    ".....wwwwww.....",
    "....awwwwwwa....",
    "....awwwwwwa....",
    "...aawwwwwwaa...",
    "...awwwwwwwwa...",
    "..aawwwwwwwwaa..",
};

// The majin of the dark spring: a horned, grinning spirit.
inline const Sprite kMajin = {
    ".R............R.",
    ".RR..........RR.",
    "..RR.VVVVVV.RR..",
    "...RVVVVVVVVR...",
    "...VVyyVVyyVV...",
    "...VVykVVkyVV...",
    "...VVVVVVVVVV...",
    "...VVwVwVwVwV...",
    "....VwkwkwkV....",
    ".....VVVVVV.....",
    "..VVVVVVVVVVVV..",
    ".VVvVVVVVVVVvVV.",
    "VVvvVVVVVVVVvvVV",
    "VV.vVVVVVVVVv.VV",
    "....VVVVVVVV....",
    ".....VVVVVV.....",
    "......VVVV......",
    ".......VV.......",
};

// The angel: wings spread, a halo above.
inline const Sprite kAngel = {
    "..........yyyy..........",
    ".........y....y.........",
    "..........yyyy..........",
    "aa........YYYY........aa",
    "iaa......YyyyyY......aai",
    "wiaa.....YssssY.....aaiw",
    "wwiaa....skssks....aaiww",
    "wwwiaa...ssssss...aaiwww",
    ".wwwiaa...sPPs...aaiwww.",
    "..wwwiaa..wwww..aaiwww..",
    "...wwwiaawwwwwwaaiwww...",
    "....wwwiwwwwwwwwiwww....",
    ".....wwwswiwwiwswww.....",
    "........swwyywws........",
    ".........wwiwww.........",
    "........wwwiwwww........",
    "........wwiwwiww........",
    ".......wwwiwwwiww.......",
    ".......aaaaaaaaaa.......",
};

// The fleeting figure who gives gold: a pale cloaked traveller with a masked face.
inline const Sprite kFleeting = {
    ".....aaaaa......",
    "....aiiiiia.....",
    "...aiiiiiiia....",
    "...aiwkwwkwa....",
    "...aiwwwwwwa....",
    "....aiwwwwa.....",
    "...aiiiiiiiia...",
    "..aiiiiiiiiiia..",
    ".aiiiaiiiiiiia..",
    ".aiiaiiiiiaiisY.",
    "aiiiaiiiiiaiiYYY",
    "aiiiaiiiiiaiiYyY",
    "aiiiiiiiiiiiaYYY",
    ".aiiiiiiiiiia...",
    "..aiiiiiiiia....",
    "...a.ai.ia.a....",
};

}  // namespace contentgen::pic::people
