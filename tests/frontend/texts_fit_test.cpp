// Every text of the fixed screens fits its box in every language: a longer translation must not be
// cut off at a box's edge or run into its neighbour, nor push a button out of sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/variables/languages.h"
#include "board/variables/variable_overlay.h"
#include "engine/model/board_forms.h"
#include "engine/model/form_set_database.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/boot_pages/front_page.h"
#include "frontend/boot_pages/front_page_order.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/page_view.h"
#include "frontend/bridge/row_layouts.h"
#include "frontend/pages/advanced_frame.h"
#include "frontend/parts.h"
#include "frontend/tree/layout_node.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/text/text_view.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/titled_button.h"
#include "gui/widgets/widget.h"
#include "platform/firmware/variables.h"
#include "tests/frontend/board_pages_fixture.h"
#include "tests/support/setup_fixture.h"
#include "uefi/simple_text_input_ex.h"

namespace {

using frontend::FrontPageNode;
using frontend::NodeId;

struct Language {
  const char* name;  // As the language list shows it.
  const char* code;
  const char* tag;  // As the platform's variables name it.
};

// A line may reach a pixel or two into the layer's rounding.
constexpr int kSlack = 2;

class TextsFit : public BoardPagesTest, public testing::WithParamInterface<Language> {
 protected:
  // "screen: text" for each shown text that is wider or taller than its layer, or that reaches
  // past a side of what clips it. Lists scroll up and down, so their top and bottom do not count.
  static void CollectCut(const gui::CLayer& layer, const std::string& screen,
                         std::vector<std::string>& cut) {
    if (!layer.GetVisible() || layer.GetAlpha() == 0) return;
    auto* text = const_cast<gui::CTextView*>(gui::ViewOf<gui::CTextView>(&layer));
    if (text != nullptr && !text->GetText().empty() && layer.GetWidth() > 0 &&
        layer.GetHeight() > 0) {
      const gui::TextBox& box = text->GetTextBox();
      const int widest = box.GetWidestLine(box.CountLines());
      const gui::CLayer* clipping = layer.GetClipAncestor();
      const platform::Rect clip =
          clipping != nullptr ? clipping->GetBounds() : gui::GetRootView().GetLayer().GetBounds();
      const int left = layer.GetAbsoluteX();
      const int right = left + std::min(layer.GetWidth(), widest);
      const bool sticks_out =
          left < clip.right && (right > clip.right + kSlack || left < clip.left - kSlack);
      const bool too_wide = widest > layer.GetWidth() + kSlack;
      const bool too_tall = text->GetTextHeight() > layer.GetHeight() + kSlack;
      if (too_wide || too_tall || sticks_out) {
        cut.push_back(screen + ": \"" + tests::Utf8(text->GetText()) + "\" " +
                      std::to_string(widest) + "x" + std::to_string(text->GetTextHeight()) +
                      " in " + std::to_string(layer.GetWidth()) + "x" +
                      std::to_string(layer.GetHeight()) + " at " + std::to_string(left));
      }
    }
    for (const gui::CLayer& child : layer.Children()) CollectCut(child, screen, cut);
  }

  // A list that is as tall as a page of its rows shows each of them whole.
  void CollectCutRows(const frontend::LayoutNode& node, const std::string& screen) {
    for (const Ref<frontend::LayoutNode>& child : node.children()) CollectCutRows(*child, screen);
    if (node.type != frontend::LayoutType::OptionList || node.widget() == nullptr ||
        !node.layer()->GetVisible()) {
      return;
    }
    const auto& list = *node.WidgetAs<gui::COptionList>();
    if (list.GetRowCount() == 0 || list.GetRowCount() > gui::COptionList::kPageSize) return;
    const gui::CLayer* viewport = list.GetRow(0).GetLayer().GetClipAncestor();
    if (viewport == nullptr) return;
    const platform::Rect shown = viewport->GetBounds();
    for (size_t index = 0; index < list.GetRowCount(); ++index) {
      const platform::Rect row = list.GetRow(index).GetLayer().GetBounds();
      if (row.top < shown.top || row.bottom > shown.bottom) {
        cut_.push_back(screen + ": list row " + std::to_string(index) + " spans " +
                       std::to_string(row.top) + "-" + std::to_string(row.bottom) + " in " +
                       std::to_string(shown.top) + "-" + std::to_string(shown.bottom));
      }
    }
  }

