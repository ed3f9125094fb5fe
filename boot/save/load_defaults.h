#pragma once

struct PromptDescriptor;

namespace engine {
class VariableCache;
}

namespace boot {

// Copies the defaults of every question into the working cache, and so calls for a reset. With a
// prompt, a text box asks first.
void LoadSetupDefaults(const engine::VariableCache& defaults,
                       const PromptDescriptor* prompt = nullptr);

}  // namespace boot
