#include "gui/scene/root_view.h"

#include "base/resident.h"
#include "gui/core/application.h"
#include "gui/images/image_cache.h"
#include "gui/input/focus_chain.h"
#include "gui/input/on_screen_keyboard.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/scene/display_buffer.h"
#include "gui/scene/layer.h"
#include "gui/scene/screen_manager.h"
#include "gui/text/font_list.h"
#include "gui/text/tooltip.h"
#include "protocols/image_resource.h"

namespace gui {
namespace {

constexpr int kCursorSize = 32;

struct OpenRoot {
  WeakRef<CRootView> view;
};

CView& InitCursorView(CLayer& screen_layer) {
  auto& cursor = screen_layer.AddView<CView>();
  CLayer& layer = cursor.GetLayer();
  layer.SetSize(kCursorSize, kCursorSize);
  layer.SetPosition(screen_layer.GetWidth() / 2, screen_layer.GetHeight() / 2);
  layer.SetImageVisible(true);
  return cursor;
}

}  // namespace

CRootView::CRootView(CLayer& screen_layer)
    : CView(screen_layer),
      tooltip_(screen_layer.AddView<CTooltip>()),
      cursor_(InitCursorView(screen_layer)) {
  GetLayer().SetRepaintFlag(false);
  GetLayer().SetSize(screen_layer.GetWidth(), screen_layer.GetHeight());
  SetCursorShape(CursorShape::Arrow);
}

CLayer& CRootView::GetScreenLayer() const { return *GetLayer().GetParent(); }

void CRootView::SetCursorShape(CursorShape shape) {
  // Better the arrow than a cursor that vanishes over every button.
  ImageCache& images = GetImageCache();
  if (shape != CursorShape::Arrow &&
      images.ImageCacheGetById(kGuiImagePackage, Raw(shape)) == images.GetFallback()) {
    shape = CursorShape::Arrow;
  }
  GetCursorLayer().SetImageById(kGuiImagePackage, Raw(shape));
}

EFI_STATUS OpenScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  DisplayBuffer& display = GetDisplayBuffer();
  display.SetDisplay(output);
  CScreenManager& screen = GetScreenManager();
  TRY(screen.Open(display.GetWidth(), display.GetHeight()));
  auto& root = screen.GetScreenLayer()->AddView<CRootView>();
  Resident<OpenRoot>().view = &root;
  GetPointerDispatcher().SetRootLayer(&root.GetLayer());
  GetGuiApplication().InitGuiApplication();
  return EFI_SUCCESS;
}

void CloseScreen() {
  DisconnectOnScreenKeyboard();
  GetScreenManager().Close();
  GuiClearFocusChain();
  GuiCancelPointerCapture();
  GetGuiApplication().SetPointerDevice(nullptr);
  GetFontList().Clear();
}

bool IsScreenOpen() { return static_cast<bool>(Resident<OpenRoot>().view); }

CRootView& GetRootView() { return *Resident<OpenRoot>().view; }

}  // namespace gui