  // A prompt must end before its row's reading and editor begin.
  void CollectOverlaps(const std::string& screen) {
    using frontend::RowNode;
    if (frontend::CurrentPageView() == nullptr) return;
    for (const Ref<frontend::LayoutNode>& row : frontend::CurrentPageView()->rows()) {
      const frontend::LayoutNode* prompt = row->FindNodeById(RowNode::Prompt);
      if (prompt == nullptr || prompt->layer() == nullptr || !prompt->layer()->GetVisible()) {
        continue;
      }
      const int prompt_right = prompt->layer()->GetBounds().right;
      for (const RowNode next : {RowNode::LiveValue, RowNode::Answer}) {
        const frontend::LayoutNode* other = row->FindNodeById(next);
        if (other == nullptr || other->layer() == nullptr || !other->layer()->GetVisible() ||
            other->layer()->GetWidth() == 0) {
          continue;
        }
        if (prompt_right > other->layer()->GetBounds().left) {
          const std::u16string* text = prompt->shown_value.AsText();
          cut_.push_back(screen + ": prompt \"" + (text ? tests::Utf8(*text) : "") +
                         "\" runs into its row's value");
        }
      }
    }
  }

  // Where the texts of the layer and its descendants end, those of `skipped` left aside.
  static int TextsEnd(const gui::CLayer& layer, const gui::CLayer& skipped) {
    if (&layer == &skipped || !layer.GetVisible()) return 0;
    int end = 0;
    if (auto* text = gui::ViewOf<gui::CTextView>(&layer);
        text != nullptr && !text->GetText().empty()) {
      const gui::TextBox& box = text->GetTextBox();
      end = layer.GetAbsoluteX() + std::min(layer.GetWidth(), box.GetWidestLine(box.CountLines()));
    }
    for (const gui::CLayer& child : layer.Children()) end = std::max(end, TextsEnd(child, skipped));
    return end;
  }

  // A bottom bar shows each of its buttons whole, clear of the version line before them: one
  // that the bar has no room for would be out of the pointer's reach.
  void CollectHiddenButtons(const frontend::LayoutNode& page, const std::string& screen) {
    const frontend::LayoutNode* row = page.FindNodeById(frontend::PartNode::BottomBarButtons);
    if (row == nullptr || row->layer() == nullptr || !row->layer()->GetVisible()) return;
    const platform::Rect bar = row->layer()->GetBounds();
    const int free_from = std::max(bar.left, TextsEnd(*row->parent()->layer(), *row->layer()));
    for (const Ref<frontend::LayoutNode>& button : row->children()) {
      const gui::CLayer* layer = button->layer();
      if (layer == nullptr || !layer->GetVisible()) continue;
      const platform::Rect place = layer->GetBounds();
      if (place.left < free_from || place.right > bar.right || place.top < bar.top ||
          place.bottom > bar.bottom) {
        const auto* titled = button->type == frontend::LayoutType::IconButton
                                 ? button->WidgetAs<gui::CTitledButton>()
                                 : nullptr;
        cut_.push_back(screen + ": bottom bar button \"" +
                       (titled != nullptr ? tests::Utf8(titled->GetText()) : "") + "\" at " +
                       std::to_string(place.left) + "," + std::to_string(place.top) + "-" +
                       std::to_string(place.right) + "," + std::to_string(place.bottom) +
                       " outside " + std::to_string(free_from) + "," + std::to_string(bar.top) +
                       "-" + std::to_string(bar.right) + "," + std::to_string(bar.bottom));
      }
    }
  }

  void Look(const std::string& screen) {
    machine.RunFor(800);
    CollectCut(gui::GetRootView().GetLayer(), screen, cut_);
    CollectOverlaps(screen);
    for (const gui::CLayer& layer : gui::GetRootView().GetLayer().Children()) {
      const gui::CWidget* widget = gui::WidgetOf(&layer);
      if (widget != nullptr && widget->GetCallbackContext() != nullptr) {
        const auto& page = *static_cast<const frontend::LayoutNode*>(widget->GetCallbackContext());
        CollectCutRows(page, screen);
        if (&page == frontend::ShownPage()) CollectHiddenButtons(page, screen);
      }
    }
  }

  // Through the language list, into the language, and over every screen that is not a form.
  void WalkTheFixedScreens() {
    ASSERT_TRUE(EnterSetup());
    ASSERT_TRUE(ClickText("English"));
    Look("language list");
    ASSERT_TRUE(ClickText(GetParam().name));
    ASSERT_TRUE(ClickText(GetParam().name));
    Look("language list in its language");
    machine.Press(SCAN_ESC);
    Look("advanced frame");
    for (int tab = 0; tab < 7; ++tab) {
      machine.Press(SCAN_RIGHT);
      Look("tab " + std::to_string(tab + 1));
    }
    for (const auto& [key, screen] : std::vector<std::pair<uint16_t, std::string>>{
             {SCAN_F1, "hot keys"}, {SCAN_F10, "review"}, {SCAN_F5, "defaults"}}) {
      machine.Press(key);
      Look(screen);
      machine.Press(SCAN_ESC);
    }
    for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
      if (!frontend::CanBeShown(*page)) continue;
      frontend::ShowEnginePage(page->index);
      Look("page " + tests::Utf8(frontend::GetPageTitle(*page)));
    }
    frontend::ShowEnginePage(frontend::TopLevelPages().front()->index);
    machine.Press(SCAN_F3);
    Look("marklist");
    machine.Press(SCAN_ESC);
    machine.Press(SCAN_F7);
    Look("dashboard");
    machine.Press(SCAN_F6);
    Look("fans");
    machine.Press(SCAN_ESC);
    machine.Press(SCAN_F11);
    Look("tuning wizard");
  }

