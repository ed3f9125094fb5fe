#pragma once

#include <string>
#include <vector>

#include "frontend/tree/layout.h"

namespace frontend {

enum class ReviewNode { Lines, DefaultButton };

Layout BuildChangeReviewPage(const std::vector<std::u16string>& lines, void (*save)(),
                             void (*cancel)());
Layout BuildLastModifiedPage(const std::vector<std::u16string>& lines, void (*cancel)());

}  // namespace frontend
