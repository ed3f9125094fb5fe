#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

struct EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// How far the machine has come between power-on and the loader.
enum class PostState : uint64_t {
  NotStarted = 0,
  TextPost = 1,
  QuietPost = 2,
  BootFlow = 3,  // Past its set-up; keys may be waited for.
  Setup = 4,
  GraphicalSetup = 5,
  BootMenu = 6,
  Booting = 7,
};

// The low nibble names a message box's buttons (6 to 15 act as Ok), the high nibble the
// justification of its message.
enum class BoxType : uint8_t {
  NoButtons = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  Custom = 4,
  Progress = 5,
};

enum class Justification : uint8_t { Centre = 0, Left = 1, Right = 2 };

constexpr BoxType Justified(BoxType buttons, Justification justification) {
  return static_cast<BoxType>(static_cast<uint8_t>(buttons) |
                              (static_cast<uint8_t>(justification) << 4));
}
constexpr BoxType ButtonsOf(BoxType type) {
  return static_cast<BoxType>(static_cast<uint8_t>(type) & 0x0F);
}
constexpr Justification JustificationOf(BoxType type) {
  return static_cast<Justification>(static_cast<uint8_t>(type) >> 4);
}

// A message box answers with the index of a button. Esc answers kChoiceCancel in every box.
constexpr uint8_t kChoiceOk = 0;
constexpr uint8_t kChoiceYes = 0;
constexpr uint8_t kChoiceCancel = 1;
constexpr uint8_t kChoiceNo = 1;
constexpr uint8_t kNoChoice = 255;

constexpr uint16_t kMaxCustomButtons = 4;

// The colours of an extended message box, optionally ORed with ClearScreen.
enum class BoxStyle : uint32_t {
  Normal = 0,
  Light = 1,
  Green = 3,
  Alert = 4,
  Critical = 5,
  Grey = 6,
  GreyNotice = 7,
  ClearScreen = 0x1000,
};

