// The program's identity strings; they appear in banners, logs and tag
// lines and are fixed for every run.
#pragma once

#include <string_view>

namespace velt {

inline constexpr std::string_view kVersion = "1.09U";
inline constexpr std::string_view kExeName = "VELT.EXE";
inline constexpr std::string_view kProgName = "VELT";
inline constexpr std::string_view kShortTagPrefix = " \xFE V109U:";
inline constexpr std::string_view kLongTagPrefix = " \xFE Velt 1.09U:";
inline constexpr std::string_view kVtagBracket = "[V109U]";

}  // namespace velt
