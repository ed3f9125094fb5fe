#pragma once

#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "engine/blob/list_varstore.h"
#include "engine/model/page_record.h"
#include "engine/model/variable_record.h"

namespace engine {

// The engine's strings for the title and version lines of the text screen.
struct DefaultStringIds {
  EFI_STRING_ID title = 0;
  EFI_STRING_ID version = 0;
};

struct CompiledFormSet {
  FormSetRecord record;
  uint32_t package_length = 0;  // Its pages are trusted for a package of this length.
};

// The setup data that is compiled at build time. Its pages have no handles, and their controls no
// package: only the offsets into one.
struct SetupDataBlob {
  DefaultStringIds string_ids;
  std::vector<CompiledFormSet> form_sets;  // The first stands for the main page.
  std::vector<Ref<PageRecord>> pages;
  std::vector<VariableRecord> variables;
  std::vector<ListVarstoreRecord> list_varstores;
};

// EFI_VOLUME_CORRUPTED when the bytes do not hold together.
Result<SetupDataBlob> ParseSetupDataBlob(ByteSpan bytes);

// Reads the blob from the firmware file that the image was loaded from; EFI_NOT_FOUND when the
// file has none.
Result<SetupDataBlob> LoadSetupDataBlob(EFI_HANDLE image);

// Keeps the blob for the driver's lifetime and puts its tables in force.
void MapSetupDataBlob(SetupDataBlob blob);

// The mapped blob; empty before MapSetupDataBlob.
SetupDataBlob& Blob();

}  // namespace engine
