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
#include <QRegularExpression>
#include <QTest>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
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
  bool pressEnter = false;  // Enter in the name edit instead of a click on OK !!!
};

std::ostream& operator<<(std::ostream& os, const GameCase& c) { return os << "seed " << c.seed; }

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

// Plays the running game to its end as a player would: waits for a refresh tick,
// then presses one shown and enabled action button (training when it is there and
// paid for, magic when HP is low, the shop when gold has piled up, else the
// adventure), until the action buttons go off. `between(n)` runs before the n-th
// press. Each press goes into `trace`.
struct Play {
  int presses[4] = {};  // adventure, magic, training, shop
};

std::string LastLines(const std::vector<std::string>& trace) {
  std::string out = std::to_string(trace.size()) + " presses, the last ones:\n";
  for (size_t i = trace.size() > 40 ? trace.size() - 40 : 0; i < trace.size(); ++i) out += trace[i] + "\n";
  return out;
}

void PlayToTheEnd(TForm1& form, uint64_t style, std::vector<std::string>& trace, Play& play,
                  const std::function<void(int)>& between = {}) {
  QTimer* timer2 = form.TimerOf(Timer::Timer2);
  long ticks = 0;
  const QMetaObject::Connection counting = QObject::connect(timer2, &QTimer::timeout, [&ticks] { ++ticks; });
  struct Disconnect {
    QMetaObject::Connection c;
    ~Disconnect() { QObject::disconnect(c); }
  } disconnect{counting};

  QPushButton* const buttons[4] = {form.Button(Ctl::bouken_b), form.Button(Ctl::magic_b),
                                   form.Button(Ctl::tokkun_b), form.Button(Ctl::shop_b)};
  const PlayerRecord& t = form.state().tmy;
  const int32_t shopAt = 150 + 50 * static_cast<int32_t>(style % 5);
  for (int action = 0; action < 3000; ++action) {
    // Let the refresh tick at least once, as it does while a player thinks.
    const long before = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > before || !timer2->isActive(); }, 2000))
        << "no refresh tick within 2 s\n" << LastLines(trace);
    if (!buttons[0]->isEnabled()) return;
    ASSERT_TRUE(timer2->isActive()) << "the refresh stopped while the game goes on\n" << LastLines(trace);
    if (between) {
      between(action);
      if (::testing::Test::HasFatalFailure()) return;
    }
    int which = 0;
    if (buttons[2]->isVisible() && buttons[2]->isEnabled() && t.gold >= 20)
      which = 2;
    else if (t.hp * 3 <= t.maxhp && t.mp >= 2)
      which = 1;
    else if (t.gold >= shopAt)
      which = 3;
    trace.push_back(buttons[which]->objectName().toStdString() + "  days " + Num(t.days) + " hp " + Num(t.hp) +
                    "/" + Num(t.maxhp) + " mp " + Num(t.mp) + " gold " + Num(t.gold) + " lv " + Num(t.lv) +
                    " map " + Num(t.mapno));
    ++play.presses[which];
    Click(buttons[which]);
    if (::testing::Test::HasFatalFailure()) return;
  }
  FAIL() << "the game did not end within 3000 actions\n" << LastLines(trace);
}

// What the files must hold once the record is stored; then the close and ex.dat.
void CheckRecordFilesAndClose(TForm1& form, const GameFolder& folder, const PlayerRecord& end) {
  const std::string scoreCaption = form.Label(Ctl::score_l)->Caption();
  EXPECT_EQ(scoreCaption.substr(0, 6), "POINT:");
  EXPECT_EQ(CrLfLines(folder.dat("my.dat")), SaveLines(end));
  EXPECT_EQ(CrLfLines(folder.result()), ResultLines(end, scoreCaption));

  form.close();
  EXPECT_FALSE(form.isVisible());
  ASSERT_TRUE(std::filesystem::exists(folder.dat("ex.dat"))) << "closing did not write ex.dat";
  EXPECT_EQ(CrLfLines(folder.dat("ex.dat")), AchievementLines(form.state().tmy));
}

std::string TraceText(uint64_t seed, const std::vector<std::string>& trace, const BoxAnswerer& boxes) {
  return "seed " + std::to_string(seed) + ", " + LastLines(trace) + "boxes with errors:\n" + boxes.Errors();
}

