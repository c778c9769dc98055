// The message speed on the desktop: chosen in the 表示 menu, kept in the settings file
// and read back at the next start; the form's reveal waits that much less between its
// steps, as the test clock records its sleeps, and nothing else changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>

#include "AppTestSupport.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/Settings.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "game/Reveal.h"
#include "records/CodePage.h"
#include "support/FakeClock.h"

namespace zabel {
namespace {

using app::TForm1;
using test::FakeClock;

// The waits after the steps, without the closing pause; and the pauses.
long StepWaits(const std::vector<int>& sleeps) {
  long t = 0;
  for (int ms : sleeps) t += ms == kRevealPauseMs ? 0 : ms;
  return t;
}
long Pauses(const std::vector<int>& sleeps) { return std::count(sleeps.begin(), sleeps.end(), kRevealPauseMs); }

TEST(MessageSpeed, TheMenuChoicePacesTheFormsReveal) {
  test::GameFolder folder;
  const std::string text = sj("ボスが現れた!!\rボスの攻撃!!\r12ダメージ受けた！");
  FakeClock today;  // the reveal as it has always been paced
  RevealText(text, [](const std::string&) {}, today);
  ASSERT_EQ(today.sleeps.back(), kRevealPauseMs);
  const long todaysSteps = StepWaits(today.sleeps);

  FakeClock clock;
  // Seed 12: its first five turns meet no question (the shop's would wait for a box).
  auto form = std::make_unique<TForm1>(folder.path(), &clock, 12u);
  form->show();
  ASSERT_TRUE(form->Menu()->SpeedAction(1)->isChecked()) << "×1 by default";
  form->ShowText(text);
  EXPECT_EQ(clock.sleeps, today.sleeps) << "×1: today's steps and pause";

  const struct {
    int speed;
    long stepWaits;
  } rows[] = {{2, todaysSteps / 2}, {4, todaysSteps / 4}, {kInstantSpeed, 0}, {1, todaysSteps}};
  for (const auto& r : rows) {
    SCOPED_TRACE("speed " + std::to_string(r.speed));
    form->Menu()->SpeedAction(r.speed)->trigger();
    EXPECT_TRUE(form->Menu()->SpeedAction(r.speed)->isChecked());
    EXPECT_EQ(app::LoadSettings(app::SettingsPath(folder.path())).messageSpeed(), r.speed) << "kept at once";
    clock.sleeps.clear();
    form->ShowText(text);
    EXPECT_EQ(StepWaits(clock.sleeps), r.stepWaits);
    EXPECT_EQ(Pauses(clock.sleeps), 1) << "the pause stays";
    EXPECT_EQ(clock.sleeps.back(), kRevealPauseMs);
    EXPECT_EQ(form->Label(Ctl::moji_l)->Caption(), text);
  }

  // ×4 through whole turns: every step waits a quarter, every message keeps its pause.
  form->Menu()->SpeedAction(4)->trigger();
  clock.sleeps.clear();
  QTest::mouseClick(form->Button(Ctl::re), Qt::LeftButton);
  form->state().tmy.hp = form->state().tmy.maxhp = 5000;  // no death in the middle of the test
  for (int turn = 0; turn < 5; ++turn) QTest::mouseClick(form->Button(Ctl::bouken_b), Qt::LeftButton);
  ASSERT_GE(Pauses(clock.sleeps), 5) << "five turns, five messages at least";
  for (int ms : clock.sleeps) EXPECT_TRUE(ms == RevealStepMs(4) || ms == kRevealPauseMs) << ms;

  // The next start reads the choice back.
  form.reset();
  FakeClock again;
  TForm1 next(folder.path(), &again, 11u);
  EXPECT_TRUE(next.Menu()->SpeedAction(4)->isChecked());
  next.ShowText(text);
  EXPECT_EQ(StepWaits(again.sleeps), todaysSteps / 4);
}

}  // namespace
}  // namespace zabel
