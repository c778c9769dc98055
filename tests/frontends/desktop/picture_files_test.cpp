// Something other than a file in place of a picture or a sound (a named pipe, a
// folder, a device) never holds the game: pictures and sounds are read through the
// records layer's reader, which refuses them at once. A picture shows the same 103
// box as a table in its place; a sound stays silent; the game goes on and closes.
//
// Each case runs in a child process, which the parent gives up on after a minute and
// fails: an open that waits on a pipe would otherwise hold the whole test run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "desktop/form/Unit1.h"

namespace zabel {
namespace {

using app::TForm1;
namespace fs = std::filesystem;

struct Case {
  const char* what;
  const char* file;  // under the game folder
  const char* kind;  // what stands in its place: fifo, folder or device
  const char* box;   // the one box the game shows, empty for none
};

const Case kCases[] = {
    {"a named pipe as the title picture (read at the start)", "cg/title.bmp", "fifo", "I/O ｴﾗｰ (103)"},
    {"a named pipe as the restart's picture", "cg/start.bmp", "fifo", "I/O ｴﾗｰ (103)"},
    {"a folder as the title picture", "cg/title.bmp", "folder", "I/O ｴﾗｰ (103)"},
    {"a device as the restart's picture", "cg/start.bmp", "device", "I/O ｴﾗｰ (103)"},
    {"a named pipe as the restart's sound", "dat/start.wav", "fifo", ""},
    {"a device as the restart's sound", "dat/start.wav", "device", ""},
};

TEST(PictureFiles, NoPictureOrSoundInPlaceOfAFileHoldsTheGame) {
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].what);
    EXPECT_EQ(test::RunChild(QStringLiteral("PictureFilesChild.*"),
                             {QStringLiteral("ZABEL_PICTURE_CASE=%1").arg(i)}),
              0);
  }
}

TEST(PictureFilesChild, StartsRestartsAndCloses) {
  const char* index = std::getenv("ZABEL_PICTURE_CASE");
  if (!index) GTEST_SKIP() << "started by PictureFiles.NoPictureOrSoundInPlaceOfAFileHoldsTheGame";
  const Case& c = kCases[std::stoul(index)];
  test::GameFolder folder;
  const fs::path p = folder.path() / c.file;
  fs::remove(p);
  if (std::string(c.kind) == "fifo")
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  else if (std::string(c.kind) == "folder")
    fs::create_directory(p);
  else
    fs::create_symlink("/dev/zero", p);

  test::ModalDriver modals;
  TForm1 form(folder.path(), nullptr, 7u);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Button(Ctl::re), Qt::LeftButton);
  // The restart has run to its end (the action buttons are on) and its box, if any,
  // has been answered.
  const QString want = QString::fromUtf8(c.box);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return form.Button(Ctl::bouken_b)->isEnabled() && (want.isEmpty() || !modals.seen().empty()) &&
               !QApplication::activeModalWidget();
      },
      20000));

  if (want.isEmpty()) {
    EXPECT_TRUE(modals.seen().empty()) << modals.seen()[0].text.toStdString();
  } else {
    ASSERT_EQ(modals.seen().size(), 1u);
    EXPECT_EQ(modals.seen()[0].text, want);
  }
  EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace zabel
