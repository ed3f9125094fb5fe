#pragma once

#include <utility>
#include <vector>

#include "base/resident.h"

namespace gui {

// A short-lived vector that takes over the memory of the last one of its type, so that what runs
// in every pass of the loop does not allocate in every pass.
template <typename T>
class ScratchVector : public std::vector<T> {
 public:
  ScratchVector() : std::vector<T>(std::move(Resident<Spare>().memory)) {}
  explicit ScratchVector(const std::vector<T>& contents) : ScratchVector() {
    this->assign(contents.begin(), contents.end());
  }
  ScratchVector(const ScratchVector&) = delete;
  ScratchVector& operator=(const ScratchVector&) = delete;
  ~ScratchVector() {
    this->clear();
    std::vector<T>& spare = Resident<Spare>().memory;
    if (spare.capacity() < this->capacity()) spare.swap(*this);
  }

 private:
  struct Spare {
    std::vector<T> memory;
  };
};

}  // namespace gui
