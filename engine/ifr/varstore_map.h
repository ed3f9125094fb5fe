#pragma once

#include <vector>

#include "engine/ifr/parser.h"

namespace engine {

// Maps the varstores of one form set onto records of the variable table, adding those it lacks.
class VarstoreMap {
 public:
  // Gives varstore id 0 the form set's default store: the variable "Setup" with its GUID.
  VarstoreMap(const Guid& form_set, const ParseContext& context, FormTables& tables);

  static bool IsVarstore(IfrOp code);
  void AddVarstore(Opcode varstore);

  struct Place {
    EngineVariable variable;
    uint16_t offset;
  };

  // Where a question keeps its answer. One without storage gets EngineVariable::Scratch.
  Place MapQuestionVariable(Opcode question);

 private:
  struct VarstoreMapNode {
    uint16_t varstore_id;
    EngineVariable variable;
  };

  VariableRecord& Record(EngineVariable variable) { return tables_.variables[IndexOf(variable)]; }
  template <typename Predicate>
  std::optional<EngineVariable> FindVariable(Predicate matches) const;
  EngineVariable FindSetupVariable(const Guid& form_set);
  bool CanTakeOver(EngineVariable variable, const VariableRecord& declared) const;
  EngineVariable MapNamedEntry(EngineVariable store, Opcode question);
  EngineVariable AppendVariable(VariableRecord record);

  const ParseContext& context_;
  FormTables& tables_;
  std::vector<VarstoreMapNode> nodes_;
};

}  // namespace engine
