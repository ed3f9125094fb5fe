#pragma once

#include "engine/ifr/opcode.h"
#include "engine/model/page_record.h"

namespace engine {

// The GUID of a FORM_SET, with the class and subclass that the extensions in its scope give it.
FormSetRecord ReadFormSetClass(Opcode form_set);

// Whether the first class GUID marks the form set as one for setup to show.
bool HasSetupClass(Opcode form_set);

// The opcodes of a form set that lie outside its forms, and its forms, in order. Scopes such as
// conditions are entered.
std::vector<Opcode> ListFormSetLevel(Opcode form_set);

inline bool IsForm(IfrOp code) { return code == IfrOp::Form || code == IfrOp::FormMap; }
inline uint16_t GetFormId(Opcode form) { return form.As<EFI_IFR_FORM_MAP>().FormId; }

}  // namespace engine
