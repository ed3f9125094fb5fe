#include "frontend/fans/fan_page_layout.h"

#include "base/bytes.h"
#include "engine/hii/strings.h"
#include "frontend/fans/fan_editor.h"
#include "frontend/fans/fan_tables.h"
#include "frontend/fans/plot_grid.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/front_end.h"
#include "gui/widgets/titled_button.h"
#include "gui/widgets/two_option_selector.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

using namespace theme;
using Node = FanNode;

constexpr int kCardsTop = 120;
constexpr int kCardsHeight = 592;
constexpr int kListWidth = 208;
constexpr int kEditorLeft = kPadding + kListWidth + 12;
constexpr int kEditorWidth = gui::kReferenceWidth - kPadding - kEditorLeft;
constexpr int kEditorInner = kEditorWidth - 2 * kMargin;

constexpr int kPlotLeft = 68;
constexpr int kPlotTop = 72;
constexpr int kPlotWidth = 670;
constexpr int kPlotHeight = 350;
// In pixels on every screen.
constexpr int kHandleSize = 22;

constexpr struct {
  FanProfile profile;
  StringId name;
} kProfiles[] = {{FanProfile::Standard, StringId::FanStandard},
                 {FanProfile::Silent, StringId::FanSilent},
                 {FanProfile::Turbo, StringId::FanTurbo},
                 {FanProfile::FullSpeed, StringId::FanFullSpeed},
                 {FanProfile::Manual, StringId::FanManual}};

bool IsManual() { return CurrentFanTable().profile == FanProfile::Manual; }
bool CanStop() { return CurrentFanTable().stop_capable != 0; }

Layout InPixels(Layout layout, std::initializer_list<PropertyRecord> properties) {
  layout.node().properties.insert(layout.node().properties.end(), properties);
  return layout;
}

// Lies behind the button of what is chosen.
Layout ChoiceMark(std::function<bool()> chosen) {
  return Group()
      .Style(kControlBox)
      .Set({PropertyId::FillColour, kDeepAccent})
      .Set({PropertyId::OutlineColour, kDeepAccent})
      .ShownIf(std::move(chosen));
}

Layout ChoiceButton(StringId name, std::function<void()> choose, NodeId id) {
  return PushButton(name, std::move(choose), id)
      .Style(kControlText)
      .Style(kQuietColours)
      .Set({PropertyId::FillColourFocused, kClear})
      .Set({PropertyId::FillColourHover, kClear})
      .Set({PropertyId::FillColourHoverFocused, kClear})
      .Set({PropertyId::OutlineColourFocused, kText})
      .Set({PropertyId::OutlineColourHoverFocused, kText})
      .Set({PropertyId::OutlineColourHover, kHoverEdge});
}

Layout FanList() {
  constexpr int kWidth = kListWidth - 2 * kPadding;
  constexpr int kHeight = 52;
  Layout card = Card().Size(kListWidth, kCardsHeight);
  int top = kPadding;
  for (size_t place = 0; place < FanDescriptorTable().size(); ++place, top += kHeight + kGap) {
    card.Holding({
        ChoiceMark([place] { return CurrentFan() == place; })
            .At(kPadding, top)
            .Size(kWidth, kHeight),
        ChoiceButton(
            FanDescriptorTable()[place].name, [place] { SelectFan(place); },
            NodeId(Node::FanButton)[place])
            .At(kPadding, top)
            .Size(kWidth, kHeight)
            .Icon(ImageId::LargeFanIcon)
            .Set({PropertyId::IconSize, kLargeIconSize})
            .Set({PropertyId::IconPlacement, gui::IconPlacement::Left})
            .Set({PropertyId::StartX, 14})
            .Set({PropertyId::SpacingX, 14})
            .Set({PropertyId::TitleHorizontalAlignment, gui::Alignment::Start})
            .OnFocus(OnFanButtonFocus),
    });
  }
  return card.Holding({
      Hairline(kWidth).At(kPadding, top + kGap),
      PushButton(StringId::FanOptimizeAll, OptimizeAllFans, Node::OptimizeAll)
          .At(kPadding, top + kMargin)
          .Width(kWidth),
  });
}

// The outer two only mark the ends of the curve.
Layout Handle(size_t place, size_t point) {
  const bool is_inner = point > 0 && point + 1 < FanCurve::kPoints;
  return InPixels(Layout(LayoutType::ImageButton, NodeId(Node::Handle)[point]),
                  {{PropertyId::Width, kHandleSize}, {PropertyId::Height, kHandleSize}})
      .Picture(ImageId::FanHandle)
      .Set({PropertyId::ImageIdFocused, ImageId::FanHandleHover})
      .Set({PropertyId::ImageIdHover, ImageId::FanHandleFocused})
      .Focusable(false)
      .ShownIf([=] {
        return is_inner && FanSlot(FanDescriptorTable()[place].id).profile == FanProfile::Manual;
      });
}

Layout Chart(size_t place) {
  constexpr int kOverhang = kHandleSize / 2;
  Layout chart = InPixels(Layout(LayoutType::FanCurveChart, NodeId(Node::Chart)[place]),
                          {{PropertyId::X, gui::ScaledX(kPlotLeft) - kOverhang},
                           {PropertyId::Y, gui::ScaledY(kPlotTop) - kOverhang},
                           {PropertyId::Width, gui::ScaledX(kPlotWidth) + kHandleSize},
                           {PropertyId::Height, gui::ScaledY(kPlotHeight) + kHandleSize},
                           {PropertyId::PlotX, kOverhang},
                           {PropertyId::PlotY, kOverhang}})
                     .Set({PropertyId::LineThickness, 3})
                     .Set({PropertyId::CurveColour, kAccent})
                     .Set({PropertyId::SavedCurveColour, kDisabledText})
                     .Set({PropertyId::EditedCurveColour, kHighlight})
                     .ShownIf([place] { return CurrentFan() == place; })
                     .OnActivate(OnFanCurveChanged);
  for (size_t point = 0; point < FanCurve::kPoints; ++point) chart.Add(Handle(place, point));
  return chart;
}

