// A name is one line of my.dat, history.dat and 結果.txt. A control character in it (a
// line break, NUL, 0x1A, a tab) split the line or stopped the next start's reading of
// my.dat, so the name fields take none and every writer of a name refuses one: a clear
// error, and the files stay byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Game.h"
#include "records/CodePage.h"
#include "records/NameLine.h"
#include "records/RecordFiles.h"
#include "records/RunHistory.h"
#include "support/FakeWindow.h"
#include "support/Files.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Names (code page 932 bytes) that cannot stand in one line.
const std::string kRefused[] = {
    std::string("ab\ncd"),
    std::string("ab\rcd"),
    std::string("a\0b\x01\x1a\r\nc\td", 11),
    std::string("\t"),
    std::string("x\x7f"),
    std::string("\x1b[0m"),
    sj("勇者") + "\n",
};

// Names that can: blanks, full-width texts whose second bytes lie in the ASCII range
// (ソ and 表 end in 0x5C, ー in 0x5B), half-width katakana, the default name.
const std::string kAccepted[] = {
    std::string("  "), sj("ソ表ー"), sj("ｻﾞﾍﾞﾙ"), sj("？？？？"), sj("\u3000a~"), std::string("\x81\x40\xff"),
};

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) out += c < 0x20 || c == 0x7F ? "\\x" + std::to_string(c) : std::string(1, static_cast<char>(c));
  return out;
}

TEST(NameLine, OnlyControlBytesAreRefused) {
  for (const std::string& name : kRefused) EXPECT_TRUE(NameHoldsControl(name)) << Printable(name);
  for (const std::string& name : kAccepted) EXPECT_FALSE(NameHoldsControl(name)) << Printable(name);
}

// Each writer of a name, over a file that is already there: a refused name throws
// NameError and leaves the file as it was; an accepted one is written.
TEST(NameLine, EveryWriterOfANameRefusesALineBreakOrControlAndWritesNothing) {
  struct Writer {
    const char* file;
    std::function<void(const fs::path&, const std::string&)> write;
  };
  const Writer writers[] = {
      {"my.dat",
       [](const fs::path& p, const std::string& name) {
         PlayerRecord r;
         r.name = name;
         r.hiscore = 9000;
         WriteSaveFile(p, r);
       }},
      {"kekka.txt",
       [](const fs::path& p, const std::string& name) {
         PlayerRecord r;
         r.name = name;
         WriteResultFile(p, r, sj("もり"), sj("POINT:9000点"));
       }},
  };
  for (const Writer& w : writers) {
    for (const std::string& name : kRefused) {
      SCOPED_TRACE(std::string(w.file) + " with " + Printable(name));
      TempDir dir;
      const fs::path p = dir.path / w.file;
      WriteBytes(p, "before\r\n");
      try {
        w.write(p, name);
        ADD_FAILURE() << "written";
      } catch (const NameError& e) {
        EXPECT_EQ(ToUtf8(e.message()), "名前に改行や制御文字が含まれているので、記録を保存できません");
      }
      EXPECT_EQ(ReadBytes(p), "before\r\n");
      EXPECT_EQ(test::FolderEntries(dir.path).size(), 1u) << "a temporary file was left";
    }
    for (const std::string& name : kAccepted) {
      SCOPED_TRACE(std::string(w.file) + " with " + Printable(name));
      TempDir dir;
      const fs::path p = dir.path / w.file;
      w.write(p, name);
      EXPECT_NE(ReadBytes(p).find(name + (w.file[0] == 'm' ? "\r\n" : sj("さん") + "\r\n")), std::string::npos);
    }
  }
}

// The history takes a name with a run's record, and with a run appended: refused, the
// runs and the file stay as they were and the problem is told once.
TEST(NameLine, TheHistoryRefusesANameAndKeepsItsRuns) {
  for (const std::string& name : kRefused) {
    SCOPED_TRACE(Printable(name));
    TempDir dir;
    RunHistory history(dir.path / "history.dat");
    RunRecord run;
    run.date = "2026-01-02 03:04";
    run.score = 5541;
    history.Append(run);
    const std::string before = ReadBytes(history.path());

    history.NameLastRun(name);
    ASSERT_EQ(history.runs().size(), 1u);
    EXPECT_EQ(history.runs()[0], run);
    RunRecord named = run;
    named.name = name;
    history.Append(named);
    EXPECT_EQ(history.runs().size(), 1u);
    EXPECT_EQ(ReadBytes(history.path()), before);
    const auto error = history.TakeError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(NameError().message()), std::string::npos) << ToUtf8(*error);

    history.NameLastRun(sj("勇者"));
    RunHistory again(history.path());
    again.Load();
    ASSERT_EQ(again.runs().size(), 1u);
    EXPECT_EQ(again.runs()[0].name, sj("勇者"));
  }
}

// No path of the rules gets around it: OK !!! with a line break in the box (whatever
// front end let it through) shows the error and leaves my.dat and 結果.txt unchanged.
TEST(NameLine, OkWithALineBreakInTheBoxWritesNeitherFile) {
  TempDir dir;
  GameState s;
  test::FakeWindow w;
  test::ScriptedRandom rnd;
  Game game{s, w, rnd, dir.path};
  fs::create_directories(dir.path / "dat");
  WriteBytes(game.RecordPath("my.dat"), "old\r\n");
  WriteBytes(game.ResultPath(), "old\r\n");
  s.score = 7173;
  w.entryText = "ab\r\ncd";
  EXPECT_THROW(game.Button2Click(), NameError);
  EXPECT_EQ(ReadBytes(game.RecordPath("my.dat")), "old\r\n");
  EXPECT_EQ(ReadBytes(game.ResultPath()), "old\r\n");
  EXPECT_TRUE(s.record_unsaved) << "the record stays in memory for the close to try again";
}

// The rule of the name fields, one character at a time: what a name can hold and its
// bytes, and -1 for everything it cannot.
TEST(NameLine, WhatAFieldTakesCharacterByCharacter) {
  const struct {
    const char* utf8;
    int bytes;
  } rows[] = {
      {"a", 1}, {" ", 1}, {"~", 1}, {"ｻ", 1}, {"ザ", 2}, {"？", 2}, {"\u3000", 2}, {"ソ", 2},
      {"\n", -1}, {"\r", -1}, {"\t", -1}, {"\x01", -1}, {"\x1a", -1}, {"\x1b", -1}, {"\x7f", -1},
      {"\u0085", -1}, {"\u0080", -1}, {"\u009f", -1}, {"\u2028", -1}, {"\u2029", -1},
      {"\u200b", -1}, {"\u200d", -1}, {"\ufeff", -1}, {"\ufe0f", -1}, {"\u00ad", -1},
      {"😀", -1}, {"\U0001F3FD", -1}, {"\xff", -1}, {"", -1},
      {"ab", 2}, {"a\nb", -1},
  };
  for (const auto& r : rows) EXPECT_EQ(NameCharacterBytes(r.utf8), r.bytes) << Printable(r.utf8);
  EXPECT_EQ(NameCharacterBytes(std::string_view("\0", 1)), -1) << "NUL";
}

}  // namespace
}  // namespace zabel
