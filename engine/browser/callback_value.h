#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "engine/model/control_record.h"
#include "uefi/ifr.h"

namespace engine {

// A question's answer in the form that its driver's callback takes. A text travels in an HII string
// of the driver's package list, which is blanked again when this object dies.
class CallbackValue {
 public:
  // `answer` is what the question stores, or the clear text of a new password.
  CallbackValue(const ControlRecord& control, Bytes answer);
  ~CallbackValue();
  CallbackValue(const CallbackValue&) = delete;
  CallbackValue& operator=(const CallbackValue&) = delete;

  // False when a text could not be put into the package list.
  bool ok() const { return type_ != EFI_IFR_TYPE_STRING || text_id_.has_value(); }
  uint8_t type() const { return type_; }
  // An ordered list that is longer than the union runs on behind it.
  EFI_IFR_TYPE_VALUE* get() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(buffer_.data()); }

  ByteSpan given() const { return given_; }
  // The answer as the driver has left it; exactly given() when it changed nothing.
  Bytes Returned() const;

 private:
  EFI_HII_HANDLE handle_;
  uint8_t type_;
  Bytes given_;
  Bytes buffer_;
  std::optional<EFI_STRING_ID> text_id_;
};

}  // namespace engine
