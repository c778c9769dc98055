// A second game started on a folder whose game runs: it brings the running game's
// window forward and ends with exit code 0, with no box; where the running game cannot
// be reached, one box says so and it ends with exit code 1. Either way it reads and
// writes none of the folder's files and shows no window of its own; the first game
// plays on. Once the first is gone, a start plays again.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "AppTestSupport.h"
#include "desktop/form/Unit1.h"
#include "records/FolderLock.h"
#include "support/Files.h"

namespace zabel {
namespace {

using app::TForm1;
namespace fs = std::filesystem;

// Every file under the game folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = test::ReadBytes(e.path());
  return files;
}

// The second game ends the application's loop with QCoreApplication::exit, after
// which every loop of the process returns at once: each case runs in a process of its
// own. True in that process; in the first, runs it there and says false.
bool InOwnProcess() {
  if (std::getenv("ZABEL_SECOND_COPY_CHILD")) return true;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name());
  EXPECT_EQ(test::RunChild(name, {QStringLiteral("ZABEL_SECOND_COPY_CHILD=1")}), 0);
  return false;
}

// Runs the application's loop, as main() does, until the second game ends it.
int ExitCode() {
  QEventLoop loop;
  QTimer::singleShot(60000, &loop, [&loop] { loop.exit(99); });  // only if the exit never comes
  return loop.exec();
}

TEST(SecondCopy, BringsTheRunningGameForwardWithNoBox) {
  if (!InOwnProcess()) return;
  test::GameFolder folder;
  test::ModalDriver modals;
  auto first = std::make_unique<TForm1>(folder.path(), nullptr, 3u);
  first->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
  ASSERT_FALSE(first->AnotherGameRuns());
  ASSERT_TRUE(first->AnswersSecondStarts());
  // Another window has the focus, as when the player went on with something else.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(first->isActiveWindow());
  const auto before = FolderBytes(folder.path());

  {
    TForm1 second(folder.path(), nullptr, 4u);
    EXPECT_TRUE(second.AnotherGameRuns());
    EXPECT_FALSE(second.AnswersSecondStarts());
    second.show();
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_FALSE(second.isVisible());
  }
  EXPECT_TRUE(modals.seen().empty()) << "no box: " << modals.seen()[0].text.toStdString();
  EXPECT_TRUE(QTest::qWaitForWindowActive(first.get())) << "the running game's window came forward";
  EXPECT_EQ(FolderBytes(folder.path()), before) << "the second game wrote nothing, its close neither";

  // A game that was killed left its socket behind: the next game on the folder listens
  // again all the same.
  first->close();
  first.reset();
  TForm1 next(folder.path(), nullptr, 5u);
  EXPECT_FALSE(next.AnotherGameRuns()) << "the first game's lock went with it";
  EXPECT_TRUE(next.AnswersSecondStarts());
}

TEST(SecondCopy, WhenTheRunningGameCannotBeReachedSaysSoInOneBox) {
  if (!InOwnProcess()) return;
  test::GameFolder folder;
  test::ModalDriver modals;
  // A game that holds the folder's lock but does not answer (one of an older version,
  // or one hung in a box of its own that keeps it from reading the socket).
  FolderLock running(folder.path());
  ASSERT_TRUE(running.held());
  const auto before = FolderBytes(folder.path());
  {
    TForm1 second(folder.path(), nullptr, 4u);
    EXPECT_TRUE(second.AnotherGameRuns());
    second.show();  // asks, finds nobody, shows the box, answered by the driver
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_FALSE(second.isVisible());
  }
  ASSERT_EQ(modals.seen().size(), 1u) << "one box";
  EXPECT_NE(modals.seen()[0].text.indexOf(QStringLiteral("このフォルダのゲームはもう起動しています")), -1)
      << modals.seen()[0].text.toStdString();
  EXPECT_TRUE(modals.seen()[0].text.endsWith(QStringLiteral("。"))) << "its second line ends with 。";
  EXPECT_EQ(FolderBytes(folder.path()), before) << "the second game wrote nothing, its close neither";
}

}  // namespace
}  // namespace zabel
