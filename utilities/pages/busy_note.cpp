#include "utilities/pages/busy_note.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "frontend/session/launcher.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "gui/core/application.h"
#include "gui/widgets/animated_image.h"
#include "platform/text/format.h"

namespace utilities {
namespace {

using namespace frontend;

enum class BusyNoteNode : uint8_t { Sign };

constexpr int kSignSide = 40;
constexpr int kTextLeft = DialogShape::kContentLeft + kSignSide + 12;

Ref<LayoutNode> BuildBusyNote(const std::u16string& text) {
  DialogShape shape{.icon = ImageId::LargeInformationIcon};
  const int text_width = shape.content_width() - (kTextLeft - DialogShape::kContentLeft);
  shape.content_height = std::max(kSignSide, ParagraphHeight(text, text_width));
  return Dialog(shape, StringId::Processing,
                {
                    Layout(LayoutType::AnimatedImage, BusyNoteNode::Sign)
                        .At(DialogShape::kContentLeft, DialogShape::kContentTop)
                        .Square(kSignSide),
                    Paragraph()
                        .At(kTextLeft, DialogShape::kContentTop)
                        .Size(text_width, shape.content_height)
                        .Text(text),
                },
                {});
}

}  // namespace

BusyNote::BusyNote(StringId what, std::u16string_view path)
    : note_(BuildBusyNote(platform::WideSPrint(engine::GetEngineString(what), path))),
      covered_(ShownPage()),
      focus_(FocusedNode()),
      held_before_(gui::GetGuiApplication().IsInputHeld()) {
  gui::GetGuiApplication().HoldInput(true);
  ShowPage(*note_);
  if (LayoutNode* node = note_->FindNodeById(BusyNoteNode::Sign)) {
    if (auto* sign = node->WidgetAs<gui::CAnimatedImage>()) {
      sign->SetSpinnerImage(static_cast<uint16_t>(ImageId::Spinner));
      sign->SetRunning(true);
    }
  }
  DrawNow();
}

BusyNote::~BusyNote() {
  UnrealizePageTree(*note_);
  if (covered_ && ShownPage() == note_.get()) {
    ShowPage(*covered_, focus_.get());
  } else if (ShownPage() == note_.get()) {
    ShowMainPage();
  }
  gui::GuiApplication& application = gui::GetGuiApplication();
  application.HoldInput(held_before_);
  DrawNow();
  application.DiscardInput();
}

Result<VolumeList> LookForVolumes() {
  const BusyNote looking(StringId::LookingForDrives, u"");
  return BuildVolumeList();
}

}  // namespace utilities
