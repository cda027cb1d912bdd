/*
 * Joins a, b and d into a file name; suffix comes without its dot, which is added here.
 */
#include "session/suggested_name.h"

namespace kurvolant {

std::string SuggestedFileName(const FrameValues& v, std::string_view suffix) {
    std::string name = "kurvolant-a" + std::to_string(v.a) + "-b" + std::to_string(v.b) + "-d" +
                       std::to_string(v.d) + ".";
    name += suffix;
    return name;
}

}  // namespace kurvolant
