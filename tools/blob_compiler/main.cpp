// blob_compiler SOURCE OUTPUT [PACKAGE_LIST...]
//
// Makes the setup-data blob from its source and from those of the HII package lists whose form
// sets the source names.

#include <span>

#include "engine/blob/blob_writer.h"
#include "engine/blob/form_set_compiler.h"
#include "engine/ifr/form_set_header.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "tools/blob_compiler/files.h"
#include "tools/blob_compiler/source.h"

namespace blob_compiler {
namespace {

struct InputFormSet {
  std::string path;
  Ref<engine::FormPackage> package;
};

template <typename... Args>
std::string Format(std::u16string_view format, const Args&... args) {
  return platform::ToAscii(platform::WideSPrint(format, args...));
}

std::vector<InputFormSet> ReadFormSets(std::span<const std::string> paths) {
  std::vector<InputFormSet> inputs;
  for (const std::string& path : paths) {
    auto package = engine::FormPackage::FromPackageList(ReadFile(path));
    if (package) {
      inputs.push_back({path, *package});
    } else if (package.status() != EFI_NOT_FOUND) {
      Fail(path, "the package list is malformed");
    }
  }
  return inputs;
}

void Compile(const Guid& form_set, const std::vector<InputFormSet>& inputs,
             engine::FormSetCompiler& compiler) {
  bool found = false;
  for (const auto& [path, package] : inputs) {
    if (engine::ReadFormSetClass(package->First()).guid != form_set) continue;
    found = true;
    const EFI_STATUS status = compiler.Add(package);
    if (IsError(status)) Fail(path, Format(u"cannot compile (%r) %s", status, compiler.problem()));
  }
  if (!found) Fail("blob_compiler", Format(u"no package list has the form set %g", form_set));
}

void Apply(const Restriction& restriction, engine::SetupDataBlob& blob) {
  bool found = false;
  for (const auto& page : blob.pages) {
    if (page->form_set.guid != restriction.form_set) continue;
    if (restriction.form_id && page->form_id != restriction.form_id) continue;
    for (engine::ControlRecord& control : page->controls) {
      // A rule replaces the conditions, and a check is nothing but its condition.
      if (control.IsCheck()) continue;
      if (restriction.question_id && control.question_id != restriction.question_id) continue;
      control.flags.access = restriction.rule;
      found = true;
    }
  }
  if (!found) Fail(restriction.origin, "no control matches");
}

void Run(std::span<const std::string> arguments) {
  if (arguments.size() < 2) Fail("usage", "blob_compiler SOURCE OUTPUT [PACKAGE_LIST...]");
  const Source source = ReadSource(arguments[0]);
  const std::vector<InputFormSet> inputs = ReadFormSets(arguments.subspan(2));

  engine::FormSetCompiler compiler(source.main_form_set, source.variables);
  for (const Guid& form_set : source.form_sets) Compile(form_set, inputs, compiler);
  engine::SetupDataBlob blob = compiler.Finish();
  blob.list_varstores = source.lists;
  for (const Restriction& restriction : source.restrictions) Apply(restriction, blob);
  WriteFile(arguments[1], engine::WriteSetupDataBlob(blob));
}

}  // namespace
}  // namespace blob_compiler

int main(int argc, char** argv) {
  blob_compiler::Run(std::vector<std::string>(argv + 1, argv + argc));
}
