#pragma once

#include <cstdint>
#include <optional>

#include "base/guid.h"
#include "gui/core/property.h"
#include "gui/layouts/axis.h"
#include "gui/widgets/look.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"
#include "protocols/image_resource.h"

namespace gui {

class CLayer;
class CTextView;

// A picture: a firmware file, or else an id in an image package.
struct LookImage {
  bool IsSet() const { return file || id != 0; }

  // With id 0 the GUID names a file; otherwise a package.
  void Set(const Guid& guid, uint16_t image_id);

  // Makes it the layer's image, without making that visible. False, and no change, when not set.
  bool ShowOn(CLayer& layer) const;

  // ShowOn, and makes the image visible.
  bool DisplayOn(CLayer& layer) const;

  std::optional<Guid> file;
  Guid package = kGuiImagePackage;
  uint16_t id = 0;
};

// The three properties that set a LookImage.
struct LookImageProperties {
  LookImage ReadFrom(Properties properties) const;

  PropertyId file;
  PropertyId package;
  PropertyId id;
};

// For containers to interpret. As authored, not scaled to the screen.
struct LayoutMetrics {
  std::optional<Axis> orientation;
  int extra_cross_size = 0;
  platform::Point start;
  platform::Point spacing;
  int list_start = 0;
  int list_spacing = 0;
  std::optional<uint16_t> order_id;
};

// How a widget wants to look. A colour of 0 means "keep the colour in force".
struct WidgetStyle {
  using Colours = PerLook<platform::Colour>;

  // Takes the value if the property is one of the style's.
  void Apply(const PropertyRecord& property);

  // Hands the font and the text size on, each if it is set.
  void ApplyFontTo(CTextView& view) const;

  Colours text{{0xFF404040}};
  Colours background;                                                 // Of the whole layer.
  Colours outline{{0xFFFFFFFF, 0xFF1CECFE, 0, 0xFF1CECFE, 0}};        // Of the box.
  Colours fill{{0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF, 0x33FFFFFF, 0}};  // Of the box.
  platform::Colour selected_text = 0;
  PerLook<LookImage> image;  // No property sets the disabled look's.
  PerLook<LookImage> icon;
  int text_size = 0;  // 0 leaves it to the widget's class.
  std::optional<Guid> font;
  LayoutMetrics metrics;
};

// The look that a property of WidgetStyle::image belongs to, if it is one.
std::optional<Look> LookOfImageProperty(PropertyId id);

}  // namespace gui
