#include <gtest/gtest.h>

#include "platform/firmware/keyboard.h"
#include "protocols/board_boot.h"
#include "tests/host_machine/machine.h"

namespace {

class PowerOn : public testing::Test {
 protected:
  host::Machine machine;
};

TEST_F(PowerOn, TheBoardFindsItsFontAndKeepsADiskOptionAcrossARestart) {
  constexpr platform::VariableName kBootOrder{u"BootOrder", kGlobalVariableGuid};
  const Bytes loader = machine.images().Executable([](EFI_HANDLE) { return EFI_SUCCESS; });
  machine.AddFileSystem(host::SataPath(0)).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
  machine.Run();
  ASSERT_TRUE(machine.RunUntilLogged("board: devices connected"));
  EXPECT_EQ(machine.font().WidthOf(u'Ж'), 8u);
  const Bytes order = machine.variables().Get(kBootOrder);
  EXPECT_EQ(order.size(), sizeof(uint16_t)) << machine.log();

  machine.Restart();
  ASSERT_TRUE(machine.RunUntilLogged("board: devices connected"));
  EXPECT_EQ(machine.variables().Get(kBootOrder), order);
}

// Holds the machine in POST and records what the board's input protocols report.
struct InputRecorder : BOARD_POST_TASK_PROTOCOL {
  static void EFIAPI Record(BOARD_POST_TASK_PROTOCOL* self) {
    auto& recorder = *static_cast<InputRecorder*>(self);
    auto* pointer = Locate<POINTER_DRIVER_PROTOCOL>();
    const auto& screen = *Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Mode->Info;
    pointer->SetClip(pointer, 0, 0, static_cast<int32_t>(screen.HorizontalResolution),
                     static_cast<int32_t>(screen.VerticalResolution));
    for (;;) {
      if (const auto key = platform::ReadKeyCode()) recorder.key = *key;
      PointerButtonState button{};
      pointer->Update(pointer);
      pointer->GetButtonState(pointer, &button);
      if (button == PointerButtonState::RightDown)
        pointer->GetPosition(pointer, &recorder.x, &recorder.y, nullptr);
    }
  }

  KeyRecord key;
  int32_t x = 0;
  int32_t y = 0;
};

TEST_F(PowerOn, KeysAndClicksArriveThroughTheBoard) {
  InputRecorder recorder{{InputRecorder::Record}};
  machine.handles().Install(&recorder);
  machine.Run();
  ASSERT_TRUE(machine.RunUntilLogged("board: devices connected"));
  machine.Press(host::Key(SCAN_F10).With(EFI_LEFT_ALT_PRESSED));
  machine.Click(799, 123, PointerButtonState::RightDown);
  EXPECT_EQ(recorder.key.scan_code, SCAN_F10);
  EXPECT_TRUE(platform::MatchKeyShiftState(recorder.key.shift_state,
                                           EFI_SHIFT_STATE_VALID | EFI_LEFT_ALT_PRESSED));
  EXPECT_EQ(std::pair(recorder.x, recorder.y), std::pair(799, 123));
}

}  // namespace
