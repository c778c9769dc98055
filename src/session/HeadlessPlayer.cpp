#include "session/HeadlessPlayer.h"

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "game/Random.h"
#include "records/CodePage.h"
#include "records/GameFolders.h"
#include "session/NullWindow.h"
#include "session/Session.h"

namespace zabel {

namespace fs = std::filesystem;

namespace {

// The window of the headless player: it keeps the messages and the error boxes'
// texts and drops every other order; nothing waits.
class HeadlessWindow : public NullWindow {
 public:
  explicit HeadlessWindow(HeadlessRun& run) : run_(run) {}
  void ShowText(const std::string& text) override { run_.messages.push_back(MessageLine(text)); }
  void ShowError(const std::string& message) override { run_.errors.push_back(ToUtf8(message)); }
  // The session answers the questions and gives the name from the replay: the window
  // is never asked.

 private:
  HeadlessRun& run_;
};

// A folder of its own under the system's temporary folder, removed when it goes.
struct ScratchFolder {
  ScratchFolder() {
    static std::atomic<int> count{0};
    path = fs::temp_directory_path() /
           ("zabel2-replay-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

}  // namespace

std::string MessageLine(const std::string& cp932) {
  std::string line;
  for (char c : ToUtf8(cp932)) {
    if (c == '\r') line += "\\n";
    else if (c == '\\') line += "\\\\";
    else line += c;
  }
  return line;
}

HeadlessRun PlayHeadless(const Replay& replay, const fs::path& gameDir,
                         const std::optional<fs::path>& recordsDir) {
  std::optional<ScratchFolder> scratch;
  if (!recordsDir) scratch.emplace();
  const fs::path records = recordsDir ? *recordsDir : scratch->path;

  GameFolders folders = GameFolders::Beside(gameDir);
  folders.records = folders.result = folders.settings = records;
  folders.besideGame = false;
  std::error_code ec;
  fs::create_directories(records, ec);
  if (!fs::is_directory(records, ec))
    throw std::runtime_error("記録のフォルダ " + records.string() + " を使えません");
  // The starting records, where the folder holds none.
  if (!PrepareGameFolders(folders))
    throw std::runtime_error("記録のフォルダ " + records.string() + " に最初の記録を置けません");

  HeadlessRun run;
  HeadlessWindow window(run);
  SeededRandom runRandom(replay.seed);
  SeededRandom clockRandom(replay.seed);  // only the label's flicker draws from it: nothing is written of it
  const std::string date = replay.outcome ? replay.outcome->date : "0000-00-00 00:00";
  Session session(folders, window, runRandom, clockRandom,
                  Session::Hooks{{}, {}, {}, [date] { return date; }, {}});
  session.Start();
  run.fitted = session.PlayThrough(replay);
  // The rules' close: the achievements to ex.dat.
  const Session::Closing closing = session.Close(false);
  if (closing.error) run.errors.push_back(ToUtf8(*closing.error));
  if (auto e = session.TakeHistoryError()) run.errors.push_back(ToUtf8(*e));
  return run;
}

std::string HeadlessOutput(const HeadlessRun& run) {
  std::string out;
  for (const std::string& m : run.messages) out += m + "\n";
  return out;
}

}  // namespace zabel
