#pragma once

#include <array>
#include <string>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

// What the date and the time control have in common: the bound EFI_TIME as a text, which Enter
// replaces with a pop-up of three fields with step buttons, Set and Cancel. Left and Right choose a
// field, Up and Down step it, Enter sets and Esc cancels.
//
// It reports Tick with kEditorOpened and kEditorClosed, and between them Commit: with the new
// moment for Set, and without a value for the Cancel button.
class CMomentControl : public CInteractiveWidget {
 public:
  static constexpr size_t kFields = 3;

  CTextView& GetTextView() const { return text_; }
  const std::u16string& GetText() const { return text_.GetText(); }

  bool IsEditing() const override { return popup_ != nullptr; }
  // These two only while it is editing.
  CTextView& GetFieldView(size_t field) const { return *fields_[field]; }
  size_t GetSelectedField() const { return selected_; }

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;
  void SetState(WidgetState state) override;
  CLayer* GetContentLayer() override { return &text_.GetLayer(); }
  void RefreshAppearance() override;

  void OnClick(const PointerInput& /*input*/) override {}
  void OnPointerOver(const PointerInput& /*input*/) override {}
  void OnPointerLeave(const PointerInput& /*input*/) override {}
  void OnReleasedElsewhere(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CMomentControl(CLayer& parent, platform::Colour text_colour);

  // One up or down; from either end to the other.
  static int Stepped(int value, int step, int lowest, int highest);

  virtual std::u16string FormatField(const EFI_TIME& moment, size_t field) const = 0;
  // `step` is 1 or -1.
  virtual void StepField(EFI_TIME& moment, size_t field, int step) const = 0;

 private:
  struct ButtonPictures;

  void OpenPopup(const EFI_TIME& moment);
  void BuildPopup();
  void AddButton(const platform::Rect& place, const ButtonPictures& pictures,
                 std::u16string_view label, std::function<void()> on_activate);
  void ClosePopup();
  bool Edit(EngineAction action);
  void Step(size_t field, int step);
  void ShowFields();
  void OnSet();
  void OnCancel();

  CTextView& text_;
  PropertyList properties_;  // For the pop-up, which exists only while it is open.
  CLayer* popup_ = nullptr;
  std::array<CTextView*, kFields> fields_{};
  size_t selected_ = 0;
  EFI_TIME edited_{};
  int closed_height_ = 0;
};

}  // namespace gui
