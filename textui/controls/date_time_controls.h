#pragma once

#include "textui/controls/form_control.h"

namespace textui {

// A value of three fields, of which one is selected. While the control is being edited, that field
// shows the digits typed so far. The public steps also serve a board's own handlers.
class DateTimeControl : public FormControl {
 public:
  static constexpr size_t kFieldCount = 3;

  EFI_STATUS SetFocus(bool focused) override;

  static EFI_STATUS BuiltInDraw(DateTimeControl& control);
  static EFI_STATUS BuiltInAction(DateTimeControl& control, InputAction& action);
  static EFI_STATUS BuiltInCommit(DateTimeControl& control);

  // Both go round at the ends.
  void SelectNextField() { field_ = (field_ + 1) % kFieldCount; }
  void SelectPreviousField() { field_ = (field_ + kFieldCount - 1) % kFieldCount; }
  // Changes the selected field by one and stores the value. The field is then being edited, so the
  // driver's callback runs when it is left.
  void StepField(bool up);
  // Shifts a digit into the selected field from the right.
  void ShiftInDigit(char16_t digit);
  // The same, then draws.
  EFI_STATUS TypeDigit(char16_t digit);
  // Stores the typed digits, if there are any; the date's goes through Handlers().
  virtual EFI_STATUS CommitTypedField() { return BuiltInCommit(*this); }
  // Returns whether there were typed digits.
  bool DropTypedDigits() { return std::exchange(editing_, false); }

 protected:
  virtual int GetField(const EFI_TIME& time, size_t field) const = 0;
  virtual void SetField(EFI_TIME& time, size_t field, int value) const = 0;
  virtual size_t DigitsOf(size_t /*field*/) const { return 2; }
  virtual void StoreStepped(EFI_TIME time, bool up) = 0;
  // What stands before the first field, and between the fields.
  virtual std::u16string Opening(const EFI_TIME& time) const = 0;
  virtual char16_t Separator() const = 0;

  size_t field_ = 0;

 private:
  EFI_TIME Read() const;
  std::u16string FieldText(const EFI_TIME& time, size_t field) const;

  std::u16string typed_;
};

// Month, day and year, behind the day of the week.
class DateControl final : public DateTimeControl {
 public:
  EFI_STATUS Draw() override { return BuiltInDraw(*this); }
  EFI_STATUS HandleAction(InputAction& action) override;
  EFI_STATUS CommitTypedField() override;

 private:
  int GetField(const EFI_TIME& time, size_t field) const override;
  void SetField(EFI_TIME& time, size_t field, int value) const override;
  size_t DigitsOf(size_t field) const override;
  void StoreStepped(EFI_TIME time, bool up) override;
  std::u16string Opening(const EFI_TIME& time) const override;
  char16_t Separator() const override { return u'/'; }

  void IncrementDateField(EFI_TIME date);
  void DecrementDateField(EFI_TIME date);
};

class TimeControl final : public DateTimeControl {
 public:
  EFI_STATUS Draw() override { return BuiltInDraw(*this); }
  EFI_STATUS HandleAction(InputAction& action) override;

 private:
  int GetField(const EFI_TIME& time, size_t field) const override;
  void SetField(EFI_TIME& time, size_t field, int value) const override;
  void StoreStepped(EFI_TIME time, bool up) override;
  std::u16string Opening(const EFI_TIME& /*time*/) const override { return u"["; }
  char16_t Separator() const override { return u':'; }
};

}  // namespace textui
