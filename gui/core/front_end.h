#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/colour.h"

namespace gui {

// The screen for which layouts are authored.
inline constexpr int kReferenceWidth = 1024;
inline constexpr int kReferenceHeight = 768;

// All that the toolkit asks of the application built on it; see GuiApplication::SetFrontEnd. The
// defaults suit an application without pages or pop-ups. Hot keys need no entry here: an action
// that no widget takes reaches the page's container, which hands it to its item callback.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The display's size over the reference size.
  virtual float ScreenScaleX() const;
  virtual float ScreenScaleY() const;

  virtual platform::Colour ScrollBarColour() const { return platform::kWhite; }

  // The name of a day of the week, 0 being Sunday, in the language of the pages.
  virtual std::u16string WeekdayName(int day) const;

  // The text of a switch's side, in the language of the pages; in capitals for a switch that was
  // given its value before its looks.
  virtual std::u16string SwitchSideText(bool on, bool capitals) const;

  // The buttons of a date or time editor that take and drop the edit, in the language of the pages.
  virtual std::u16string EditorButtonText(bool takes_edit) const;

  // Once in every main pass: shows the page that a handler asked for, if any.
  virtual void ShowQueuedPage() {}

  // The on-screen keyboard has started a new picture: refreshes the shown page's first image.
  virtual void RefreshShownPageImage() {}

  // Shows "Invalid Input Range" until the user closes it, and then the shown page again.
  virtual void ShowInvalidInputPrompt() {}

  // Opens the warning that a text has too many lines, without waiting for it.
  virtual void ShowLineLimitWarning() {}

  // A modal pop-up is running: an option list then hands its choice to ChooseInListPopup.
  virtual bool IsPopupActive() const { return false; }
  virtual void ChooseInListPopup(uint16_t /*index*/) {}
};

// Never fails: without an application's own, this is one with the defaults.
FrontEnd& GetFrontEnd();

// An authored length in screen pixels, truncated toward zero.
int ScaledX(int length);
int ScaledY(int length);

}  // namespace gui
