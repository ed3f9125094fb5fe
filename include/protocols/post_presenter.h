#pragma once

#include <cstddef>
#include <cstdint>

#include "protocols/post_manager.h"

struct EFI_SYSTEM_TABLE;

// What the setup driver shares with a presenter before every call. Values that the presenter may
// only read come as the input pointer, values that it may change as the output pointer.
enum class PresenterData : uint32_t {
  HiiHandle = 0,             // In: the driver's own HII handle.
  Languages = 3,             // In: PresenterLanguage[]. Out: size_t*, its entry count.
  GraphicsOutput = 4,        // In: the protocol, or null.
  PostState = 5,             // Out: PostState*.
  QuietBoot = 6,             // Out: bool*.
  PresenterValue = 7,        // Out: uint32_t*, kept by the driver for the presenter's own use.
  DisabledBootMarker = 8,    // Out: uint16_t*.
  DisabledDriverMarker = 9,  // Out: uint16_t*.
  Bgrt = 12,                 // Out: the address of the pointer to the installed table.
  BgrtKey = 13,              // Out: size_t*, the table's ACPI key.
};

struct PresenterLanguage {
  const char* code;  // Such as "en-US".
  const char16_t* wide_code;
  const char16_t* display_name;
  EFI_STRING_ID name_id;  // The display name among the driver's strings.
};
static_assert(sizeof(PresenterLanguage) == 32);

enum class PasswordCheckKind : uint32_t { Boot = 0, Setup = 1 };

// Installed by a driver that wants to draw POST's pop-ups, progress bar and password prompts in
// its own way. The post manager then hands those calls on unchanged.
struct POST_PRESENTER_PROTOCOL {
  static constexpr Guid kGuid{"113FD31A-BE8B-418B-B034-7EAFE5C60C99"};

  decltype(POST_MANAGER_PROTOCOL::ShowMessageBox) ShowMessageBox;
  decltype(POST_MANAGER_PROTOCOL::InitProgressBar) InitProgressBar;
  decltype(POST_MANAGER_PROTOCOL::AdvanceProgressBar) AdvanceProgressBar;
  void* reserved_3;
  decltype(POST_MANAGER_PROTOCOL::ShowInfoBox) ShowInfoBox;
  decltype(POST_MANAGER_PROTOCOL::ShowPostMenu) ShowPostMenu;
  decltype(POST_MANAGER_PROTOCOL::ShowMessageBoxEx) ShowMessageBoxEx;
  decltype(POST_MANAGER_PROTOCOL::ShowTextBox) ShowTextBox;
  decltype(POST_MANAGER_PROTOCOL::ShowTextEntry) ShowTextEntry;
  EFI_STATUS(EFIAPI* ReadMaskedPassword)(char16_t* buffer, size_t max_length, size_t x, size_t y);
  EFI_STATUS(EFIAPI* ShowPasswordBox)(size_t width, size_t height, size_t* x, size_t* y);
  EFI_STATUS(EFIAPI* ShowPasswordError)
  (size_t x, size_t y, size_t width, size_t height, size_t tries_left);
  // Called after each hand-over of the driver's data, before the operation itself.
  EFI_STATUS(EFIAPI* Start)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
  void* reserved_13;
  // `count` is always 1.
  EFI_STATUS(EFIAPI* SetEngineData)(PresenterData id, size_t count, void* input, void* output);
  // The whole password dialogue; returns the access level reached. `reserved` is 0.
  uint32_t(EFIAPI* CheckPassword)(PasswordCheckKind kind, size_t* attempts, size_t reserved);
};
static_assert(sizeof(POST_PRESENTER_PROTOCOL) == 16 * sizeof(void*));
