#include "gui/core/listener.h"

#include <algorithm>
#include <utility>

#include "base/resident.h"
#include "gui/core/scratch_vector.h"

namespace gui {
namespace {

// Listeners that mark each other for ever go on in the next pass, so that input is still read.
constexpr int kMaxRoundsPerPass = 64;

}  // namespace

CListener::CListener(std::function<void()> callback) : node_(MakeRef<Node>()) {
  node_->callback = std::move(callback);
  node_->serial = GetListenerList().next_serial_++;
}

CListener::~CListener() = default;

void CListener::Node::MarkPending() {
  if (std::exchange(pending, true)) return;
  GetListenerList().pending_.emplace_back(this);
}

void ListenerList::DispatchPendingListeners() {
  for (int round = 0; round < kMaxRoundsPerPass && !pending_.empty(); ++round) {
    ScratchVector marked(pending_);
    pending_.clear();
    std::erase_if(marked, [](const auto& node) { return !node; });
    std::sort(marked.begin(), marked.end(),
              [](const auto& a, const auto& b) { return a->serial > b->serial; });
    for (const auto& node : marked) {
      if (!node) continue;
      node->pending = false;
      // A copy, because the call may destroy the listener.
      const auto callback = node->callback;
      callback();
    }
  }
}

ListenerList& GetListenerList() { return Resident<ListenerList>(); }

}  // namespace gui
