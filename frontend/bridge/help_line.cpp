#include "frontend/bridge/help_line.h"

#include "engine/hii/strings.h"
#include "engine/model/board_forms.h"
#include "frontend/bridge/answers.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

struct HelpLine {
  WeakRef<LayoutNode> label;
  std::optional<engine::ControlRecord> subject;
};

std::u16string HelpText() {
  if (const auto& subject = InSession<HelpLine>().subject) return GetHelpText(*subject);
  const Ref<engine::PageRecord> page = CurrentEnginePage();
  const bool on_slot_page = page && IsBoardForm(*page, engine::BoardForm::GraphicsSlot);
  return on_slot_page ? engine::GetEngineString(StringId::SlotRecommendation) : u"";
}

}  // namespace

Layout EngineHelpLine() {
  Layout label = Label().Text(HelpText);
  InSession<HelpLine>().label = &label.node();
  return label;
}

void ShowHelpOf(const engine::ControlRecord* control) {
  auto& line = InSession<HelpLine>();
  line.subject = control != nullptr ? std::optional(*control) : std::nullopt;
  RefreshNow(line.label.get());
}

}  // namespace frontend
