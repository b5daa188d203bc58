// The picture registry's state: the path list view, the list panel shared
// by the two list scenes, the file list scene and the score page. Each
// piece adds its own struct here and one member to Files.
#pragma once

#include <cstdint>

namespace files {

struct Files {};

}  // namespace files
