#include "boot/post/post_screen.h"

#include "boot/flow/boot_flow_state.h"
#include "driver/wiring/wiring.h"
#include "engine/links.h"

namespace driver {
namespace {

class PostScreen : public engine::PostScreenLink {
 public:
  void EnsurePostScreen() override { boot::EnsurePostScreen(); }
  void ClosePostKeyTimer() override { boot::FlowState().post_key_timer.Close(); }
};

}  // namespace

void ConnectPostScreen() { engine::Links().post_screen = std::make_unique<PostScreen>(); }

}  // namespace driver
