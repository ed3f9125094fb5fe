#include "engine/model/live_tables.h"

#include <algorithm>

#include "base/resident.h"
#include "base/services.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/ifr/form_set_header.h"
#include "engine/ifr/parser.h"
#include "engine/model/compiled_pages.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/hii_packages.h"
#include "engine/model/ref_targets.h"
#include "engine/model/refresh_events.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/variables.h"
#include "protocols/post_manager.h"
#include "uefi/simple_text_output.h"

namespace engine {
namespace {

constexpr platform::VariableName kDynamicPageCount{u"DynamicPageCount",
                                                   Guid{"B63BF800-F267-4F55-9217-E97FB3B69846"}};

class FirmwareParserHost : public ParserHost {
 public:
  std::optional<std::u16string> GetName(EFI_HII_HANDLE handle, EFI_STRING_ID id) override {
    return GetHiiString(handle, id);
  }

  void ReportUnrecoverableError(const char16_t* message) override {
    constexpr size_t kSecondsShown = 20;
    const auto* post = Locate<POST_MANAGER_PROTOCOL>();
    EFI_EVENT timer = nullptr;
    if (post != nullptr &&
        !IsError(post->ShowInfoBox(u" Unrecoverable Error", message, kSecondsShown, &timer))) {
      return;
    }
    if (auto* console = System().ConOut) console->OutputString(console, message);
  }
};

// Hands out the offsets in EngineVariable::Scratch. A question keeps its place, and so its answer,
// when its form set is parsed again.
class ScratchLayout {
 public:
  uint16_t OffsetOf(const ControlRecord& control) {
    const Key key{reinterpret_cast<uintptr_t>(control.handle), control.question_id,
                  GetStorageWidth(control.opcode())};
    const auto place = std::partition_point(places_.begin(), places_.end(),
                                            [&](const auto& known) { return known.first < key; });
    if (place != places_.end() && place->first == key) return place->second;
    // When the variable is full, further questions have to share their places with the first ones.
    if (used_ + key.width >= UINT16_MAX) return 0;
    places_.emplace(place, key, used_);
    return std::exchange(used_, used_ + key.width);
  }

  uint16_t size() const { return used_; }

 private:
  struct Key {
    auto operator<=>(const Key&) const = default;  // NOLINT(modernize-use-nullptr)

    uintptr_t handle;
    uint16_t question_id;
    size_t width;
  };

  std::vector<std::pair<Key, uint16_t>> places_;  // Sorted.
  uint16_t used_ = 0;
};

void ActivatePage(PageRecord& page) {
  uint16_t last_question = 0;
  for (auto control = page.controls.begin(); control != page.controls.end(); ++control) {
    if (IsQuestion(control->opcode().code())) last_question = control->question_id;
    if (control->IsCheck()) control->checked_question = last_question;
    if (!control->HasStorage()) control->offset = Resident<ScratchLayout>().OffsetOf(*control);
    if (control->flags.refreshed_by_event && IsError(RegisterRefreshEvent(*control))) {
      page.controls.erase(control, page.controls.end());
      return;
    }
  }
}

}  // namespace

Result<FormPackageEntry> ReadFormPackageEntry(EFI_HII_HANDLE handle) {
  const Ref<FormPackage> package = TRY(GetFormsPackage(handle));
  return FormPackageEntry{handle, package, ReadFormSetClass(package->First())};
}

void ParseFormSetLive(FormPackageEntry& entry, FormTables& tables) {
  FirmwareParserHost host;
  const auto& request = Database().request;
  const ParseContext context{.host = host,
                             .handle = entry.handle,
                             .compiled = HasCompiledPages(entry.form_set.guid),
                             .designated_parent_page = Selection().designated_parent_page,
                             .request = request ? &*request : nullptr};
  const EFI_STATUS status = ParseFormSet(entry.package, context, tables);
  entry.parsed = true;
  entry.dynamic = !IsError(status) && !context.compiled;
}

void ActivatePages(EFI_HII_HANDLE handle, const FormTables& tables) {
  for (const auto& page : tables.pages) {
    if (page->handle == handle) ActivatePage(*page);
  }
}

void DeactivateAllPages() {
  CloseRefreshEvents();
  Resident<ScratchLayout>() = {};
}

void PublishDynamicPageCount() {
  const auto& entries = Database().entries;
  const uint64_t count = std::count_if(entries.begin(), entries.end(),
                                       [](const FormPackageEntry& entry) { return entry.dynamic; });
  platform::WriteVariableAs(kDynamicPageCount, platform::kVolatileVariable, count);
  RefreshCachedVariable(EngineVariable::DynamicPageCount);
}

void JoinTables() {
  FormTables& tables = *Database().live;
  tables.variables[IndexOf(EngineVariable::Scratch)].size = Resident<ScratchLayout>().size();
  ResizeVariableCaches(tables.variables.size());
  Database().questions.Rebuild(tables.pages);
  ResolveRefTargets();
}

}  // namespace engine
