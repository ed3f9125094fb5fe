#include "tests/support/setup_fixture.h"

#include <algorithm>
#include <filesystem>

#include "base/services.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/page_view.h"
#include "frontend/bridge/row_layouts.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/text/text_view.h"
#include "gui/widgets/combo_box.h"
#include "platform/text/strings.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/support/paths.h"

namespace tests {

std::string Utf8(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    if (c >= 0x800) bytes += static_cast<char>(0xE0 | c >> 12);
    if (c >= 0x80) bytes += static_cast<char>(c >= 0x800 ? 0x80 | (c >> 6 & 0x3F) : 0xC0 | c >> 6);
    bytes += static_cast<char>(c >= 0x80 ? 0x80 | (c & 0x3F) : c);
  }
  return bytes;
}

namespace {

using frontend::LayoutNode;
using frontend::RowNode;

struct ShownText {
  std::string text;
  platform::Rect bounds;
};

void CollectTexts(const gui::CLayer& layer, platform::Rect clip, std::vector<ShownText>& texts) {
  if (!layer.GetVisible()) return;
  const platform::Rect bounds = layer.GetBounds().Intersection(clip);
  const auto* view = gui::ViewOf<gui::CTextView>(&layer);
  if (view != nullptr && !view->GetText().empty() && !bounds.IsEmpty()) {
    texts.push_back({Utf8(view->GetText()), bounds});
  }
  for (const gui::CLayer& child : layer.Children()) {
    CollectTexts(child, layer.GetClip() ? bounds : clip, texts);
  }
}

std::vector<ShownText> ShownTexts() {
  std::vector<ShownText> texts;
  if (!gui::IsScreenOpen() || frontend::ShownPage() == nullptr) return texts;
  const platform::Rect screen = gui::GetRootView().GetLayer().GetBounds();
  for (const gui::CLayer* layer = frontend::ShownPage()->layer(); layer != nullptr;
       layer = layer->GetNextSibling()) {
    CollectTexts(*layer, screen, texts);
  }
  return texts;
}

std::string PromptOf(const LayoutNode* row) {
  const LayoutNode* prompt = row != nullptr ? row->FindNodeById(RowNode::Prompt) : nullptr;
  const std::u16string* text = prompt != nullptr ? prompt->shown_value.AsText() : nullptr;
  return text != nullptr ? Utf8(*text) : "";
}

std::vector<Ref<LayoutNode>> ShownRows() {
  if (!gui::IsScreenOpen() || frontend::CurrentPageView() == nullptr) return {};
  std::vector<Ref<LayoutNode>> rows = frontend::CurrentPageView()->rows();
  std::erase_if(rows, [](const Ref<LayoutNode>& row) {
    return row->shown_state == gui::WidgetState::Hidden || PromptOf(row.get()).empty();
  });
  return rows;
}

bool Failed(const std::string& what, const std::vector<std::string>& among) {
  ADD_FAILURE() << what << " among " << testing::PrintToString(among);
  return false;
}

}  // namespace

