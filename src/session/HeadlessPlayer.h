// The headless player: a replay played through the session with no window, no sound
// and no pause in the reveals, for `zabel2 --replay` and for the tests that hold the
// front ends to the same game.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/Replay.h"

namespace zabel {

struct HeadlessRun {
  // Every message of the run (every text revealed in moji_l), in UTF-8, in order.
  // A message's own line breaks (CR in the game's texts) are written as the two
  // characters "\n"; a backslash as "\\". So each message is one line.
  std::vector<std::string> messages;
  // The texts of the error boxes the run raised (a file that could not be written), UTF-8.
  std::vector<std::string> errors;
  // Every step found its place in the game.
  bool fitted = true;
};

// One message (code page 932) as the headless player prints it: UTF-8, each CR as
// the two characters "\n", each backslash doubled. Front ends that compare their
// messages with the headless player's use it.
std::string MessageLine(const std::string& cp932);

// Plays `replay` with the game data of `gameDir` (its dat/ and cg/). The records start
// from `recordsDir`'s my.dat and ex.dat, or from the game's starting records in
// gameDir/dat where `recordsDir` has none; the run's my.dat, ex.dat, 結果.txt and
// history.dat are written into `recordsDir`. Without `recordsDir` the run starts from
// the starting records and nothing is written anywhere. The history's date of the run
// is "0000-00-00 00:00" (the replay keeps no clock).
// A file error during the run is a message of its own ("error: " and its text).
// Throws std::runtime_error (one clear line, UTF-8) when `recordsDir` cannot be used.
HeadlessRun PlayHeadless(const Replay& replay, const std::filesystem::path& gameDir,
                         const std::optional<std::filesystem::path>& recordsDir);

// The lines the headless player prints for `run`: each message and a LF.
std::string HeadlessOutput(const HeadlessRun& run);

}  // namespace zabel
