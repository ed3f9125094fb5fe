#pragma once

namespace engine {
struct ControlRecord;
}

namespace frontend {

// Lets the user set, change or clear the answer of a password question. Returns at once.
void ShowPasswordPage(const engine::ControlRecord& question);

}  // namespace frontend
