/*
 * Turns a control's enum value into its form name as text, by a plain switch that keeps no state.
 */
#include "game/GameWindow.h"

namespace zabel {

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* CtlName(Ctl c) {
  switch (c) {
    case Ctl::moji_l: return "moji_l";
    case Ctl::state_l: return "state_l";
    case Ctl::cg: return "cg";
    case Ctl::stage_l: return "stage_l";
    case Ctl::score_l: return "score_l";
    case Ctl::hi_l: return "hi_l";
    case Ctl::score_ll: return "score_ll";
    case Ctl::time_l: return "time_l";
    case Ctl::hp_l: return "hp_l";
    case Ctl::mp_l: return "mp_l";
    case Ctl::bak: return "bak";
    case Ctl::bouken_b: return "bouken_b";
    case Ctl::re: return "re";
    case Ctl::magic_b: return "magic_b";
    case Ctl::entry_box: return "entry_box";
    case Ctl::tokkun_b: return "tokkun_b";
    case Ctl::shop_b: return "shop_b";
    case Ctl::BitBtn1: return "BitBtn1";
    case Ctl::Label10: return "Label10";
    case Ctl::Label12: return "Label12";
    case Ctl::entry_l: return "entry_l";
    case Ctl::Label1: return "Label1";
    case Ctl::Button3: return "Button3";
    case Ctl::Button2: return "Button2";
    case Ctl::Label13: return "Label13";
  }
  // Reached only by a value that matches no case. With no default label, compilers can warn when a
  // new Ctl is not listed here.
  return "?";
}

}  // namespace zabel
