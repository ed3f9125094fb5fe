#pragma once

#include <cstddef>
#include <optional>

namespace platform {

// Freed large pool blocks, kept for the next request that they fit. The platform passes over every
// byte of a large block each time it is taken or given back, and while a screen is up its pictures
// of the same few sizes are dropped and made anew on every frame.
//
// Nothing is kept while keeping is off, and all that is kept goes back to the pool as soon as a
// picture's request does not fit it: the pool is never asked for a picture while kept blocks hold
// some, so a shortage is met by the picture that causes it. Only pictures' blocks are kept, since
// what setup holds at rest must not depend on which smaller ones were freed last.
class KeptBlocks {
 public:
  // What is kept: at most so many blocks and bytes together, each of at least kLeastBytes and at
  // most kMostBytes. Any other block goes back at once.
  static constexpr size_t kMostBlocks = 8;
  static constexpr size_t kMostBytes = size_t{4} << 20;
  static constexpr size_t kLeastBytes = size_t{64} << 10;

  struct Block {
    void* start = nullptr;  // What the request is handed again.
    size_t capacity = 0;
    void* pool_memory = nullptr;  // What goes back to the pool.
  };

  // The smallest kept block that holds `capacity` with at most a quarter to spare, no longer kept.
  // Without one, every kept block goes back to the pool, and there is none; a request too small
  // for any kept block leaves them kept, and the caller gives them back if the pool refuses it.
  std::optional<Block> Take(size_t capacity);
  // A block that its user has freed: kept while keeping is on, with the oldest going back while too
  // much would be kept; otherwise given back.
  void Keep(const Block& block);
  // Turning it off gives back all that is kept.
  void SetKeeping(bool on);
  void GiveBackAll();

  size_t count() const { return count_; }
  size_t bytes() const { return bytes_; }

 private:
  Block Remove(size_t index);

  // Oldest first.
  Block blocks_[kMostBlocks]{};
  size_t count_ = 0;
  size_t bytes_ = 0;
  bool keeping_ = false;
};

// Whether the malloc family keeps freed large blocks, for a screen's pictures. Off at start;
// turning it off gives back what is kept.
void KeepFreedBlocks(bool on);

}  // namespace platform
