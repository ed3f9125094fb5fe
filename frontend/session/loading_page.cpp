#include "frontend/session/loading_page.h"

#include "frontend/parts.h"
#include "frontend/session/launcher.h"
#include "frontend/session/setup_session.h"
#include "frontend/theme.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

struct LoadingPage {
  bool busy = false;
  // It takes no keys, not even the hot keys.
  Ref<LayoutNode> root =
      Group()
          .FullScreen()
          .Background(theme::kBackdrop)
          .Holding({
              Image().At(425, 330).Proportional(174, 48).Picture(ImageId::Logo).ShownIf([this] {
                return busy;
              }),
              Body()
                  .At(312, 396)
                  .Width(400)
                  .Set(kAlignCentre)
                  .TextColour(theme::kSecondaryText)
                  .Text(StringId::LoadingSetup)
                  .ShownIf([this] { return busy; }),
          });
};

void Show(bool busy) {
  auto& page = InSession<LoadingPage>();
  page.busy = busy;
  RefreshPageValues(*page.root);
  ShowPage(*page.root);
}

}  // namespace

void ShowLoadingPage() {
  Show(true);
  DrawNow();
}

void ShowPlainBackdrop() { Show(false); }

}  // namespace frontend
