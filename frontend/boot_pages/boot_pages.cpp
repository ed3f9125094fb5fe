#include "frontend/boot_pages/boot_pages.h"

#include <algorithm>

#include "boot/options/boot_entries.h"
#include "boot/save/save_order.h"
#include "engine/hii/strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/boot_pages/front_page.h"
#include "frontend/bridge/special_actions.h"
#include "frontend/dashboard/boot_priority.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/pages/boot_option_button.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/listener.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "gui/widgets/page_container.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

using namespace theme;
using Node = FrontPageNode;

constexpr int kCardWidth = 560;
constexpr int kCardTop = kTopBarHeight + 16;
constexpr int kCardHeight = kBottomBarTop - 16 - kCardTop;
constexpr int kListTop = 76;
constexpr int kListWidth = kCardWidth - 2 * kPadding;
constexpr int kListHeight = kCardHeight - kListTop - kPadding;
constexpr int kEntryWidth = kListWidth - 16;

struct BootPages {
  Ref<LayoutNode> order_page;
  Ref<LayoutNode> now_page;
};

BootPages& Pages() { return InSession<BootPages>(); }

Layout BootCard(ImageId icon, StringId heading, StringId hint, Layout list) {
  return TitledCard(icon, heading, kCardWidth, kCardHeight)
      .At((1024 - kCardWidth) / 2, kCardTop)
      .Holding({
          Small().At(kPadding, 44).Width(kListWidth).Text(hint),
          Well().At(kPadding, kListTop).Size(kListWidth, kListHeight),
          list.At(kPadding, kListTop).Size(kListWidth, kListHeight),
      });
}

// Stands over the empty list.
Layout NoBootableDeviceNote(bool shown) {
  return Body()
      .At((1024 - kCardWidth) / 2 + 2 * kPadding, kCardTop + kListTop + kPadding)
      .Width(kListWidth - 2 * kPadding)
      .TextColour(kSecondaryText)
      .Text(StringId::NoBootableDevice)
      .OnlyIf(shown);
}

Layout EntryList(LayoutType type, Node node) {
  return Layout(type, node).Set({PropertyId::ListStart, kGap}).Set({PropertyId::ListSpacing, 4});
}

// ---- Boot order ----

void ShowBootOrderPageWithFocus(uint16_t option);

// Keys that no widget takes come to the page: + and - move the focused entry.
bool OnBootOrderKey(LayoutNode& page, const gui::ItemEvent& event) {
  for (const uint16_t option : ShownBootPriority()) {
    if (FocusedNode() != page.FindNodeById(NodeId(Node::BootOrderEntry)[option])) continue;
    const auto moved = MovedByKey(ShownBootPriority(), option, event);
    if (!moved) return false;
    OnBootPriorityChanged(*moved);
    ShowBootOrderPageWithFocus(option);
    return true;
  }
  return false;
}

Ref<LayoutNode> BuildBootOrderPage() {
  const gui::ItemOrder options = ShownBootPriority();
  Layout list = EntryList(LayoutType::ReorderList, Node::BootOrderList)
                    .Value(gui::ValueKind::Choice, ShownBootPriority)
                    .OnCommit(OnBootPriorityChanged);
  for (const uint16_t option : options) {
    list.Add(BootOptionButton(option, kEntryWidth, NodeId(Node::BootOrderEntry)[option]));
  }
  return Screen(Node::BootOrderPage)
      // Esc asks whether to save the order, as the save button does.
      .OnCancel(OnBootOrderSave)
      // Tab goes round the parts of the page.
      .Set({PropertyId::NavigationMode, gui::NavigationMode::Row})
      .OnEvent(OnBootOrderKey)
      .Holding({
          TopBar(StringId::BootPageTitle),
          BootCard(ImageId::ListIcon, StringId::BootOrderHeading, StringId::BootOrderHint, list),
          NoBootableDeviceNote(options.empty()),
          BottomBar({
              ToolButton(ImageId::SaveIcon, StringId::BootPageSave, OnBootOrderSave,
                         Node::BootOrderSave),
              ToolButton(ImageId::BackIcon, StringId::BootPageBack, ShowFrontPage,
                         Node::BootOrderBack),
          }),
      });
}

