#include "boot/post_manager/presenter.h"

#include <vector>

#include "base/resident.h"
#include "base/services.h"
#include "boot/logo/bgrt.h"
#include "boot/options/option_list.h"
#include "boot/post/post_screen.h"
#include "engine/hii/languages.h"
#include "engine/state.h"
#include "textui/screen/screen.h"

namespace boot {
namespace {

// The presenter may keep the pointers that it is given, so what they point at lives here.
struct PresenterState {
  POST_PRESENTER_PROTOCOL* protocol = nullptr;
  std::vector<PresenterLanguage> languages;
  size_t language_count = 0;
  uint32_t presenter_value = 0;
};

void ListLanguages(PresenterState& state) {
  state.languages.clear();
  for (const auto& language : engine::LanguageList()) {
    state.languages.push_back({language.code.c_str(), language.wide_code.c_str(),
                               language.display_name.c_str(), language.name_id});
  }
  state.language_count = state.languages.size();
}

}  // namespace

Result<POST_PRESENTER_PROTOCOL*> ExportEngineDataToOverride() {
  auto& state = Resident<PresenterState>();
  if (state.protocol == nullptr) state.protocol = TRY(Require<POST_PRESENTER_PROTOCOL>());
  ListLanguages(state);

  const struct {
    PresenterData id;
    void* input;
    void* output;
  } shared[] = {
      {PresenterData::HiiHandle, engine::State().hii_handle, nullptr},
      {PresenterData::Languages, state.languages.data(), &state.language_count},
      {PresenterData::GraphicsOutput, textui::GraphicsOutput(), nullptr},
      {PresenterData::PostState, nullptr, &engine::State().post_state},
      {PresenterData::QuietBoot, nullptr, &QuietBoot()},
      {PresenterData::PresenterValue, nullptr, &state.presenter_value},
      {PresenterData::DisabledBootMarker, nullptr, BootOptionList().disabled_marker_address()},
      {PresenterData::DisabledDriverMarker, nullptr, DriverOptionList().disabled_marker_address()},
      {PresenterData::Bgrt, nullptr, static_cast<void*>(&InstalledBgrt().table)},
      {PresenterData::BgrtKey, nullptr, &InstalledBgrt().key},
  };
  // Only the last answer counts: a presenter need not know every id.
  EFI_STATUS status = EFI_SUCCESS;
  for (const auto& data : shared) {
    status = state.protocol->SetEngineData(data.id, 1, data.input, data.output);
  }
  state.protocol->Start(engine::State().image_handle, &System());
  TRY(status);
  return state.protocol;
}

}  // namespace boot
