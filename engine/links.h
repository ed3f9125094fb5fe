#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uefi/hii_config_access.h"
#include "uefi/types.h"

// What the engine needs of the subsystems above it. Each of them implements its interface and
// stores it in Links() from driver/wiring/.
namespace engine {

enum class OptionListKind { Boot, Driver };

struct ListedOption {
  uint16_t number = 0;
  bool active = false;
  bool hidden = false;
};

// The legacy boot option whose devices the user is ordering.
struct ListedLegacyGroup {
  struct Device {
    uint16_t bbs_index = 0;
    std::u16string name;
  };

  // Where the group starts in the legacy device order, in bytes.
  size_t offset = 0;
  std::vector<Device> devices;
};

// The boot manager's lists of Boot#### and Driver#### options.
class OptionListsLink {
 public:
  virtual ~OptionListsLink() = default;

  // In list order; empty before the first enumeration.
  virtual std::vector<ListedOption> Options(OptionListKind kind) const = 0;
  // The name under which the option at `position` of Options() is shown.
  virtual std::u16string OptionName(OptionListKind kind, size_t position) const = 0;
  // The number that stands for a disabled entry in a cached order. The legacy device order uses
  // the boot list's.
  virtual uint16_t DisabledMarker(OptionListKind kind) const = 0;
  virtual std::optional<ListedLegacyGroup> CurrentLegacyGroup() const = 0;
  // Finds the current group again by its option number; false when that option is gone.
  virtual bool ReselectLegacyGroup() = 0;
  // The text of a handle's device path; nothing when it has none.
  virtual std::optional<std::u16string> DescribeDevicePath(EFI_HANDLE handle) const = 0;
};

// The POST screen, which SendForm has to prepare when it is called before the boot flow.
class PostScreenLink {
 public:
  virtual ~PostScreenLink() = default;

  // Sets the POST screen up and starts it, unless that has happened already.
  virtual void EnsurePostScreen() = 0;
  virtual void ClosePostKeyTimer() = 0;
};

// The graphical setup.
class FrontEndLink {
 public:
  virtual ~FrontEndLink() = default;

  // Shows setup until the user leaves it.
  virtual EFI_STATUS RunGraphicalSetup() = 0;
  // Acts on what a driver's callback asked for: submit, discard, exit and the like.
  virtual EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) = 0;
  // A driver has begun to write to the console, which setup's screen may cover, from its callback
  // or while it takes or gives its store: it is given the screen until HideDriverConsole, once the
  // call has returned.
  virtual void ShowDriverConsole() {}
  virtual void HideDriverConsole() {}
};

// The text page browser. All but IsRunning do nothing while it has no application.
class TextBrowserLink {
 public:
  virtual ~TextBrowserLink() = default;

  virtual bool IsRunning() const = 0;
  // Everything on the screen is out of date, as after a change of language.
  virtual void RequestRedraw() = 0;
  // Builds the page with this index anew and makes it the current one.
  virtual void RebuildAndShowPage(uint16_t page) = 0;
  // Setup has ended: destroys the application, unless an outer boot flow still needs it.
  virtual void ReleaseApplication() = 0;
};

// A link that nobody connected is null, and the engine then does without.
struct EngineLinks {
  std::unique_ptr<OptionListsLink> option_lists;
  std::unique_ptr<PostScreenLink> post_screen;
  std::unique_ptr<FrontEndLink> front_end;
  std::unique_ptr<TextBrowserLink> text_browser;
};

EngineLinks& Links();

// Tells the text browser, when it runs, that everything on the screen is out of date.
void RequestTextRedraw();

}  // namespace engine
