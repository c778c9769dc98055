// The few operating-system file calls the records layer needs, one form per
// platform: opening (a named pipe is never waited on), reading, writing (the
// file-size limit's signal held back), syncing, replacing in one step, and whether
// a process still runs. Each returns as the OS call does (-1 or false on failure,
// errno set); none throws. Only the records layer's own files include this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace zabel::os {

// The run-time library's codes that the file layer reports besides the OS's own.
inline constexpr int kCannotOpen = 103;
inline constexpr int kDiskFull = 101;

// The OS error code of the step that just failed, never 0 (an error with code 0
// would read as success).
int LastOsError();

// For reading, or for writing an existing file: only a regular file opens, without
// waiting on a pipe; anything else fails with errno 0.
int OsOpenRead(const std::filesystem::path& p);
int OsOpenWriteExisting(const std::filesystem::path& p);
// A new file that must not exist yet.
int OsCreateNew(const std::filesystem::path& p);
int OsRewind(int fd);
int OsTruncate(int fd, uint64_t size);
long long OsRead(int fd, char* buf, size_t n);
// A write beyond the file-size limit fails with EFBIG instead of ending the process.
long long OsWrite(int fd, const char* buf, size_t n);
int OsSync(int fd);
int OsClose(int fd);
// True for a regular file, with its size.
bool OsRegularFileSize(int fd, uint64_t& size);
// Replaces `to` by `from` in one step.
bool OsReplace(const std::filesystem::path& from, const std::filesystem::path& to);
bool OsWritable(const std::filesystem::path& p);
// Gives the file open as `fd` the permissions of `old`.
void OsCopyMode(int fd, const std::filesystem::path& old);
// Makes a replace in `folder` durable; best effort.
void OsSyncFolder(const std::filesystem::path& folder);
int OsProcessId();
bool OsProcessRuns(int pid);

}  // namespace zabel::os
