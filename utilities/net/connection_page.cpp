#include "utilities/net/connection_page.h"

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/item_event.h"

namespace utilities::net {
namespace {

using namespace frontend;
using namespace frontend::theme;

constexpr int kWidth = 640;
constexpr int kBodyHeight = 236;
constexpr DialogShape kShape{.icon = ImageId::LargeDownloadIcon,
                             .width = kWidth,
                             .content_height = kBodyHeight + DialogShape::kFooterHeight - kMargin};
constexpr int kLeft = DialogShape::kContentLeft;
constexpr int kTop = DialogShape::kContentTop;
constexpr int kContentWidth = kShape.content_width();
constexpr int kButtonTop = kTop + kBodyHeight + kMargin;
constexpr int kRowTop = kTop + 48;
constexpr int kRowPitch = 46;
constexpr int kLabelWidth = 200;
constexpr int kFieldLeft = kLeft + kLabelWidth;
constexpr int kOctetWidth = 64;
constexpr int kOctetPitch = kOctetWidth + 24;
constexpr int kTileWidth = (kContentWidth - 2 * kPadding) / 3;
constexpr int kTileHeight = 96;

StringId TitleOf(ConnectionPanel panel) {
  switch (panel) {
    case ConnectionPanel::PppoeAccount:
      return StringId::PppoeMethod;
    case ConnectionPanel::FixedIp:
      return StringId::FixedIpMethod;
    case ConnectionPanel::LatestFile:
      return StringId::UpdateNote;
    case ConnectionPanel::Result:
      return StringId::UpdateMethodTitle;
    case ConnectionPanel::Type:
      break;
  }
  return StringId::NetworkConnection;
}

// The panel's buttons go along its bottom, right-aligned, in the order given.
Layout Panel(const ConnectionView& view, ConnectionPanel panel,
             std::initializer_list<Layout> children, std::initializer_list<Layout> buttons) {
  Layout group = Group()
                     .At(0, 0)
                     .Size(kWidth, kButtonTop + kButtonHeight + kMargin)
                     .ShownIf([&view, panel] { return view.panel == panel; })
                     .Holding(children);
  int x = kWidth - kMargin - static_cast<int>(buttons.size()) * (kButtonWidth + 12) + 12;
  for (Layout button : buttons) {
    group.Add(button.At(x, kButtonTop));
    x += kButtonWidth + 12;
  }
  return group;
}

Layout Lead(StringId text) { return Body().At(kLeft, kTop).Width(kContentWidth).Text(text); }

Layout Label(StringId text, int top) {
  return Body().At(kLeft, top).Size(kLabelWidth - kGap, kFieldHeight).Text(text);
}

Layout MethodTile(const ConnectionView& view, const ConnectionActions& actions,
                  ConnectionMethod method, ConnectionNode id, StringId text, int index) {
  const int x = kLeft + index * (kTileWidth + kPadding);
  return Group()
      .At(x, kRowTop)
      .Size(kTileWidth, kTileHeight)
      .Holding({
          PushButton(
              text, [&actions, method] { actions.choose_method(method); }, id)
              .Style(kFieldColours)
              .Style(kControlText)
              .Set({gui::PropertyId::FillColourFocused, kFocusFill})
              .Set({gui::PropertyId::FillColourHoverFocused, kFocusFill})
              .At(0, 0)
              .Size(kTileWidth, kTileHeight),
          SmallIcon(ImageId::DoneIcon)
              .At(kTileWidth - kIconSize - kGap, kGap)
              .ShownIf([&view, method] { return view.pending == method; }),
      });
}

Layout TypePanel(const ConnectionView& view, const ConnectionActions& actions) {
  using enum ConnectionMethod;
  return Panel(
      view, ConnectionPanel::Type,
      {Lead(StringId::SelectConnectionType),
       MethodTile(view, actions, Dhcp, ConnectionNode::DhcpButton, StringId::DhcpMethod, 0),
       MethodTile(view, actions, Pppoe, ConnectionNode::PppoeButton, StringId::PppoeMethod, 1),
       MethodTile(view, actions, FixedIp, ConnectionNode::FixedIpButton, StringId::FixedIpMethod,
                  2)},
      {PushButton(StringId::Next, actions.next).EnabledIf([&view] { return view.pending != None; }),
       PushButton(StringId::UpdateCancel, actions.cancel)});
}

// Only printable ASCII goes to the access concentrator.
bool KeepPrintable(LayoutNode& /*field*/, gui::ItemEvent& event) {
  if (event.character == 0) return false;
  if (event.character < u' ' || event.character > u'~') {
    event.character = gui::ItemEvent::kRefusedCharacter;
  }
  return true;
}

Layout AccountBox(ConnectionNode id, gui::ValueKind kind, size_t length, int top) {
  return EditBox(id)
      .At(kFieldLeft, top)
      .Size(kContentWidth - kLabelWidth, kFieldHeight)
      .List([length] { return gui::TextLimits{.maximum_length = static_cast<uint16_t>(length)}; })
      .Value(kind, [] { return std::u16string(); })
      .OnEvent(KeepPrintable);
}

Layout PppoePanel(const ConnectionView& view, const ConnectionActions& actions, size_t account,
                  size_t password) {
  const int second = kRowTop + kRowPitch;
  return Panel(view, ConnectionPanel::PppoeAccount,
               {Lead(StringId::EnterPppoeAccount), Label(StringId::AccountLabel, kRowTop),
                AccountBox(ConnectionNode::Account, gui::ValueKind::Text, account, kRowTop),
                Label(StringId::PasswordLabel, second),
                AccountBox(ConnectionNode::Password, gui::ValueKind::Password, password, second)},
               {PushButton(StringId::BackButton, actions.back),
                PushButton(StringId::UpdateOk, actions.details_ok)});
}

Layout OctetBox(const ConnectionView& view, size_t index, int x, int top) {
  // An address's first octet stays below the multicast range; a mask's may be anything.
  constexpr size_t kMaskRow = 1;
  const uint64_t maximum = index % 4 == 0 && index / 4 != kMaskRow ? 223 : 255;
  return EditBox(NodeId(ConnectionNode::Octet)[index])
      .At(x, top)
      .Size(kOctetWidth, kFieldHeight)
      .Set(kAlignCentre)
      .Set({gui::PropertyId::CommitOnChange, true})
      .List([maximum] {
        return gui::NumberLimits{0, maximum, 1};
      })
      .Value(gui::ValueKind::Signed16,
             [&view, index] { return static_cast<uint64_t>((*view.octets)[index]); })
      .OnNumber([&view, index, maximum](uint64_t value) {
        (*view.octets)[index] = static_cast<uint16_t>(std::min(value, maximum));
      });
}

Layout AddressRow(const ConnectionView& view, size_t row, StringId label) {
  const int top = kRowTop + static_cast<int>(row) * kRowPitch;
  Layout group = Group().At(0, top).Size(kWidth, kFieldHeight);
  group.Add(Label(label, 0));
  for (size_t i = 0; i < 4; ++i) {
    const int x = kFieldLeft + static_cast<int>(i) * kOctetPitch;
    group.Add(OctetBox(view, row * 4 + i, x, 0));
    if (i < 3) {
      group.Add(Heading()
                    .At(x + kOctetWidth, 0)
                    .Size(kOctetPitch - kOctetWidth, kFieldHeight)
                    .Set(kAlignCentre)
                    .Text(StringId::OctetDot));
    }
  }
  return group;
}

Layout FixedIpPanel(const ConnectionView& view, const ConnectionActions& actions) {
  return Panel(
      view, ConnectionPanel::FixedIp,
      {Lead(StringId::EnterAddresses), AddressRow(view, 0, StringId::IpAddressLabel),
       AddressRow(view, 1, StringId::SubnetMaskLabel), AddressRow(view, 2, StringId::GatewayLabel),
       AddressRow(view, 3, StringId::DnsServerLabel)},
      {PushButton(StringId::BackButton, actions.back),
       PushButton(StringId::UpdateOk, actions.details_ok)});
}

Layout LatestFilePanel(const ConnectionView& view, const ConnectionActions& actions) {
  return Panel(
      view, ConnectionPanel::LatestFile,
      {Lead(StringId::LatestBiosFile),
       Heading().At(kLeft, kTop + 36).Width(kContentWidth).Text([&view] {
         return view.latest_name;
       }),
       Paragraph().At(kLeft, kTop + 84).Size(kContentWidth, 60).Text(StringId::DownloadQuestion),
       Small()
           .At(kLeft, kTop + 164)
           .Width(kContentWidth)
           .Text(StringId::DownloadingWait)
           .ShownIf([&view] { return view.downloading; })},
      {PushButton(StringId::UpdateOk, actions.download, ConnectionNode::DownloadButton),
       PushButton(StringId::UpdateCancel, actions.cancel)});
}

Layout ResultPanel(const ConnectionView& view, const ConnectionActions& actions) {
  return Panel(view, ConnectionPanel::Result,
               {Heading().At(kLeft, kTop).Width(kContentWidth).Text([&view] {
                  return engine::GetEngineString(view.result[0]);
                }),
                Paragraph().At(kLeft, kTop + 48).Size(kContentWidth, 120).Text([&view] {
                  return engine::GetEngineString(view.result[1]);
                })},
               {PushButton(StringId::UpdateOk, actions.result_ok, ConnectionNode::ResultOk)});
}

}  // namespace

Layout BuildConnectionPage(const ConnectionView& view, const ConnectionActions& actions,
                           size_t account_length, size_t password_length) {
  return Dialog(kShape, [&view] { return engine::GetEngineString(TitleOf(view.panel)); },
                {
                    TypePanel(view, actions),
                    PppoePanel(view, actions, account_length, password_length),
                    FixedIpPanel(view, actions),
                    LatestFilePanel(view, actions),
                    ResultPanel(view, actions),
                    // Beside the buttons, which stay as they were.
                    Layout(LayoutType::AnimatedImage, ConnectionNode::BusySign)
                        .At(kLeft, kButtonTop)
                        .Square(kButtonHeight)
                        .ShownIf([&view] { return view.busy; }),
                },
                {})
      .OnCancel(actions.cancel);
}

}  // namespace utilities::net
