// placeholder until the tables land
#include "Content.h"
namespace contentgen { void WriteTables(const std::filesystem::path&) {} }
