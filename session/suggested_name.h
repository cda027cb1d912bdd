#pragma once
// The name a saved picture or animation is offered under: kurvolant-a100-b70-d50.png.

#include <string>
#include <string_view>

#include "session/frame_values.h"

namespace kurvolant {

std::string SuggestedFileName(const FrameValues& values, std::string_view suffix);

}  // namespace kurvolant
