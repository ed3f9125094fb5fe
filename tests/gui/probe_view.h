#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "gui/scene/layer.h"

namespace tests {

// Writes what happens to it into a shared log, as "name.event ", and can react to an event.
class ProbeView : public gui::CView {
 public:
  ProbeView(gui::CLayer& parent, std::string name, std::string& log, platform::Rect place = {})
      : CView(parent), name_(std::move(name)), log_(log) {
    GetLayer().SetPosition(place.left, place.top);
    GetLayer().SetSize(place.Width(), place.Height());
    GetLayer().SetPointerTarget(true);
  }
  ~ProbeView() override { Note("destroyed"); }

  void OnPointerDown(const gui::PointerInput& input) override { Note("down", input); }
  void OnPointerUp(const gui::PointerInput& input) override { Note("up", input); }
  void OnReleasedElsewhere(const gui::PointerInput& input) override { Note("elsewhere", input); }
  void OnClick(const gui::PointerInput& input) override { Note("click", input); }
  void OnButton3(const gui::PointerInput& input) override { Note("third", input); }
  void OnPointerOver(const gui::PointerInput& input) override { Note("over", input); }
  void OnPointerLeave(const gui::PointerInput& input) override { Note("leave", input); }
  void OnPointerDrag(const gui::PointerInput& input) override { Note("drag", input); }
  void OnFocusIn() override { Note("in"); }
  void OnFocusOut() override { Note("out"); }
  void OnTimer(uint32_t argument) override { Note("timer" + std::to_string(argument)); }
  void HandleEvent(gui::LayerEvent event) override {
    last_event = event;
    Note("event");
  }
  void OnSelectedChanged() override { Note(GetLayer().GetFocusMark() ? "marked" : "unmarked"); }

  bool OnAction(EngineAction action) override {
    last_action = action;
    Note("action");
    return takes_actions;
  }

  std::map<std::string, std::function<void()>> reactions;
  bool takes_actions = false;
  EngineAction last_action = EngineAction::None;
  std::optional<gui::LayerEvent> last_event;
  gui::PointerInput last_input;

 private:
  void Note(const std::string& event, const gui::PointerInput& input) {
    last_input = input;
    Note(event);
  }

  void Note(const std::string& event) {
    log_ += name_ + "." + event + " ";
    if (const auto reaction = reactions.find(event); reaction != reactions.end())
      reaction->second();
  }

  std::string name_;
  std::string& log_;
};

// A base of fixtures, listed before ToolkitTest, so that the log outlives the scene.
struct ProbeLog {
  std::string TakeLog() { return std::exchange(log_, {}); }

  std::string log_;
};

}  // namespace tests
