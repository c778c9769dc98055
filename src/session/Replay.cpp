/*
 * Writes a replay as lines of text and reads such lines back. ReplayText folds equal neighbouring
 * steps into one counted line, and ParseReplay unfolds them again. Both sides take their words
 * from AnswerWord and CtlName, so a word changed there changes for writer and reader alike, and
 * files already written with the old word no longer match. The parser goes strictly by line number
 * for the header, seed and result, then reads steps until "end", and gives up at the first line it
 * cannot read.
 */
#include "session/Replay.h"

#include <charconv>

#include "session/FormControls.h"

namespace zabel {

namespace {

constexpr std::string_view kHeader = "ZABEL2 REPLAY ";
constexpr const char* kHex = "0123456789abcdef";

const char* AnswerWord(Answer a) {
  switch (a) {
    case Answer::Yes: return "yes";
    case Answer::No: return "no";
    default: return "closed";
  }
}

// The line of one step, without its count.
std::string StepWord(const ReplayStep& s) {
  switch (s.kind) {
    case ReplayStep::Kind::Click: return CtlName(s.control);
    case ReplayStep::Kind::Answer: return AnswerWord(s.answer);
    case ReplayStep::Kind::Tick: return "tick";
    case ReplayStep::Kind::Box: return "box";
    case ReplayStep::Kind::Name: {
      std::string line = "name";
      // An empty name is written as the bare word, since StepOf refuses "name " with nothing after
      // the space.
      if (!s.name.empty()) line += ' ';
      // Read as unsigned, so that bytes above 0x7F shift to an index from 0 to 15: 0x82 gives
      // "82".
      for (unsigned char c : s.name) {
        line += kHex[c >> 4];
        line += kHex[c & 15];
      }
      return line;
    }
  }
  return {};
}

// Takes plain decimal only, the whole text or nothing: "0" and "12" pass, while "", "007", "-1",
// "12x" and a number past 64 bits do not.
std::optional<uint64_t> Number(std::string_view s) {
  uint64_t n = 0;
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

// Lower case only, as kHex writes it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The step of a line's word (the part before "*n"); nothing when it is none.
std::optional<ReplayStep> StepOf(std::string_view word) {
  ReplayStep s;
  if (word == "tick") return ReplayStep::Of(ReplayStep::Kind::Tick);
  if (word == "box") return ReplayStep::Of(ReplayStep::Kind::Box);
  for (Answer a : {Answer::Yes, Answer::No, Answer::Closed})
    if (word == AnswerWord(a)) {
      s.kind = ReplayStep::Kind::Answer;
      s.answer = a;
      return s;
    }
  if (word == "name" || word.substr(0, 5) == "name ") {
    s.kind = ReplayStep::Kind::Name;
    // A word longer than four characters got here by matching "name ", so substr(5) stays in
    // range.
    std::string_view hex = word.size() > 4 ? word.substr(5) : std::string_view{};
    if (word.size() > 4 && hex.empty()) return std::nullopt;
    if (hex.size() % 2) return std::nullopt;
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      s.name += static_cast<char>(hi * 16 + lo);
    }
    return s;
  }
  for (const ControlRow& r : FormControls())
    if (word == CtlName(r.ctl)) {
      s.kind = ReplayStep::Kind::Click;
      s.control = r.ctl;
      return s;
    }
  return std::nullopt;
}

// Steps repeated in one line at most: a file cannot ask for more than a run holds.
constexpr uint64_t kMaxRepeat = 1000000;

}  // namespace

std::string ReplayText(const Replay& replay) {
  std::string out = std::string(kHeader) + std::to_string(replay.version) + "\n";
  out += "seed " + std::to_string(replay.seed) + "\n";
  if (const auto& o = replay.outcome)
    out += "result " + o->date + " " + std::to_string(o->score) + (o->record ? " record" : " -") + "\n";
  for (size_t i = 0; i < replay.steps.size();) {
    // Counts the run of equal steps from i: three ticks in a row become "tick*3". A single step
    // gets no suffix, because the parser refuses a count below 2.
    size_t n = 1;
    while (i + n < replay.steps.size() && replay.steps[i + n] == replay.steps[i]) ++n;
    out += StepWord(replay.steps[i]);
    if (n > 1) out += "*" + std::to_string(n);
    out += "\n";
    i += n;
  }
  out += "end\n";
  return out;
}

std::optional<Replay> ParseReplay(std::string_view bytes, std::string* error) {
  // Lets each check report and return in one statement; the caller may pass a null error.
  auto fail = [&](size_t line, const std::string& why) -> std::optional<Replay> {
    if (error) *error = "再生ファイルの" + std::to_string(line) + "行目が読めません: " + why;
    return std::nullopt;
  };
  Replay replay;
  size_t lineNo = 0;
  bool ended = false;
  while (!bytes.empty()) {
    const size_t eol = bytes.find('\n');
    // The writer ends every line with LF, so a last line without one is refused even if it reads
    // "end".
    if (eol == std::string_view::npos) return fail(lineNo + 1, "行が改行で終わっていません");
    std::string_view line = bytes.substr(0, eol);
    bytes.remove_prefix(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a file passed through CR LF
    ++lineNo;
    std::string shown(line.substr(0, 40));  // quoted in the message: printable ASCII only
    for (char& c : shown)
      if (c < 0x20 || c > 0x7E) c = '?';
    // Tested before the line is looked at, so even an empty line after "end" is refused.
    if (ended) return fail(lineNo, "end の後に行があります");
    if (lineNo == 1) {
      if (line.substr(0, kHeader.size()) != kHeader) return fail(1, "再生ファイルではありません");
      const auto version = Number(line.substr(kHeader.size()));
      if (!version || *version != static_cast<uint64_t>(kReplayVersion))
        return fail(1, "この版では読めない形式です (" + shown + ")");
      continue;
    }
    if (lineNo == 2) {
      const auto seed = line.substr(0, 5) == "seed " ? Number(line.substr(5)) : std::nullopt;
      if (!seed) return fail(2, "種がありません (" + shown + ")");
      replay.seed = *seed;
      continue;
    }
    // The result is optional: any other third line falls through and is read as "end" or a step.
    if (lineNo == 3 && line.substr(0, 7) == "result ") {
      // "result yyyy-MM-dd HH:mm score record|-"
      const std::string_view rest = line.substr(7);
      // Split from the right, because the date holds a space itself: in "2027-01-02 15:30 1234
      // record" a is the space before "record" and b the one before "1234".
      const size_t a = rest.rfind(' ');
      // With a at 0, a - 1 would wrap round and the search would find the same space again.
      const size_t b = a == std::string_view::npos || a == 0 ? std::string_view::npos : rest.rfind(' ', a - 1);
      if (b == std::string_view::npos) return fail(3, "結果が読めません (" + shown + ")");
      const std::string_view date = rest.substr(0, b), score = rest.substr(b + 1, a - b - 1), mark = rest.substr(a + 1);
      int32_t points = 0;
      // Parsed as a signed number and not with Number, so a score with a minus sign can be read.
      const auto [end, ec] = std::from_chars(score.data(), score.data() + score.size(), points);
      if (ec != std::errc() || end != score.data() + score.size() || (mark != "record" && mark != "-") ||
          date.size() != 16)
        return fail(3, "結果が読めません (" + shown + ")");
      replay.outcome = ReplayOutcome{std::string(date), points, mark == "record"};
      continue;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    std::string_view word = line;
    uint64_t count = 1;
    // For "bouken_b*3" the count is 3 and the word "bouken_b"; without a star the whole line is
    // the word, once.
    if (const size_t star = line.rfind('*'); star != std::string_view::npos) {
      const auto n = Number(line.substr(star + 1));
      if (!n || *n < 2 || *n > kMaxRepeat) return fail(lineNo, "回数が読めません (" + shown + ")");
      count = *n;
      word = line.substr(0, star);
    }
    const auto step = StepOf(word);
    if (!step) return fail(lineNo, shown);
    // Checked before the insert, so a short file of many large counts cannot grow the vector past
    // kMaxRepeat steps in total. Both terms are at most 1000000, so the sum cannot overflow.
    if (replay.steps.size() + count > kMaxRepeat) return fail(lineNo, "手順が多すぎます");
    replay.steps.insert(replay.steps.end(), count, *step);
  }
  if (lineNo == 0) return fail(1, "ファイルが空です");
  // Names the line after the last one read, where "end" was due.
  if (!ended) return fail(lineNo + 1, "end がありません (ファイルが途中で切れています)");
  return replay;
}

}  // namespace zabel
