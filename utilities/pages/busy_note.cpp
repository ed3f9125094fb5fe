#include "utilities/pages/busy_note.h"

#include <algorithm>
#include <utility>

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "frontend/session/launcher.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "gui/widgets/animated_image.h"
#include "platform/text/format.h"
#include "utilities/volumes/volume_file.h"

namespace utilities {
namespace {

using namespace frontend;

enum class BusyNoteNode : uint8_t { Sign };

constexpr int kSignSide = 40;
// Often enough for the busy sign to turn smoothly, seldom enough to leave the transfer its time.
constexpr uint64_t kPassMilliseconds = 40;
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
      held_before_(gui::GetGuiApplication().IsInputHeld()),
      last_pass_(gui::NowMilliseconds()) {
  gui::GetGuiApplication().HoldInput(true);
  outer_ = std::exchange(BetweenSlices(), [this] {
    const uint64_t now = gui::NowMilliseconds();
    if (now - last_pass_ < kPassMilliseconds) return;
    last_pass_ = now;
    gui::GetGuiApplication().RunIdlePass();
  });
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
  BetweenSlices() = std::move(outer_);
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