// The game is over, by death or by the final battle once the days ran out, and the
// score beats the record: the new-record box is open.
void ExpectGameOverWithRecordBox(TForm1& form) {
  EXPECT_FALSE(form.TimerOf(Timer::Timer2)->isActive());
  for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b})
    EXPECT_FALSE(form.Control(c)->isEnabled()) << CtlName(c);
  EXPECT_LE(form.state().tmy.hp, 0);
  ASSERT_TRUE(form.Control(Ctl::entry_box)->isVisible());
  EXPECT_FALSE(form.Control(Ctl::re)->isEnabled());
  EXPECT_GT(form.state().score, form.state().tmy.hiscore);
}

// The history of runs holds the one finished run: its date, score, level, days used,
// how it ended, the record's name and the run's seed.
void ExpectOneRunInTheHistory(const GameFolder& folder, int32_t score, const PlayerRecord& t,
                              const std::string& name) {
  const std::vector<std::string> lines = CrLfLines(folder.dat("history.dat"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ZABEL2 RUNS 1");
  std::vector<std::string> f;
  for (size_t at = 0;;) {
    const size_t tab = lines[1].find('\t', at);
    f.push_back(lines[1].substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  ASSERT_EQ(f.size(), 8u) << lines[1];
  // The last field is the run's seed.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(QString::fromStdString(f[7])).hasMatch()) << f[7];
  f.pop_back();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                  .match(QString::fromStdString(f[0]))
                  .hasMatch())
      << f[0];
  const char* ending = t.days > 0 ? "died" : t.st_str >= 10 ? "final-won" : "final-lost";
  EXPECT_EQ(std::vector<std::string>(f.begin() + 1, f.end()),
            (std::vector<std::string>{Num(score), Num(t.lv), Num(365 - t.days), ending, "1", name}));
}

class WholeGame : public ::testing::TestWithParam<GameCase> {
 protected:
  GameFolder folder;
  BoxAnswerer boxes;
  InstantClock clock;
  std::vector<std::string> trace;
};

TEST_P(WholeGame, PlayedToTheEndTheRecordReachesEveryFile) {
  const GameCase& c = GetParam();
  TForm1 form(folder.path(), &clock, c.seed);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(boxes.Errors(), "");
  // The achievement file was read at start-up; the close must write it anew.
  std::filesystem::remove(folder.dat("ex.dat"));

  Click(form.Button(Ctl::re));
  ASSERT_TRUE(form.TimerOf(Timer::Timer2)->isActive());
  Play play;
  PlayToTheEnd(form, c.seed, trace, play);
  SCOPED_TRACE(TraceText(c.seed, trace, boxes));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(play.presses[0], 10);  // a real game, not one that ended at once
  EXPECT_EQ(boxes.Errors(), "");
  // The shipped record stands at 0: any game beats it.
  ExpectGameOverWithRecordBox(form);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t score = form.state().score;
  const PlayerRecord& t = form.state().tmy;
  PlayerRecord end = t;

  if (c.pressTips) {
    const size_t seen = boxes.seen().size();
    Click(form.Button(Ctl::Button3));
    ASSERT_EQ(boxes.seen().size(), seen + 1);
    EXPECT_EQ(boxes.seen().back().text.rfind("●得点計算", 0), 0u) << boxes.seen().back().text;
  }
  TypeName(form.Edit(), c.typing, QString::fromUtf8(c.typed));
  EXPECT_EQ(form.Edit()->text(), QString::fromUtf8(c.expected));
  // Before OK the run is in the history once, not yet named.
  ASSERT_EQ(CrLfLines(folder.dat("history.dat")).size(), 2u) << "the header and the run that ended";
  if (c.pressEnter)
    QTest::keyClick(form.Edit(), Qt::Key_Return);
  else
    Click(form.Button(Ctl::Button2));

  EXPECT_FALSE(form.Control(Ctl::entry_box)->isVisible());
  EXPECT_TRUE(form.Control(Ctl::re)->isEnabled());
  EXPECT_EQ(form.Label(Ctl::stage_l)->Caption(), sj("ＴＲＹ　ＡＧＡＩＮ　！！！"));
  end.name = sj(c.expected);
  end.hiscore = score;
  // The OK changes nothing else.
  EXPECT_EQ(SaveLines(t), SaveLines(end));
  EXPECT_EQ(AchievementLines(t), AchievementLines(end));
  EXPECT_EQ(t.days, end.days);
  ExpectOneRunInTheHistory(folder, score, t, sj(c.expected));

  CheckRecordFilesAndClose(form, folder, end);
  EXPECT_EQ(boxes.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, WholeGame,
    ::testing::Values(GameCase{1, Typing::InputMethod, "テスト", "テスト", false},
                      GameCase{7, Typing::KeyPerChar, "テスト", "テスト", true},
                      // Five full-width characters fill the edit's 10 bytes.
                      GameCase{42, Typing::InputMethod, "テストプレイヤー", "テストプレ", false},
                      GameCase{2024, Typing::KeyPerChar, "ﾌﾟﾚｲﾔｰ", "ﾌﾟﾚｲﾔｰ", false},
                      GameCase{99991, Typing::KeepDefault, "", "？？？？", false},
                      GameCase{31, Typing::InputMethod, "エンター", "エンター", false, true}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return "seed" + std::to_string(info.param.seed); });

// Two games in one run. The first stores a record under a typed name. The second
// begins only after the restart's question is answered. During it the record is
// reset from the keyboard, which sets the running hero's level and items to 0, and
// the game goes on. The box that opens at its end shows the name typed before; OK on
// it stores that name again.
TEST(TwoGames, SecondAfterAResetMidGameKeepsTheLastNameInTheBox) {
  const uint64_t seed = 3;
  GameFolder folder;
  BoxAnswerer boxes(BoxAnswerer::Questions::AlwaysYes);
  InstantClock clock;
  std::vector<std::string> trace;
  TForm1 form(folder.path(), &clock, seed);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  Click(form.Button(Ctl::re));
  Play first;
  PlayToTheEnd(form, seed, trace, first);
  ASSERT_FALSE(HasFatalFailure());
  {
    SCOPED_TRACE(TraceText(seed, trace, boxes));
    ExpectGameOverWithRecordBox(form);
  }
  ASSERT_FALSE(HasFatalFailure());
  TypeName(form.Edit(), Typing::InputMethod, QString::fromUtf8("テスト"));
  Click(form.Button(Ctl::Button2));
  EXPECT_EQ(CrLfLines(folder.dat("my.dat")).at(0), sj("テスト"));

  const size_t boxesBefore = boxes.seen().size();
  Click(form.Button(Ctl::re));
  ASSERT_EQ(boxes.seen().size(), boxesBefore + 1) << "the second restart asked nothing";
  EXPECT_EQ(boxes.seen().back().className, "zabel::app::ConfirmBox");
  EXPECT_EQ(boxes.seen().back().text, "もう一度スタートしなおしますか？\n（今までのデータは消えます）");
  ASSERT_TRUE(form.TimerOf(Timer::Timer2)->isActive());
  EXPECT_EQ(form.state().tmy.days, 365);

  trace.push_back("-- second game");
  bool reset = false;
  Play second;
  PlayToTheEnd(form, seed + 1, trace, second, [&](int action) {
    if (action != 15) return;
    // The window is the active one again once the question has gone (no window
    // manager here does that for us).
    if (!form.isActiveWindow()) {
      QApplication::setActiveWindow(&form);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Tab along the buttons to the one below the window's edge, then Space.
    for (int i = 0; i < 12 && QApplication::focusWidget() != form.Control(Ctl::BitBtn1); ++i)
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.Control(Ctl::BitBtn1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const PlayerRecord& t = form.state().tmy;
    EXPECT_EQ(t.lv, 0);
    EXPECT_EQ(t.item, 0);
    EXPECT_EQ(t.hiscore, 0);
    EXPECT_EQ(t.name, sj("？？？？"));
    const std::vector<std::string> saved = CrLfLines(folder.dat("my.dat"));
    EXPECT_EQ(saved, SaveLines(t));
    EXPECT_EQ(CrLfLines(folder.result()).back(), "");  // no title line after a reset
    reset = true;
    trace.push_back("-- record reset");
  });
  ASSERT_FALSE(HasFatalFailure());
  SCOPED_TRACE(TraceText(seed, trace, boxes));
  ASSERT_TRUE(reset) << "the second game ended before the reset";
  EXPECT_GT(second.presses[0], 15);
  ExpectGameOverWithRecordBox(form);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(form.Edit()->text(), QString::fromUtf8("テスト"));

  PlayerRecord end = form.state().tmy;
  TypeName(form.Edit(), Typing::KeepDefault, QString());
  Click(form.Button(Ctl::Button2));
  end.name = sj("テスト");
  end.hiscore = form.state().score;
  CheckRecordFilesAndClose(form, folder, end);
  EXPECT_EQ(boxes.Errors(), "");
}

}  // namespace
}  // namespace zabel
