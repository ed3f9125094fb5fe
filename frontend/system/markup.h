#pragma once

// The colour escapes in the board's texts, which labels render.

#include <string>

namespace frontend {

inline constexpr char16_t kOutOfRangeMarkup[] = u"\x1B[;42;m";
inline constexpr char16_t kLabelMarkup[] = u"\x1B[;37;m";
inline constexpr char16_t kValueMarkup[] = u"\x1B[;45;m";

inline constexpr char16_t kNotAvailable[] = u"N/A";

inline std::u16string LabelledText(const std::u16string& label, const std::u16string& value) {
  return kLabelMarkup + label + u": " + kValueMarkup + value;
}

}  // namespace frontend
