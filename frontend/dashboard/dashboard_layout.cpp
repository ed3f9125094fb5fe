/*
 * Describes the easy mode screen as a tree of nodes at fixed offsets. PexoDashboard builds the
 * frame with six cards of information, and BuildChoicesColumn builds the third column apart, so
 * that it can be replaced while the rest stays. Live texts are given as functions, so a refresh of
 * the node can fetch the present value. Parts that change later carry DashboardNode numbers, by
 * which the other dashboard code finds them. Handlers wrapped in FromDashboard store the focus
 * before they run.
 */
#include "frontend/dashboard/dashboard_layout.h"

#include "engine/hii/strings.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/actions/hot_keys.h"
#include "frontend/dashboard/boot_priority.h"
#include "frontend/dashboard/dashboard.h"
#include "frontend/dashboard/dashboard_page.h"
#include "frontend/dashboard/memory_profile.h"
#include "frontend/dashboard/readings.h"
#include "frontend/dashboard/tuning_choice.h"
#include "frontend/fans/fan_page.h"
#include "frontend/fans/plot_grid.h"
#include "frontend/pages/boot_menu_popup.h"
#include "frontend/pages/boot_option_button.h"
#include "frontend/pages/date_time_dialog.h"
#include "frontend/pages/main_screens.h"
#include "frontend/pages/shared_buttons.h"
#include "frontend/parts.h"
#include "frontend/session/setup_start.h"
#include "frontend/system/system_info.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/graph_view.h"

