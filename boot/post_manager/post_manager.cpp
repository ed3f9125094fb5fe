#include "boot/post_manager/post_manager.h"

#include <algorithm>

#include "base/resident.h"
#include "base/services.h"
#include "boot/flow/boot_flow.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/logo/progress_bar.h"
#include "boot/logo/quiet_boot_text.h"
#include "boot/post/post_screen.h"
#include "boot/post_manager/popup_operations.h"
#include "boot/post_manager/presenter.h"
#include "engine/state.h"
#include "textui/screen/post_text.h"
#include "uefi/graphics_output.h"

namespace boot {
namespace {

using Presenter = POST_PRESENTER_PROTOCOL;

// An operation that a presenter takes over when there is one.
template <auto kSlot, auto kOwn, typename... Args>
EFI_STATUS EFIAPI Presented(Args... args) {
  if (const auto presenter = ExportEngineDataToOverride()) return ((*presenter)->*kSlot)(args...);
  return kOwn(args...);
}

template <auto kSlot, auto kOwn, typename... Args>
EFI_STATUS EFIAPI Popup(Args... args) {
  if (System().ConOut == nullptr) return EFI_NOT_READY;
  return Presented<kSlot, kOwn>(args...);
}

EFI_STATUS Print(const char16_t* text, textui::PostTextFlow flow) {
  if (System().ConOut == nullptr) return EFI_NOT_READY;
  if (!FlowState().post_text_enabled) return EFI_UNSUPPORTED;
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  textui::PrintPostText(text, flow);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI OnRunBootFlow() { return RunBootFlow(); }

EFI_STATUS EFIAPI ShowPostText(const char16_t* text) {
  return Print(text, textui::PostTextFlow::InRegion);
}

EFI_STATUS EFIAPI ShowPostTextWithAttribute(const char16_t* text, PostTextMode mode) {
  if (System().ConOut == nullptr) return EFI_NOT_READY;
  if (mode != PostTextMode::StoredAttribute) return EFI_UNSUPPORTED;
  return Print(text, textui::PostTextFlow::AtCursor);
}

EFI_STATUS EFIAPI OnShowQuietBootText(const char16_t* text, int64_t x, int64_t y,
                                      Placement placement, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  return ShowQuietBootText(text, {placement, x, y}, foreground, background);
}

EFI_STATUS EFIAPI OnSwitchToPostScreen() { return SwitchToPostScreen(); }

EFI_STATUS EFIAPI SetPostCursor(size_t column, size_t row) {
  if (column >= textui::ScreenColumns() || row >= textui::ScreenRows()) return EFI_UNSUPPORTED;
  textui::PostText().cursor_column = column;
  textui::PostText().cursor_row = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostCursor(size_t* column, size_t* row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = std::min(textui::PostText().cursor_column, textui::ScreenColumns() - 1);
  *row = std::min(textui::PostText().cursor_row, textui::ScreenRows() - 1);
  return EFI_SUCCESS;
}

EFI_STATUS StartProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  InitProgressBar(x, y, width, height, steps);
  return EFI_SUCCESS;
}

PostState EFIAPI GetPostState() { return engine::State().post_state; }

EFI_STATUS EFIAPI SetPostAttribute(uint8_t attribute) {
  textui::PostText().attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostAttribute(uint8_t* attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = textui::PostText().attribute;
  return EFI_SUCCESS;
}

struct PostManagerTable {
  POST_MANAGER_PROTOCOL protocol{
      .RunBootFlow = OnRunBootFlow,
      .ShowPostText = ShowPostText,
      .ShowPostTextWithAttribute = ShowPostTextWithAttribute,
      .ShowQuietBootText = OnShowQuietBootText,
      .ShowMessageBox = Popup<&Presenter::ShowMessageBox, text_popups::ShowMessageBox>,
      .SwitchToPostScreen = OnSwitchToPostScreen,
      .SetPostCursor = SetPostCursor,
      .GetPostCursor = GetPostCursor,
      .InitProgressBar = Presented<&Presenter::InitProgressBar, StartProgressBar>,
      .AdvanceProgressBar = Presented<&Presenter::AdvanceProgressBar, DrawProgressBar>,
      .GetPostState = GetPostState,
      .ShowInfoBox = Popup<&Presenter::ShowInfoBox, text_popups::ShowInfoBox>,
      .SetPostAttribute = SetPostAttribute,
      .ShowPostMenu = Popup<&Presenter::ShowPostMenu, text_popups::ShowPostMenu>,
      .ShowMessageBoxEx = Popup<&Presenter::ShowMessageBoxEx, text_popups::ShowMessageBoxEx>,
      .ShowTextBox = Popup<&Presenter::ShowTextBox, text_popups::ShowTextBox>,
      .GetPostAttribute = GetPostAttribute,
      .ShowTextEntry = Popup<&Presenter::ShowTextEntry, text_popups::ShowTextEntry>,
  };
};

}  // namespace

POST_MANAGER_PROTOCOL& PostManager() { return Resident<PostManagerTable>().protocol; }

}  // namespace boot
