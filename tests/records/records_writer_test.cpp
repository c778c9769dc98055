// The writer: what each failure of a write reports and leaves behind on disk.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "records/FileError.h"
#include "support/Files.h"
#include "records/PlayerRecord.h"
#include "records/RecordFiles.h"
#include "records/TextFile.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::IoCode;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using test::OpenDescriptors;


// --- writing: the old file stays whole whatever fails ---

TEST(TextFileWrite, LinesEndWithCrLfAndReplaceTheOldFileWhole) {
  TempDir dir;
  WriteBytes(dir / "out.dat", std::string(5000, 'o'));
  WriteTextFile(dir / "out.dat", [](OutputTextFile& f) {
    f.WriteLine("abc");
    f.WriteNumber(-3);
    f.WriteLine("");
  });
  EXPECT_EQ(ReadBytes(dir / "out.dat"), "abc\r\n-3\r\n\r\n");
  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"out.dat"});
}

TEST(TextFileWrite, AFolderInPlaceOfTheFileOrAMissingFolderIs103) {
  TempDir dir;
  fs::create_directory(dir / "my.dat");
  WriteBytes(dir / "my.dat" / "inside", "keep");
  const int before = OpenDescriptors();
  PlayerRecord rec;
  rec.name = "n";
  EXPECT_EQ(IoCode([&] { WriteSaveFile(dir / "my.dat", rec); }), 103);
  EXPECT_TRUE(fs::is_directory(dir / "my.dat"));
  EXPECT_EQ(ReadBytes(dir / "my.dat" / "inside"), "keep");
  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"my.dat"}) << "no temporary file left";

  EXPECT_EQ(IoCode([&] { WriteSaveFile(dir / "dat" / "my.dat", rec); }), 103);
  EXPECT_FALSE(fs::exists(dir / "dat"));
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(TextFileWrite, AWriteAbandonedByItsCallerLeavesTheOldFile) {
  TempDir dir;
  WriteBytes(dir / "ex.dat", "1\r\n2\r\n");
  EXPECT_EQ(IoCode([&] {
              WriteTextFile(dir / "ex.dat", [](OutputTextFile& f) {
                f.WriteLine(std::string(40000, 'n'));  // past the buffer: bytes reach the temporary file
                throw IoError(5);
              });
            }),
            5);
  EXPECT_EQ(ReadBytes(dir / "ex.dat"), "1\r\n2\r\n");
  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"ex.dat"});
}

// A save that runs into the file-size limit in a child process, with SIGXFSZ as the
// shell leaves it after `ulimit -f`: a write beyond the limit raises it, and it would
// end the game. The child's exit status carries the error code; a child ended by a
// signal gives 300 + the signal.
int SaveUnderFileSizeLimit(const fs::path& target, const PlayerRecord& rec, rlim_t limit) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(250);
    int code = 0;
    try {
      WriteSaveFile(target, rec);
    } catch (const IoError& e) {
      code = e.code();
    } catch (...) {
      code = 251;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 300 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 252;
}

TEST(TextFileWrite, AWriteThatFailsPartWayKeepsThePreviousFile) {
  struct Row {
    const char* what;
    rlim_t limit;
    size_t nameSize;
    int code;
  };
  const std::vector<Row> rows = {
      {"nothing can be written: the OS code (EFBIG)", 0, 4, EFBIG},
      {"part of the file written at close: disk full", 10, 4, 101},
      {"part of a long name written mid-file: disk full", 1000, 40000, 101},
      {"the limit reached exactly mid-file: the next write is EFBIG", 16384, 16382, EFBIG},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string previous = "old name\r\n1\r\n2\r\n";
    WriteBytes(dir / "my.dat", previous);
    PlayerRecord rec;
    rec.name = std::string(row.nameSize, 'N');
    rec.gold = 123456;
    EXPECT_EQ(SaveUnderFileSizeLimit(dir / "my.dat", rec, row.limit), row.code);
    EXPECT_EQ(ReadBytes(dir / "my.dat"), previous);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"my.dat"});
  }
}

// Permission bits do not stop root, so this runs the steps as an ordinary user in a
// child process. A read-only save file must not be replaced behind the player's
// back just because its folder is writable: it is 103, as when it cannot be opened.
TEST(TextFileWrite, AsAnOrdinaryUserReadOnlyAndUnreadableFilesAre103) {
  TempDir dir;
  fs::permissions(dir.path, fs::perms::all);
  WriteBytes(dir / "my.dat", "kept\r\n");
  fs::permissions(dir / "my.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  WriteBytes(dir / "secret.dat", "x\r\n");
  fs::permissions(dir / "secret.dat", fs::perms::none);

  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(250);
    const std::optional<int> write = IoCode([&] { WriteSaveFile(dir / "my.dat", PlayerRecord{}); });
    const std::optional<int> read = IoCode([&] { ReadTextFile(dir / "secret.dat", [](InputTextFile&) {}); });
    ::_exit(write == 103 && read == 103 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(dir / "my.dat"), "kept\r\n");
  EXPECT_EQ(FolderEntries(dir.path), (std::vector<std::string>{"my.dat", "secret.dat"}));
}

TEST(TextFileWrite, AReplacedFileKeepsItsPermissions) {
  TempDir dir;
  WriteBytes(dir / "my.dat", "x\r\n");
  fs::permissions(dir / "my.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteSaveFile(dir / "my.dat", PlayerRecord{});
  EXPECT_EQ(fs::status(dir / "my.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace zabel
