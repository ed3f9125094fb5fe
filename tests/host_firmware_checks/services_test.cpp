/*
 * Holds the host's boot and runtime services to the rules that UEFI code relies on: events and
 * priority levels, protocol installation, pool, variables and the clock. Each test gets a fresh
 * Firmware from the fixture, calls the services through their tables and moves virtual time by
 * RunFor, Stall or a wait. Misuse such as a double free has to show up as a failure of the test
 * itself, which EXPECT_NONFATAL_FAILURE catches.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr Guid kFirst{"11111111-2222-3333-4444-555555555555"};
constexpr Guid kSecond{"21111111-2222-3333-4444-555555555555"};

class HostServices : public testing::Test {
 protected:
  // The event keeps the address of count, so the counter must live as long as the event can be
  // signalled. A type of 0 gives a plain event that only counts its signals.
  static EFI_EVENT CountingEvent(uint32_t type, int& count) {
    EFI_EVENT event = nullptr;
    EXPECT_EQ(Boot().CreateEvent(type | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Increment, &count, &event),
              EFI_SUCCESS);
    return event;
  }
  static void EFIAPI Increment(EFI_EVENT, void* count) { ++*static_cast<int*>(count); }

  Firmware firmware;
};

TEST_F(HostServices, TimersFollowVirtualTimeAndWaitForTheTplToDrop) {
  int ticks = 0;
  EFI_EVENT timer = CountingEvent(EVT_TIMER, ticks);
  // The period is in units of 100 ns, so 1'000'000 is 100 ms, and 350 ms hold three ticks.
  Boot().SetTimer(timer, TimerPeriodic, 1'000'000);
  firmware.RunFor(350);
  EXPECT_EQ(ticks, 3);

  const EFI_TPL tpl = Boot().RaiseTPL(TPL_CALLBACK);
  // Half a second passes with callbacks held back. The ticks that fall due meanwhile merge into
  // one pending notification, so the count goes from 3 to 4 once the level drops.
  Boot().Stall(500'000);
  EXPECT_EQ(ticks, 3);
  // Waiting is allowed at TPL_APPLICATION only.
  EXPECT_EQ(Boot().WaitForEvent(1, &System().ConIn->WaitForKey, nullptr), EFI_UNSUPPORTED);
  Boot().RestoreTPL(tpl);
  EXPECT_EQ(ticks, 4);

  Boot().CloseEvent(timer);
  EXPECT_NONFATAL_FAILURE(Boot().SignalEvent(timer), "not open");
}

TEST_F(HostServices, AWaitEndsWithTheFirstEvent) {
  EFI_EVENT events[] = {nullptr, System().ConIn->WaitForKey};
  Boot().CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &events[0]);
  Boot().SetTimer(events[0], TimerRelative, 1'000'000);
  firmware.keyboard().QueueAfter(150, u'x');
  for (const size_t expected : {0, 1}) {
    // 9 is no valid index, so a wait that leaves it unwritten is noticed. The timer ends the first
    // wait at 100 ms, the key the second.
    size_t index = 9;
    EXPECT_EQ(Boot().WaitForEvent(2, events, &index), EFI_SUCCESS);
    EXPECT_EQ(index, expected);
  }
}

TEST_F(HostServices, InstallingSeveralProtocolsNotifiesOrLeavesNothing) {
  int notified = 0;
  void* registration = nullptr;
  Boot().RegisterProtocolNotify(&kSecond, CountingEvent(0, notified), &registration);
  EFI_HANDLE handle = nullptr;
  const auto install = [&] {
    return Boot().InstallMultipleProtocolInterfaces(&handle, &kFirst, nullptr, &kSecond, &notified,
                                                    nullptr);
  };

  // The second installation fails after kFirst has gone in, so kFirst has to be taken out again.
  firmware.calls().Fail(Call::InstallProtocol, EFI_OUT_OF_RESOURCES, 2);
  EXPECT_EQ(install(), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(HandlesWith(kFirst).empty());

  EXPECT_EQ(install(), EFI_SUCCESS);
  EXPECT_EQ(notified, 1);
  void* found = nullptr;
  EXPECT_EQ(Boot().LocateProtocol(&kSecond, registration, &found), EFI_SUCCESS);
  EXPECT_EQ(found, &notified);
  // A registration yields each new handle once, so a second look finds nothing.
  EXPECT_EQ(Boot().LocateProtocol(&kSecond, registration, &found), EFI_NOT_FOUND);
}

TEST_F(HostServices, ADoubleFreeFailsTheTest) {
  void* block = nullptr;
  Boot().AllocatePool(EfiBootServicesData, 8, &block);
  Boot().FreePool(block);
  EXPECT_NONFATAL_FAILURE(Boot().FreePool(block), "freed twice");
}

TEST_F(HostServices, PoolThatOutlivesTheBootFailsTheTest) {
  void* block = nullptr;
  Boot().AllocatePool(EfiBootServicesData, 123, &block);
  EXPECT_NONFATAL_FAILURE(firmware.Reboot(), "never freed, of sizes 123");
  // Reboot reports the block but does not release it, so the test does.
  std::free(block);
}

TEST_F(HostServices, VariablesAreRefusedAsOnRealFirmware) {
  const struct {
    platform::VariableName name;
    uint32_t attributes;
    size_t size;
    EFI_STATUS expected;
  } steps[] = {
      {{u"A", kFirst}, 3, 0, EFI_NOT_FOUND},
      {{u"A", kFirst}, 5, 1, EFI_INVALID_PARAMETER},
      {{u"A", kFirst}, 3, 1, EFI_SUCCESS},
      {{u"A", kFirst}, 7, 1, EFI_INVALID_PARAMETER},
      {{u"A", kFirst}, 3, 0x9000, EFI_INVALID_PARAMETER},
      {{u"A", kFirst}, 3, 101, EFI_OUT_OF_RESOURCES},
      {{u"A", kFirst}, 0, 0, EFI_SUCCESS},
      {{u"Boot000a", kGlobalVariableGuid}, 7, 1, EFI_INVALID_PARAMETER},
      {{u"BootOrder", kGlobalVariableGuid}, 3, 2, EFI_INVALID_PARAMETER},
      {{u"BootOrder", kGlobalVariableGuid}, 7, 2, EFI_SUCCESS},
  };
  firmware.variables().SetCapacity(100);
  // The steps build on each other. Attributes 3 are non-volatile plus boot access and 7 adds
  // runtime access; 5 is refused because runtime access needs boot access. Step 3 fails since A
  // already exists with 3, and step 6 deletes A, which leaves BootOrder alone at the end.
  for (const auto& step : steps) {
    const Bytes data(step.size);
    EXPECT_EQ(Runtime().SetVariable(step.name.name, &step.name.vendor, step.attributes, data.size(),
                                    data.data()),
              step.expected)
        << "step " << &step - steps;
  }
  EXPECT_EQ(platform::ListVariables().size(), 1u);
}

TEST_F(HostServices, TheClockRunsOnFromAValidDateOnly) {
  EFI_TIME time{2023, 2, 29, 23, 59, 59};
  EXPECT_EQ(Runtime().SetTime(&time), EFI_INVALID_PARAMETER);
  time.Day = 28;
  EXPECT_EQ(Runtime().SetTime(&time), EFI_SUCCESS);
  // Two seconds after 23:59:59 on 28 February 2023, no leap year, it is 00:00:01 on 1 March.
  firmware.RunFor(2000);
  Runtime().GetTime(&time, nullptr);
  EXPECT_EQ(std::tuple(time.Month, time.Day, time.Second), std::tuple(3, 1, 1));
}

}  // namespace
}  // namespace host
