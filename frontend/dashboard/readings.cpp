/*
 * Keeps the last texts, fan speeds and temperature history in the session and brings them to the
 * page. RefreshDashboardReading takes one row at a time, and when the row number wraps to 0 it
 * also updates the icons and the graph. TakeAllReadings fills everything at once, without touching
 * widgets, so it can run before the page is shown.
 */
#include "frontend/dashboard/readings.h"

#include <algorithm>
#include <array>

#include "frontend/dashboard/dashboard_layout.h"
#include "frontend/dashboard/dashboard_page.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/system_info.h"
#include "frontend/tree/realisation.h"
#include "generated/image_ids.h"
#include "gui/scene/layer.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/graph_view.h"

namespace frontend {
namespace {

// In the order of DashboardReading.
constexpr SystemText kDashboardReadingTable[] = {SystemText::ProcessorFan, SystemText::ChassisFan,
                                                 SystemText::Pump, SystemText::CoreVoltage,
                                                 SystemText::BoardTemperature};
constexpr size_t kReadingCount = std::size(kDashboardReadingTable);

// Three minutes.
constexpr size_t kHistoryLength = 37;
constexpr int kLowestGraphedTemperature = 20;
constexpr uint64_t kSlowFanSpeed = 1000;

struct Reading {
  std::u16string text;
  uint64_t fan_speed = 0;
};

struct Readings {
  std::array<Reading, kReadingCount> values;
  size_t next = 0;
  std::u16string temperature_text;
  // Oldest first, as heights on the graph.
  std::vector<uint16_t> history;
};

Readings& State() { return InSession<Readings>(); }

void TakeReading(size_t row) {
  Reading& reading = State().values[row];
  // A failed reading leaves an empty text. The speed is passed for every row, but only the fan
  // icons use it.
  reading.text = GetSystemText(kDashboardReadingTable[row], &reading.fan_speed).value_or(u"");
}

// The first sample fills the whole history, which would otherwise start with a cliff.
void TakeTemperatureSample() {
  const auto degrees = static_cast<int>(ReadBoardValue(BoardValue::ProcessorTemperature));
  // Ten units stand for one degree above 20: 65 degrees give 450, and 100 give 800. Values outside
  // are held at 0 or 800.
  const auto height = static_cast<uint16_t>(
      std::clamp<int>(10 * (degrees - kLowestGraphedTemperature), 0, kHistoryFullScale));
  std::vector<uint16_t>& history = State().history;
  // Dropping the oldest leaves 36 samples, so the resize appends just the new one.
  if (!history.empty()) history.erase(history.begin());
  history.resize(kHistoryLength, height);
  State().temperature_text = GetSystemText(SystemText::ProcessorTemperature).value_or(u"");
}

void UpdateFanIcon(gui::CAnimatedImage& icon, uint64_t speed, FanMotion motion) {
  icon.SetStillImage(speed == 0 ? Raw(ImageId::StoppedFan) : 0);
  icon.SetFrameMode(speed < kSlowFanSpeed ? gui::FrameMode::TenFrames : gui::FrameMode::SixFrames);
  const bool turns = motion == FanMotion::Running && speed != 0;
  // Set only on a change, so a turning icon isn't started again at every round.
  if (turns != icon.IsRunning()) icon.SetRunning(turns);
}

}  // namespace

std::u16string ReadingText(DashboardReading reading) { return State().values[Raw(reading)].text; }

std::u16string ProcessorTemperatureText() { return State().temperature_text; }

void TakeAllReadings() {
  for (size_t row = 0; row < kReadingCount; ++row) TakeReading(row);
  TakeTemperatureSample();
}

void RefreshDashboardReading() {
  const size_t row = State().next;
  State().next = (row + 1) % kReadingCount;
  TakeReading(row);
  RefreshNow(DashboardPart(NodeId(DashboardNode::Reading)[row]));
  // A round is five readings, so with one each second 37 samples span 36 × 5 = 180 seconds.
  if (State().next != 0) return;

  UpdateFanIcons(FanMotion::Running);
  TakeTemperatureSample();
  ShowTemperatureHistory();
  RefreshNow(DashboardPart(DashboardNode::Temperature));
}

// The graph takes one sample for each pixel, so the history is spread over its width.
void ShowTemperatureHistory() {
  auto* graph = DashboardWidget<gui::CGraphView>(DashboardNode::TemperatureGraph);
  const std::vector<uint16_t>& history = State().history;
  if (graph == nullptr || history.empty()) return;
  const size_t width = std::max(graph->GetLayer().GetWidth(), 1);
  std::vector<uint16_t> samples(width);
  for (size_t x = 0; x < width; ++x) {
    // With 37 samples and a width of 100, x = 51 gives 1836: left is 18 and beyond is 36, so the
    // result is 64 parts of sample 18 and 36 of sample 19. The last x, 99, gives left = 35, so
    // left + 1 stays inside.
    const size_t left = x * (history.size() - 1) / width;
    const size_t beyond = x * (history.size() - 1) % width;
    samples[x] = (history[left] * (width - beyond) + history[left + 1] * beyond) / width;
  }
  graph->SetSamples(samples);
}

void UpdateFanIcons(FanMotion motion) {
  for (size_t row = 0; row < kSystemInfo.fan_readings; ++row) {
    auto* icon = DashboardWidget<gui::CAnimatedImage>(NodeId(DashboardNode::FanIcon)[row]);
    if (icon == nullptr) continue;
    // The pump has one fixed picture, whatever its speed or the motion asked for.
    if (row == Raw(DashboardReading::Pump)) {
      icon->SetStillImage(Raw(ImageId::Pump));
    } else {
      UpdateFanIcon(*icon, State().values[row].fan_speed, motion);
    }
  }
}

}  // namespace frontend
