/*
 * Turns a run's ending into constant text, with an empty string for any other value.
 */
#include "session/Endings.h"

namespace zabel {

const char* EndingName(RunEnding ending) {
  switch (ending) {
    case RunEnding::Died: return "力尽きた";
    case RunEnding::FinalWon: return "ボスに勝ち寿命";
    case RunEnding::FinalLost: return "ボスに敗れた";
  }
  return "";
}

}  // namespace zabel
