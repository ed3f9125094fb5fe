#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/ref.h"

namespace gui {

// A deferred call: however often it is marked, it runs once, at the end of the loop's pass. Keep
// it as a member of the object that it calls; once destroyed it is never called again.
//
//   CListener resized_{[this] { FitToContent(); }};
//   strip.Subscribe(resized_, kHeightChanged);
class CListener {
 public:
  struct Node : RefCounted {
    void MarkPending();

    std::function<void()> callback;
    uint64_t serial = 0;
    bool pending = false;
  };

  explicit CListener(std::function<void()> callback);
  CListener(const CListener&) = delete;
  CListener& operator=(const CListener&) = delete;
  ~CListener();

  void MarkPending() { node_->MarkPending(); }

 private:
  friend class CLayer;

  Ref<Node> node_;
};

class ListenerList {
 public:
  // Runs the marked listeners, the newest first, and then those that they marked in turn.
  void DispatchPendingListeners();

 private:
  friend class CListener;

  std::vector<WeakRef<CListener::Node>> pending_;
  uint64_t next_serial_ = 0;
};

ListenerList& GetListenerList();

}  // namespace gui
