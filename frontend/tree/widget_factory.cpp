#include "frontend/tree/widget_factory.h"

#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/clock_panel.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/date_control.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/graph_view.h"
#include "gui/widgets/horizontal_list_container.h"
#include "gui/widgets/icon_button.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/image_view.h"
#include "gui/widgets/labeled_image.h"
#include "gui/widgets/marker_button.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/page_container_variant.h"
#include "gui/widgets/reorder_list.h"
#include "gui/widgets/reorder_panel.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/selectable_item.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/setup_page_container.h"
#include "gui/widgets/sliding_panel.h"
#include "gui/widgets/text_label.h"
#include "gui/widgets/time_control.h"
#include "gui/widgets/toggle_switch.h"
#include "gui/widgets/tree_node_container.h"
#include "gui/widgets/two_option_selector.h"
#include "gui/widgets/value_bar.h"
#include "gui/widgets/vertical_list_container.h"
#include "gui/widgets/wrap_edit_box.h"

namespace frontend {
namespace {

template <typename Widget>
gui::CLayer& Make(gui::CLayer& parent) {
  return parent.AddView<Widget>().GetLayer();
}

gui::CLayer& MakeBareLayer(gui::CLayer& parent) {
  const gui::CLayer& screen = gui::GetRootView().GetScreenLayer();
  gui::CLayer& layer = parent.AddLayer();
  layer.SetSize(screen.GetWidth(), screen.GetHeight());
  return layer;
}

}  // namespace

gui::CLayer& CreateWidget(LayoutType type, gui::CLayer& parent) {
  switch (type) {
    case LayoutType::TextLabel:
      return Make<gui::CTextLabel>(parent);
    case LayoutType::SelectableItem:
      return Make<gui::CSelectableItem>(parent);
    case LayoutType::IconButton:
      return Make<gui::CIconButton>(parent);
    case LayoutType::TwoOptionSelector:
      return Make<gui::CTwoOptionSelector>(parent);
    case LayoutType::OptionList:
      return Make<gui::COptionList>(parent);
    case LayoutType::ImageView:
      return Make<gui::CImageView>(parent);
    case LayoutType::EditBox:
      return Make<gui::CEditBox>(parent);
    case LayoutType::ComboBox:
      return Make<gui::CComboBox>(parent);
    case LayoutType::DateControl:
      return Make<gui::CDateControl>(parent);
    case LayoutType::TimeControl:
      return Make<gui::CTimeControl>(parent);
    case LayoutType::ClockPanel:
      return Make<gui::CClockPanel>(parent);
    case LayoutType::GraphView:
      return Make<gui::CGraphView>(parent);
    case LayoutType::LabeledImage:
      return Make<gui::CLabeledImage>(parent);
    case LayoutType::Separator:
      return Make<gui::CSeparator>(parent);
    case LayoutType::AnimatedImage:
      return Make<gui::CAnimatedImage>(parent);
    case LayoutType::ToggleSwitch:
      return Make<gui::CToggleSwitch>(parent);
    case LayoutType::ImageButton:
      return Make<gui::CImageButton>(parent);
    case LayoutType::DialGauge:
      return Make<gui::CDialGauge>(parent);
    case LayoutType::ValueBar:
      return Make<gui::CValueBar>(parent);
    case LayoutType::WrapEditBox:
      return Make<gui::CWrapEditBox>(parent);
    case LayoutType::MarkerButton:
      return Make<gui::CMarkerButton>(parent);
    case LayoutType::SlidingPanel:
      return Make<gui::CSlidingPanel>(parent);
    case LayoutType::ReorderPanel:
      return Make<gui::CReorderPanel>(parent);
    case LayoutType::ReorderList:
      return Make<gui::CReorderList>(parent);
    case LayoutType::FanCurveChart:
      return Make<gui::CFanCurveChart>(parent);
    case LayoutType::PageContainer:
      return Make<gui::CPageContainer>(parent);
    case LayoutType::VerticalList:
      return Make<gui::CVerticalListContainer>(parent);
    case LayoutType::HorizontalList:
      return Make<gui::CHorizontalListContainer>(parent);
    case LayoutType::RowContainer:
      return Make<gui::CRowContainer>(parent);
    case LayoutType::TreeNode:
      return Make<gui::CTreeNodeContainer>(parent);
    case LayoutType::PopupContainer:
      return Make<gui::CPageContainerVariant>(parent);
    case LayoutType::SetupPageContainer:
      return Make<gui::CKestoSetupPageContainer>(parent);
    case LayoutType::BareLayer:
    default:
      break;
  }
  return MakeBareLayer(parent);
}

}  // namespace frontend
