// The headless player on the command line, for the browser edition's tests: the page's
// playback of a replay must give the same messages and write the same files.
//   replay_dump GAME_DIR REPLAY RECORDS_DIR   plays REPLAY on the game data of GAME_DIR,
//                                             writes the run's records into RECORDS_DIR
//                                             and prints its messages, one a line
// Exit 2, with the replay's one line on standard error, for a replay that does not read.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "session/HeadlessPlayer.h"
#include "session/Replay.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: replay_dump GAME_DIR REPLAY RECORDS_DIR\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const std::optional<zabel::Replay> replay = zabel::ParseReplay(bytes, &error);
  if (!replay) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  try {
    const std::string out = zabel::HeadlessOutput(zabel::PlayHeadless(*replay, argv[1], std::filesystem::path(argv[3])));
    std::fwrite(out.data(), 1, out.size(), stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return 0;
}
