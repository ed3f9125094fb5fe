#pragma once

#include <cstdint>

#include "base/guid.h"

enum class SataMode : uint8_t { Ahci = 0, Raid = 1 };

// The compatibility support module. Auto is only a choice, never the effective state.
enum class CsmMode : uint8_t { Auto = 0, Enabled = 1, Disabled = 2 };

// Which kinds of boot option the firmware offers.
enum class BootDeviceFilter : uint8_t { UefiAndLegacy = 0, LegacyOnly = 1, UefiOnly = 2 };

// Which option ROM of a class of devices is run.
enum class OptionRomPolicy : uint8_t { Ignore = 0, LegacyOnly = 2, LegacyFirst = 5, UefiFirst = 6 };

// The dashboard's three presets; Customized stands for any other state of the switches.
enum class TuningChoice : uint8_t { PowerSaving = 0, Normal = 1, Optimal = 2, Customized = 3 };

// The mainboard's main settings variable. The form compiler reads this definition, so the forms
// name these fields too: keep to one fixed-width field or array a line.
struct SetupVariable {
  static constexpr Guid kGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
  static constexpr char16_t kName[] = u"Setup";

  uint8_t reserved0[4];
  uint8_t post_notice_on_fast_boot;  // Show the board's POST notices in the fast-boot flow too.
  uint8_t reserved5[4];

  // Offset 9: the security device. The setup-enter hook refreshes most of these from its driver.
  uint8_t tpm_enable;
  uint8_t tpm_pending_operation;
  uint8_t tpm_enabled_state;
  uint8_t tpm_active_state;
  uint8_t tpm_firmware_selected;  // 1: keys live in the firmware and are lost with an update.
  uint8_t tpm_owned_state;
  uint8_t tpm_hardware;
  uint8_t tpm_support;
  uint8_t tpm20_device;
  uint8_t tpm_missing;  // 1: a discrete device was chosen, and none answers.
  uint8_t tpm_error;
  uint8_t tpm_device_type;
  uint8_t reserved21[4];
  uint8_t tpm_interface_type;
  uint8_t reserved26[2];
  // SHA-1, SHA-256, SHA-384, SHA-512 and SM3. Bank n holds 0 or 1 << n, except that the last of
  // the supported banks holds 0 or 1.
  uint8_t pcr_bank_active[5];
  uint8_t pcr_bank_supported[5];
  uint8_t reserved38[2];
  uint8_t tpm_discrete_selected;
  uint8_t reserved41[204];

  SataMode sata_mode;  // Offset 245.
  uint8_t reserved246[108];

  // Offset 354. With fast boot on, key 11 makes POST ask for the answer to the board's notice.
  uint8_t fast_boot_notice_key;
  uint8_t fast_boot;
  uint8_t reserved356[68];

  // Offset 424: legacy boot. The effective state is derived from the choice when settings are
  // saved.
  CsmMode csm_choice;
  CsmMode csm_state;
  uint8_t reserved426[4];
  BootDeviceFilter boot_device_filter;
  OptionRomPolicy network_rom_policy;
  OptionRomPolicy storage_rom_policy;
  OptionRomPolicy video_rom_policy;
  OptionRomPolicy other_rom_policy;
  uint8_t reserved435[3];

  // Offset 438: the graphical setup.
  uint8_t start_on_dashboard;
  TuningChoice tuning_choice;
  uint8_t no_page_slide;
  uint8_t reserved441;
  uint8_t tuning_scenario;
  uint8_t tuning_cooler;
  uint8_t reserved444[10];

  uint8_t boot_menu_key_disabled;  // Offset 454.
  uint8_t reserved455[5];
  uint8_t show_setup_key_hint;  // Offset 460: "Please press DEL or F2" under the logo.
  uint8_t reserved461[5];
  uint8_t hide_setup_logo;  // Offset 466.
  uint8_t reserved467;
};
static_assert(sizeof(SetupVariable) == 468);
