/*
 * Builds the wizard's whole page at once: the tabs, the step columns on the left and the panels of
 * both tabs on the right. Panels share one place and size, and conditions that read WizardState
 * decide which one shows, so moving on means changing the state and refreshing, not building anew.
 * Buttons carry their node id to OnOcWizardButton or OnRaidWizardButton, which change that state.
 * Texts, marks and enabled states are mostly callbacks too, and these outlive the building
 * functions, so they must capture by value.
 */
#include "utilities/wizard/wizard_layout.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "utilities/wizard/raid_wizard.h"
#include "utilities/wizard/tuning_wizard.h"

namespace utilities {
namespace {

using namespace frontend;
using namespace frontend::theme;
using Node = WizardNode;

// The steps on the left, the panel on the right.
constexpr int kTabsTop = kTopBarHeight + 12;
// The 48 leaves room for the tab list, which is 42 high, and a gap of 6 below it.
constexpr int kCardsTop = kTabsTop + 48;
constexpr int kCardsHeight = kBottomBarTop - kPadding - kCardsTop;
constexpr int kStepsWidth = 256;
// This one and kCardsTop are measured on the page. The tops that follow, such as kTextTop and
// kButtonsTop, are measured inside a card.
constexpr int kPanelLeft = kMargin + kStepsWidth + kPadding;
// Takes what a page 1024 wide leaves after the steps, with the same margin on the right as on the
// left.
constexpr int kPanelWidth = 1024 - kMargin - kPanelLeft;
constexpr int kInner = kPanelWidth - 2 * kMargin;
constexpr int kTextTop = 64;
constexpr int kChoicesTop = 128;
constexpr int kButtonsTop = kCardsHeight - kMargin - kButtonHeight;
// The 12 is the gap between two buttons. Buttons() takes one such gap off again, so the two
// numbers must change together.
constexpr int kButtonPitch = kButtonWidth + 12;
// Has to stay above kStepHeight, or wrapped names would run into the next step; 52 against 44
// leaves 8 between them.
constexpr int kStepPitch = 52;
// Room for a step name that wraps onto a second line.
constexpr int kStepHeight = 44;

struct Step {
  ImageId icon;
  StringId text;
};

// The order must follow the values of OcPanel, since OcStep uses the panel's value as the index of
// the current step.
constexpr Step kOcSteps[] = {
    {ImageId::ProcessorIcon, StringId::CurrentSystemConfiguration},
    {ImageId::GearIcon, StringId::PcScenario},
    {ImageId::FanIcon, StringId::MainCoolingSystem},
    {ImageId::PulseIcon, StringId::EstimatedTuningResults},
};

// The same holds here for RaidPanel, except that the last entry stands for both level panels.
constexpr Step kRaidSteps[] = {
    {ImageId::PowerIcon, StringId::EnableRaidMode},
    {ImageId::DriveIcon, StringId::PortSelection},
    {ImageId::ListIcon, StringId::StorageConfiguration},
    {ImageId::SlidersIcon, StringId::StorageFunctionStep1},
    {ImageId::SlidersIcon, StringId::StorageFunctionStep2},
};

bool OnTab(WizardTab tab) { return Wizard().tab == tab; }

int OcStep() { return Raw(Wizard().oc_panel); }

// The two level panels are one step.
int RaidStep() { return std::min<int>(Raw(Wizard().raid_panel), 4); }

Layout StepColumn(WizardTab tab, std::span<const Step> steps, int (*current)()) {
  Layout column = Group().Size(kStepsWidth, kCardsHeight).ShownIf([tab] { return OnTab(tab); });
  for (size_t n = 0; n < steps.size(); ++n) {
    // Step 0 starts at 24 and step 4 at 24 + 4 * 52 = 232, so the fifth ends at 276.
    const int top = 24 + static_cast<int>(n) * kStepPitch;
    // Copies the function pointer and n, because the layout calls this long after the loop has
    // moved on.
    const auto is_current = [current, n] { return current() == static_cast<int>(n); };
    // Captures by reference, which is fine only because it is called within the same pass of the
    // loop. The condition that it hands to the layout holds copies.
    const auto label = [&](Colour colour, bool when_current) {
      return Body()
          .At(kPadding + kIconSize + 12, top)
          .Size(kStepsWidth - 2 * kPadding - kIconSize - 12, kStepHeight)
          .TextColour(colour)
          .Text(steps[n].text)
          .ShownIf([is_current, when_current] { return is_current() == when_current; });
    };
    column.Add(Group().At(0, top).Size(4, kStepHeight).Background(kAccent).ShownIf(is_current));
    column.Add(SmallIcon(steps[n].icon).At(kPadding, top + (kStepHeight - kIconSize) / 2));
    // Two labels lie on the same spot in different colours, and their opposite conditions let just
    // one of them show.
    column.Add(label(kBrightAccent, true));
    column.Add(label(kSecondaryText, false));
  }
  return column;
}

Layout Panel(Node id, std::function<bool()> shown) {
  return Group(id).Size(kPanelWidth, kCardsHeight).ShownIf(std::move(shown));
}

// The tab is checked as well as the panel, since oc_panel keeps its value while the RAID tab is
// open. RaidPanelOf does the same for raid_panel.
Layout OcPanelOf(Node id, OcPanel panel) {
  return Panel(id,
               [panel] { return OnTab(WizardTab::Overclocking) && Wizard().oc_panel == panel; });
}

Layout RaidPanelOf(Node id, RaidPanel panel) {
  return Panel(id, [panel] { return OnTab(WizardTab::Raid) && Wizard().raid_panel == panel; });
}

Layout PanelHeading(StringId text) { return Title().At(kMargin, 20).Width(kInner).Text(text); }

// With the default height the text ends at 64 + 40 = 104, which leaves 24 before the choices at
// 128. A taller text on a panel with tiles would run into them.
Layout PanelText(StringId text, int height = 40) {
  return Paragraph()
      .At(kMargin, kTextTop)
      .Size(kInner, height)
      .TextColour(kSecondaryText)
      .Text(text);
}

// Buttons from the right edge: the last one given is the rightmost.
Layout Buttons(std::initializer_list<Layout> buttons) {
  const int count = static_cast<int>(buttons.size());
  // One gap fewer than there are buttons: three take 3 * kButtonWidth + 24. The bar then ends
  // exactly at the card's right margin, however many buttons it holds.
  const int width = count * kButtonPitch - 12;
  Layout bar = Group().At(kPanelWidth - kMargin - width, kButtonsTop).Size(width, kButtonHeight);
  int x = 0;
  for (Layout button : buttons) {
    bar.Add(button.At(x, 0));
    x += kButtonPitch;
  }
  return bar;
}

// The id is both the node's name for focus and lookup and the value that the handler switches on.
// A new button therefore needs its own case there, or pressing it does nothing.
Layout OcButton(StringId text, Node id) {
  return PushButton(
      text, [id] { OnOcWizardButton(id); }, id);
}

// Goes to the RAID tab's handler in the same way. Buttons with an action of their own, such as
// Cancel, use PushButton directly instead.
Layout RaidButton(StringId text, Node id) {
  return PushButton(
      text, [id] { OnRaidWizardButton(id); }, id);
}

// A choice that stays marked once it is pressed.
Layout Tile(Layout button, ImageId icon, int column, int row, std::function<bool()> chosen,
            int columns = 2) {
  // The gaps between the columns come off before the division. With two columns that is one
  // kPadding, and the second tile starts at kMargin + width + kPadding.
  const int width = (kInner - (columns - 1) * kPadding) / columns;
  // RaidPortPanel repeats this height as a plain 88 to place its note below the tiles, so change
  // both.
  constexpr int kHeight = 88;
  return Group()
      .At(kMargin + column * (width + kPadding), kChoicesTop + row * (kHeight + kPadding))
      .Size(width, kHeight)
      .Holding({
          button.Style(kFieldColours)
              .Style(kControlText)
              .Set({PropertyId::FillColourFocused, kFocusFill})
              .Set({PropertyId::FillColourHoverFocused, kFocusFill})
              .Size(width, kHeight),
          LargeIcon(icon).At(kMargin, (kHeight - kLargeIconSize) / 2),
          SmallIcon(ImageId::DoneIcon)
              .At(width - kIconSize - kGap, kGap)
              .ShownIf(std::move(chosen)),
      });
}

// Takes a pointer to the member rather than the text, so each refresh reads the current string
// from the session. That is how new gains reach a page that was built before they were estimated.
std::function<std::u16string()> Shown(std::u16string WizardState::*text) {
  return [text] { return Wizard().*text; };
}

// ---- The overclocking tab ----

Layout ReadingCard(ImageId icon, std::function<std::u16string()> text, int top, int height) {
  // The text's width leaves out the icon and three paddings: left of the icon, between icon and
  // text, and right of the text.
  return Well()
      .At(kMargin, top)
      .Size(kInner, height)
      .Holding({
          LargeIcon(icon).At(kPadding, kPadding),
          Paragraph()
              .At(kPadding + kLargeIconSize + kPadding, kPadding)
              .Size(kInner - 3 * kPadding - kLargeIconSize, height - 2 * kPadding)
              .Text(std::move(text)),
      });
}

Layout OcIntroduction() {
  // The processor card runs from 72 to 224, and the memory card follows after one kPadding.
  constexpr int kProcessorTop = kTextTop + 8;
  constexpr int kProcessorHeight = 152;
  constexpr int kMemoryTop = kProcessorTop + kProcessorHeight + kPadding;
  constexpr int kSpinner = 96;
  // True before the spinner has started as well as after it is done. The spinner shows on the
  // exact opposite, so the two never cover each other.
  const auto texts_shown = [] { return Wizard().intro_done || !Wizard().intro_started; };
  return OcPanelOf(Node::OcIntroduction, OcPanel::Introduction)
      .Holding({
          PanelHeading(StringId::CurrentSystemConfiguration),
          ReadingCard(
              ImageId::LargeProcessorIcon, [] { return Wizard().processor_text.value_or(u""); },
              kProcessorTop, kProcessorHeight)
              .ShownIf(texts_shown),
          ReadingCard(ImageId::LargeMemoryIcon, Shown(&WizardState::memory_text), kMemoryTop, 76)
              .ShownIf(texts_shown),
          Layout(LayoutType::AnimatedImage, Node::IntroAnimation)
              .At((kPanelWidth - kSpinner) / 2, kChoicesTop + 40)
              .Square(kSpinner)
              .ShownIf([texts_shown] { return !texts_shown(); }),
          Buttons({OcButton(StringId::Cancel, Node::IntroCancel),
                   OcButton(StringId::Next, Node::IntroNext)}),
      });
}

Layout OcScenarioPanel() {
  // Makes one condition for each tile. The scenario is copied into it, because the parameter is
  // gone by the time the page asks.
  const auto chosen = [](TuningScenario scenario) {
    return [scenario] { return Wizard().scenario == scenario; };
  };
  return OcPanelOf(Node::ScenarioPanel, OcPanel::Scenario)
      .Holding({
          PanelHeading(StringId::PcScenario),
          PanelText(StringId::SelectUsage),
          Tile(OcButton(StringId::DailyComputing, Node::DailyComputing), ImageId::LargeMonitorIcon,
               0, 0, chosen(TuningScenario::DailyComputing)),
          Tile(OcButton(StringId::GamingMediaEditing, Node::Gaming), ImageId::LargeGamepadIcon, 1,
               0, chosen(TuningScenario::Gaming)),
          Buttons({OcButton(StringId::Cancel, Node::ScenarioCancel),
                   OcButton(StringId::Next, Node::ScenarioNext)}),
      });
}

Layout OcCoolerPanel() {
  // This array and kCoolerIcons run in parallel, and position n also has to match BoxCooler + n
  // among the nodes and value n in TuningCooler. A new cooler needs the same place in all four.
  constexpr StringId kCoolers[] = {StringId::BoxCooler, StringId::TowerCooler,
                                   StringId::WaterCooler, StringId::NotSureCooler};
  constexpr ImageId kCoolerIcons[] = {ImageId::LargeBoxCoolerIcon, ImageId::LargeTowerCoolerIcon,
                                      ImageId::LargeWaterCoolerIcon, ImageId::LargeQuestionIcon};
  Layout panel = OcPanelOf(Node::CoolerPanel, OcPanel::Cooler)
                     .Holding({PanelHeading(StringId::MainCoolingSystemHeading),
                               PanelText(StringId::SelectCooler)});
  for (int n = 0; n < 4; ++n) {
    const auto id = static_cast<Node>(Raw(Node::BoxCooler) + n);
    // Four tiles fill two columns and two rows: n = 3 goes to column 1, row 1.
    panel.Add(Tile(OcButton(kCoolers[n], id), kCoolerIcons[n], n % 2, n / 2,
                   [n] { return Raw(Wizard().cooler) == n; }));
  }
  return panel.Add(Buttons({OcButton(StringId::Cancel, Node::CoolerCancel),
                            OcButton(StringId::Back, Node::CoolerBack),
                            OcButton(StringId::Next, Node::CoolerNext)}));
}

// The heading and the gain are stacked inside a height of 132: the gain starts at 56 and ends at
// 108.
Layout GainCard(StringId item, std::u16string WizardState::*gain, Node id, int x, int width) {
  return Well()
      .At(x, kTextTop + 8)
      .Size(width, 132)
      .Holding({
          Body().At(kPadding, kPadding).Width(width - 2 * kPadding).Text(item),
          Title(id)
              .Set({PropertyId::TextSize, 36})
              .At(kPadding, 56)
              .Size(width - 2 * kPadding, 52)
              .TextColour(kAccent)
              .Text(Shown(gain)),
      });
}

// The last button reads Next but has the id ResultsFinish, so pressing it asks for confirmation
// and then applies the tuning instead of opening another panel.
Layout OcResultsPanel() {
  constexpr int kHalf = (kInner - kPadding) / 2;
  // Repeats the top and the height of GainCard, 64 + 8 + 132 = 204, and adds one kPadding. A
  // change of the card's height must be made here too.
  constexpr int kNoticeTop = kTextTop + 8 + 132 + kPadding;
  return OcPanelOf(Node::ResultsPanel, OcPanel::Results)
      .Holding({
          PanelHeading(StringId::EstimationTuningResult),
          GainCard(StringId::CpuPerformance, &WizardState::processor_gain, Node::ProcessorGain,
                   kMargin, kHalf),
          GainCard(StringId::DramPerformance, &WizardState::memory_gain, Node::MemoryGain,
                   kMargin + kHalf + kPadding, kHalf),
          SmallIcon(ImageId::WarningIcon).At(kMargin, kNoticeTop),
          Paragraph()
              .At(kMargin + kIconSize + kGap, kNoticeTop)
              .Size(kInner - kIconSize - kGap, 96)
              .TextColour(kHighlight)
              .Text(StringId::TuningNotice),
          Buttons({OcButton(StringId::Cancel, Node::ResultsCancel),
                   OcButton(StringId::Back, Node::ResultsBack),
                   OcButton(StringId::Next, Node::ResultsFinish)}),
      });
}

// ---- The RAID tab ----

Layout Note(int top) {
  // The paragraph gets what is left after two paddings and the 28 of the label line, so a longer
  // note needs a larger height here.
  constexpr int kHeight = 150;
  return Well()
      .At(kMargin, top)
      .Size(kInner, kHeight)
      .Holding({
          SmallIcon(ImageId::WarningIcon).At(kPadding, kPadding),
          Body()
              .At(kPadding + kIconSize + kGap, kPadding - 6)
              .Width(200)
              .TextColour(kHighlight)
              .Text(StringId::NoteLabel),
          Paragraph()
              .At(kPadding, kPadding + 28)
              .Size(kInner - 2 * kPadding, kHeight - 2 * kPadding - 28)
              .TextColour(kSecondaryText)
              .Text(StringId::RaidModeNote),
      });
}

// Both buttons call their functions directly, because OnRaidWizardButton has no case for either
// id. Yes leads to one more question before anything is saved.
Layout RaidIntroduction() {
  return RaidPanelOf(Node::RaidIntroduction, RaidPanel::Introduction)
      .Holding({
          PanelHeading(StringId::FromAhciToRaid),
          Body().At(kMargin, kTextTop).Width(kInner).Text(StringId::EnableRaidQuestion),
          Note(kChoicesTop),
          Buttons({PushButton(StringId::Cancel, BackToMainPage, Node::RaidIntroCancel),
                   PushButton(StringId::Yes, ConfirmRaidSetupReset, Node::EnableRaid)}),
      });
}

// The tiles only store the port kind. The disks of that kind are read when Next opens the storage
// panel.
Layout RaidPortPanel() {
  const auto chosen = [](RaidPortMode mode) {
    return [mode] { return Wizard().port_mode == mode; };
  };
  return RaidPanelOf(Node::PortSelection, RaidPanel::PortSelection)
      .Holding({
          PanelHeading(StringId::PortSelection),
          PanelText(StringId::SelectRaidPort),
          Tile(RaidButton(StringId::PcieMode, Node::PcieMode), ImageId::LargeM2DriveIcon, 0, 0,
               chosen(RaidPortMode::Pcie)),
          Tile(RaidButton(StringId::SataMode, Node::SataMode), ImageId::LargeDriveIcon, 1, 0,
               chosen(RaidPortMode::Sata)),
          Note(kChoicesTop + 88 + kMargin),
          Buttons({PushButton(StringId::Cancel, BackToMainPage, Node::PortCancel),
                   RaidButton(StringId::Next, Node::PortNext)}),
      });
}

std::u16string DiskListText() {
  const WizardState& wizard = Wizard();
  // The message depends on described disks, not on the usable count, so a single listed disk still
  // gives the welcome text while Next stays disabled. With none listed, volumes 0b01 gives the
  // text about no free disks, and 0 the one about no disks.
  const bool listed = std::any_of(wizard.disk_texts.begin(), wizard.disk_texts.end(),
                                  [](const auto& text) { return text.has_value(); });
  const StringId text = listed                ? StringId::RaidWelcome
                        : wizard.volumes != 0 ? StringId::RaidWelcomeNoFreeDisks
                                              : StringId::RaidWelcomeNoDisks;
  return engine::GetEngineString(text);
}

// The n-th disk that the list shows.
const std::optional<std::u16string>& ListedDisk(size_t n) {
  // Static because the function returns a reference, which must stay valid when no disk is found.
  static const std::optional<std::u16string> kNone;
  for (const auto& text : Wizard().disk_texts) {
    // n goes down only at ports that have a text, so empty ports leave no gaps. With disks at
    // ports 1 and 4, n = 1 drops to 0 at port 1 and returns the text of port 4.
    if (text && n-- == 0) return text;
  }
  return kNone;
}

Layout RaidStoragePanel() {
  int text_height = 0;
  for (const StringId text :
       {StringId::RaidWelcome, StringId::RaidWelcomeNoDisks, StringId::RaidWelcomeNoFreeDisks}) {
    // DiskListText picks its message at each refresh while the height is fixed here, so the box
    // takes the tallest of the three.
    text_height = std::max(text_height, ParagraphHeight(engine::GetEngineString(text), kInner));
  }
  // The longer texts say that no disk is listed, so the list may follow the shortest.
  const int list_top =
      kTextTop + ParagraphHeight(engine::GetEngineString(StringId::RaidWelcome), kInner) + kGap;
  // Three gaps come off: left, between the two columns, and right.
  constexpr int kRowWidth = (kInner - 3 * kGap) / 2;
  constexpr int kRowHeight = 44;
  // The height holds three rows of 48, room for six disks. With no disk listed the whole frame
  // goes, not just its rows.
  Layout list = Well().At(kMargin, list_top).Size(kInner, 3 * (kRowHeight + 4) + kGap).ShownIf([] {
    return ListedDisk(0).has_value();
  });
  for (size_t n = 0; n < kRaidPorts; ++n) {
    // Rows fill from left to right, then down: n = 3 stands in the second column of the second
    // row. n counts listed disks and isn't a port number.
    const int x = kGap + static_cast<int>(n % 2) * (kRowWidth + kGap);
    const int y = kGap / 2 + static_cast<int>(n / 2) * (kRowHeight + 4);
    list.Add(Group(NodeId(Node::DiskRow)[n])
                 .At(x, y)
                 .Size(kRowWidth, kRowHeight)
                 .ShownIf([n] { return ListedDisk(n).has_value(); })
                 .Holding({
                     SmallIcon(ImageId::DriveIcon).At(kGap, (kRowHeight - kIconSize) / 2),
                     Paragraph()
                         .Set({PropertyId::TextSize, kSmallSize})
                         .At(2 * kGap + kIconSize, 4)
                         .Size(kRowWidth - 3 * kGap - kIconSize, kRowHeight - 4)
                         .Text([n] { return ListedDisk(n).value_or(u""); }),
                 }));
  }
  return RaidPanelOf(Node::StorageConfiguration, RaidPanel::StorageConfiguration)
      .Holding({
          PanelHeading(StringId::StorageConfiguration),
          Paragraph(Node::DiskListText)
              .At(kMargin, kTextTop)
              .Size(kInner, text_height)
              .TextColour(kSecondaryText)
              .Text(DiskListText),
          list,
          ToolButton(ImageId::InformationIcon, StringId::RaidVolumeInfo, OnRaidVolumeInfoButton,
                     Node::VolumeInfoButton)
              .At(kMargin, kButtonsTop + (kButtonHeight - 32) / 2)
              .ShownIf([] { return Wizard().volumes != 0; }),
          Buttons({PushButton(StringId::Cancel, BackToMainPage, Node::StorageCancel),
                   RaidButton(StringId::Back, Node::StorageBack),
                   RaidButton(StringId::Next, Node::StorageNext).EnabledIf([] {
                     // Must agree with FocusOf, which puts the focus on Next from two disks on and
                     // on Back below that.
                     return Wizard().usable_disks >= 2;
                   })}),
      });
}

// The tiles only mark a function. FunctionNext then reads the mark to choose which of the two
// level panels opens.
Layout RaidFunctionPanel() {
  const auto chosen = [](RaidFunction function) {
    return [function] { return Wizard().function == function; };
  };
  return RaidPanelOf(Node::StorageFunction, RaidPanel::StorageFunction)
      .Holding({
          PanelHeading(StringId::StorageFunctionSelection),
          PanelText(StringId::WhichFunction),
          Tile(RaidButton(StringId::EasyBackup, Node::EasyBackup), ImageId::LargeRestoreIcon, 0, 0,
               chosen(RaidFunction::EasyBackup)),
          Tile(RaidButton(StringId::SuperSpeed, Node::SuperSpeed), ImageId::LargeBoltIcon, 1, 0,
               chosen(RaidFunction::SuperSpeed)),
          Buttons({PushButton(StringId::Cancel, BackToMainPage, Node::FunctionCancel),
                   RaidButton(StringId::Back, Node::FunctionBack),
                   RaidButton(StringId::Next, Node::FunctionNext)}),
      });
}

struct LevelChoice {
  StringId text;
  ImageId icon;
  Node button;
  RaidLevel level;
  // The tile is disabled while fewer usable disks than this are counted.
  int fewest_disks;
};

Layout RaidLevelPanel(Node id, RaidPanel panel, LevelChoice first, LevelChoice second,
                      std::initializer_list<Node> buttons) {
  const auto tile = [](const LevelChoice& choice, int column) {
    // Level and count are copied out of the choice, since the callbacks run after the reference
    // has ended.
    const RaidLevel level = choice.level;
    const int fewest = choice.fewest_disks;
    // With three usable disks Raid5 can be pressed and Raid10 can't. ShowRaidPanel counts the
    // disks again each time a level panel opens.
    return Tile(RaidButton(choice.text, choice.button).EnabledIf([fewest] {
      return Wizard().usable_disks >= fewest;
    }),
                choice.icon, column, 0, [level] { return LevelToCreate() == level; });
  };
  // The ids are taken by position as Cancel, Back and Next, and the length isn't checked, so a
  // caller must pass all three in that order.
  const auto* button = buttons.begin();
  return RaidPanelOf(id, panel).Holding({
      PanelHeading(StringId::StorageFunctionSelection),
      PanelText(StringId::SelectRaidType),
      tile(first, 0),
      tile(second, 1),
      Buttons({PushButton(StringId::Cancel, BackToMainPage, button[0]),
               RaidButton(StringId::Back, button[1]), RaidButton(StringId::Next, button[2])}),
  });
}

// ---- The frame ----

Layout TabButton(StringId text, Node id, WizardTab tab) {
  // Pressing a tab goes through SelectWizardTab, which puts that tab back to its first panel. The
  // choices made before stay in WizardState.
  return Group().Size(160, 40).Holding({
      Tab(id).Text(text).OnActivate([tab] { SelectWizardTab(tab); }),
      Group().At(0, 38).Size(120, 3).Background(kAccent).ShownIf([tab] { return OnTab(tab); }),
  });
}

}  // namespace

// Every panel of both tabs is created here, shown or not, so that FindNodeById can reach a node
// before its panel opens. The cancel action leads to the main page, like the Cancel buttons.
Layout BuildTuningWizardPage() {
  return Screen(Node::Root)
      .OnCancel(BackToMainPage)
      .Holding({
          TopBar(StringId::TuningWizardTitle),
          Layout(LayoutType::HorizontalList)
              .At(kMargin, kTabsTop)
              .Size(400, 42)
              .Set({PropertyId::ListSpacing, kGap})
              .Holding({
                  TabButton(StringId::OcTab, Node::OcTabButton, WizardTab::Overclocking),
                  TabButton(StringId::RaidTitle, Node::RaidTabButton, WizardTab::Raid).ShownIf([] {
                    // The RAID tab's button shows only while that tab is open, so the overclocking
                    // tab offers no button to it. The tab to start on comes from WizardState.
                    return OnTab(WizardTab::Raid);
                  }),
              }),
          Card()
              .At(kMargin, kCardsTop)
              .Size(kStepsWidth, kCardsHeight)
              .Holding({
                  StepColumn(WizardTab::Overclocking, kOcSteps, OcStep),
                  StepColumn(WizardTab::Raid, kRaidSteps, RaidStep),
              }),
          Card(Node::OcTab)
              .At(kPanelLeft, kCardsTop)
              .Size(kPanelWidth, kCardsHeight)
              .ShownIf([] { return OnTab(WizardTab::Overclocking); })
              .Holding({OcIntroduction(), OcScenarioPanel(), OcCoolerPanel(), OcResultsPanel()}),
          Card(Node::RaidTab)
              .At(kPanelLeft, kCardsTop)
              .Size(kPanelWidth, kCardsHeight)
              .ShownIf([] { return OnTab(WizardTab::Raid); })
              .Holding({
                  RaidIntroduction(),
                  RaidPortPanel(),
                  RaidStoragePanel(),
                  RaidFunctionPanel(),
                  RaidLevelPanel(
                      Node::EasyBackupLevel, RaidPanel::EasyBackupLevel,
                      {StringId::EasyBackupRaid1, ImageId::LargeRestoreIcon, Node::Raid1,
                       RaidLevel::Raid1, 2},
                      {StringId::EasyBackupRaid10, ImageId::LargeRestoreIcon, Node::Raid10,
                       RaidLevel::Raid10, 4},
                      {Node::EasyBackupCancel, Node::EasyBackupBack, Node::EasyBackupNext}),
                  RaidLevelPanel(
                      Node::SuperSpeedLevel, RaidPanel::SuperSpeedLevel,
                      {StringId::SuperSpeedRaid0, ImageId::LargeBoltIcon, Node::Raid0,
                       RaidLevel::Raid0, 2},
                      {StringId::SuperSpeedRaid5, ImageId::LargeBoltIcon, Node::Raid5,
                       RaidLevel::Raid5, 3},
                      {Node::SuperSpeedCancel, Node::SuperSpeedBack, Node::SuperSpeedNext}),
              }),
          BottomBar(),
      });
}

}  // namespace utilities
