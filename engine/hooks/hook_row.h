#pragma once

#include <array>
#include <type_traits>

#include "engine/hooks/hooks.h"

// Writing the rows of a hook table.
namespace engine {
namespace hook_row_detail {

template <typename Id, auto... kFunctions>
struct RowHooks;

template <typename Return, typename... Parameters, auto... kFunctions>
struct RowHooks<HookId<Return(Parameters...)>, kFunctions...> {
  template <auto kFunction>
  static Return Call(Parameters... arguments) {
    if constexpr (std::is_void_v<Return> || std::is_void_v<decltype(kFunction(arguments...))>) {
      static_cast<void>(kFunction(arguments...));
      return Return();
    } else {
      return Return{kFunction(arguments...)};  // Braces: a status must not pass for a bool.
    }
  }

  static constexpr std::array<Return (*)(Parameters...), sizeof...(kFunctions)> kHooks{
      &Call<kFunctions>...};
};

}  // namespace hook_row_detail

// `Row<HOOK_AFTER_SAVE, First, Second>()` runs the two functions in that order. They must accept
// the arguments of the id. A result that the row does not use is dropped, and a function without a
// result counts as zero.
template <auto kId, auto... kFunctions>
constexpr HookRow Row() {
  using Hooks = hook_row_detail::RowHooks<std::remove_cv_t<decltype(kId)>, kFunctions...>;
  return {kId.value, Hooks::kHooks.data(), Hooks::kHooks.size()};
}

}  // namespace engine
