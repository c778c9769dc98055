// The clean-up at start: the temporary files that saves killed part-way left behind.
#pragma once
#include <filesystem>

namespace zabel {

// Removes the temporary files that writes of `path` left behind when their process
// was killed part-way: files named exactly <file>.<pid>-<n>.tmp beside the target
// (decimal numbers, as the writer makes them) whose process no longer runs. Files of
// any other name, of a process that runs (this one included) and anything that is
// not a regular file are left alone. Best effort: what cannot be removed stays, and
// nothing is reported.
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace zabel
