#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocols/setup_variable.h"
#include "tests/host_machine/machine.h"

namespace frontend {
class LayoutNode;
}

namespace tests {

// For the texts of widgets, which are UCS-2.
std::string Utf8(std::u16string_view text);

// The whole machine with two USB sticks whose loaders return at once, worked as a person would:
// by keys and pointer, and by the texts on the screen. Texts are UTF-8. A step that cannot be
// taken fails the test and returns false.
class SetupTest : public testing::Test {
 protected:
  SetupTest();

  // Powers on, or on again after a reset, and presses the key at POST.
  void PowerOnAndPress(host::Key key);
  // The same with Delete, until setup takes keys.
  bool EnterSetup();
  bool WaitForSetup();
  static bool IsInSetup();

  // ---- The engine's pages ----
  bool GoToTab(const std::string& title);
  // The first row of the current page that has this prompt and takes the focus.
  bool FocusRow(const std::string& prompt);
  // FocusRow and Enter: follows a link, flips a switch or runs an action.
  bool Activate(const std::string& prompt);
  bool Choose(const std::string& prompt, const std::string& option);
  // Types a number or a text into the row's field, and presses Enter.
  bool Fill(const std::string& prompt, const std::string& text);

  // Of the rows that are not hidden, whether scrolled into view or not.
  static std::vector<std::string> Prompts();
  static std::string FocusedPrompt();
  // What the row's value shows; "On" or "Off" for a switch.
  static std::string ValueOf(const std::string& prompt);
  static std::string PageTitle();
  static frontend::LayoutNode* FindRow(const std::string& prompt);

  // ---- Any page ----
  // Those of the shown page and of what lies above it.
  static std::vector<std::string> VisibleTexts();
  // Whether one of them contains the text.
  static testing::AssertionResult Shows(const std::string& text);
  // Clicks the middle of the topmost visible text that equals this one.
  bool ClickText(const std::string& text);
  // Lets animations end, and writes build/pictures/NAME.png.
  void SavePicture(const std::string& name);

  SetupVariable StoredSetup();

  host::Machine machine;
  // 'A' or 'B' for each launch of a stick's loader.
  std::string launches;

 private:
  bool powered_ = false;
};

}  // namespace tests
