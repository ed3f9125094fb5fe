#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/resident.h"
#include "boot/post_manager/post_manager.h"
#include "tests/host_firmware/firmware.h"
#include "textui/screen/draw.h"

namespace textui {

// A 100 x 31 console and the driver's strings, with the boot flow under way.
class TextScreenTest : public testing::Test {
 protected:
  static constexpr EFI_STATUS kStillRunning = EFI_NOT_STARTED;

  TextScreenTest();

  // A console that has nothing but 80 x 25.
  void UseNarrowConsole();
  // Adds a text to the driver's own strings.
  static EFI_STRING_ID AddText(std::u16string_view text);

  // Starts a call that waits for keys; `status_` is kStillRunning until it returns.
  void Open(std::function<EFI_STATUS()> call);

  host::TextConsole& console() { return firmware_.console(); }
  // What the console shows in those cells.
  std::u16string TextAt(size_t column, size_t row, size_t width);
  uint8_t AttributeOf(std::u16string_view text);
  // The box whose top-left corner comes first on the console; empty without one.
  CellRect Frame();

  host::Firmware firmware_;
  POST_MANAGER_PROTOCOL& post_ = boot::PostManager();
  EFI_STATUS status_ = kStillRunning;
};

}  // namespace textui
