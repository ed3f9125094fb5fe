#include "utilities/flash/method_page.h"

#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "utilities/flash/flash_page.h"
#include "utilities/flash/internet_route.h"

namespace utilities {
namespace {

using namespace frontend;
using namespace frontend::theme;

enum class MethodPageChoice : uint8_t { None, Storage, Internet };

MethodPageChoice& Choice() { return InSession<MethodPageChoice>(); }

void OnMethodNextButton() {
  const Ref<LayoutNode> page(ShownPage());
  if (Choice() == MethodPageChoice::Storage) {
    ShowStorageRoute();
  } else if (Choice() == MethodPageChoice::Internet) {
    if (InternetRouteLink()->EnableNetworkStack())
      return InternetRouteLink()->StartInternetUpdate();
    ShowPage(*page);
  }
}

void OnMethodButton(MethodPageChoice method) {
  if (std::exchange(Choice(), method) == method) return OnMethodNextButton();
  RefreshNow(ShownPage());
}

constexpr DialogShape kShape{
    .icon = ImageId::LargeDownloadIcon, .width = 600, .content_height = 136};
constexpr int kLeft = DialogShape::kContentLeft;
constexpr int kTileTop = DialogShape::kContentTop + 40;
constexpr int kTileWidth = (kShape.content_width() - kPadding) / 2;
constexpr int kTileHeight = 96;

int LeftOf(MethodPageChoice method) {
  return method == MethodPageChoice::Storage ? kLeft : kLeft + kTileWidth + kPadding;
}

Layout Tile(MethodPageChoice method, StringId text) {
  return PushButton(text, [method] { OnMethodButton(method); })
      .Style(kFieldColours)
      .Style(kControlText)
      .Set({PropertyId::FillColourFocused, kFocusFill})
      .Set({PropertyId::FillColourHoverFocused, kFocusFill})
      .At(LeftOf(method), kTileTop)
      .Size(kTileWidth, kTileHeight);
}

Layout Mark(MethodPageChoice method) {
  return SmallIcon(ImageId::DoneIcon)
      .At(LeftOf(method) + kTileWidth - kIconSize - kGap, kTileTop + kGap)
      .ShownIf([method] { return Choice() == method; });
}

}  // namespace

Layout BuildUpdateMethodPage() {
  using enum MethodPageChoice;
  Choice() = None;
  return Dialog(
      kShape, StringId::UpdateMethodTitle,
      {
          Body()
              .At(kLeft, DialogShape::kContentTop)
              .Width(kShape.content_width())
              .Text(StringId::SelectUpdateMethod),
          Tile(Storage, StringId::ViaStorage),
          Tile(Internet, StringId::ViaInternet).EnabledIf([] {
            return InternetRouteLink() != nullptr;
          }),
          Mark(Storage),
          Mark(Internet),
      },
      {PushButton(StringId::Next, OnMethodNextButton).EnabledIf([] { return Choice() != None; })});
}

}  // namespace utilities
