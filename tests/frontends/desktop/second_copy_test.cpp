// A second game started on a folder whose game runs: one box says so, it reads and
// writes none of the folder's files, shows no window and ends with exit code 1; the
// first game plays on. Once the first is gone, a start plays again.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>

#include "AppTestSupport.h"
#include "desktop/form/Unit1.h"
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

TEST(SecondCopy, SaysSoInOneBoxAndLeavesTheFolderToTheFirst) {
  test::GameFolder folder;
  test::ModalDriver modals;
  auto first = std::make_unique<TForm1>(folder.path(), nullptr, 3u);
  first->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
  ASSERT_FALSE(first->AnotherGameRuns());
  ASSERT_TRUE(modals.seen().empty());
  const auto before = FolderBytes(folder.path());

  {
    TForm1 second(folder.path(), nullptr, 4u);
    EXPECT_TRUE(second.AnotherGameRuns());
    second.show();  // the box, answered by the driver
    ASSERT_EQ(modals.seen().size(), 1u);
    EXPECT_NE(modals.seen()[0].text.indexOf(QStringLiteral("このフォルダのゲームはもう起動しています")), -1)
        << modals.seen()[0].text.toStdString();
    EXPECT_TRUE(modals.seen()[0].text.endsWith(QStringLiteral("こちらは終了します。"))) << "its second line ends with 。";
    EXPECT_FALSE(second.isVisible());
    QEventLoop loop;  // the application's loop, as main() runs it
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(99); });  // only if the exit never comes
    EXPECT_EQ(loop.exec(), 1);
  }
  EXPECT_EQ(modals.seen().size(), 1u) << "one box";
  EXPECT_EQ(FolderBytes(folder.path()), before) << "the second game wrote nothing, its close neither";
  EXPECT_TRUE(first->isVisible());

  first->close();
  first.reset();
  TForm1 next(folder.path(), nullptr, 5u);
  EXPECT_FALSE(next.AnotherGameRuns()) << "the first game's lock went with it";
}

}  // namespace
}  // namespace zabel
