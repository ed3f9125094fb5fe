/*
 * Shows processor, memory and voltage readings beside the engine's page. The texts are kept in the
 * session's HardwareMonitor, one for each place in kRound, and the panel's labels take them from
 * there without touching a sensor. HardwareMonitorTick() renews one text at a time and redraws the
 * panel when all have had their turn. A reading therefore appears with the rest of its round and
 * not at once.
 */
#include "frontend/pages/monitor_panel.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/services.h"
#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/system_info.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "protocols/pointer_driver.h"

namespace frontend {
namespace {

struct MonitorItem {
  SystemText reading;
  StringId name;
};

// The order counts, since a board that shows fewer rows loses those at the end. With
// processor_rows at 3, frequency, temperature and base clock remain.
constexpr MonitorItem kProcessorItems[] = {
    {SystemText::ProcessorFrequency, StringId::MonitorFrequency},
    {SystemText::ProcessorTemperature, StringId::MonitorTemperature},
    {SystemText::BaseClock, StringId::MonitorApuFrequency},
    {SystemText::Ratio, StringId::MonitorRatio},
    {SystemText::CoreVoltage, StringId::MonitorCoreVoltage}};
constexpr MonitorItem kMemoryItems[] = {{SystemText::MemoryFrequency, StringId::MonitorFrequency},
                                        {SystemText::MemoryVoltage, StringId::MonitorVoltage},
                                        {SystemText::MemorySize, StringId::MonitorCapacity}};
constexpr MonitorItem kVoltageItems[] = {{SystemText::Rail12V, StringId::MonitorPlus12V},
                                         {SystemText::Rail5V, StringId::MonitorPlus5V},
                                         {SystemText::Rail3V3, StringId::MonitorPlus3V3}};

// The row counts are template arguments, so a count larger than its table does not compile. The
// spans refer to the constant tables above, which outlive any panel.
constexpr struct MonitorGroup {
  ImageId icon;
  StringId heading;
  std::span<const MonitorItem> items;
} kGroups[] = {
    {ImageId::ProcessorIcon, StringId::MonitorCpu,
     std::span(kProcessorItems).first<kSystemInfo.processor_rows>()},
    {ImageId::MemoryIcon, StringId::MonitorMemory,
     std::span(kMemoryItems).first<kSystemInfo.memory_rows>()},
    {ImageId::BoltIcon, StringId::MonitorVoltage,
     std::span(kVoltageItems).first<kSystemInfo.voltage_rows>()},
};

// Every sensor is read once when the panel is built; after that, as a sensor can be slow, each
// tick reads the next one in turn.
constexpr std::array kRound{SystemText::ProcessorFrequency,
                            SystemText::ProcessorTemperature,
                            SystemText::BaseClock,
                            SystemText::CoreVoltage,
                            SystemText::Ratio,
                            SystemText::MemoryFrequency,
                            SystemText::MemoryVoltage,
                            SystemText::MemorySize,
                            SystemText::Rail12V,
                            SystemText::Rail5V,
                            SystemText::Rail3V3};

constexpr int kTickPeriod = 2;
constexpr int kInset = theme::kPadding;
constexpr int kInnerWidth = kMonitorPanelWidth - kInset - theme::kGap;
constexpr int kGroupHeadingHeight = 46;
constexpr int kItemHeight = 50;
constexpr int kCaptionSize = 12;

struct HardwareMonitor {
  WeakRef<LayoutNode> panel;
  // Runs parallel to kRound. A text is empty until its sensor has been read successfully.
  std::array<std::optional<std::u16string>, kRound.size()> texts;
  // The place in kRound to read next; equal to its size when a round is complete and waits to be
  // drawn.
  size_t next = 0;
};

void TakeReading(size_t index) {
  // A failed reading leaves the last good text in place.
  if (auto text = GetSystemText(kRound[index])) InSession<HardwareMonitor>().texts[index] = text;
}

std::u16string TextOf(SystemText reading) {
  // Every reading in the item tables must also be in kRound. One that is missing there would give
  // the index one past the end of `texts`.
  const auto index = std::find(kRound.begin(), kRound.end(), reading) - kRound.begin();
  const std::optional<std::u16string>& text = InSession<HardwareMonitor>().texts[index];
  return text ? *text : engine::GetEngineString(StringId::MonitorNoReading);
}

bool IsPointerBusy() {
  auto* pointer = Locate<POINTER_DRIVER_PROTOCOL>();
  // Without a pointer driver there is nothing to wait for.
  return pointer != nullptr && pointer->IsBusy(pointer);
}

void HardwareMonitorTick() {
  HardwareMonitor& monitor = InSession<HardwareMonitor>();
  // A skipped tick leaves `next` alone, so the round goes on where it stopped. The panel is tested
  // first because the weak reference is null once its tree is gone.
  if (!monitor.panel || !IsOnShownPage(*monitor.panel) || IsPointerBusy()) return;
  // Eleven ticks read places 0 to 10. The twelfth draws them all and also reads place 0 again, so
  // the redraw costs the round no extra tick.
  if (monitor.next == kRound.size()) {
    RefreshNow(monitor.panel.get());
    monitor.next = 0;
  }
  TakeReading(monitor.next++);
}

// Two items to a line; an odd one at the end has its line to itself. Returns the y below.
int AddGroup(Layout& panel, const MonitorGroup& group, int top) {
  constexpr int kHeadingLeft = kInset + theme::kIconSize + theme::kGap;
  panel.Holding({
      Hairline(kMonitorPanelWidth - 2 * kInset).At(kInset, top),
      SmallIcon(group.icon).At(kInset, top + 16),
      Body()
          .At(kHeadingLeft, top + 14)
          .Width(kMonitorPanelWidth - kHeadingLeft)
          .TextColour(theme::kAccent)
          .Text(group.heading),
  });
  top += kGroupHeadingHeight;
  const int count = static_cast<int>(group.items.size());
  for (int i = 0; i < count; ++i) {
    const MonitorItem& item = group.items[i];
    // With three items the last has i = 2, which is even and the end, so it gets the full width.
    const bool alone = i % 2 == 0 && i == count - 1;
    const int x = kInset + i % 2 * kInnerWidth / 2;
    // The division comes first and drops the remainder: items 2 and 3 both get 2 / 2 = 3 / 2 = 1,
    // the second line, 50 further down.
    const int y = top + i / 2 * kItemHeight;
    const int width = alone ? kInnerWidth : kInnerWidth / 2;
    panel.Holding({
        Small()
            .Set({gui::PropertyId::TextSize, kCaptionSize})
            .At(x, y)
            .Width(width)
            .Text(item.name),
        Body().At(x, y + 18).Width(width).Text([&item] { return TextOf(item.reading); }),
    });
  }
  // Rounds the lines up: three items take (3 + 1) / 2 = 2 lines, or 100.
  return top + (count + 1) / 2 * kItemHeight + theme::kGap;
}

}  // namespace

Layout BuildHardwareMonitorPanel(int height) {
  Layout panel =
      TitledCard(ImageId::PulseIcon, StringId::HardwareMonitor, kMonitorPanelWidth, height)
          .Set({gui::PropertyId::TickPeriod, kTickPeriod})
          .OnTick(HardwareMonitorTick);
  int top = kCardContentTop;
  for (const MonitorGroup& group : kGroups) {
    // A group without rows has no heading either, and the next one takes its place.
    if (!group.items.empty()) top = AddGroup(panel, group, top);
  }
  // The panel belongs to the tree it is put in; the monitor only watches it, and its tick does
  // nothing after the tree is gone.
  InSession<HardwareMonitor>().panel = &panel.node();
  for (size_t index = 0; index < kRound.size(); ++index) TakeReading(index);
  return panel;
}

}  // namespace frontend
