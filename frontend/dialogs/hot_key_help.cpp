/*
 * Cuts one string resource into lines of the form "Key: meaning" and lays them out as a grid of
 * key caps in two columns. LinesOf yields views into the string, KeyLine copies each view into
 * widgets, and HotKeyGeneralHelp places the widgets and hands the grid to ShowConfirmDialog as its
 * body. No actions are passed, so either button leads to the main page.
 */
#include "frontend/dialogs/hot_key_help.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

constexpr int kColumns = 2;
constexpr int kColumnWidth = 372;
// From the top of one line to the top of the next: caps 30 high leave a gap of 8.
constexpr int kLinePitch = 38;
constexpr int kKeyWidth = 76;
constexpr int kKeyHeight = 30;

// "Key: meaning", as a key cap beside its meaning.
Layout KeyLine(std::u16string_view line) {
  constexpr std::u16string_view kColon = u": ";
  constexpr int kMeaningLeft = kKeyWidth + 12;
  const std::u16string_view key = line.substr(0, line.find(kColon));
  // "F1: Help" loses 4 characters and leaves "Help". Without a colon the whole line is the key,
  // and the minimum keeps the cut within the line, so the meaning is empty.
  line.remove_prefix(std::min(key.size() + kColon.size(), line.size()));
  return Group()
      .Size(kColumnWidth, kKeyHeight)
      .Holding({
          Well().Size(kKeyWidth, kKeyHeight),
          Small()
              .Size(kKeyWidth, kKeyHeight)
              .Set(kAlignCentre)
              .TextColour(theme::kAccent)
              .Text(std::u16string(key)),
          Body()
              .At(kMeaningLeft, 0)
              .Size(kColumnWidth - kMeaningLeft, kKeyHeight)
              .Text(std::u16string(line)),
      });
}

std::vector<std::u16string_view> LinesOf(std::u16string_view text) {
  constexpr std::u16string_view kBreak = u"\r\n";
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find(kBreak)));
    // The last line may lack a break, hence the minimum. A break at the very end adds no empty
    // line, but one in the middle of the text does.
    text.remove_prefix(std::min(lines.back().size() + kBreak.size(), text.size()));
  }
  return lines;
}

}  // namespace

void HotKeyGeneralHelp() {
  // Has to outlive `lines`, whose views point into it.
  const std::u16string text = engine::GetEngineString(StringId::HotKeysText);
  const std::vector<std::u16string_view> lines = LinesOf(text);
  const int count = static_cast<int>(lines.size());
  const int rows = (count + kColumns - 1) / kColumns;

  Layout keys = Group().Size(kColumns * kColumnWidth, rows * kLinePitch);
  for (int i = 0; i < count; ++i) {
    keys.Add(KeyLine(lines[i]).At(i / rows * kColumnWidth, i % rows * kLinePitch));
  }
  ShowConfirmDialog({.icon = ImageId::LargeKeyboardIcon,
                     .width = kColumns * kColumnWidth + 2 * DialogShape::kContentLeft,
                     .content_height = rows * kLinePitch},
                    engine::GetEngineString(StringId::HotKeysTitle), keys);
}

}  // namespace frontend
