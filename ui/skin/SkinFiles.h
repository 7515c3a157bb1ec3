#pragma once

#include "assets/ResourceNames.h"

#include <string>

namespace ui::skin {

// The program's own mask, used when neither the design's mask nor the local one loads.
constexpr int kBuiltInMaskResource = nimbolt::assets::kWindowMaskId;

// A relative name is taken from the program folder; an absolute one is kept.
std::string ProgramFile(const std::string& name);

// The file of one of the program's built-in bitmaps (mask 299, the forecast pictures 5000 to
// 5157, ...), inside the program folder.
std::string ResourceFile(int resourceId);

} // namespace ui::skin
