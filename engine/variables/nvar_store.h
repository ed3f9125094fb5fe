#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/bytes.h"
#include "base/guid.h"
#include "base/result.h"

namespace engine {

// Reads an image of the NVRAM variable store: "NVAR" records from the front, and a table of vendor
// GUIDs that grows down from the end. The platform keeps its defaults in this form. A damaged
// record is passed over when its size is plausible, and otherwise ends the store.
class NvarStore {
 public:
  explicit NvarStore(ByteSpan image) : image_(image) {}

  // The variable's newest value, as a part of the image; EFI_NOT_FOUND when there is none.
  Result<ByteSpan> GetNvarVariable(std::u16string_view name, const Guid& guid) const;

 private:
  struct Record;

  std::optional<Record> ValidRecordAt(size_t offset) const;
  // The record's data, when it is the first record of that variable.
  Result<ByteSpan> DataIfNamed(const Record& record, std::u16string_view name,
                               const Guid& guid) const;
  ByteSpan NewestData(Record record, ByteSpan data) const;

  ByteSpan image_;
};

}  // namespace engine
