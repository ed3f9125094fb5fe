#pragma once

// Ready-made pieces in the look of setup. Each returns a Layout that the page goes on to place and
// to bind: `ComboBox(Node::Mode).At(300, 8).Choices(...).OnNumber(...)`.

#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>

#include "frontend/theme.h"
#include "frontend/tree/layout.h"

namespace frontend {

// A text given as one of the driver's strings, as it stands, or by a function.
class Caption {
 public:
  Caption(StringId text);
  Caption(std::u16string text);
  template <std::invocable Function>
  Caption(Function text) : text_(std::move(text)) {}

  const std::function<std::u16string()>& function() const { return text_; }

 private:
  std::function<std::u16string()> text_;
};

// ---- Text ----

// One line high and centred in that height; the page gives the width.
Layout Title(NodeId id = {});
Layout Heading(NodeId id = {});
Layout Body(NodeId id = {});
Layout Small(NodeId id = {});
// Runs over several lines from the top; the page gives the size.
Layout Paragraph(NodeId id = {});

// For Layout::Set on a label.
extern const gui::PropertyRecord kAlignCentre;
extern const gui::PropertyRecord kAlignRight;

// What a Paragraph of that width needs for the text. Lengths are authored ones.
int ParagraphHeight(std::u16string_view text, int width, int text_size = theme::kBodySize);
int TextWidth(std::u16string_view text, int text_size = theme::kBodySize);
// The text as it stands when a line of that width holds it; otherwise as much of its end as fits
// behind "...". For a path, whose end says the most.
std::u16string KeepEnd(std::u16string_view text, int width, int text_size = theme::kBodySize);

// ---- Surfaces ----

// A rounded panel. Its children are placed from its own corner.
Layout Card(NodeId id = {});
// The same with an icon and a heading; its content starts at kCardContentTop.
Layout TitledCard(ImageId icon, const Caption& heading, int width, int height, NodeId id = {});
inline constexpr int kCardContentTop = 48;
// A sunken area for a list or a chart.
Layout Well(NodeId id = {});
Layout Hairline(int width);
Layout VerticalHairline(int height);
// ImageId::StarIcon and ImageId::LargeStarIcon, and so on.
Layout SmallIcon(ImageId icon, NodeId id = {});
Layout LargeIcon(ImageId icon, NodeId id = {});

// ---- Controls; all have a size that a page may override ----

Layout PushButton(const Caption& text, std::function<void()> on_activate, NodeId id = {});
// An icon and a text without a box, as wide as the text needs: for a ButtonBar.
Layout ToolButton(ImageId icon, const Caption& text, std::function<void()> on_activate,
                  NodeId id = {});
// Lines its children up from the left.
Layout ButtonBar(NodeId id = {});
// For a TabStrip. It stays marked while the focus is in its page.
Layout Tab(NodeId id = {});
Layout TabStrip(NodeId id = {});

Layout EditBox(NodeId id = {});
Layout ComboBox(NodeId id = {});
// On and Off side by side.
Layout Switch(NodeId id = {});
Layout OptionList(NodeId id = {});
// What it needs to show that many entries, or as many of them as it shows at a time.
int OptionListHeight(size_t entries);
Layout ProgressBar(NodeId id = {});

// A line of a list of settings, lit while one of its widgets has the focus or the pointer. It
// lines them up from the left.
Layout SettingRow(NodeId id = {});
// A text in such a row that acts when it is chosen, and leaves the highlight to the row.
Layout RowLink(NodeId id = {});

// Shows a hint by the cursor while the pointer is over the button.
Layout WithTooltip(Layout button, StringId hint);

// ---- Full-screen pages ----

// Nodes of these pieces that can be looked for on a page.
enum class PartNode { BottomBarButtons };

// The root: opaque, in the backdrop's colour.
Layout Screen(NodeId id = {});
// The logo (unless the owner has switched it off), a title and the clock; theme::kTopBarHeight
// high. The clock takes the focus only when it has something to do.
Layout TopBar(const Caption& title, std::function<void()> on_clock = nullptr);
// The version line, and the buttons towards the right edge; from theme::kBottomBarTop down.
Layout BottomBar(std::initializer_list<Layout> buttons = {});

// ---- Dialogs ----

struct DialogShape {
  // Content is placed from the card's corner, between these bounds.
  static constexpr int kContentLeft = theme::kMargin;
  static constexpr int kContentTop = 76;
  static constexpr int kFooterHeight = 86;
  static constexpr int kMaxContentHeight = 560;

  constexpr int content_width() const { return width - 2 * kContentLeft; }

  ImageId icon;  // A large one.
  int width = 520;
  int content_height = 40;
};

// The root of a pop-up: a card in the middle of the dimmed screen, with a title, the content, and
// PushButtons at the bottom right. Tab and the arrow keys go round its controls. Esc is ClosePage,
// unless the caller sets another OnCancel.
Layout Dialog(const DialogShape& shape, const Caption& title, std::initializer_list<Layout> content,
              std::initializer_list<Layout> buttons);

}  // namespace frontend
