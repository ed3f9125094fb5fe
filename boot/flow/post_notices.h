#pragma once

namespace boot {

// Lets the board show its POST notices. The user's answer to them may request setup.
void RunPostNotices();

}  // namespace boot
