#pragma once

#include <string>

#include "base/owners.h"
#include "protocols/post_manager.h"

namespace utilities::net {

// The download's progress box, open for as long as this lives. The timer only marks that a redraw
// is due; the receiving loop draws, so the box is never drawn from a timer's notify function.
class DownloadProgress {
 public:
  DownloadProgress();
  ~DownloadProgress();
  DownloadProgress(const DownloadProgress&) = delete;
  DownloadProgress& operator=(const DownloadProgress&) = delete;

 private:
  void Tick();

  POST_MANAGER_PROTOCOL* post_ = nullptr;
  std::u16string title_;
  std::u16string message_;
  void* box_ = nullptr;
  Event timer_;
  volatile bool due_ = false;
  uint64_t shown_ = 0;
  uint64_t shown_bytes_ = 0;
};

}  // namespace utilities::net
