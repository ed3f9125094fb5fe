/*
 * Makes the language and FAQ buttons and the overlays that they open. The language list is a page
 * of its own, shown under its button, and closing it goes back to the main page. The FAQ panel is
 * realised directly over the page instead. Overlays keeps both alive in the session, and clearing
 * a reference there takes that overlay away.
 */
#include "frontend/pages/shared_buttons.h"

#include "engine/hii/languages.h"
#include "engine/variables/question_value.h"
#include "frontend/pages/main_screens.h"
#include "frontend/parts.h"
#include "frontend/session/language.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/scene/layer.h"

namespace frontend {
namespace {

// Each exists only while it is on the screen.
struct Overlays {
  Ref<LayoutNode> languages;
  Ref<LayoutNode> faq;
};

// In the order of LanguageList(), since a position in this list is what ChooseLanguage() is given.
std::vector<std::u16string> LanguageNames() {
  std::vector<std::u16string> names;
  for (const engine::LanguageEntry& language : engine::LanguageList()) {
    names.push_back(language.display_name);
  }
  return names;
}

size_t StoredLanguage() {
  // The stored number is a position in the list of languages; if it cannot be read, the first one
  // is selected.
  return engine::GetQuestionNumber(engine::EngineVariable::PlatformLang, 0, sizeof(uint16_t))
      .value_or(0);
}

void CloseLanguagePopup() {
  InSession<Overlays>().languages = nullptr;
  ShowMainPage();
}

void OnLanguageChosen(uint64_t position) {
  ChooseLanguage(position);
  // The frame finds its way back to the page's row.
  if (Is(MainPage(), MainScreen::AdvancedFrame)) SetMainPageFocus(nullptr);
  CloseLanguagePopup();
}

void OpenLanguagePopup(LayoutNode& button) {
  constexpr int kWidth = 220;
  constexpr int kBelowButton = 3;
  Layout list = OptionList()
                    .Size(kWidth, OptionListHeight(engine::LanguageList().size()))
                    .Set({gui::PropertyId::FillColour, theme::kRaised})
                    .Set({gui::PropertyId::OutlineColour, theme::kAccent})
                    .Set({gui::PropertyId::CancelOnOutsidePress, true})
                    .Choices(LanguageNames, StoredLanguage)
                    .OnNumber(OnLanguageChosen)
                    .OnCancel(CloseLanguagePopup);
  const platform::Rect anchor = button.layer()->GetBounds();
  // The button's bounds are in screen pixels, whereas At() takes authored lengths, so the position
  // goes straight into the node's properties.
  list.node().properties.emplace_back(gui::PropertyId::X, anchor.left);
  list.node().properties.emplace_back(gui::PropertyId::Y, anchor.bottom + kBelowButton);

  // Lets the focus return to the button when the list is closed.
  SetMainPageFocus(&button);
  Ref<LayoutNode>& popup = InSession<Overlays>().languages;
  popup = Popup().OnCancel(CloseLanguagePopup).Add(list);
  ShowPage(*popup);
}

Layout BuildFaqPanel() {
  constexpr int kWidth = 320;
  constexpr int kHeight = 104;
  return Card()
      .Set({gui::PropertyId::FillColour, theme::kRaised})
      .Set({gui::PropertyId::OutlineColour, theme::kAccent})
      .At(1024 - theme::kPadding - kWidth, theme::kBottomBarTop - theme::kGap - kHeight)
      .Size(kWidth, kHeight)
      .Holding({
          Image().At(12, 12).Square(81).Picture(ImageId::Faq),
          Body().At(104, 8).Size(kWidth - 116, kHeight - 16).Text(StringId::FaqText),
      });
}

// It lies over the page without becoming the shown one, so the keys stay where they were.
void ShowFaqPanel(bool shown) {
  Ref<LayoutNode>& panel = InSession<Overlays>().faq;
  // Dropping the old panel first means that hovering and then choosing the button leaves one
  // panel, not two.
  panel = nullptr;
  if (!shown) return;
  panel = BuildFaqPanel();
  // ShowPage() is not involved here, so the tree has to be realised and its properties applied by
  // hand.
  RealizePageTree(*panel);
  ApplyNodeChanges(*panel);
}

}  // namespace

Layout LanguageButton() {
  Layout button = ToolButton(ImageId::LanguageIcon, StringId::LanguageButton, nullptr);
  // The handler needs the button's own node, so it is set after the button exists. It holds a
  // plain pointer, as a counted reference from the node to itself would keep it alive for good.
  button.OnActivate([node = &button.node()] { OpenLanguagePopup(*node); });
  return WithTooltip(button, StringId::LanguageHint);
}

Layout FaqButton() {
  // The hover handler is given whether the pointer is over the button, which is just the `shown`
  // that the panel takes.
  return ToolButton(ImageId::SearchIcon, StringId::FaqButton, [] { ShowFaqPanel(true); })
      .OnHover(ShowFaqPanel);
}

}  // namespace frontend
