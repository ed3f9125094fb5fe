#pragma once

#include "frontend/tree/layout.h"
#include "gui/widgets/item_list.h"

namespace frontend {

enum class PasswordField { Current, New, Confirmation };

struct PasswordForm {
  bool asks_current;
  gui::TextLimits limits;
  // Sees each key that is typed into a field.
  bool (*on_key)(LayoutNode&, gui::ItemEvent&);
  void (*ok)();
  void (*cancel)();
};

Layout BuildPasswordPage(const PasswordForm& form);

}  // namespace frontend