SetupTest::SetupTest() {
  for (const char stick : {'A', 'B'}) {
    const Bytes loader = machine.images().Executable([this, stick](EFI_HANDLE) {
      launches += stick;
      Boot().Stall(100'000);
      return EFI_ABORTED;
    });
    machine.AddFileSystem(host::UsbPath(stick)).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
  }
}

void SetupTest::PowerOnAndPress(host::Key key) {
  std::exchange(powered_, true) ? machine.Restart() : machine.Run();
  if (machine.RunUntilLogged("stage wait-begins")) machine.Press(key);
}

bool SetupTest::EnterSetup() {
  PowerOnAndPress(SCAN_DELETE);
  return WaitForSetup();
}

bool SetupTest::WaitForSetup() {
  if (!machine.RunUntil(IsInSetup)) return false;
  machine.RunFor(host::Firmware::kSettleTime);
  return true;
}

bool SetupTest::IsInSetup() { return gui::IsScreenOpen() && frontend::MainPage() != nullptr; }

bool SetupTest::GoToTab(const std::string& title) {
  std::vector<std::string> seen;
  for (size_t tabs = frontend::TopLevelPages().size(); tabs > 0; --tabs) {
    const std::string path = Utf8(frontend::GetPagePathText(frontend::CurrentPageView()->index()));
    if (seen.emplace_back(path.substr(0, path.find('\\'))) == title) {
      machine.RunFor(500);
      return true;
    }
    machine.Press(SCAN_RIGHT);
  }
  return Failed("no tab " + title, seen);
}

bool SetupTest::FocusRow(const std::string& prompt) {
  if (FocusedPrompt() == prompt) return true;
  machine.Press(SCAN_HOME);
  for (size_t steps = ShownRows().size(); steps > 0 && FocusedPrompt() != prompt; --steps) {
    machine.Press(SCAN_DOWN);
  }
  return FocusedPrompt() == prompt || Failed("cannot focus " + prompt, Prompts());
}

bool SetupTest::Activate(const std::string& prompt) {
  if (!FocusRow(prompt)) return false;
  machine.Press(host::kEnter);
  return true;
}

bool SetupTest::Choose(const std::string& prompt, const std::string& option) {
  if (!FocusRow(prompt)) return false;
  const LayoutNode& answer = *frontend::FocusedNode();
  std::vector<std::string> options;
  if (const auto* list = std::get_if<gui::ChoiceList>(&answer.widget()->GetItemList())) {
    for (const std::u16string& text : list->options) options.push_back(Utf8(text));
  }
  const size_t wanted = std::find(options.begin(), options.end(), option) - options.begin();
  if (wanted == options.size()) return Failed("no option " + option, options);
  size_t at = answer.shown_value.AsNumber().value_or(0);
  machine.Press(host::kEnter);
  for (; at < wanted; ++at) machine.Press(SCAN_DOWN);
  for (; at > wanted; --at) machine.Press(SCAN_UP);
  machine.Press(host::kEnter);
  return true;
}

bool SetupTest::Fill(const std::string& prompt, const std::string& text) {
  if (!FocusRow(prompt)) return false;
  machine.Type(platform::ToWide(text));
  machine.Press(host::kEnter);
  return true;
}

std::vector<std::string> SetupTest::Prompts() {
  std::vector<std::string> prompts;
  for (const Ref<LayoutNode>& row : ShownRows()) prompts.push_back(PromptOf(row.get()));
  return prompts;
}

std::string SetupTest::FocusedPrompt() {
  const LayoutNode* focus = frontend::FocusedNode();
  const bool in_row =
      focus != nullptr && (focus->id == RowNode::Prompt || focus->id == RowNode::Answer);
  return in_row ? PromptOf(focus->parent()) : "";
}

LayoutNode* SetupTest::FindRow(const std::string& prompt) {
  for (const Ref<LayoutNode>& row : ShownRows()) {
    if (PromptOf(row.get()) == prompt) return row.get();
  }
  return nullptr;
}

std::string SetupTest::ValueOf(const std::string& prompt) {
  const LayoutNode* row = FindRow(prompt);
  const LayoutNode* answer = row != nullptr ? row->FindNodeById(RowNode::Answer) : nullptr;
  if (answer == nullptr) return "(no row " + prompt + ")";
  if (answer->value_kind == gui::ValueKind::Checkbox) {
    return answer->widget()->GetValue().AsNumber() != 0 ? "On" : "Off";
  }
  std::vector<ShownText> texts;
  CollectTexts(*answer->layer(), answer->layer()->GetBounds(), texts);
  return texts.empty() ? "" : texts.front().text;
}

std::string SetupTest::PageTitle() {
  const Ref<engine::PageRecord> page = frontend::CurrentEnginePage();
  return page ? Utf8(frontend::GetPageTitle(*page)) : "";
}

std::vector<std::string> SetupTest::VisibleTexts() {
  std::vector<std::string> texts;
  for (const ShownText& shown : ShownTexts()) texts.push_back(shown.text);
  return texts;
}

testing::AssertionResult SetupTest::Shows(const std::string& text) {
  const std::vector<std::string> texts = VisibleTexts();
  const bool shown = std::any_of(texts.begin(), texts.end(), [&](const std::string& candidate) {
    return candidate.find(text) != std::string::npos;
  });
  return testing::AssertionResult(shown) << "the screen shows " << testing::PrintToString(texts);
}

bool SetupTest::ClickText(const std::string& text) {
  const std::vector<ShownText> texts = ShownTexts();
  const auto found = std::find_if(texts.rbegin(), texts.rend(),
                                  [&](const ShownText& shown) { return shown.text == text; });
  if (found == texts.rend()) return Failed("no text " + text, VisibleTexts());
  const platform::Rect& place = found->bounds;
  machine.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  return true;
}

void SetupTest::SavePicture(const std::string& name) {
  machine.RunFor(500);
  std::filesystem::create_directories(BuildPath("pictures"));
  machine.display().SavePng(BuildPath("pictures/" + name + ".png"));
}

SetupVariable SetupTest::StoredSetup() {
  return machine.variables()
      .GetAs<SetupVariable>(platform::kVariableOf<SetupVariable>)
      .value_or(SetupVariable{});
}

}  // namespace tests
