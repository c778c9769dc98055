// 遊び方 and the about box: the help quotes the rules' own numbers and the game
// folder's files, draws in the window's fonts, and neither window holds the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <cstdlib>

#include "desktop/base/Application.h"
#include "desktop/extras/HelpWindow.h"
#include "game/Numbers.h"

namespace zabel::app {
namespace {

// Each phrase takes its figures from the constants in numbers, so a help text with a figure of its
// own fails as soon as that rule changes.
TEST(HelpWindow, QuotesTheRulesNumbersAndTheFiles) {
  using namespace numbers;
  const QString html = HelpHtml("/games/zabel");
  // Going through a document drops the tags and decodes the entities, so a phrase is found even
  // where markup splits it.
  const QString text = [&] {
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
  }();
  // Chained arg() calls fill the lowest marker left, so their order is that of %1, %2, %3. The
  // name's limit is in bytes and a full-width character takes two, hence the half.
  const QString expected[] = {
      QStringLiteral("STRが%1以上").arg(kFinalBattleStr),
      QStringLiteral("寿命は%1日").arg(kStartDays),
      QStringLiteral("冒険は%1日（%2回に１回は%3日）").arg(kTurnDays).arg(kLongTurnOneIn).arg(kTurnDays * 2),
      QStringLiteral("MPを%1使ってHPを（INT＋%2）").arg(kMagicMp).arg(kMagicHealBonus),
      QStringLiteral("修行は%1G").arg(kTrainingGold),
      QStringLiteral("修行は%1日").arg(kTrainingDays),
      QStringLiteral("買い物は%1日").arg(kShopDays),
      QStringLiteral("経験値が%1たまる").arg(kLevelUpExp),
      QStringLiteral("%1回に１回は聖ペテロ").arg(kRevivalOneIn),
      QStringLiteral("%1回に１回くらい「修行").arg(kTrainingShowOneIn),
      QStringLiteral("全角%1文字").arg(kNameBytes / 2),
      QStringLiteral("Tabキー"),
      QStringLiteral("/games/zabel/dat/my.dat"),
      QStringLiteral("/games/zabel/dat/history.dat"),
      QStringLiteral("/games/zabel/dat/settings.ini"),
      QStringLiteral("/games/zabel/結果.txt"),
      QStringLiteral("冒険"),
  };
  for (const QString& e : expected) EXPECT_TRUE(text.contains(e)) << e.toStdString();
  // Headings are sought in the HTML, since the plain text no longer tells them from body text; an
  // attribute on the h3 tag would fail this.
  for (const char* heading : {"ボタン", "日数", "経験とレベル", "死と復活", "最後の戦い", "得点", "かくしリセット", "キー", "ファイル"})
    EXPECT_TRUE(html.contains(QStringLiteral("<h3>") + QString::fromUtf8(heading) + QStringLiteral("</h3>"))) << heading;
}

TEST(HelpWindow, UsesTheWindowsFontsAndHoldsNothing) {
  HelpWindow help("/games/zabel");
  EXPECT_EQ(help.browser()->font().family(), UiFont(kPGothic, 14).family());
  EXPECT_TRUE(help.isWindow());
  EXPECT_EQ(help.windowModality(), Qt::NonModal);
  help.show();
  QApplication::processEvents();
  // The picture is optional: without the variable nothing is written, and a failed save does not
  // fail the test.
  if (const char* dir = std::getenv("ZABEL_SCREENSHOTS"))
    help.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/screenshot-help.png"));

  QWidget main;
  // ShowAbout has to return with the box still open; a blocking exec() would stop the test here.
  ShowAbout(&main);
  // The box is found by its object name among the children of main, which therefore owns it and
  // deletes it at the latest when the test ends.
  auto* about = main.findChild<QMessageBox*>(QStringLiteral("AboutBox"));
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowModality(), Qt::NonModal) << "the game goes on behind it";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(about->text().contains(AppTitle()));
  EXPECT_EQ(GameVersion(), QStringLiteral(ZABEL_TEST_VERSION));
  EXPECT_TRUE(about->text().contains(QStringLiteral("バージョン ") + QStringLiteral(ZABEL_TEST_VERSION)))
      << about->text().toStdString();
  about->close();
}

}  // namespace
}  // namespace zabel::app
