// contentgen DATA_DIR: writes the game's content into DATA_DIR (dat/, cg/, icons/).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "Content.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    // The folders come first because the table writer opens files in dat without creating it;
    // existing folders are no error.
    for (const char* sub : {"dat", "cg", "icons"}) std::filesystem::create_directories(dir / sub);
    contentgen::WritePictures(dir);
    contentgen::WriteSounds(dir);
    contentgen::WriteTables(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    // An exception skips the remaining writers, but files already written stay in DATA_DIR.
    return 1;
  }
  return 0;
}
