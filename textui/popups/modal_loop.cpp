#include "textui/popups/modal_loop.h"

#include <optional>

#include "base/resident.h"
#include "textui/screen/screen.h"

namespace textui {
namespace {

struct SharedActionSource {
  InputActionObject* source = nullptr;
};

}  // namespace

void ShareActionSource(InputActionObject* source) {
  Resident<SharedActionSource>().source = source;
}

EFI_STATUS RunModalLoop(const std::function<void()>& draw,
                        const std::function<bool(InputAction&)>& handle,
                        const std::function<void()>& after_flush) {
  std::optional<InputActionObject> own_source;
  InputActionObject* shared = Resident<SharedActionSource>().source;
  InputActionObject& source = shared != nullptr ? *shared : own_source.emplace();

  source.ClearAction();
  for (bool done = false; !done; source.ClearAction()) {
    TRY(CheckKeysCanArrive());
    draw();
    FlushDirtyLines();
    if (after_flush) after_flush();
    if (IsError(source.GetNextAction())) continue;
    // On a console so slow that every pass takes a whole tick, keys would never get their turn.
    if (source.action().kind == ActionKind::Timer) {
      done = handle(source.action());
      source.ClearAction();
      if (done || IsError(source.GetNextAction())) continue;
    }
    done = handle(source.action());
  }
  return EFI_SUCCESS;
}

}  // namespace textui