// The order goes through the working copy, which names disabled options by a marker, so that the
// save makes them inactive and keeps every option in BootOrder.
void SaveBootOrderAndShowFrontPage() {
  ApplyBootPriority();
  const Bytes order =
      engine::GetCachedVariableCopy(engine::EngineVariable::BootOrder).value_or(Bytes());
  if (const EFI_STATUS status = boot::SaveBootOrder(order); IsError(status)) {
    ShowMessageBoxIdText(
        StringId::SaveFailed,
        platform::WideSPrint(engine::GetEngineString(StringId::SaveFailedMessage),
                             engine::GetEngineString(StringId::BootOrderHeading), status));
    return ShowBootOrderPage();
  }
  ShowFrontPage();
}

// ---- Boot now ----

Ref<LayoutNode> BuildBootNowPage() {
  Layout list = EntryList(LayoutType::VerticalList, Node::BootNowList);
  bool listed = false;
  for (size_t entry = 0, count = boot::CountBootEntries(); entry < count; ++entry) {
    const auto name = boot::GetBootEntryName(entry);
    const auto found = boot::FindBootEntry(entry);
    if (!name || !found || boot::IsBootEntryDisabled(entry)) continue;
    list.Add(BootOptionButton(found->option->number, kEntryWidth, NodeId(Node::BootNowEntry)[entry])
                 .Set({PropertyId::OrderId, 0})
                 .Text(*name)
                 .OnActivate([entry] {
                   if (!BootEntryNow(entry)) ShowBootNowPage();
                 }));
    listed = true;
  }
  return Screen(Node::BootNowPage)
      .OnCancel(OnBootNowBack)
      // Tab goes round the parts of the page.
      .Set({PropertyId::NavigationMode, gui::NavigationMode::Row})
      .Holding({
          TopBar(StringId::BbsMenu),
          BootCard(ImageId::PowerIcon, StringId::BbsMenu, StringId::SelectBootDevice, list),
          NoBootableDeviceNote(!listed),
          BottomBar({ToolButton(ImageId::BackIcon, StringId::BootPageBack, OnBootNowBack,
                                Node::BootNowBack)}),
      });
}

// The list is built anew, and would start at its top: the entry is scrolled back into view.
void ShowBootOrderPageWithFocus(uint16_t option) {
  LayoutNode& page = *(Pages().order_page = BuildBootOrderPage());
  LayoutNode* entry = page.FindNodeById(NodeId(Node::BootOrderEntry)[option]);
  ShowPage(page, entry);
  LayoutNode* list = page.FindNodeById(NodeId(Node::BootOrderList));
  if (entry == nullptr || entry->layer() == nullptr || list == nullptr || list->layer() == nullptr)
    return;
  // The entries have their places only after this.
  gui::GetListenerList().DispatchPendingListeners();
  gui::GetFocusChain().SetFocusAnchor(entry->layer());
  list->layer()->SendEvent(gui::LayerEvent::RevealFocus);
}

}  // namespace

std::optional<gui::ItemOrder> MovedByKey(const gui::ItemOrder& order, uint16_t id,
                                         const gui::ItemEvent& event) {
  const bool earlier = event.code == gui::KeyEventCode(EngineAction::Plus);
  if (!earlier && event.code != gui::KeyEventCode(EngineAction::Minus)) return std::nullopt;
  const auto place = std::find(order.begin(), order.end(), id);
  if (place == order.end()) return std::nullopt;
  const auto other = earlier ? place - 1 : place + 1;
  if ((earlier && place == order.begin()) || (!earlier && other == order.end())) {
    return std::nullopt;
  }
  gui::ItemOrder moved = order;
  std::iter_swap(moved.begin() + (place - order.begin()), moved.begin() + (other - order.begin()));
  return moved;
}

void ShowBootOrderPage() {
  Pages().order_page = BuildBootOrderPage();
  ShowPage(*Pages().order_page);
}

void ShowBootNowPage() {
  Pages().now_page = BuildBootNowPage();
  ShowPage(*Pages().now_page);
}

void OnBootOrderSave() {
  ShowConfirmDialog({StringId::SaveAndExit, StringId::SaveAndExitQuestion},
                    {.confirmed = SaveBootOrderAndShowFrontPage, .declined = ShowBootOrderPage});
}

void OnBootNowBack() {
  ShowConfirmDialog({StringId::SaveAndExit, StringId::SaveAndExitQuestion},
                    {.confirmed = ShowFrontPage, .declined = ShowBootNowPage});
}

}  // namespace frontend
