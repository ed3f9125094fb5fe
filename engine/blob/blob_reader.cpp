#include "base/byte_reader.h"
#include "engine/blob/blob_format.h"
#include "engine/blob/setup_data_blob.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

namespace format = blob_format;

constexpr uint32_t kPackageLengthMask = 0xFFFFFF;

Result<std::vector<uint32_t>> ReadOffsets(ByteReader& in, size_t count) {
  return ReadArray<uint32_t>(TRY(in.Bytes(count * sizeof(uint32_t))));
}

Result<std::vector<uint32_t>> ReadTableOffsets(ByteSpan bytes, size_t table) {
  ByteReader in(bytes);
  TRY(in.Seek(table));
  const uint32_t count = TRY(in.U32());
  return ReadOffsets(in, count);
}

template <typename Record>
Result<std::vector<Record>> ReadTable(ByteSpan bytes, size_t table) {
  const std::vector<uint32_t> offsets = TRY(ReadTableOffsets(bytes, table));
  std::vector<Record> records;
  for (const uint32_t offset : offsets)
    records.push_back(TRY(ReadAt<Record>(bytes, table + offset)));
  return records;
}

VariableRecord ToVariable(const format::Variable& stored) {
  const auto has = [&](uint32_t flag) { return (stored.flags & flag) != 0; };
  return {.guid = stored.guid,
          .name = platform::Ucs2Field(BytesOf(stored.name)),
          .attributes = stored.attributes,
          .varstore_id = stored.varstore_id,
          .flags = {.no_write = has(format::Variable::kNoWrite),
                    .cache_only = has(format::Variable::kCacheOnly),
                    .efi = has(format::Variable::kEfi),
                    .name_value = has(format::Variable::kNameValue)},
          .name_id = stored.name_id,
          .size = stored.size};
}

ListVarstoreRecord ToListVarstore(const format::Variable& stored) {
  const auto has = [&](uint32_t flag) { return (stored.flags & flag) != 0; };
  return {.guid = stored.guid,
          .role = static_cast<ListRole>(stored.varstore_id),
          .paths = platform::Ucs2Field(BytesOf(stored.name)),
          .acts_by_role = has(format::Variable::kActsByRole),
          .launches_firmware_file = has(format::Variable::kLaunchesFirmwareFile),
          .launches_paths = has(format::Variable::kLaunchesPaths),
          .notifies_before_expansion = has(format::Variable::kNotifiesBeforeExpansion)};
}

ControlFlags ToControlFlags(const format::Control& stored) {
  return {.usable = stored.usable != 0,
          .reset_required = stored.reset_required != 0,
          .read_only = stored.read_only != 0,
          .callback = stored.callback != 0,
          .default_from_expression = stored.default_from_expression != 0,
          .refreshed_by_event = stored.refreshed_by_event != 0,
          .storage_expressions = stored.storage_expressions != 0,
          .access = static_cast<AccessRule>(stored.access),
          .refresh_period = static_cast<uint8_t>(stored.refresh_period)};
}

class BlobReader {
 public:
  BlobReader(ByteSpan bytes, const format::Header& header) : bytes_(bytes), header_(header) {}

  Result<SetupDataBlob> Read() {
    const auto ids = TRY(ReadAt<format::StringIds>(bytes_, header_.string_ids));
    blob_.string_ids = {ids.title, ids.version};
    TRY(ReadVariables());
    TRY(ReadFormSets());
    const std::vector<uint32_t> pages = TRY(ReadTableOffsets(bytes_, header_.page_table));
    page_count_ = pages.size();
    if (page_count_ == 0 || page_count_ >= kNoPage) return Error(EFI_VOLUME_CORRUPTED);
    for (const uint32_t offset : pages) blob_.pages.push_back(TRY(ReadPage(offset)));
    return std::move(blob_);
  }

 private:
  EFI_STATUS ReadVariables() {
    const auto variables = TRY(ReadTable<format::Variable>(bytes_, header_.variable_table));
    for (const auto& stored : variables) blob_.variables.push_back(ToVariable(stored));
    const auto lists = TRY(ReadTable<format::Variable>(bytes_, header_.varstore_list));
    for (const auto& stored : lists) blob_.list_varstores.push_back(ToListVarstore(stored));
    return variables.size() >= kFixedVariableCount ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
  }

