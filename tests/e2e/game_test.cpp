// Whole games through the real main form, as a player plays them: ＲｅＳＴＡＲＴ, the
// action buttons that are shown and enabled, the status refresh ticking between the
// actions, to the end by death or by the final battle; the name typed into the
// new-record box, OK, the window closed. Afterwards the files must hold what the game
// ended with. The reveal's waits return at once; the timers run on real time, so the
// ticks between two actions (each with its own draw) vary from run to run: the seed
// fixes the start, the trace printed on a failure tells the rest.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "app/NameEdit.h"
#include "app/Unit1.h"
#include "records/CodePage.h"
#include "records/PlayerRecord.h"

namespace zabel {
namespace {

using app::TForm1;
using e2e::BoxAnswerer;
using e2e::CrLfLines;
using e2e::GameFolder;
using e2e::InstantClock;

std::string Num(int32_t v) { return std::to_string(v); }

// The 19 lines my.dat must hold for a record.
std::vector<std::string> SaveLines(const PlayerRecord& r) {
  return {r.name,       Num(r.gold),   Num(r.lv),      Num(r.res1),   Num(r.res2),
          Num(r.maxhp), Num(r.maxmp),  Num(r.hp),      Num(r.mp),     Num(r.st_str),
          Num(r.st_int), Num(r.st_vit), Num(r.st_adx), Num(r.item),   Num(r.mapno),
          Num(r.expv),  Num(r.reaitem), Num(r.hiscore), Num(r.nakama)};
}

std::vector<std::string> AchievementLines(const PlayerRecord& r) {
  return {Num(r.fuwa_cnt), Num(r.enen_cnt), Num(r.angel_cnt), Num(r.ougon_f), Num(r.treasure_f),
          Num(r.jiru_f),   Num(r.mhou_f),   Num(r.neko_f),    Num(r.hero_f)};
}

// The titles a record has earned, in the order of the result file.
std::string TitleLine(const PlayerRecord& r) {
  const struct {
    bool earned;
    const char* title;
  } titles[] = {
      {r.fuwa_cnt > 20, "【ﾌﾜﾌﾜﾏﾆｱ】"},     {r.enen_cnt > 20, "【ｴﾝｴﾝﾏﾆｱ】"},
      {r.angel_cnt > 20, "【ｴﾝｼﾞｪﾙ】"},    {r.jiru_f == 1, "【ジル剣法伝道師】"},
      {r.mhou_f == 1, "【Ｍ法伝道師】"},    {r.neko_f == 1, "【光速ネコ】"},
      {r.treasure_f == 1, "【ﾄﾚｼﾞｬｰﾊﾝﾀｰ】"}, {r.hero_f == 1, "【勇者ｻﾞﾍﾞﾙｻﾞﾍﾞﾙ】"},
      {r.ougon_f == 1, "【黄金王ﾄﾞﾙﾒｸ】"},
  };
  std::string line;
  for (const auto& t : titles)
    if (t.earned) line += sj(t.title);
  return line.empty() ? line : sj("称号:") + line;
}

// Line k (1-based) of a shipped name table.
std::string TableLine(const char* file, int64_t k) {
  const std::string all = e2e::ReadBytes(std::filesystem::path(ZABEL_TEST_DATA) / "dat" / file);
  size_t at = 0;
  for (int64_t i = 1; i < k && at != std::string::npos; ++i) {
    at = all.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  if (k < 1 || at == std::string::npos || at >= all.size()) return std::string();
  return all.substr(at, all.find("\r\n", at) - at);
}

std::vector<std::string> ResultLines(const PlayerRecord& r, const std::string& scoreCaption) {
  return {sj("■ミルトデータ"),
          sj("名前：") + r.name + sj("さん"),
          "LV:" + Num(r.lv) + " MAXHP:" + Num(r.maxhp) + " MAXMP:" + Num(r.maxmp),
          "STR:" + Num(r.st_str) + " INT:" + Num(r.st_int) + " VIT:" + Num(r.st_vit) + " ADX:" + Num(r.st_adx),
          "ITEM:" + Num(r.item) + sj(" レア:") + Num(r.reaitem),
          "GOLD:" + Num(r.gold) + sj("G 仲間:") + Num(r.nakama) + sj("人 STAGE:") +
              TableLine("name.dat", int64_t{r.mapno} + 1) + sj("のほこら"),
          scoreCaption,
          TitleLine(r)};
}

// How the name reaches the edit.
enum class Typing {
  InputMethod,  // an input method commits the whole word, as Japanese is typed
  KeyPerChar,   // one key press per character, each carrying its text
  KeepDefault,  // OK on the text the edit opened with
};

struct GameCase {
  uint64_t seed;
  Typing typing;
  const char* typed;     // UTF-8; what the player types over the selected old text
  const char* expected;  // UTF-8; the name the record takes
  bool pressTips;        // read the scoring tips before OK
};

std::ostream& operator<<(std::ostream& os, const GameCase& c) { return os << "seed " << c.seed; }

class WholeGame : public ::testing::TestWithParam<GameCase> {
 protected:
  GameFolder folder;
  BoxAnswerer boxes;
  InstantClock clock;
  std::vector<std::string> trace;

  std::string Trace() const {
    std::string out;
    const size_t from = trace.size() > 40 ? trace.size() - 40 : 0;
    for (size_t i = from; i < trace.size(); ++i) out += trace[i] + "\n";
    return "seed " + std::to_string(GetParam().seed) + ", " + std::to_string(trace.size()) +
           " actions, the last ones:\n" + out + "boxes with errors:\n" + boxes.Errors();
  }
};

void Click(QPushButton* b) {
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

void TypeName(app::NameEdit* edit, Typing typing, const QString& text) {
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  if (typing == Typing::KeepDefault) return;
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // select the old name
  if (typing == Typing::InputMethod) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
  } else {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

TEST_P(WholeGame, PlayedToTheEndTheRecordReachesEveryFile) {
  const GameCase& c = GetParam();
  TForm1 form(folder.path(), &clock, c.seed);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(boxes.Errors(), "");
  // The achievement file was read at start-up; the close must write it anew.
  std::filesystem::remove(folder.dat("ex.dat"));

  QTimer* timer2 = form.TimerOf(Timer::Timer2);
  long ticks = 0;
  QObject::connect(timer2, &QTimer::timeout, [&ticks] { ++ticks; });

  QPushButton* bouken = form.Button(Ctl::bouken_b);
  QPushButton* magic = form.Button(Ctl::magic_b);
  QPushButton* tokkun = form.Button(Ctl::tokkun_b);
  QPushButton* shop = form.Button(Ctl::shop_b);
  Click(form.Button(Ctl::re));
  ASSERT_TRUE(timer2->isActive());
  ASSERT_TRUE(bouken->isEnabled());

  const PlayerRecord& t = form.state().tmy;
  int counts[4] = {};
  for (int action = 0; action < 3000; ++action) {
    // Let the refresh tick at least once, as it does while a player thinks.
    const long before = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > before || !timer2->isActive(); }, 2000))
        << "no refresh tick within 2 s\n" << Trace();
    if (!bouken->isEnabled()) break;
    ASSERT_TRUE(timer2->isActive()) << Trace();
    QPushButton* press = bouken;
    int which = 0;
    if (tokkun->isVisible() && tokkun->isEnabled() && t.gold >= 20) {
      press = tokkun;
      which = 2;
    } else if (t.hp * 3 <= t.maxhp && t.mp >= 2) {
      press = magic;
      which = 1;
    } else if (t.gold >= 150 + 50 * static_cast<int32_t>(c.seed % 5)) {
      press = shop;
      which = 3;
    }
    trace.push_back(press->objectName().toStdString() + "  days " + Num(t.days) + " hp " + Num(t.hp) + "/" +
                    Num(t.maxhp) + " mp " + Num(t.mp) + " gold " + Num(t.gold) + " lv " + Num(t.lv) +
                    " map " + Num(t.mapno));
    ++counts[which];
    Click(press);
    if (HasFatalFailure()) return;
  }
  SCOPED_TRACE(Trace());

  // The game is over: by death, or by the final battle once the days ran out.
  ASSERT_FALSE(bouken->isEnabled());
  EXPECT_FALSE(timer2->isActive());
  EXPECT_FALSE(magic->isEnabled());
  EXPECT_FALSE(tokkun->isEnabled());
  EXPECT_FALSE(shop->isEnabled());
  EXPECT_LE(t.hp, 0);
  EXPECT_GT(counts[0], 10);  // a real game, not one that ended at once
  EXPECT_EQ(boxes.Errors(), "");
  // The shipped record stands at 0: any game beats it.
  ASSERT_TRUE(form.Control(Ctl::entry_box)->isVisible());
  EXPECT_FALSE(form.Control(Ctl::re)->isEnabled());
  const int32_t score = form.state().score;
  EXPECT_GT(score, t.hiscore);
  PlayerRecord end = t;

  if (c.pressTips) {
    const size_t seen = boxes.seen().size();
    Click(form.Button(Ctl::Button3));
    ASSERT_EQ(boxes.seen().size(), seen + 1);
    EXPECT_EQ(boxes.seen().back().text.rfind("●得点計算", 0), 0u) << boxes.seen().back().text;
  }
  TypeName(form.Edit(), c.typing, QString::fromUtf8(c.typed));
  EXPECT_EQ(form.Edit()->text(), QString::fromUtf8(c.expected));
  Click(form.Button(Ctl::Button2));

  EXPECT_FALSE(form.Control(Ctl::entry_box)->isVisible());
  EXPECT_TRUE(form.Control(Ctl::re)->isEnabled());
  EXPECT_EQ(form.Caption(Ctl::stage_l), sj("ＴＲＹ　ＡＧＡＩＮ　！！！"));
  end.name = sj(c.expected);
  end.hiscore = score;
  // The OK changes nothing else.
  EXPECT_EQ(SaveLines(t), SaveLines(end));
  EXPECT_EQ(AchievementLines(t), AchievementLines(end));
  EXPECT_EQ(t.days, end.days);
  const std::string scoreCaption = form.Caption(Ctl::score_l);
  EXPECT_EQ(scoreCaption.substr(0, 6), "POINT:");

  EXPECT_EQ(CrLfLines(folder.dat("my.dat")), SaveLines(end));
  EXPECT_EQ(CrLfLines(folder.result()), ResultLines(end, scoreCaption));

  form.close();
  EXPECT_FALSE(form.isVisible());
  ASSERT_TRUE(std::filesystem::exists(folder.dat("ex.dat"))) << "closing did not write ex.dat";
  EXPECT_EQ(CrLfLines(folder.dat("ex.dat")), AchievementLines(t));
  EXPECT_EQ(boxes.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, WholeGame,
    ::testing::Values(GameCase{1, Typing::InputMethod, "テスト", "テスト", false},
                      GameCase{7, Typing::KeyPerChar, "テスト", "テスト", true},
                      // Five full-width characters fill the edit's 10 bytes.
                      GameCase{42, Typing::InputMethod, "テストプレイヤー", "テストプレ", false},
                      GameCase{2024, Typing::KeyPerChar, "ﾌﾟﾚｲﾔｰ", "ﾌﾟﾚｲﾔｰ", false},
                      GameCase{99991, Typing::KeepDefault, "", "？？？？", false}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace zabel
