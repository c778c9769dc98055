// How a finished run ended, in the words the records windows of both front ends show.
#pragma once

#include "records/RunHistory.h"

namespace zabel {

// The ending's name (UTF-8): "力尽きた", "ボスに勝ち寿命" or "ボスに敗れた".
const char* EndingName(RunEnding ending);

}  // namespace zabel
