#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "engine/hooks/hook_ids.h"

// Running hooks. All hooks of a row run, in table order, on the caller's stack and at its TPL. A
// caller's default runs only when the table has no row for the id, so an empty row switches it off.
namespace engine {

struct HookRow {
  uint32_t id;
  // An array of `count` pointers to functions of the signature that belongs to `id`.
  const void* hooks;
  size_t count;
};

using HookTable = std::span<const HookRow>;

// Called once by the driver's entry. Until then there are no rows.
void UseHookTable(HookTable table);

// Null when the table has no such row.
const HookRow* FindHookRow(uint32_t id);

template <typename Signature>
std::optional<std::span<Signature* const>> FindHookRange(HookId<Signature> id) {
  const HookRow* row = FindHookRow(id.value);
  if (row == nullptr) return std::nullopt;
  return std::span(static_cast<Signature* const*>(row->hooks), row->count);
}

// The hooks to run for `id`: its row, or else the default, which must outlive the result.
template <typename Signature>
std::span<Signature* const> HooksOrDefault(HookId<Signature> id, Signature* const& fallback) {
  return FindHookRange(id).value_or(std::span(&fallback, fallback != nullptr ? 1 : 0));
}

template <typename... Parameters>
void CallHooksWithArgs(HookId<void(Parameters...)> id,
                       std::type_identity_t<void (*)(Parameters...)> fallback,
                       std::type_identity_t<Parameters>... arguments) {
  for (auto* hook : HooksOrDefault(id, fallback)) hook(arguments...);
}

inline void CallHooks(HookId<void()> id, void (*fallback)() = nullptr) {
  CallHooksWithArgs(id, fallback);
}

// The last hook's result; zero when none ran.
template <typename Return, typename Parameter>
Return CallHooksReturnLast(HookId<Return(Parameter)> id,
                           std::type_identity_t<Return (*)(Parameter)> fallback,
                           std::type_identity_t<Parameter> argument) {
  Return result{};
  for (auto* hook : HooksOrDefault(id, fallback)) result = hook(argument);
  return result;
}

// True when any hook of HOOK_CHECK_BOOT_PASSWORD showed a prompt.
bool RunBootPasswordHooks(bool (*fallback)() = nullptr);

// Every hook gets its own copy of `key`.
EngineAction GetKeyAction(const KeyRecord& key, EngineAction (*fallback)(KeyRecord&) = nullptr);

EngineAction GetMouseAction(const PointerEvent& event,
                            EngineAction (*fallback)(const PointerEvent&) = nullptr);

// The scheme after each hook of HOOK_GET_COLOURS has had its say.
ColourScheme QueryColourScheme(void (*fallback)(ColourScheme&) = nullptr);

}  // namespace engine