constexpr BoxStyle operator|(BoxStyle a, BoxStyle b) {
  return static_cast<BoxStyle>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

enum class TextBoxOperation : uint8_t { Open = 1, Update = 2, Close = 3 };

// The only mode that ShowPostTextWithAttribute accepts: the attribute of SetPostAttribute.
enum class PostTextMode : uint32_t { StoredAttribute = 1 };

// Where an image or a quiet-boot text goes; x and y count inwards from the named edges.
enum class Placement : uint32_t {
  LeftTop = 0,
  CentreTop = 1,
  RightTop = 2,
  RightCentre = 3,
  RightBottom = 4,
  CentreBottom = 5,
  LeftBottom = 6,
  LeftCentre = 7,
  Centre = 8,
  Absolute = 9,
};

// A hot key of a pop-up, and the key that a pop-up reports. All zero stands for no key.
struct PostKey {
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;

  friend bool operator==(const PostKey&, const PostKey&) = default;
};
static_assert(sizeof(PostKey) == 8);

// The title and message of a message box as string ids.
struct PromptDescriptor {
  static constexpr uint16_t kNoTitle = 0;
  // As `hii_handle`: the setup driver's own strings.
  static constexpr uint64_t kOwnStrings = ~uint64_t{0};

  constexpr PromptDescriptor() = default;
  constexpr PromptDescriptor(StringId title_id, StringId message_id)
      : title(static_cast<uint16_t>(title_id)), message(static_cast<uint16_t>(message_id)) {}

  uint8_t opcode = 0;
  uint8_t length = 0;
  uint16_t title = kNoTitle;
  uint64_t hii_handle = kOwnStrings;
  uint16_t message = 0;
};
static_assert(sizeof(PromptDescriptor) == 24);
static_assert(offsetof(PromptDescriptor, message) == 16);

enum class MenuItemKind : uint8_t {
  Normal = 0,
  Disabled = 1,  // Shown grey; cannot be chosen.
  Hidden = 2,    // Chosen only by its hot key.
  AbortKey = 3,  // Hidden; its hot key closes the menu, and Esc no longer does.
};

// Runs when its item is chosen, and may change the caller's item array. `menu` is opaque;
// `selected` counts in the shown order, hidden items last.
using PostMenuCallback = void(EFIAPI*)(void* context, void* menu, uint16_t* selected);

struct PostMenuItem {
  static constexpr uint16_t kSeparator = 0;
  // As `string_id`: the menu turns the item's kind into Hidden, in the caller's array.
  static constexpr uint16_t kHidden = 1;

  uint16_t string_id = kSeparator;
  PostKey hot_key = {};
  PostMenuCallback callback = nullptr;  // Without one, choosing the item closes the menu.
  void* context = nullptr;
  MenuItemKind kind = MenuItemKind::Normal;
};
static_assert(sizeof(PostMenuItem) == 40);
static_assert(offsetof(PostMenuItem, hot_key) == 4 && offsetof(PostMenuItem, callback) == 16 &&
              offsetof(PostMenuItem, kind) == 32);

// Values other than these accept every character, like Any.
enum class CharacterClass : uint8_t {
  Any = 0,
  Digits = 1,
  Letters = 2,
  LettersAndDigits = 3,
  Checked = 4,  // The caller's TextEntryCheck decides.
};

struct TextEntryField {
  uint16_t label = 0;
  uint8_t max_length = 0;  // In characters, at least 1.
  CharacterClass accepts = CharacterClass::Any;
  uint8_t masked = 0;
  char16_t* text = nullptr;  // The first text and the result; room for max_length + 1.
};
static_assert(sizeof(TextEntryField) == 16 && offsetof(TextEntryField, text) == 8);

// Returns non-zero to let `character` into the field that so far holds `text`.
using TextEntryCheck = uint8_t(EFIAPI*)(uint16_t field, char16_t character, const char16_t* text);

// How the boot manager hands POST to the setup driver, and how other drivers put text, progress
// and pop-ups on its screen. The table is writable: while graphical setup runs, the message box,
// menu, text box and progress bar slots hold the front end's functions. Pop-ups that wait for keys
// must be called at TPL_APPLICATION, except text entry.
struct POST_MANAGER_PROTOCOL {
  static constexpr Guid kGuid{"8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"};

  EFI_STATUS(EFIAPI* RunBootFlow)();
  // Prints a line in the scrolling POST region.
  EFI_STATUS(EFIAPI* ShowPostText)(const char16_t* text);
  // Prints at the POST cursor and leaves the cursor behind the text.
  EFI_STATUS(EFIAPI* ShowPostTextWithAttribute)(const char16_t* text, PostTextMode mode);
  EFI_STATUS(EFIAPI* ShowQuietBootText)
  (const char16_t* text, int64_t x, int64_t y, Placement placement,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  // `choice` may be null.
  EFI_STATUS(EFIAPI* ShowMessageBox)
  (const char16_t* title, const char16_t* message, BoxType type, uint8_t* choice);
  EFI_STATUS(EFIAPI* SwitchToPostScreen)();
  EFI_STATUS(EFIAPI* SetPostCursor)(size_t column, size_t row);
  EFI_STATUS(EFIAPI* GetPostCursor)(size_t* column, size_t* row);
  EFI_STATUS(EFIAPI* InitProgressBar)
  (size_t x, size_t y, size_t width, size_t height, size_t steps);
  EFI_STATUS(EFIAPI* AdvanceProgressBar)();
  PostState(EFIAPI* GetPostState)();
  // Returns at once. With `seconds` above 0 the box closes itself, and then closes `*timer`.
  EFI_STATUS(EFIAPI* ShowInfoBox)
  (const char16_t* title, const char16_t* message, size_t seconds, EFI_EVENT* timer);
  EFI_STATUS(EFIAPI* SetPostAttribute)(uint8_t attribute);
  // A null `strings` means the setup driver's own. `*selected` counts in the shown order on entry
  // and in the caller's order on return. EFI_ABORTED when the user left the menu.
  EFI_STATUS(EFIAPI* ShowPostMenu)
  (EFI_HII_HANDLE strings, uint16_t title, uint16_t help, PostMenuItem* items, uint16_t count,
   uint16_t* selected);
  // `buttons` are ids of the setup driver's strings. A hot key ends the box with `*key` set and
  // `*choice` untouched.
  EFI_STATUS(EFIAPI* ShowMessageBoxEx)
  (const char16_t* title, const char16_t* message, const char16_t* legend, BoxStyle style,
   BoxType type, const uint16_t* buttons, uint16_t button_count, const PostKey* hot_keys,
   uint16_t hot_key_count, uint8_t* choice, PostKey* key);
  // A progress box that the caller drives. `*box` is opaque; an update sets `*key` only when one
  // was pressed.
  EFI_STATUS(EFIAPI* ShowTextBox)
  (TextBoxOperation operation, const char16_t* title, const char16_t* message,
   const char16_t* legend, uint64_t percent, void** box, PostKey* key);
  EFI_STATUS(EFIAPI* GetPostAttribute)(uint8_t* attribute);
  // EFI_ABORTED, with the fields' texts unchanged, when the user cancelled.
  EFI_STATUS(EFIAPI* ShowTextEntry)
  (EFI_HII_HANDLE strings, uint16_t title, TextEntryField* fields, uint16_t count,
   TextEntryCheck check);
};
static_assert(sizeof(POST_MANAGER_PROTOCOL) == 18 * sizeof(void*));
