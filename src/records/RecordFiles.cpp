// placeholder until the records land
#include "records/RecordFiles.h"
namespace zabel {
void LoadSaveFile(const std::filesystem::path&, PlayerRecord&) {}
void LoadAchievementFile(const std::filesystem::path&, PlayerRecord&) {}
void LoadNameTable(const std::filesystem::path&, NameTable&) {}
void WriteSaveFile(const std::filesystem::path&, const PlayerRecord&) {}
void WriteAchievementFile(const std::filesystem::path&, const PlayerRecord&) {}
std::string ResultTitleLine(const PlayerRecord&) { return {}; }
std::string ResultFileText(const PlayerRecord&, const std::string&, const std::string&) { return {}; }
void WriteResultFile(const std::filesystem::path&, const PlayerRecord&, const std::string&, const std::string&) {}
}  // namespace zabel
