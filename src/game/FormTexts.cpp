#include "game/FormTexts.h"

#include "records/CodePage.h"

namespace zabel {

std::string IntroText() {
  std::string text = sj("ﾌｶｸ、ﾌｶｸ、ｺﾉﾎｺﾗﾉ、日ﾉ光果ﾃﾙﾊﾞｼｮﾍ");
  for (int i = 0; i < 75; ++i) text += "\x81\x40";  // the ideographic space
  text += "    ";
  text += sj("ザベルザベルミルト２");
  return text;
}

std::string TeaserText() {
  // The gauges cover the right half of lines 3 and 4: the dots go there.
  return sj("Braver\r\r・・・・・・・・・・・\r・・・・・・・・・・・\r\rﾄﾞｺﾏﾃﾞﾂﾂﾞｸﾉﾀﾞﾛｳ ?\r\r"
            "Explorer !!!!!!!!!! Yet,body not broken\r\r・・・・・・・・・・・");
}

}  // namespace zabel
