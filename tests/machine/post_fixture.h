#pragma once

#include <gtest/gtest.h>

#include "engine/links.h"
#include "protocols/password_variable.h"
#include "protocols/post_manager.h"
#include "tests/host_machine/machine.h"

// A machine with two USB sticks whose loaders return at once, and a setup that only counts visits.
class PostTest : public testing::Test {
 protected:
  PostTest();

  void SetTimeout(uint16_t seconds);
  void SetPasswords(std::u16string_view user, std::u16string_view administrator,
                    QuietBootMode quiet_boot = QuietBootMode::Logo);
  // Loads the drivers and starts the boot manager. From here on setup is the counting stand-in.
  void PowerOn();
  void PowerOnAndWaitForKeys();
  bool RunUntilBooted(std::string_view sticks);
  size_t Logged(std::string_view text);

  host::Machine machine;
  // 'A' or 'B' for each launch, and 'S' for each entry into setup, which then waits for Enter.
  std::string visits;
  PostState state_in_setup = PostState::NotStarted;
};