  // Setup entered in the language that the user chose before.
  void EnterSetupInTheLanguage() {
    const std::string tag = GetParam().tag;
    machine.variables().Set(board::kChosenLanguage, platform::kStoredVariable,
                            ElementBytes(std::span(tag.c_str(), tag.size() + 1)));
    ASSERT_TRUE(EnterSetup());
    ASSERT_EQ(board::CurrentLanguage(), tag);
  }

  // A discard leads to the front page; from there to the two boot pages.
  void WalkTheBootPages() {
    EnterSetupInTheLanguage();
    frontend::ExitActionDiscardToFrontPage();
    machine.Press(host::kEnter);
    ASSERT_EQ(frontend::ShownPage()->id, FrontPageNode::Page);
    Look("front page");
    Click(NodeId(FrontPageNode::Tile)[static_cast<size_t>(frontend::FrontPageButton::BootOrder)]);
    ASSERT_EQ(frontend::ShownPage()->id, FrontPageNode::BootOrderPage);
    Look("boot order");
    Click(FrontPageNode::BootOrderBack);
    Click(NodeId(FrontPageNode::Tile)[static_cast<size_t>(frontend::FrontPageButton::BootNow)]);
    ASSERT_EQ(frontend::ShownPage()->id, FrontPageNode::BootNowPage);
    Look("boot now");
  }

  // The utilities of the Tool tab, each opened from its row and left with Escape. Their rows
  // come first, in this order, whatever the language.
  void WalkTheToolPages() {
    EnterSetupInTheLanguage();
    const Ref<engine::PageRecord> tool = frontend::FindPageRecordByFormId(engine::BoardForm::Tool);
    ASSERT_NE(tool, nullptr);
    for (const auto& [row, screen] : std::vector<std::pair<int, std::string>>{
             {0, "firmware update"}, {1, "secure erase"}, {2, "overclocking profile"}}) {
      frontend::ShowEnginePage(tool->index);
      machine.Press(SCAN_HOME);
      for (int down = 0; down < row; ++down) machine.Press(SCAN_DOWN);
      machine.Press(host::kEnter);
      // The firmware update first asks for its method: the storage devices, then Next.
      if (row == 0) {
        Look("firmware update method");
        machine.Press({host::kEnter, host::kEnter});
      }
      ASSERT_NE(frontend::ShownPage(), frontend::AdvancedFrame()) << screen;
      Look(screen);
      machine.Press({SCAN_ESC, host::kEnter});
      ASSERT_EQ(frontend::ShownPage(), frontend::AdvancedFrame()) << screen;
    }
  }

  static constexpr bool kLowDisplay = true;

  // Takes the walk, on a 1024x600 screen when low, and expects no text cut on its way.
  template <typename Walk>
  void ExpectAllFit(Walk walk, bool low = false) {
    if (low) machine.display().SetModes({{1024, 600}});
    walk();
    EXPECT_TRUE(cut_.empty()) << testing::PrintToString(cut_);
  }

  std::vector<std::string> cut_;
};

TEST_P(TextsFit, OnEveryFixedScreen) {
  ExpectAllFit([this] { WalkTheFixedScreens(); });
}

// Where the screen is lower, each text is drawn smaller, and a box shorter.
TEST_P(TextsFit, OnEveryFixedScreenOfALowDisplay) {
  ExpectAllFit([this] { WalkTheFixedScreens(); }, kLowDisplay);
}

TEST_P(TextsFit, OnTheFrontPageAndTheBootPages) {
  ExpectAllFit([this] { WalkTheBootPages(); });
}

TEST_P(TextsFit, OnTheFrontPageAndTheBootPagesOfALowDisplay) {
  ExpectAllFit([this] { WalkTheBootPages(); }, kLowDisplay);
}

TEST_P(TextsFit, OnTheToolPages) {
  ExpectAllFit([this] { WalkTheToolPages(); });
}

TEST_P(TextsFit, OnTheToolPagesOfALowDisplay) {
  ExpectAllFit([this] { WalkTheToolPages(); }, kLowDisplay);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TextsFit,
    testing::Values(Language{"English", "en", "en-US"}, Language{"Deutsch", "de", "de-DE"},
                    Language{"Русский", "ru", "ru-RU"}, Language{"日本語", "ja", "ja-JP"},
                    Language{"Français", "fr", "fr-FR"}, Language{"Español", "es", "es-ES"},
                    Language{"한국어", "ko", "ko-KR"}, Language{"繁體中文", "zht", "zh-cht"},
                    Language{"简体中文", "zhs", "chs"}),
    [](const auto& info) { return std::string(info.param.code); });

}  // namespace
