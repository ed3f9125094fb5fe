#include "engine/blob/blob_writer.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "engine/blob/blob_format.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

namespace format = blob_format;

constexpr uint32_t FlagIf(bool set, uint32_t flag) { return set ? flag : 0; }

format::Variable Stored(const VariableRecord& variable) {
  format::Variable stored{};
  stored.guid = variable.guid;
  platform::StoreText(variable.name, stored.name);
  stored.attributes = variable.attributes;
  stored.varstore_id = variable.varstore_id;
  stored.flags = FlagIf(variable.flags.no_write, format::Variable::kNoWrite) |
                 FlagIf(variable.flags.cache_only, format::Variable::kCacheOnly) |
                 FlagIf(variable.flags.efi, format::Variable::kEfi) |
                 FlagIf(variable.flags.name_value, format::Variable::kNameValue);
  stored.name_id = variable.name_id;
  stored.size = variable.size;
  return stored;
}

format::Variable Stored(const ListVarstoreRecord& list) {
  format::Variable stored{};
  stored.guid = list.guid;
  platform::StoreText(list.paths, stored.name);
  stored.varstore_id = Raw(list.role);
  stored.flags = FlagIf(list.acts_by_role, format::Variable::kActsByRole) |
                 FlagIf(list.launches_firmware_file, format::Variable::kLaunchesFirmwareFile) |
                 FlagIf(list.launches_paths, format::Variable::kLaunchesPaths) |
                 FlagIf(list.notifies_before_expansion, format::Variable::kNotifiesBeforeExpansion);
  return stored;
}

format::FormSet Stored(const CompiledFormSet& form_set) {
  return {form_set.record.guid, form_set.record.form_class, form_set.record.subclass};
}

format::Control Stored(const ControlRecord& control) {
  format::Control stored{};
  stored.variable = IndexOf(control.variable);
  stored.question_id = control.question_id;
  stored.device_path = control.device_path;
  stored.default_count = control.defaults.size();
  stored.destination_question = control.destination_question;
  stored.type = Raw(control.type);
  stored.page = control.page;
  stored.destination_page = control.destination_page;
  stored.usable = control.flags.usable;
  stored.access = Raw(control.flags.access);
  stored.reset_required = control.flags.reset_required;
  stored.read_only = control.flags.read_only;
  stored.callback = control.flags.callback;
  stored.default_from_expression = control.flags.default_from_expression;
  stored.refresh_period = control.flags.refresh_period;
  stored.refreshed_by_event = control.flags.refreshed_by_event;
  stored.storage_expressions = control.flags.storage_expressions;
  stored.help = control.help;
  stored.key = control.key;
  stored.sub_key = control.sub_key;
  stored.opcode = control.opcode_offset;
  if (control.condition_offset != 0) stored.condition = control.condition_offset - stored.opcode;
  stored.width = control.default_width;
  stored.default_width = control.default_width;
  stored.prompt = control.prompt;
  return stored;
}

format::Page Stored(const PageRecord& page, const std::vector<CompiledFormSet>& form_sets) {
  const auto form_set = std::find_if(form_sets.begin(), form_sets.end(),
                                     [&](const auto& set) { return set.record == page.form_set; });
  format::Page stored{};
  stored.form_set = form_set - form_sets.begin();
  stored.form_id = page.form_id;
  stored.title = page.title;
  stored.index = page.index;
  stored.parent = page.parent;
  stored.not_top_level = page.flags.not_top_level;
  stored.modal = page.flags.modal;
  stored.driver_page = page.flags.driver_page;
  stored.standard_form_map = page.flags.standard_form_map;
  stored.control_count = page.controls.size();
  return stored;
}

void Align(ByteWriter& out) { out.Zeros(-out.size() % format::kControlAlignment); }

// Each of these returns the offset of what it wrote.

template <typename Record>
uint32_t WriteTable(ByteWriter& out, const std::vector<Record>& records) {
  const uint32_t start = out.size();
  const size_t index_size = (1 + records.size()) * sizeof(uint32_t);
  out.U32(records.size());
  for (size_t i = 0; i < records.size(); ++i) out.U32(index_size + i * sizeof(Stored(records[i])));
  for (const Record& record : records) out.Write(Stored(record));
  return start;
}

uint32_t WriteControl(ByteWriter& area, const ControlRecord& control) {
  const uint32_t start = area.size();
  area.Write(Stored(control))
      .Append(control.manufacturing_default)
      .Append(control.standard_default);
  for (const DefaultEntry& entry : control.defaults) area.U16(entry.store_id).Append(entry.value);
  Align(area);
  return start;
}

uint32_t WritePageTable(ByteWriter& out, ByteWriter& control_area, const SetupDataBlob& blob) {
  const uint32_t start = out.size();
  out.U32(blob.pages.size()).Zeros(blob.pages.size() * sizeof(uint32_t));
  for (const auto& page : blob.pages) {
    out.Patch<uint32_t>(start + (1 + page->index) * sizeof(uint32_t), out.size());
    out.Write(Stored(*page, blob.form_sets));
    for (const ControlRecord& control : page->controls)
      out.U32(WriteControl(control_area, control));
  }
  return start;
}

}  // namespace

Bytes WriteSetupDataBlob(const SetupDataBlob& blob) {
  format::Header header;
  header.main_form_set = blob.form_sets.front().record.guid;
  ByteWriter out;
  out.Write(header);

  format::StringIds ids{};
  ids.title = blob.string_ids.title;
  ids.version = blob.string_ids.version;
  header.string_ids = out.size();
  Align(out.Write(ids));

  ByteWriter control_area;
  header.page_table = WritePageTable(out, control_area, blob);
  Align(out);
  header.control_area = out.size();
  out.Append(control_area.bytes());

  header.variable_table = WriteTable(out, blob.variables);
  header.package_table = out.size();
  for (size_t i = 1; i < blob.form_sets.size(); ++i) {
    out.Write(format::Package{blob.form_sets[i].package_length, 0});
  }
  header.varstore_list = WriteTable(out, blob.list_varstores);
  header.form_set_table = WriteTable(out, blob.form_sets);

  header.size = out.size();
  out.Patch(0, header);
  return out.Take();
}

}  // namespace engine
