#pragma once

#include <vector>

#include "base/bytes.h"
#include "engine/model/engine_variable.h"

namespace engine {

// With the user's rights, what the user may not change stays as it is through a change of many
// answers at once, such as loading defaults: while one of these lives, it holds the working
// answers of every question that is greyed out or hidden, and puts them back when it ends. With
// the administrator's rights it holds nothing.
class KeptFromUser {
 public:
  KeptFromUser();
  ~KeptFromUser();
  KeptFromUser(const KeptFromUser&) = delete;
  KeptFromUser& operator=(const KeptFromUser&) = delete;

 private:
  struct Kept {
    EngineVariable variable;
    size_t offset;
    Bytes bytes;
    bool whole;  // Of a list that is stored as one, such as an order.
  };
  std::vector<Kept> kept_;
};

}  // namespace engine
