#pragma once

#include <functional>
#include <string>

#include "frontend/tree/layout.h"

// How an engine page and its rows look. Widths and heights are those of the page.
namespace frontend {

enum class RowNode { List, Back, Control, Prompt, Answer, LiveValue };

enum class RowShape : uint8_t {
  Heading,
  Gap,
  Separator,
  Text,
  SmallText,
  PromptOnly,  // A question that has no editor.
  Link,
  Action,
  Choice,
  Switch,
  Edit,
  Date,
  Time,
};

// With an empty List.
Layout PageLayout(int width, int height);

// A Control row, with a Prompt and an Answer where its shape has them, and between these
// LiveValue[0] and so on.
Layout RowLayout(RowShape shape, int width, int live_values = 0);

// Its button is the Prompt.
Layout BackRowLayout(int width, std::function<std::u16string()> path,
                     std::function<void()> go_back);

}  // namespace frontend
