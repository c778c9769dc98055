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

// `first` goes in as it stands, with no line end added, so a caller that wants it as a whole line
// must pass its CR LF too. Passing "" gives the numbers alone, the shape of ex.dat.
std::string Lines(const std::string& first, int numbers, const std::string& value = "7") {
  std::string s = first;
  for (int k = 0; k < numbers; ++k) s += value + "\r\n";
  return s;
}

// A whole my.dat is 19 lines: the name, then 18 numbers. Many cases below cut, lengthen or spoil
// this shape.
const std::string kSave = Lines(sj("テスト勇者") + "\r\n", 18);
const std::string kAchievements = Lines("", 9, "0");
const std::string kHistory = RunHistoryText({{"2026-12-01 20:15", 13205, 5, 120, RunEnding::Died, true, sj("ゆうしゃ")}});
constexpr char kPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x30\0\0\0\x30\x08\x03\0\0\0";
// The bytes hold zeros, at which a plain C string would end, so the length is given; the minus one
// drops the terminator that the literal adds.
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

      {"an empty file", RecordFile::save, "", {F::empty, 0}},
      {"only line ends", RecordFile::achievements, "\r\n\r\n", {F::empty, 0}},
      {"a PNG renamed my.dat", RecordFile::save, kPng, {F::notText, 0}},
      {"noise", RecordFile::save, std::string("\x13\x88\xfe\x01garbage\x7f\x00zz", 14), {F::notText, 0}},
      {"my.dat with line feeds alone", RecordFile::save, "name\n1\n2\n3\n", {F::lfOnly, 0}},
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRecordFile(c.file, c.bytes), c.want) << c.what;
    // Text and check must agree: the message is empty exactly when the fault kind is none.
    EXPECT_EQ(RecordFaultText(c.file, CheckRecordFile(c.file, c.bytes)).empty(), c.want.kind == RecordFault::none)
        << c.what;
  }
}

TEST(RecordCheck, WhatPassesIsWhatTheGameWritesAndReadsBack) {
  test::TempDir dir;
  PlayerRecord rec;
  rec.name = sj("ゆうしゃ");
  rec.hiscore = 13205;
  rec.gold = -5;
  rec.hero_f = 1;
  WriteSaveFile(dir / "my.dat", rec);
  WriteAchievementFile(dir / "ex.dat", rec);
  EXPECT_EQ(CheckRecordFile(RecordFile::save, test::ReadBytes(dir / "my.dat")), RecordFault{});
  EXPECT_EQ(CheckRecordFile(RecordFile::achievements, test::ReadBytes(dir / "ex.dat")), RecordFault{});
  // The game's own reader loads a cut file as zeros without a word: the check does not.
  const std::string cut = test::ReadBytes(dir / "my.dat").substr(0, 20);
  // These 20 bytes are four whole lines: 10 bytes for the name, 4 for "-5" and 3 for each of two
  // zeros. The file ends neatly on a line end, yet the hiscore line is absent.
  test::WriteBytes(dir / "cut.dat", cut);
  PlayerRecord loaded;
  // Starting from 1 makes the 0 below proof that the reader overwrites a field whose line is
  // absent instead of leaving it alone.
  loaded.hiscore = 1;
  LoadSaveFile(dir / "cut.dat", loaded);
  EXPECT_EQ(loaded.hiscore, 0);
  EXPECT_EQ(CheckRecordFile(RecordFile::save, cut).kind, RecordFault::cut);
}

TEST(RecordCheck, TheMessageNamesTheFileAndTheLine) {
  // The message is in the game's code page, so it is turned into UTF-8 before it can equal a
  // literal of this source.
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::save, {RecordFault::notNumber, 5})), "my.dat の5行目が数値ではありません。");
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::achievements, {RecordFault::cut, 9})),
            "ex.dat は途中で切れています（9行目が終わっていません）。");
  EXPECT_EQ(ToUtf8(RecordFaultText(RecordFile::history, {RecordFault::badHistory, 1})),
            "history.dat は履歴のファイルではありません（1行目が見出しではありません）。");
}

}  // namespace
}  // namespace zabel
