"""The C++ view of a form set: one header of names, one with the bytes."""

import re

from ..sources import enum_definition, generated_header


def names_header(form_set, name, origin):
    """Ids, and a struct for each store whose layout the description decides."""
    questions = {_identifier(key): value for key, value in form_set.question_ids.items()}
    parts = [
        f'inline constexpr Guid kFormSetGuid{{"{form_set.guid}"}};\n',
        enum_definition("FormId", form_set.form_ids),
        enum_definition("QuestionId", questions),
        enum_definition("TextId", form_set.strings.names),
        *(_struct(store) for store in _variables(form_set) if not store.from_struct),
    ]
    return generated_header(origin, '#include "base/guid.h"\n\n' + _namespace(name, parts))


def package_header(form_set, name, origin, package_list):
    """The package list, and the defaults of the variables that the form set owns."""
    parts = [_array("kPackageList", package_list)]
    rows = []
    for store in _variables(form_set):
        if store.foreign:
            continue
        standard, manufacturing = f"k{store.name}Standard", f"k{store.name}Manufacturing"
        parts.append(_array(standard, store.image(store.standard_defaults)))
        parts.append(_array(manufacturing, store.image(store.manufacturing_defaults)))
        rows.append(
            f'    {{u"{store.variable}", Guid{{"{store.guid}"}}, {store.attributes}, '
            f"{standard}, {manufacturing}}},\n"
        )
    parts.append(
        f"inline constexpr std::array<FormVariable, {len(rows)}> kVariables{{{{\n"
        f"{''.join(rows)}}}}};\n"
    )
    includes = (
        f'#include <array>\n\n#include "generated/forms/{name}.h"\n'
        '#include "protocols/form_variable.h"\n\n'
    )
    return generated_header(origin, includes + _namespace(name, parts))


def _variables(form_set):
    return [store for store in form_set.stores.values() if store.kind != "namevalue" and store.size]


def _namespace(name, parts):
    return (
        f"namespace forms::{name} {{\n\n" + "\n".join(parts) + f"\n}}  // namespace forms::{name}\n"
    )


def _identifier(name):
    """Cpu.core_ratio becomes CpuCoreRatio, and Store[4] Store4."""
    return "".join(word[0].upper() + word[1:] for word in re.findall(r"[A-Za-z0-9]+", name))


def _struct(store):
    members = []
    end = 0
    for name, field in store.fields.items():
        if field.offset > end:
            members.append(f"uint8_t reserved{end}[{field.offset - end}]")
        members.append(f"{field.c_type} {name}" + (f"[{field.count}]" if field.count > 1 else ""))
        end = field.end
    if store.size > end:
        members.append(f"uint8_t {f'reserved{end}' if end else 'bytes'}[{store.size - end}]")
    return (
        f"struct [[gnu::packed]] {store.name} {{\n"
        f'  static constexpr Guid kGuid{{"{store.guid}"}};\n'
        f'  static constexpr char16_t kName[] = u"{store.variable}";\n'
        + "".join(f"  {member};\n" for member in members)
        + f"}};\nstatic_assert(sizeof({store.name}) == {store.size});\n"
    )


def _array(name, data):
    rows = (",".join(map(str, data[start : start + 32])) for start in range(0, len(data), 32))
    return f"alignas(8) inline constexpr uint8_t {name}[] = {{\n" + ",\n".join(rows) + "};\n"