void AddPlot(Layout& card) {
  constexpr int kSteps = 10;
  card.Holding({
      Image().At(kPlotLeft, kPlotTop).Size(kPlotWidth, kPlotHeight).Background(kField),
      PlotGrid(kPlotWidth, kPlotHeight, kSteps, kSteps).At(kPlotLeft, kPlotTop),
  });
  for (int value = 0; value <= 100; value += 100 / kSteps) {
    const bool is_last = value == 100;
    card.Holding({
        Small()
            .At(kPlotLeft + kPlotWidth * value / 100 - 24, kPlotTop + kPlotHeight + 6)
            .Width(48)
            .Set(kAlignCentre)
            .Text(platform::WideSPrint(is_last ? u"%d°C" : u"%d", value)),
        Small()
            .At(kPlotLeft - 58, kPlotTop + kPlotHeight * (100 - value) / 100 - 10)
            .Width(48)
            .Set(kAlignRight)
            .Text(platform::WideSPrint(is_last ? u"%d%%" : u"%d", value))
            .OnlyIf(value != 0),
    });
  }
  for (size_t place = 0; place < FanDescriptorTable().size(); ++place) card.Add(Chart(place));
  card.Add(Image()
               .At(kPlotLeft - kGap, kPlotTop - kGap)
               .Size(kPlotWidth + 2 * kGap, kPlotHeight + 2 * kGap)
               .Background(platform::WithAlpha(kPanel, 0xB0))
               .ShownIf([] { return !IsFanEditorActive(); }));
}

Layout ProfileRow() {
  constexpr int kInset = 4;
  constexpr int kWidth = (kEditorInner - 2 * kInset) / std::size(kProfiles);
  constexpr int kHeight = 44;
  Layout row = Well().Size(kEditorInner, kHeight + 2 * kInset);
  int x = kInset;
  for (const auto& entry : kProfiles) {
    const FanProfile profile = entry.profile;
    row.Holding({
        ChoiceMark([profile] { return CurrentFanTable().profile == profile; })
            .At(x, kInset)
            .Size(kWidth, kHeight),
        ChoiceButton(
            entry.name, [profile] { SelectFanProfile(profile); },
            NodeId(Node::ProfileButton)[Raw(profile)])
            .At(x, kInset)
            .Size(kWidth, kHeight),
    });
    x += kWidth;
  }
  return row;
}

Layout EditorCard() {
  constexpr int kButtonsTop = kCardsHeight - kPadding - kButtonHeight;
  constexpr int kSwitchWidth = 120;
  Layout card = Card().Size(kEditorWidth, kCardsHeight).EnabledIf(IsFanEditorActive);
  AddPlot(card);
  return card.Holding({
      Heading().At(kMargin, 18).Width(400).Text([] {
        return engine::GetEngineString(FanDescriptorTable()[CurrentFan()].name);
      }),
      Switch(Node::Variant)
          .Set({PropertyId::SwitchTexts, gui::SwitchTexts::PwmDc})
          .At(kEditorWidth - kMargin - kSwitchWidth, kPadding)
          .Value(gui::ValueKind::Checkbox,
                 [] { return uint64_t{CurrentFanTable().variant == FanVariant::Pwm}; })
          .OnNumber([](uint64_t is_pwm) {
            SelectFanVariant(is_pwm != 0 ? FanVariant::Pwm : FanVariant::Dc);
          }),
      ProfileRow().At(kMargin, 468),
      Group()
          .At(kMargin, kButtonsTop + 3)
          .Size(360, kFieldHeight)
          .ShownIf(CanStop)
          .EnabledIf(IsManual)
          .Holding({
              Switch(Node::FanStop)
                  .Value(gui::ValueKind::Checkbox, [] { return uint64_t{IsFanStopEnabled()}; })
                  .OnActivate(ToggleFanStop),
              Body().At(kSwitchWidth + 12, 4).Width(220).Text(StringId::FanOff),
          }),
      PushButton(StringId::FanUndo, UndoFanCurve, Node::Undo)
          .At(kEditorWidth - kMargin - 2 * kButtonWidth - 12, kButtonsTop)
          .EnabledIf(HasFanEdits),
      PushButton(StringId::FanApply, ApplyFanCurve, Node::Apply)
          .At(kEditorWidth - kMargin - kButtonWidth, kButtonsTop)
          .EnabledIf(HasFanEdits),
  });
}

}  // namespace

Layout BuildCoolixPage() {
  return Screen()
      .OnCancel(LeaveCoolixPage)
      .Holding({
          TopBar(StringId::CoolixTitle),
          Body()
              .At(kMargin, kTopBarHeight + kGap)
              .Size(gui::kReferenceWidth - 2 * kMargin, 48)
              .TextColour(kSecondaryText)
              .Text(StringId::CoolixDescription),
          FanList().At(kPadding, kCardsTop),
          EditorCard().At(kEditorLeft, kCardsTop),
          BottomBar({ToolButton(ImageId::BackIcon, StringId::MarklistExit, LeaveCoolixPage)}),
      });
}

}  // namespace frontend