namespace frontend {
namespace {

using namespace theme;
using Node = DashboardNode;

// Six cards in two columns, and the choices in a third.
constexpr int kCardGap = 12;
constexpr int kCardWidth = 340;
constexpr int kInner = kCardWidth - 2 * kPadding;
constexpr int kChoicesWidth = 288;
constexpr int kChoicesInner = kChoicesWidth - 2 * kPadding;
// The left edges lie 352 apart, a card and a gap: kPadding, kPadding + 352 and kPadding + 704.
constexpr int kColumns[] = {kPadding, kPadding + kCardWidth + kCardGap,
                            kPadding + 2 * (kCardWidth + kCardGap)};
constexpr int kToolsTop = 62;
constexpr int kCardsTop = 100;
constexpr int kCardsHeight = 612;
constexpr int kUpperHeight = 204;
constexpr int kMiddleHeight = 180;
// The lower row takes what is left: 612 - 204 - 180 - 24 = 204. A change to another height
// therefore moves space between the rows and keeps the common bottom edge.
constexpr int kLowerHeight = kCardsHeight - kUpperHeight - kMiddleHeight - 2 * kCardGap;
// This gives 100, 316 and 508. The last is counted from the bottom, and agrees with 316 + 180 + 12
// because kLowerHeight is the remainder.
constexpr int kRows[] = {kCardsTop, kCardsTop + kUpperHeight + kCardGap,
                         kCardsTop + kCardsHeight - kLowerHeight};
constexpr int kTuningHeight = 272;

// The graph nodes get the address of these styles, so they are constants that outlive any page.
constexpr gui::GraphStyle kHistoryGraph{.full_scale = kHistoryFullScale};
constexpr gui::GraphStyle kCurveGraph{.fan_curve = true};

// The returned function holds only the number of the text and asks for it when called. A value
// that can't be had becomes an empty text.
std::function<std::u16string()> TextOf(SystemText text) {
  return [text] { return GetSystemText(text).value_or(u""); };
}

// The label stays even when the value is missing, so the line then shows the label alone.
std::function<std::u16string()> TextOf(StringId label, SystemText text) {
  return [=] { return engine::GetEngineString(label) + GetSystemText(text).value_or(u""); };
}

// The node number includes the reading's own number. RefreshDashboardReading uses its row as that
// index to refresh just this text, so the two must keep the same order.
Layout Reading(DashboardReading reading) {
  return Heading(NodeId(Node::Reading)[Raw(reading)]).Text([reading] {
    return ReadingText(reading);
  });
}

Layout Detail(NodeId id = {}) { return Small(id).TextColour(kText).Width(kInner); }

// The box of the processor's name runs from 78 to 122 and must end above the line at 130.
Layout InformationCard() {
  return TitledCard(ImageId::InformationIcon, StringId::Information, kCardWidth, kUpperHeight)
      .Holding({
          Heading().At(kPadding, 48).Width(kInner).Text(TextOf(SystemText::BoardAndVersion)),
          Body()
              .At(kPadding, 78)
              .Size(kInner, 44)
              .TextColour(kAccent)
              .Text(TextOf(SystemText::ProcessorName)),
          Hairline(kInner).At(kPadding, 130),
          Body()
              .At(kPadding, 140)
              .Width(kInner)
              .Text(TextOf(StringId::SpeedLabel, SystemText::ProcessorFrequency)),
          Body()
              .At(kPadding, 166)
              .Width(kInner)
              .Text(TextOf(StringId::MemoryLabel, SystemText::MemorySizeAndFrequency)),
      });
}

// The field, the grid and the graph share one rectangle and are listed from the background to the
// curve. Move or resize all three together, or the curve no longer fits its grid. The graph starts
// without samples; ShowTemperatureHistory supplies them once there is a widget.
Layout TemperatureCard() {
  constexpr int kGraphHeight = 88;
  constexpr int kSecondReading = 162;
  return TitledCard(ImageId::PulseIcon, StringId::CpuTemperature, kCardWidth, kUpperHeight)
      .Holding({
          Title(Node::Temperature)
              .At(kCardWidth - kPadding - 90, 7)
              .Width(90)
              .Set(kAlignRight)
              .TextColour(kAccent)
              .Text(ProcessorTemperatureText),
          Image().At(kPadding, kCardContentTop).Size(kInner, kGraphHeight).Background(kField),
          PlotGrid(kInner, kGraphHeight, 7, 4).At(kPadding, kCardContentTop),
          Layout(LayoutType::GraphView, Node::TemperatureGraph)
              .At(kPadding, kCardContentTop)
              .Size(kInner, kGraphHeight)
              .Set({PropertyId::GraphStyle, &kHistoryGraph})
              .Set({PropertyId::CurveColour, kAccent})
              .Set({PropertyId::LineThickness, 2}),
          Small().At(kPadding, 146).Width(kSecondReading - kPadding).Text(StringId::CpuVoltage),
          Reading(DashboardReading::CoreVoltage).At(kPadding, 166).Width(140),
          Small().At(kSecondReading, 146).Width(172).Text(StringId::BoardTemperature),
          Reading(DashboardReading::BoardTemperature).At(kSecondReading, 166).Width(140),
      });
}

Layout MemoryCard() {
  Layout card = TitledCard(ImageId::MemoryIcon, StringId::DramStatus, kCardWidth, kMiddleHeight);
  // Rows are 24 apart, so two slots stand at 46 and 70, above the line at 100. A third would start
  // at 94 and run into it.
  for (int slot = 0; slot < static_cast<int>(kSystemInfo.dimm_slots); ++slot) {
    card.Add(Detail().At(kPadding, 46 + 24 * slot).Text([slot] { return GetDimmText(slot); }));
  }
  // The box starts 200 before the right edge of the content and is 200 wide, so it ends flush with
  // the name below it. SelectZdrProfile refreshes both nodes after a choice, which is why both
  // have numbers.
  return card.Holding({
      Hairline(kInner).At(kPadding, 100),
      Body().At(kPadding, 114).Width(100).Text(StringId::ZdrLabel),
      ComboBox(Node::MemoryProfile)
          .At(kPadding + kInner - 200, 110)
          .Width(200)
          .Choices(ZdrChoices, ChosenZdrIndex)
          .OnNumber(SelectZdrProfile),
      Small(Node::MemoryProfileName)
          .At(kPadding, 149)
          .Width(kInner)
          .Set(kAlignRight)
          .Text(ZdrChoiceText),
  });
}

// In RAID mode the drives belong to the RAID driver.
Layout StorageCard() {
  Layout card =
      TitledCard(ImageId::DriveIcon, StringId::SataInformation, kCardWidth, kMiddleHeight);
  // The mode is read while the page is built, so the rows are settled then. In RAID mode the card
  // keeps its title and has no rows.
  if (WorkingSetup().sata_mode == SataMode::Raid) return card;
  for (int port = 0; port < static_cast<int>(kSystemInfo.storage_ports); ++port) {
    card.Add(Detail().At(kPadding, 46 + 25 * port).Text([port] { return GetStorageText(port); }));
  }
  return card;
}

// The icon gets no picture here: UpdateFanIcons finds it by the same index as the reading and sets
// its image and motion. The name and the speed start beyond the icon, which is 40 wide.
Layout FanRow(DashboardReading fan, StringId name) {
  return Group()
      .Size(kInner, 48)
      .Holding({
          Layout(LayoutType::AnimatedImage, NodeId(Node::FanIcon)[Raw(fan)]).At(0, 4).Square(40),
          Body().At(56, 12).Width(120).TextColour(kSecondaryText).Text(name),
          Reading(fan).At(176, 10).Width(kInner - 176).Set(kAlignRight),
      });
}

// Rows of 48 stand 50 apart, at 44, 94 and 144, so the last one ends at 192 within the card's 204.
Layout FansCard() {
  return TitledCard(ImageId::FanIcon, StringId::FanProfile, kCardWidth, kLowerHeight)
      .Holding({
          FanRow(DashboardReading::ProcessorFan, StringId::CpuFanName).At(kPadding, 44),
          FanRow(DashboardReading::ChassisFan, StringId::ChassisFanName).At(kPadding, 94),
          FanRow(DashboardReading::Pump, StringId::PumpName).At(kPadding, 144),
      });
}

Layout AxisLabel(const char16_t* text) { return Small().Width(48).Text(std::u16string(text)); }

// The plot is set against the right padding, and the space to its left holds the labels of the
// vertical axis. Those are 48 wide and start 52 before the plot, which leaves 4 between text and
// plot. The graph widget is larger than the plot by kFanPlotMargin on each side, 284 by 126, and
// PlotX and PlotY move the curve back by the same margin, so it still lies exactly on the grid.
Layout FanCurveCard() {
  constexpr int kLeft = kCardWidth - kPadding - kFanPlotWidth;
  constexpr int kTop = 54;
  constexpr int kBottom = kTop + kFanPlotHeight;
  return TitledCard(ImageId::SlidersIcon, StringId::CpuFanName, kCardWidth, kLowerHeight)
      .Holding({
          WithTooltip(
              PushButton(StringId::CoolixTitle, FromDashboard(ShowCoolixPage), Node::CoolixButton),
              StringId::CoolixHint)
              .Set({PropertyId::TextSize, kSmallSize})
              .At(kCardWidth - kPadding - 156, 10)
              .Size(156, 30),
          Image().At(kLeft, kTop).Size(kFanPlotWidth, kFanPlotHeight).Background(kField),
          PlotGrid(kFanPlotWidth, kFanPlotHeight, 10, 4).At(kLeft, kTop),
          AxisLabel(u"100%").At(kLeft - 52, kTop - 8).Set(kAlignRight),
          AxisLabel(u"50").At(kLeft - 52, kTop + kFanPlotHeight / 2 - 10).Set(kAlignRight),
          AxisLabel(u"0").At(kLeft - 52, kBottom + 4).Set(kAlignRight),
          AxisLabel(u"50").At(kLeft + kFanPlotWidth / 2 - 24, kBottom + 4).Set(kAlignCentre),
          AxisLabel(u"100°C").At(kLeft + kFanPlotWidth - 48, kBottom + 4).Set(kAlignRight),
          Layout(LayoutType::GraphView, Node::FanGraph)
              .At(kLeft - kFanPlotMargin, kTop - kFanPlotMargin)
              .Size(kFanPlotWidth + 2 * kFanPlotMargin, kFanPlotHeight + 2 * kFanPlotMargin)
              .Set({PropertyId::GraphStyle, &kCurveGraph})
              .Set({PropertyId::PlotX, kFanPlotMargin})
              .Set({PropertyId::PlotY, kFanPlotMargin})
              .Set({PropertyId::CurveColour, kAccent})
              .Set({PropertyId::LineThickness, 2}),
      });
}

// A new picture glides in from the side, so it is clipped.
Layout TuningSwitch(Node id, ImageId picture, int width, int height) {
  // The group that clips and the switch inside it have the same size, so a moving picture is cut
  // off at its own resting edges. Activating either the picture or the knob steps to the next
  // preset.
  return Group()
      .Proportional(width, height)
      .Set({PropertyId::Clip, true})
      .Add(Layout(LayoutType::ToggleSwitch, id)
               .Proportional(width, height)
               .Picture(picture)
               .OnActivate(NextTuningChoice));
}

// The step function is passed without FromDashboard, since it stays on this page.
Layout TuningArrow(ImageId arrow, void (*step)(), Node id) {
  return ToolButton(arrow, std::u16string(), step, id)
      .Set({PropertyId::TitleAreaAutoSize, false})
      .Set({PropertyId::StartX, 2})
      .Size(36, kButtonHeight);
}

Layout TuningCard() {
  constexpr int kPictureWidth = 132;
  constexpr int kSideLabel = 100;
  // The look is read once for the two pictures, and the colours of the name are also fixed at this
  // point. Later steps change them on the widgets through ShowTuningChoice, while the name is a
  // function that is asked again on a refresh.
  const TuningLook& look = ShownTuningLook();
  const int picture_left = (kChoicesWidth - kPictureWidth) / 2;
  return TitledCard(ImageId::BoltIcon, StringId::SystemTuning, kChoicesWidth, kTuningHeight)
      .Holding({
          Paragraph()
              .Style(kHelpText)
              .At(kPadding, 42)
              .Size(kChoicesInner, 40)
              .Text(StringId::SystemTuningDescription),
          Detail()
              .At(kPadding, 82)
              .Width(kChoicesInner)
              .Set(kAlignCentre)
              .Text(StringId::TuningPerformance),
          TuningSwitch(Node::TuningPicture, look.picture, kPictureWidth, 96).At(picture_left, 102),
          Detail()
              .At(kPadding, 198)
              .Width(kSideLabel)
              .Set(kAlignCentre)
              .Text(StringId::TuningQuiet),
          Detail()
              .At(kChoicesWidth - kPadding - kSideLabel, 198)
              .Width(kSideLabel)
              .Set(kAlignCentre)
              .Text(StringId::TuningEnergySaving),
          TuningSwitch(Node::TuningKnob, look.knob, 44, 44).At(kChoicesWidth - kPadding - 44, 88),
          TuningArrow(ImageId::PreviousArrow, PreviousTuningChoice, Node::PreviousTuning)
              .At(kPadding, 224),
          PushButton([] { return engine::GetEngineString(ShownTuningLook().name); },
                     NextTuningChoice, Node::TuningName)
              .Style(kFieldColours)
              .Set({PropertyId::Font, kBoldFontFile})
              .Style(TuningNameColours())
              .At(kPadding + 40, 224)
              .Width(kChoicesInner - 80),
          TuningArrow(ImageId::NextArrow, NextTuningChoice, Node::NextTuning)
              .At(kChoicesWidth - kPadding - 36, 224),
      });
}

// Works for both heights that BuildChoicesColumn passes. The buttons are placed from the bottom
// edge and the list takes the room between kListTop and them, so a taller card gives all its extra
// height to the list.
Layout BootPriorityCard(int height) {
  constexpr int kListTop = 66;
  constexpr int kListWidth = kChoicesWidth - 2 * kGap;
  // Two buttons and the gap between them fill the inner width.
  constexpr int kButtonsWidth = (kChoicesInner - kGap) / 2;
  const int buttons_top = height - 12 - kFieldHeight;
  Layout list = Layout(LayoutType::ReorderList, Node::BootList)
                    .At(kGap, kListTop)
                    .Size(kListWidth, buttons_top - kGap - kListTop)
                    .Set({PropertyId::ListSpacing, 4})
                    .Value(gui::ValueKind::Choice, ShownBootPriority)
                    .OnCommit(OnBootPriorityChanged);
  // The entries are added in the same order as the list's value, which comes from the same
  // function. Their node numbers use the option number, not the position, so a number stays with
  // its option when the order changes.
  for (const uint16_t option : ShownBootPriority()) {
    list.Add(BootOptionButton(option, kListWidth, NodeId(Node::BootEntry)[option]));
  }
  // Switching the list's size stays on the dashboard and needs no FromDashboard, unlike the popup,
  // which has to bring the focus back.
  return TitledCard(ImageId::PowerIcon, StringId::BootPriority, kChoicesWidth, height)
      .Holding({
          Small().At(kPadding, 41).Width(kChoicesInner).Text(StringId::BootPriorityHint),
          list,
          PushButton(StringId::SwitchAll, ToggleBootPriorityExpanded, Node::ExpandBootList)
              .Set({PropertyId::TextSize, kSmallSize})
              .At(kPadding, buttons_top)
              .Size(kButtonsWidth, kFieldHeight),
          PushButton(StringId::BootMenuButton, FromDashboard(ShowBootMenuPopup),
                     Node::BootMenuButton)
              .Set({PropertyId::TextSize, kSmallSize})
              .At(kPadding + kButtonsWidth + kGap, buttons_top)
              .Size(kButtonsWidth, kFieldHeight),
      });
}

}  // namespace

// The bar of tools ends at the right edge of the third column: 704 + 288 makes it 992 wide. The
// group for the choices only reserves the place; ShowDashboard has it filled before the page
// appears. Each tick takes one reading, not all of them.
Layout PexoDashboard() {
  return Screen(MainScreen::Dashboard)
      .OnTick(RefreshDashboardReading)
      .Holding({
          ButtonBar()
              .At(kPadding, kToolsTop)
              .Width(kColumns[2] + kChoicesWidth - kPadding)
              .Holding({
                  LanguageButton(),
                  WithTooltip(ToolButton(ImageId::WandIcon, StringId::TuningWizardButton,
                                         FromDashboard(ShowTuningWizard)),
                              StringId::TuningWizardHint),
              }),
          InformationCard().At(kColumns[0], kRows[0]),
          TemperatureCard().At(kColumns[1], kRows[0]),
          MemoryCard().At(kColumns[0], kRows[1]),
          StorageCard().At(kColumns[1], kRows[1]),
          FansCard().At(kColumns[0], kRows[2]),
          FanCurveCard().At(kColumns[1], kRows[2]),
          Group(Node::ChoicesColumn).At(kColumns[2], kCardsTop).Size(kChoicesWidth, kCardsHeight),
          BottomBar({
              ToolButton(ImageId::RestoreIcon, StringId::DefaultsButton,
                         FromDashboard(ExitActionLoadOptimizedDefaults)),
              ToolButton(ImageId::SaveIcon, StringId::SaveAndExitButton,
                         FromDashboard(HotKeySaveReview)),
              ToolButton(ImageId::SlidersIcon, StringId::AdvancedModeButton,
                         LeaveDashboardToAdvanced),
              FaqButton(),
          }),
          TopBar(StringId::EasyModeTitle, FromDashboard(OpenDateTimeDialog)),
      });
}

Layout BuildChoicesColumn() {
  Layout column = Group().Size(kChoicesWidth, kCardsHeight);
  if (IsBootPriorityExpanded()) return column.Add(BootPriorityCard(kCardsHeight));
  // The boot card starts at 272 + 12 = 284 and gets 612 - 284 = 328. When expanded it takes the
  // whole 612, and the tuning nodes are then absent, so code that looks them up must accept null.
  constexpr int kBootTop = kTuningHeight + kCardGap;
  return column.Holding({TuningCard(), BootPriorityCard(kCardsHeight - kBootTop).At(0, kBootTop)});
}

}  // namespace frontend
