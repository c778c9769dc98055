// The clean-up at start: the temporary files of saves whose process was killed.
#include "records/StaleTemporaryFiles.h"

#include <climits>
#include <optional>
#include <string>
#include <system_error>

#include "records/OsFile.h"
#include "records/TextWriter.h"

namespace zabel {

namespace fs = std::filesystem;
using namespace os;

namespace {

// The process id of a temporary file's name: `name` is exactly `prefix`, a process
// id, "-", a counter and ".tmp", both numbers in decimal without leading zeros.
template <class String>
std::optional<int> TemporaryFileProcess(const String& name, const String& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  size_t i = prefix.size();
  auto number = [&](long long& value) {
    const size_t from = i;
    value = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - from < 10) value = value * 10 + (name[i++] - '0');
    const size_t digits = i - from;
    return digits > 0 && (digits == 1 || name[from] != '0');
  };
  long long pid = 0, n = 0;
  if (!number(pid) || i >= name.size() || name[i++] != '-' || !number(n)) return std::nullopt;
  static const char tail[] = ".tmp";
  if (name.size() - i != 4) return std::nullopt;
  for (size_t k = 0; k < 4; ++k)
    if (name[i + k] != tail[k]) return std::nullopt;
  if (pid <= 0 || pid > INT_MAX) return std::nullopt;
  return static_cast<int>(pid);
}

}  // namespace

void RemoveStaleTemporaryFiles(const fs::path& path) {
  const fs::path target = WriteTarget(path);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::path::string_type prefix = target.filename().native();
  prefix += '.';
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<int> pid = TemporaryFileProcess(it->path().filename().native(), prefix);
    if (!pid || OsProcessRuns(*pid)) continue;
    std::error_code e;
    if (!fs::is_regular_file(it->symlink_status(e)) || e) continue;
    fs::remove(it->path(), e);
  }
}

}  // namespace zabel
