// A replay: the seed of a run and everything that reached the rules from outside
// during it, in order, so that the same run can be played again anywhere (in the
// window, in the page, headless) and give the same messages and the same files.
//
// The steps, from the moment the restart has seeded the run's generator:
// - Click: a click that reached its handler (refused and dropped clicks are not steps).
// - Answer: the answer to a yes/no question (the restart's, the sale's).
// - Name: the name the new-record box gave to OK !!! (code page 932).
// - Tick: a tick of the status refresh (Timer2) that changed the run: it drew from
//   the run's generator, changed a stored fact of the game, or opened a box. Ticks
//   that changed nothing are left out: they are idempotent.
// - Box: a plain message or error box (ShowMessage, ShowError) that a handler opened
//   was closed; the ticks before it ran while it was open.
// Ticks run inside questions and boxes, so they stand where they ran: the ticks of a
// question come before its Answer, those of a box before its Box.
//
// The file is plain ASCII text (a name is written in hex), lines ended by LF:
//   ZABEL2 REPLAY 1
//   seed 20270102
//   result 2027-01-02 15:30 1234 record    how it ended (optional): date, score,
//                       "record" when the new-record box came up ("-" when not)
//   bouken_b*3          a click on a control by its form name, "*n" when repeated
//   tick                a refresh tick ("tick*n" repeated)
//   yes | no | closed   an answer
//   name 82a082a2       a name, its code page 932 bytes in hex (empty: "name")
//   box                 a box closed ("box*n" repeated)
//   end                 the last line: a file without it was cut short
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/GameWindow.h"

namespace zabel {

struct ReplayStep {
  enum class Kind { Click, Answer, Name, Tick, Box } kind = Kind::Click;
  Ctl control{};      // Click: the control
  Answer answer{};    // Answer: the answer
  std::string name;   // Name: code page 932 bytes

  static ReplayStep ClickOn(Ctl c) { return {Kind::Click, c, {}, {}}; }
  static ReplayStep Answered(Answer a) { return {Kind::Answer, {}, a, {}}; }
  static ReplayStep Named(std::string n) { return {Kind::Name, {}, {}, std::move(n)}; }
  static ReplayStep Of(Kind k) { return {k, {}, {}, {}}; }

  bool operator==(const ReplayStep&) const = default;
};

// The version this game writes and the only one it reads.
inline constexpr int kReplayVersion = 1;

// How the recorded run ended, as the history wrote it: for the list of kept replays
// and for the headless player's history line. Playing ignores it.
struct ReplayOutcome {
  std::string date;      // "yyyy-MM-dd HH:mm"
  int32_t score = 0;
  bool record = false;   // the new-record box came up

  bool operator==(const ReplayOutcome&) const = default;
};

struct Replay {
  int version = kReplayVersion;
  uint64_t seed = 0;
  std::optional<ReplayOutcome> outcome;
  std::vector<ReplayStep> steps;

  bool operator==(const Replay&) const = default;
};

// The file's bytes for `replay`.
std::string ReplayText(const Replay& replay);

// The replay of a file's bytes; nothing when the bytes are no replay of this
// version, and then `error` (when given) gets one clear line in UTF-8 that names the
// line at fault, e.g. "再生ファイルの3行目が読めません: bouken_x".
std::optional<Replay> ParseReplay(std::string_view bytes, std::string* error);

}  // namespace zabel
