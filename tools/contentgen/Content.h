// The content generator's parts. Each writes its files into the given data folder
// (which holds dat/, cg/ and icons/), deterministically: the same sources always give
// the same bytes.
#pragma once
#include <filesystem>

namespace contentgen {

// cg/*.bmp: every picture of the game; icons/: the button pictures and the desktop icon.
void WritePictures(const std::filesystem::path& dataDir);
// dat/*.wav: every sound effect.
void WriteSounds(const std::filesystem::path& dataDir);
// dat/item.dat, nakama.dat, reaitem.dat, name.dat, my.dat, ex.dat.
void WriteTables(const std::filesystem::path& dataDir);

}  // namespace contentgen
