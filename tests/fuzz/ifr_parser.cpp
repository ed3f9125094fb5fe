// Form sets that other drivers publish: the package list, the parse into pages and controls, and
// the expressions of the conditions and checks around each control.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/ifr/conditions.h"
#include "engine/ifr/expression.h"
#include "engine/ifr/form_package.h"
#include "engine/ifr/parser.h"
#include "engine/model/form_tables.h"
#include "tests/host_firmware/firmware.h"

namespace {

class Host : public engine::ParserHost {
 public:
  std::optional<std::u16string> GetName(EFI_HII_HANDLE, EFI_STRING_ID id) override {
    return id == 0 ? std::nullopt : std::optional<std::u16string>(u"Name");
  }
  void ReportUnrecoverableError(const char16_t*) override {}
};

void EvaluateConditions(const engine::ControlRecord& control) {
  for (engine::Opcode scope = control.condition(); scope; scope = scope.Parent()) {
    if (engine::IsCondition(scope.code()) || engine::IsCheck(scope.code())) {
      (void)engine::EvaluateExpression(control, scope);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::Firmware firmware;  // The parse allocates from its pool.
  auto package = engine::FormPackage::FromPackageList(ByteSpan(data, size));
  if (!package) return 0;
  Host host;
  engine::FormTables tables;
  if (IsError(engine::ParseFormSet(*package, {.host = host}, tables))) return 0;
  for (const auto& page : tables.pages) {
    for (const engine::ControlRecord& control : page->controls) EvaluateConditions(control);
  }
  return 0;
}