  EFI_STATUS ReadFormSets() {
    const auto form_sets = TRY(ReadTable<format::FormSet>(bytes_, header_.form_set_table));
    for (const auto& stored : form_sets) {
      CompiledFormSet form_set{.record = {stored.guid, stored.form_class, stored.subclass}};
      if (!blob_.form_sets.empty()) {
        const size_t row =
            header_.package_table + (blob_.form_sets.size() - 1) * sizeof(format::Package);
        if (row >= header_.varstore_list) return EFI_VOLUME_CORRUPTED;
        form_set.package_length =
            TRY(ReadAt<format::Package>(bytes_, row)).length & kPackageLengthMask;
      }
      blob_.form_sets.push_back(form_set);
    }
    return EFI_SUCCESS;
  }

  Result<Ref<PageRecord>> ReadPage(size_t offset) {
    ByteReader in(bytes_);
    TRY(in.Seek(offset));
    const auto stored = TRY(in.Read<format::Page>());
    if (stored.form_set >= blob_.form_sets.size() || stored.index != blob_.pages.size() ||
        stored.parent >= page_count_) {
      return Error(EFI_VOLUME_CORRUPTED);
    }
    auto page = MakeRef<PageRecord>();
    page->form_set = blob_.form_sets[stored.form_set].record;
    page->form_id = stored.form_id;
    page->title = stored.title;
    page->index = stored.index;
    page->parent = stored.parent;
    page->flags = {.not_top_level = stored.not_top_level != 0,
                   .modal = stored.modal != 0,
                   .driver_page = stored.driver_page != 0,
                   .standard_form_map = stored.standard_form_map != 0};
    const std::vector<uint32_t> controls = TRY(ReadOffsets(in, stored.control_count));
    page->controls.reserve(controls.size());
    for (const uint32_t control : controls) page->controls.push_back(TRY(ReadControl(control)));
    return page;
  }

  Result<ControlRecord> ReadControl(size_t offset) {
    ByteReader in(bytes_);
    TRY(in.Seek(header_.control_area + offset));
    const auto stored = TRY(in.Read<format::Control>());
    if (stored.variable >= blob_.variables.size() || stored.page != blob_.pages.size() ||
        (stored.destination_page >= page_count_ && stored.destination_page != kNoPage)) {
      return Error(EFI_VOLUME_CORRUPTED);
    }
    ControlRecord control;
    control.type = static_cast<ControlType>(stored.type);
    control.flags = ToControlFlags(stored);
    control.question_id = stored.question_id;
    control.page = stored.page;
    control.prompt = stored.prompt;
    control.help = stored.help;
    control.device_path = stored.device_path;
    control.key = stored.key;
    control.sub_key = stored.sub_key;
    control.variable = VariableAt(stored.variable);
    control.destination_page = stored.destination_page;
    control.destination_question = stored.destination_question;
    control.opcode_offset = stored.opcode;
    if (stored.condition != 0) {
      control.condition_offset = control.opcode_offset + static_cast<uint32_t>(stored.condition);
    }
    control.default_width = stored.default_width;
    control.manufacturing_default = Copy(TRY(in.Bytes(stored.default_width)));
    control.standard_default = Copy(TRY(in.Bytes(stored.default_width)));
    for (size_t i = 0; i < stored.default_count; ++i) {
      const uint16_t store_id = TRY(in.U16());
      const ByteSpan value = TRY(in.Bytes(stored.default_width));
      control.defaults.push_back({store_id, Copy(value)});
    }
    return control;
  }

  ByteSpan bytes_;
  format::Header header_;
  size_t page_count_ = 0;
  SetupDataBlob blob_;
};

}  // namespace

Result<SetupDataBlob> ParseSetupDataBlob(ByteSpan bytes) {
  if (const auto header = ReadAt<format::Header>(bytes)) {
    if (auto blob = BlobReader(bytes, *header).Read()) return blob;
  }
  return Error(EFI_VOLUME_CORRUPTED);
}

}  // namespace engine
