// placeholder until the sounds land
#include "Content.h"
namespace contentgen { void WriteSounds(const std::filesystem::path&) {} }
