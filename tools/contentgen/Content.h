// The content generator's parts. Each writes its files into the given data folder
// (which holds dat/, cg/ and icons/), deterministically: the same sources always give
// the same bytes.
#pragma once
#include <filesystem>

namespace contentgen {

// The pixel sizes the desktop icon is written at (icons/zabel2-<size>.png), besides
// the scalable icons/zabel2.svg.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// cg/*.bmp: every picture of the game; icons/: the button pictures and the desktop icon.
void WritePictures(const std::filesystem::path& dataDir);
// dat/*.wav: every sound effect.
void WriteSounds(const std::filesystem::path& dataDir);
// dat/item.dat, nakama.dat, reaitem.dat, name.dat, my.dat, ex.dat.
void WriteTables(const std::filesystem::path& dataDir);

}  // namespace contentgen
