// A whole run's replay played headless through the session (Google Benchmark): the
// longest fixture (a run to the final battle) into a records folder, files and all.
// The goal is under 50 ms a run. Run by hand: build/tools/perf/replay_bench.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "session/HeadlessPlayer.h"
#include "session/Replay.h"

namespace {

namespace fs = std::filesystem;

zabel::Replay Fixture(const char* name) {
  std::ifstream in(fs::path(ZABEL_SOURCE_DIR) / "tests" / "replays" / name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  std::string error;
  auto replay = zabel::ParseReplay(all.str(), &error);
  if (!replay) throw std::runtime_error(error);
  return *replay;
}

void WholeRunHeadless(benchmark::State& state) {
  const zabel::Replay replay = Fixture("final-lost.replay");
  const fs::path dir = fs::temp_directory_path() / ("zabel_replay_bench_" + std::to_string(::getpid()));
  size_t messages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);  // each run from the starting records
    state.ResumeTiming();
    const zabel::HeadlessRun run = zabel::PlayHeadless(replay, ZABEL_DATA, dir);
    messages = run.messages.size();
    benchmark::DoNotOptimize(messages);
  }
  fs::remove_all(dir);
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["steps"] = static_cast<double>(replay.steps.size());
}
BENCHMARK(WholeRunHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
