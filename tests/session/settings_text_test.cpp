// The settings text both front ends keep: a settings.ini as the builds before wrote it
// reads and writes back byte for byte, keys nothing reads survive a save, and a value
// a row does not take is its default. The menu rows' setting items name rows and
// values that exist, so that the menu can place every one of them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "session/MenuRows.h"
#include "session/SettingsIni.h"
#include "session/SettingsRows.h"

namespace zabel {
namespace {

// A settings.ini as the desktop wrote it, with every key it has ever written.
constexpr const char* kDesktopFile =
    "[display]\r\nmessageSpeed=0\r\nreducedFlashing=true\r\nzoom=2\r\n\r\n[sound]\r\nenabled=false\r\n\r\n"
    "[window]\r\nheight=782\r\nwidth=910\r\nx=5\r\ny=-6\r\n\r\n[window_help]\r\nx=2000\r\ny=7\r\n\r\n"
    "[window_log]\r\nx=-1300\r\ny=40\r\n";

TEST(SettingsText, TheDesktopsFileReadsAndWritesBackByteForByte) {
  IniText ini = IniText::Parse(kDesktopFile);
  EXPECT_EQ(ini.Text(), kDesktopFile);
  const SettingValues v = SettingValues::Read(ini, kDesktop);
  EXPECT_EQ(v.Get(Setting::Zoom), 2);
  EXPECT_EQ(v.Get(Setting::Sound), 0);
  EXPECT_EQ(v.Get(Setting::ReducedFlashing), 1);
  EXPECT_EQ(v.Get(Setting::MessageSpeed), kInstantSpeed);
  v.WriteInto(ini);
  EXPECT_EQ(ini.Text(), kDesktopFile) << "the rows' values written over themselves";
  EXPECT_EQ(ini.Int("window_log/x"), -1300);
}

TEST(SettingsText, KeysNothingReadsAreKept) {
  // A key a newer build added, one in [General] and a group of its own: all kept, in
  // the toolkit's order ([General] first), whatever the line ends were. A row at its
  // default that the text did not hold (a row added since) is not written.
  IniText ini = IniText::Parse("z=1\n[display]\nzoom=3\nnewSwitch=true\n[later]\nthing=\"a b\"\r");
  SettingValues v = SettingValues::Read(ini, kDesktop);
  ASSERT_TRUE(v.Set(Setting::Zoom, 1));
  v.WriteInto(ini);
  EXPECT_EQ(ini.Text(), "[General]\r\nz=1\r\n\r\n[display]\r\nnewSwitch=true\r\nzoom=1\r\n\r\n[later]\r\nthing=a b\r\n")
      << "a default goes in where the text held its key (the zoom), not where it held none";
  ASSERT_TRUE(v.Set(Setting::Sound, 0));
  v.WriteInto(ini);
  EXPECT_EQ(ini.Get("sound/enabled"), "false") << "a value the player chose goes in";
  ini.RemoveGroup("display");
  EXPECT_FALSE(ini.Get("display/zoom"));
  EXPECT_EQ(ini.Get("later/thing"), "a b") << "only that group";
}

TEST(SettingsText, AValueARowDoesNotTakeIsItsDefault) {
  const struct {
    Setting setting;
    unsigned front;
    const char* text;
    int expect;
  } cases[] = {
      {Setting::Zoom, kDesktop, "[display]\nzoom=4\n", 1},        // the page's ×4
      {Setting::Zoom, kDesktop, "[display]\nzoom=0\n", 1},        // the page's 自動
      {Setting::PageZoom, kPage, "[display]\nzoom=4\n", 4},
      {Setting::PageZoom, kPage, "[display]\nzoom=0\n", kFitZoom},
      {Setting::PageZoom, kPage, "[display]\nzoom=5\n", kFitZoom},
      {Setting::Sound, kDesktop, "[sound]\nenabled=FALSE\n", 0},
      {Setting::Sound, kDesktop, "[sound]\nenabled=0\n", 0},
      {Setting::Sound, kDesktop, "[sound]\nenabled=maybe\n", 1},
      {Setting::MessageSpeed, kPage, "[display]\nmessageSpeed=3\n", 1},
      {Setting::MessageSpeed, kPage, "[display]\nmessageSpeed= 4 \n", 4},
      {Setting::MessageSpeed, kPage, "[display]\nmessageSpeed=4x\n", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingValues::Read(IniText::Parse(c.text), c.front).Get(c.setting), c.expect) << c.text;
  SettingValues v(kDesktop);
  EXPECT_FALSE(v.Set(Setting::Zoom, 4)) << "the desktop's zoom goes to ×3";
  EXPECT_FALSE(v.Set(SettingRowOf(Setting::PageZoom, kPage), 2)) << "a row of the page only";
  EXPECT_EQ(v, SettingValues(kDesktop));
}

// Each row is whole: a key "group/name", values it takes with its default among them,
// a switch of 0 and 1; no key twice within one front end.
TEST(SettingsRows, EveryRowIsWhole) {
  for (const unsigned front : {kDesktop, kPage}) {
    std::set<std::string> keys;
    for (const SettingRow* r : SettingRowsOf(front)) {
      const std::string key = r->key;
      EXPECT_TRUE(keys.insert(key).second) << key << " twice";
      const size_t slash = key.find('/');
      EXPECT_TRUE(slash != std::string::npos && slash > 0 && slash + 1 < key.size() && key.find('/', slash + 1) == std::string::npos) << key;
      EXPECT_TRUE(HasChoice(*r, r->byDefault)) << key;
      if (r->kind == SettingKind::Switch) {
        ASSERT_EQ(r->choices.size(), 2u) << key;
        EXPECT_EQ(r->choices[0].value, 0) << key;
        EXPECT_EQ(r->choices[1].value, 1) << key;
      }
    }
  }
}

// A menu row that stands for a setting names a row of the desktop and a value it takes:
// the menu builds that item with the row, or the item would have no place.
TEST(SettingsRows, TheMenuRowsOfSettingsNameTheirRows) {
  for (const MenuEntry& e : MenuEntries()) {
    if (!e.setting) continue;
    const SettingRow* row = nullptr;
    for (const SettingRow* r : SettingRowsOf(kDesktop))
      if (std::string(r->key) == e.setting) row = r;
    ASSERT_NE(row, nullptr) << e.text << ": no row " << e.setting;
    if (row->kind == SettingKind::Choice) {
      EXPECT_TRUE(HasChoice(*row, e.value)) << e.text;
    }
  }
}

// The README's table of settings names every row's key: a new row comes with its line.
TEST(SettingsRows, TheReadmeListsEveryRow) {
  std::ifstream in(std::string(ZABEL_SOURCE_DIR) + "/README.md");
  std::set<std::string> listed;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| Key | Setting |", 0) == 0) inTable = true;
    else if (inTable && line.rfind("| `", 0) == 0) listed.insert(line.substr(3, line.find('`', 3) - 3));
    else if (inTable && line.rfind("|", 0) != 0) break;
  }
  for (const SettingRow& r : SettingRows()) EXPECT_TRUE(listed.count(r.key)) << r.key << " is not in the README's table";
}

}  // namespace
}  // namespace zabel
