#include "engine/ifr/varstore_map.h"

#include <algorithm>

#include "engine/ifr/fields.h"
#include "platform/firmware/variables.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

constexpr size_t kSupportedVariables = 299;
// Where the table stops growing, long after the message; further stores have no storage.
constexpr size_t kVariableCapacity = 4096;
constexpr uint16_t kDefaultVarstoreId = 0;
constexpr uint16_t kNoVarStoreInfo = 0xFFFF;

template <typename Fixed>
std::u16string NameBehind(Opcode varstore) {
  return platform::ToWide(platform::AsciiField(varstore.From(sizeof(Fixed))));
}

VariableRecord ReadVarstore(Opcode varstore) {
  VariableRecord record;
  if (varstore.code() == IfrOp::Varstore) {
    const auto fields = varstore.As<EFI_IFR_VARSTORE>();
    record.guid = varstore.As<Guid>(offsetof(EFI_IFR_VARSTORE, VendorGuid));
    record.name = NameBehind<EFI_IFR_VARSTORE>(varstore);
    record.varstore_id = fields.VarStoreId;
    record.size = fields.Size;
  } else if (varstore.code() == IfrOp::VarstoreEfi) {
    const auto fields = varstore.As<EFI_IFR_VARSTORE_EFI>();
    record.guid = varstore.As<Guid>(offsetof(EFI_IFR_VARSTORE_EFI, VendorGuid));
    record.name = NameBehind<EFI_IFR_VARSTORE_EFI>(varstore);
    record.varstore_id = fields.VarStoreId;
    record.size = fields.Size;
    record.attributes = fields.Attributes;
    record.flags.efi = true;
  } else {
    record.guid = varstore.As<Guid>(offsetof(EFI_IFR_VARSTORE_NAME_VALUE, VendorGuid));
    record.varstore_id = varstore.As<EFI_IFR_VARSTORE_NAME_VALUE>().VarStoreId;
    record.flags.name_value = true;
  }
  return record;
}

}  // namespace

template <typename Predicate>
std::optional<EngineVariable> VarstoreMap::FindVariable(Predicate matches) const {
  for (size_t index = 0; index < tables_.variables.size(); ++index) {
    if (matches(VariableAt(index), tables_.variables[index])) return VariableAt(index);
  }
  return std::nullopt;
}

VarstoreMap::VarstoreMap(const Guid& form_set, const ParseContext& context, FormTables& tables)
    : context_(context), tables_(tables) {
  nodes_.push_back({kDefaultVarstoreId, FindSetupVariable(form_set)});
}

EngineVariable VarstoreMap::FindSetupVariable(const Guid& form_set) {
  const auto found = FindVariable([&](EngineVariable, const VariableRecord& record) {
    return record.guid == form_set && (record.name == u"Setup" || record.name == u"setup");
  });
  if (found) return *found;
  VariableRecord record;
  record.guid = form_set;
  record.name = u"Setup";
  record.attributes = platform::kStoredRuntimeVariable;
  return AppendVariable(std::move(record));
}

bool VarstoreMap::IsVarstore(IfrOp code) {
  return code == IfrOp::Varstore || code == IfrOp::VarstoreEfi || code == IfrOp::VarstoreNameValue;
}

void VarstoreMap::AddVarstore(Opcode varstore) {
  VariableRecord declared = ReadVarstore(varstore);
  declared.handle = context_.handle;
  const uint16_t id = declared.varstore_id;
  const auto known = FindVariable([&](EngineVariable variable, const VariableRecord&) {
    return CanTakeOver(variable, declared);
  });
  if (!known) {
    nodes_.push_back({id, AppendVariable(std::move(declared))});
    return;
  }
  // Whether a variable is written back, and its key, are the engine's business and stay.
  VariableRecord& record = Record(*known);
  record.handle = declared.handle;
  record.flags.efi = declared.flags.efi;
  if (record.varstore_id != kResetRequestKey) record.varstore_id = id;
  if (!declared.flags.name_value) record.size = declared.size;
  nodes_.push_back({id, *known});
}

bool VarstoreMap::CanTakeOver(EngineVariable variable, const VariableRecord& declared) const {
  const VariableRecord& record = tables_.variables[IndexOf(variable)];
  if (record.guid != declared.guid || record.flags.name_value != declared.flags.name_value) {
    return false;
  }
  const bool ours = record.handle == declared.handle;
  const bool ownerless = record.handle == nullptr;
  if (declared.flags.name_value) return ours || ownerless;
  return record.name == declared.name &&
         (ours || variable == EngineVariable::Setup || IsDirectVariable(variable, record) ||
          (ownerless && record.size == declared.size));
}

VarstoreMap::Place VarstoreMap::MapQuestionVariable(Opcode question) {
  constexpr Place kNoStorage{EngineVariable::Scratch, 0};
  const auto header = question.As<EFI_IFR_QUESTION_HEADER>();
  const auto node = std::find_if(nodes_.begin(), nodes_.end(), [&](const VarstoreMapNode& n) {
    return n.varstore_id == header.VarStoreId;
  });
  if (node == nodes_.end() || node->variable == EngineVariable::Scratch) return kNoStorage;
  // An action has no answer; its variable only tells BrowserCallback which store is meant.
  if (question.code() == IfrOp::Action) return {node->variable, 0};
  if (header.VarStoreInfo == kNoVarStoreInfo) return kNoStorage;
  if (GetDateTimeStorage(question) != DateTimeStorage::Variable) return kNoStorage;
  if (Record(node->variable).flags.name_value) return {MapNamedEntry(node->variable, question), 0};
  return {node->variable, header.VarStoreInfo};
}

// Each name of a name/value store is a variable of its own.
EngineVariable VarstoreMap::MapNamedEntry(EngineVariable store, Opcode question) {
  VariableRecord entry = Record(store);
  entry.name_id = question.As<EFI_IFR_QUESTION_HEADER>().VarStoreInfo;
  entry.name = context_.host.GetName(context_.handle, entry.name_id).value_or(u"");
  entry.size = std::min<size_t>(GetStorageWidth(question), UINT16_MAX);
  if (entry.name.empty()) return EngineVariable::Scratch;

  const auto known = FindVariable([&](EngineVariable, const VariableRecord& record) {
    return record.flags.name_value && record.guid == entry.guid && record.handle == entry.handle &&
           (record.name == entry.name || record.name.empty());
  });
  if (!known) return AppendVariable(std::move(entry));
  Record(*known) = std::move(entry);
  return *known;
}

EngineVariable VarstoreMap::AppendVariable(VariableRecord record) {
  if (tables_.variables.size() == kVariableCapacity) return EngineVariable::Scratch;
  tables_.variables.push_back(std::move(record));
  if (tables_.variables.size() == kSupportedVariables + 1) {
    context_.host.ReportUnrecoverableError(u"Reached Quarn Maximum supported variables");
  }
  return VariableAt(tables_.variables.size() - 1);
}

}  // namespace engine
