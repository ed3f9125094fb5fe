#pragma once

#include "base/result.h"
#include "engine/model/control_record.h"
#include "textui/controls/ui_object.h"
#include "textui/layout/geometry.h"
#include "textui/screen/draw.h"

namespace textui {

// An object with a place on the screen, which may show a question or statement of a form.
class Control : public UiObject {
 public:
  // Keeps a copy of the record. EFI_UNSUPPORTED for one that is not usable, or that has no opcode
  // and is not of a type that the text UI makes itself (label, subtitle, menu bar).
  virtual EFI_STATUS Initialize(const engine::ControlRecord& record);

  // Success when the control accepts the change.
  virtual EFI_STATUS SetFocus(bool /*focused*/) { return EFI_UNSUPPORTED; }
  void SetPosition(size_t left, size_t top);
  virtual void SetSize(size_t width, size_t height);
  // A value of 0 keeps that colour.
  void SetColours(uint8_t foreground, uint8_t background);
  // The rows that the control needs in the frame, or at its present width without one.
  virtual Result<size_t> GetHeight(const FrameLayout* /*frame*/) { return Error(EFI_UNSUPPORTED); }
  void SetFrameType(FrameType type) { frame_type_ = type; }

  const engine::ControlRecord& record() const { return record_; }
  const CellRect& rect() const { return rect_; }
  uint8_t attribute() const { return foreground_ | background_; }
  bool focused() const { return focused_; }
  // The control holds input that is neither reported nor dropped yet.
  bool editing() const { return editing_; }

 protected:
  // Counts one timer action; true each time that the record's refresh period has run out.
  bool CountDownToRefresh();

  engine::ControlRecord record_;
  CellRect rect_;
  uint8_t foreground_ = 0;
  uint8_t background_ = 0;
  bool focused_ = false;
  bool editing_ = false;
  FrameType frame_type_ = FrameType::Controls;

 private:
  uint8_t ticks_since_refresh_ = 0;
};

}  // namespace textui
