// The strict check an import makes before a record file replaces the player's: whole
// files pass, and every way a file can be damaged or foreign is refused with the line
// that is wrong, including files the game's lenient readers would load as zeros.
#include <gtest/gtest.h>

#include <string>

#include "records/CodePage.h"
#include "records/PlayerRecord.h"
#include "records/RecordCheck.h"
#include "records/RecordFiles.h"
#include "records/RunHistory.h"
#include "records/TextFile.h"
#include "support/Files.h"

namespace zabel {
namespace {

// `first` goes in exactly as given, so a caller that wants a first line must bring its line end
// along: `Lines("n\r\n", 17)` makes 18 lines, while `Lines("", 9)` makes nine lines of numbers and
// no name.
std::string Lines(const std::string& first, int numbers, const std::string& value = "7") {
  std::string s = first;
  for (int k = 0; k < numbers; ++k) s += value + "\r\n";
  return s;
}

const std::string kSave = Lines(sj("テスト勇者") + "\r\n", 18);
// Nine numbers with no name line before them. Zeros on purpose: a record with nothing achieved is
// still a whole file.
const std::string kAchievements = Lines("", 9, "0");
const std::string kHistory = RunHistoryText({{"2026-12-01 20:15", 13205, 5, 120, RunEnding::Died, true, sj("ゆうしゃ")}});
// The same bytes with every CR LF made `end` (a file saved by another editor).
std::string WithLineEnds(const std::string& s, const std::string& end) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a CR with an LF right after it counts as a line end here; the bounds test comes first
    // so that a CR as the last byte is copied like any other byte.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += end;
      // Steps over the LF of the pair, which would otherwise be copied after `end`.
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// CR LF, LF and CR in turn, line by line.
std::string WithMixedLineEnds(const std::string& s) {
  // The order matters: the line after a bare CR gets CR LF, never a bare LF. If that line is
  // blank, the bytes are CR CR LF, still two line ends, where CR followed by LF would merge into
  // one.
  const char* ends[] = {"\r\n", "\n", "\r"};
  std::string out;
  int k = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += ends[k++ % 3];
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

constexpr char kPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x30\0\0\0\x30\x08\x03\0\0\0";
// The length is passed because the bytes hold NULs, at which a plain C string would stop; the 1
// taken off is the literal's own terminator.
const std::string kPng(kPngBytes, sizeof kPngBytes - 1);

struct Case {
  const char* what;
  RecordFile file;
  std::string bytes;
  RecordFault want;
};

TEST(RecordCheck, WholeRecordsPassAndDamagedOnesAreRefusedAtTheirFirstFault) {
  using F = RecordFault;
  const Case cases[] = {
      {"a whole my.dat", RecordFile::save, kSave, {}},
      {"my.dat with LF-less CR line ends and an end mark", RecordFile::save,
       [] { std::string s; for (int k = 0; k < 19; ++k) s += (k ? "-12" : "name") + std::string("\r"); return s + "\x1a"; }(), {}},
      {"hexadecimal and signed numbers", RecordFile::save, Lines("x\r\n", 17) + " $FF \r\n", {}},
      {"trailing blank lines", RecordFile::save, kSave + "\r\n  \r\n", {}},
      {"an empty name", RecordFile::save, Lines("\r\n", 18), {}},
      {"a whole ex.dat", RecordFile::achievements, kAchievements, {}},
      {"a whole history", RecordFile::history, kHistory, {}},
      {"a history with no runs", RecordFile::history, RunHistoryText({}), {}},
      {"my.dat with line feeds alone", RecordFile::save, WithLineEnds(kSave, "\n"), {}},
      {"my.dat with mixed line ends", RecordFile::save, WithMixedLineEnds(kSave), {}},
      {"ex.dat with line feeds alone and an end mark", RecordFile::achievements, WithLineEnds(kAchievements, "\n") + "\x1a", {}},
      {"ex.dat with mixed line ends", RecordFile::achievements, WithMixedLineEnds(kAchievements), {}},
      {"a history with line feeds alone", RecordFile::history, WithLineEnds(kHistory, "\n"), {}},
      {"a history with mixed line ends", RecordFile::history, WithMixedLineEnds(kHistory + kHistory.substr(kHistory.find('\n') + 1)), {}},

      {"an empty file", RecordFile::save, "", {F::empty, 0}},
      {"only line ends", RecordFile::achievements, "\r\n\r\n", {F::empty, 0}},
      {"a PNG renamed my.dat", RecordFile::save, kPng, {F::notText, 0}},
      {"noise", RecordFile::save, std::string("\x13\x88\xfe\x01garbage\x7f\x00zz", 14), {F::notText, 0}},
      {"a short my.dat with line feeds alone", RecordFile::save, "name\n1\n2\n3\n", {F::cut, 5}},
      {"an LF my.dat cut inside its last number", RecordFile::save, WithLineEnds(Lines("n\r\n", 17), "\n") + "12", {F::cut, 19}},
      {"an LF my.dat with a word for a number", RecordFile::save, WithLineEnds(Lines("n\r\n", 3) + "abc\r\n" + Lines("", 14), "\n"), {F::notNumber, 5}},
      {"a blank LF line where a number goes", RecordFile::save, "n\r\n1\n\n" + Lines("", 17), {F::notNumber, 3}},
      {"an ex.dat of line feeds alone", RecordFile::achievements, "\n\n\n", {F::empty, 0}},
      {"ex.dat with eight LF values", RecordFile::achievements, WithLineEnds(Lines("", 8), "\n"), {F::cut, 9}},
      {"ex.dat with ten values, mixed line ends", RecordFile::achievements, WithMixedLineEnds(Lines("", 10)), {F::extra, 10}},
      {"an LF history with a broken run", RecordFile::history, WithLineEnds(kHistory, "\n") + "2026-12-02\t12\n", {F::badHistory, 3}},
      {"an LF history cut inside its last line", RecordFile::history, [] { const std::string lf = WithLineEnds(kHistory, "\n"); return lf.substr(0, lf.size() - 1); }(), {F::cut, 2}},
      {"my.dat cut after 35 bytes", RecordFile::save, kSave.substr(0, 35), {F::cut, 10}},
      {"my.dat cut inside its last number", RecordFile::save, Lines("n\r\n", 17) + "12", {F::cut, 19}},
      {"my.dat without the last line", RecordFile::save, Lines("n\r\n", 17), {F::cut, 19}},
      {"only a name", RecordFile::save, "name", {F::cut, 1}},
      {"a word where a number goes", RecordFile::save, Lines("n\r\n", 3) + "abc\r\n" + Lines("", 14), {F::notNumber, 5}},
      {"an empty number line", RecordFile::save, Lines("n\r\n", 3) + "\r\n" + Lines("", 15), {F::notNumber, 5}},
      {"a number out of range", RecordFile::save, Lines("n\r\n", 17) + "99999999999\r\n", {F::notNumber, 19}},
      {"a lone lead byte in the name", RecordFile::save, Lines("ab\x82\r\n", 18), {F::badName, 1}},
      {"a byte no character starts with", RecordFile::save, Lines("\xff\xff\r\n", 18), {F::badName, 1}},
      {"the result file renamed my.dat", RecordFile::save, Lines(sj("■ミルトデータ") + "\r\n", 18) + sj("称号:") + "\r\n", {F::extra, 20}},
      {"ex.dat with eight values", RecordFile::achievements, Lines("", 8), {F::cut, 9}},
      {"ex.dat with ten values", RecordFile::achievements, Lines("", 10), {F::extra, 10}},
      {"my.dat imported as ex.dat", RecordFile::achievements, kSave, {F::notNumber, 1}},
      {"a history without its header", RecordFile::history, "2026-12-01 20:15\t1\t1\t1\tdied\t0\t\r\n", {F::badHistory, 1}},
      {"a history with a broken run", RecordFile::history, kHistory + "2026-12-02\t12\r\n", {F::badHistory, 3}},
      {"a history cut inside its last line", RecordFile::history, kHistory.substr(0, kHistory.size() - 2), {F::cut, 2}},
      {"a whole history padded past 1 MB", RecordFile::history, kHistory + std::string((1 << 20) - kHistory.size() + 1, ' '), {F::tooLarge, 0}},
      {"1 MB of blanks after a whole my.dat", RecordFile::save, kSave + std::string(1 << 20, '\n'), {F::tooLarge, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRecordFile(c.file, c.bytes), c.want) << c.what;
    // The text must be empty exactly when no fault is expected, so a new kind of fault without a
    // message fails here once it has a row.
    EXPECT_EQ(RecordFaultText(c.file, CheckRecordFile(c.file, c.bytes)).empty(), c.want.kind == RecordFault::none)
        << c.what;
  }
}

TEST(RecordCheck, WhatPassesIsWhatTheGameWritesAndReadsBack) {
  test::TempDir dir;
  PlayerRecord rec;
  rec.name = sj("ゆうしゃ");
  rec.hiscore = 13205;
  // A negative number, so that the check is seen to accept the sign the writer puts out.
  rec.gold = -5;
  rec.hero_f = 1;
  WriteSaveFile(dir / "my.dat", rec);
  WriteAchievementFile(dir / "ex.dat", rec);
  EXPECT_EQ(CheckRecordFile(RecordFile::save, test::ReadBytes(dir / "my.dat")), RecordFault{});
  EXPECT_EQ(CheckRecordFile(RecordFile::achievements, test::ReadBytes(dir / "ex.dat")), RecordFault{});
  // The game's own reader loads a cut file as zeros without a word: the check does not.
  const std::string cut = test::ReadBytes(dir / "my.dat").substr(0, 20);
  test::WriteBytes(dir / "cut.dat", cut);
  PlayerRecord loaded;
  loaded.hiscore = 1;
  LoadSaveFile(dir / "cut.dat", loaded);
  EXPECT_EQ(loaded.hiscore, 0);
  EXPECT_EQ(CheckRecordFile(RecordFile::save, cut).kind, RecordFault::cut);
  // The same record edited by hand and saved with other line ends passes, and the
  // game reads every value of it back.
  for (const std::string& end : {std::string("\n"), std::string("mixed")}) {
    const std::string whole = test::ReadBytes(dir / "my.dat");
    // "mixed" is a marker that picks the other helper, not a line end to insert.
    const std::string edited = end == "mixed" ? WithMixedLineEnds(whole) : WithLineEnds(whole, end);
    // Stops the test if the conversion changed nothing, since the checks below would then only
    // repeat those on the original file.
    ASSERT_NE(edited, whole);
    EXPECT_EQ(CheckRecordFile(RecordFile::save, edited), RecordFault{}) << end;
    test::WriteBytes(dir / "edited.dat", edited);
    PlayerRecord back;
    LoadSaveFile(dir / "edited.dat", back);
    EXPECT_EQ(back.name, rec.name) << end;
    EXPECT_EQ(back.hiscore, 13205) << end;
    EXPECT_EQ(back.gold, -5) << end;
  }
}

TEST(RecordCheck, TheMessageNamesTheFileAndTheLine) {
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::save, {RecordFault::notNumber, 5})), "my.dat の5行目が数値ではありません。");
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::achievements, {RecordFault::cut, 9})),
            "ex.dat は途中で切れています（9行目が終わっていません）。");
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::history, {RecordFault::badHistory, 1})),
            "history.dat は履歴のファイルではありません（1行目が見出しではありません）。");
  // One byte over the limit. The size check needs only the number, not the contents, and its fault
  // yields a message without a line.
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::save, CheckRecordFileSize(kMaxRecordFileBytes + 1))),
            "my.dat は記録のファイルではありません（1 MB を超えています）。");
  // The limit itself is still accepted.
  EXPECT_EQ(CheckRecordFileSize(kMaxRecordFileBytes).kind, RecordFault::none);
}

}  // namespace
}  // namespace zabel
