// placeholder until the pictures land
#include "Content.h"
namespace contentgen { void WritePictures(const std::filesystem::path&) {} }
