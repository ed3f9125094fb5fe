#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frontend/tree/layout_node.h"
#include "generated/string_ids.h"
#include "utilities/volumes/volume_list.h"

namespace utilities {

// What the screen shows while a utility waits on a volume: a read or a write can block the loop
// for many seconds (a stick that was pulled takes the platform's driver half a minute to give up).
// While it lives, a note with the busy sign and what is being done covers the page, and the loop
// takes no input; between the slices of a file's transfer the sign turns. When it ends, the page
// that it covered comes back and whatever was typed or clicked meanwhile is dropped, so that it
// answers nothing that the outcome shows.
class BusyNote {
 public:
  // `what` is a catalog text with one %s, which `path` fills.
  BusyNote(StringId what, std::u16string_view path);
  ~BusyNote();
  BusyNote(const BusyNote&) = delete;
  BusyNote& operator=(const BusyNote&) = delete;

 private:
  Ref<frontend::LayoutNode> note_;
  WeakRef<frontend::LayoutNode> covered_;
  WeakRef<frontend::LayoutNode> focus_;
  bool held_before_;
  std::function<void()> outer_;
  uint64_t last_pass_;
};

// The volumes as they are now, found under a note: each one is opened on the way, and a stick that
// was pulled or answers slowly keeps that waiting for many seconds.
Result<VolumeList> LookForVolumes();

}  // namespace utilities
