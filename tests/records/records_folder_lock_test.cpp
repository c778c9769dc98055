// The game folder's lock: one holder at a time, whichever path leads to the folder,
// and dropped by the kernel when its process ends, however it ends.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "records/FolderLock.h"
#include "support/Files.h"

namespace zabel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// What a lock taken on `folder` in a fresh process finds: 'h' held, 'e' held
// elsewhere, 'u' unavailable.
char LockInChild(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    FolderLock lock(folder);
    ::_exit(lock.held() ? 'h' : lock.heldElsewhere() ? 'e' : 'u');
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? static_cast<char>(WEXITSTATUS(status)) : '?';
}

TEST(FolderLock, OneHolderAtATimeWhicheverPathLeadsThere) {
  TempDir dir;
  fs::create_directory(dir / "game");
  fs::create_directory_symlink(dir / "game", dir / "link");
  EXPECT_EQ(LockInChild(dir / "game"), 'h') << "free";
  {
    FolderLock first(dir / "game");
    ASSERT_TRUE(first.held());
    EXPECT_EQ(LockInChild(dir / "game"), 'e');
    EXPECT_EQ(LockInChild(dir / "link"), 'e') << "a link to the folder meets the same lock";
    EXPECT_EQ(LockInChild(dir.path), 'h') << "another folder has a lock of its own";
    EXPECT_TRUE(FolderLock(dir / "game").heldElsewhere()) << "a second game in the same process too";
  }
  EXPECT_EQ(LockInChild(dir / "game"), 'h') << "released with its holder";
  EXPECT_EQ(LockInChild(dir / "missing"), 'u');
  EXPECT_EQ(fs::directory_iterator(dir / "game"), fs::directory_iterator()) << "no file is made";
}

// A lock that cannot be taken at all says why, so that the game can tell the player;
// one that is held or held elsewhere has no error.
TEST(FolderLock, ALockThatCannotBeTakenSaysWhy) {
  TempDir dir;
  const FolderLock missing(dir / "missing");
  EXPECT_FALSE(missing.held());
  EXPECT_FALSE(missing.heldElsewhere());
  EXPECT_EQ(missing.error(), ENOENT);
  std::ofstream(dir / "a-file") << "x";
  EXPECT_EQ(FolderLock(dir / "a-file").error(), ENOTDIR);
  const FolderLock first(dir.path);
  EXPECT_EQ(first.error(), 0);
  EXPECT_EQ(FolderLock(dir.path).error(), 0) << "held elsewhere is no error";
}

// A game killed while it holds the lock leaves no stale lock: the next start plays.
TEST(FolderLock, AKilledHolderLeavesNoLock) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    FolderLock lock(dir.path);
    const char c = lock.held() ? 'h' : 'x';
    (void)!::write(ready[1], &c, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the holder has taken it
  ::close(ready[0]);
  ASSERT_EQ(c, 'h');
  EXPECT_TRUE(FolderLock(dir.path).heldElsewhere());
  ::kill(holder, SIGKILL);
  int status = 0;
  ::waitpid(holder, &status, 0);
  EXPECT_TRUE(FolderLock(dir.path).held()) << "the kernel dropped the killed game's lock";
}

}  // namespace
}  // namespace zabel
