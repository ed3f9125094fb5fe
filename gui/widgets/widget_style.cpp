#include "gui/widgets/widget_style.h"

#include "gui/scene/layer.h"
#include "gui/text/text_view.h"

namespace gui {
namespace {

using enum PropertyId;
using LookProperties = PerLook<std::optional<PropertyId>>;

constexpr LookProperties kTextColours{
    {TextColour, TextColourFocused, TextColourDisabled, TextColourHover, TextColourHoverFocused}};
constexpr LookProperties kBackgrounds{
    {Background, BackgroundFocused, BackgroundDisabled, BackgroundHover, BackgroundHoverFocused}};
constexpr LookProperties kOutlineColours{{OutlineColour, OutlineColourFocused,
                                          OutlineColourDisabled, OutlineColourHover,
                                          OutlineColourHoverFocused}};
constexpr LookProperties kFillColours{
    {FillColour, FillColourFocused, FillColourDisabled, FillColourHover, FillColourHoverFocused}};
constexpr LookProperties kImageFiles{
    {ImageFile, ImageFileFocused, std::nullopt, ImageFileHover, ImageFileHoverFocused}};
constexpr LookProperties kImagePackages{
    {ImagePackage, ImagePackageFocused, std::nullopt, ImagePackageHover, ImagePackageHoverFocused}};
constexpr LookProperties kImageIds{
    {ImageId, ImageIdFocused, std::nullopt, ImageIdHover, ImageIdHoverFocused}};
constexpr LookProperties kIconPackages{{IconPackage, IconPackageFocused, IconPackageDisabled,
                                        IconPackageHover, IconPackageHoverFocused}};
constexpr LookProperties kIconIds{
    {IconId, IconIdFocused, IconIdDisabled, IconIdHover, IconIdHoverFocused}};

void ApplyToLook(WidgetStyle& style, Look look, const PropertyRecord& property) {
  const PropertyId id = property.Id();
  if (id == kTextColours[look]) style.text[look] = property.AsColour();
  if (id == kBackgrounds[look]) style.background[look] = property.AsColour();
  if (id == kOutlineColours[look]) style.outline[look] = property.AsColour();
  if (id == kFillColours[look]) style.fill[look] = property.AsColour();
  if (id == kImageFiles[look]) style.image[look].file = property.AsGuid();
  if (id == kImagePackages[look]) style.image[look].package = property.AsGuid();
  if (id == kImageIds[look]) style.image[look].id = property.AsImageId();
  if (id == kIconPackages[look]) style.icon[look].package = property.AsGuid();
  if (id == kIconIds[look]) style.icon[look].id = property.AsImageId();
}

std::optional<Axis> AxisOf(const PropertyRecord& property) {
  for (const Axis axis : {Axis::Vertical, Axis::Horizontal}) {
    if (property.AsInt() == static_cast<int>(axis)) return axis;
  }
  return std::nullopt;
}

}  // namespace

void LookImage::Set(const Guid& guid, uint16_t image_id) {
  if (image_id == 0) {
    file = guid;
  } else {
    package = guid;
    id = image_id;
  }
}

bool LookImage::ShowOn(CLayer& layer) const {
  if (!IsSet()) return false;
  layer.SetImageById(file.value_or(package), file ? 0 : id);
  return true;
}

bool LookImage::DisplayOn(CLayer& layer) const {
  if (!ShowOn(layer)) return false;
  layer.SetImageVisible(true);
  return true;
}

LookImage LookImageProperties::ReadFrom(Properties properties) const {
  LookImage image;
  ReadProperty(properties, file, image.file);
  ReadProperty(properties, package, image.package);
  ReadProperty(properties, id, image.id);
  return image;
}

void WidgetStyle::Apply(const PropertyRecord& property) {
  switch (property.Id()) {
    case TextColourSelected:
      selected_text = property.AsColour();
      break;
    case TextSize:
      text_size = property.AsInt();
      break;
    case Font:
      font = property.AsGuid();
      break;
    case Orientation:
      metrics.orientation = AxisOf(property);
      break;
    case ExtraCrossSize:
      metrics.extra_cross_size = property.AsInt();
      break;
    case StartX:
      metrics.start.x = property.AsInt();
      break;
    case StartY:
      metrics.start.y = property.AsInt();
      break;
    case SpacingX:
      metrics.spacing.x = property.AsInt();
      break;
    case SpacingY:
      metrics.spacing.y = property.AsInt();
      break;
    case OrderId:
      metrics.order_id = static_cast<uint16_t>(property.AsInt());
      break;
    case ListStart:
      metrics.list_start = property.AsInt();
      break;
    case ListSpacing:
      metrics.list_spacing = property.AsInt();
      break;
    default:
      for (const Look look : kLooks) ApplyToLook(*this, look, property);
  }
}

void WidgetStyle::ApplyFontTo(CTextView& view) const {
  if (font) view.SetFont(font);
  if (text_size != 0) view.SetTextSize(text_size);
}

std::optional<Look> LookOfImageProperty(PropertyId id) {
  for (const Look look : kLooks) {
    if (id == kImageFiles[look] || id == kImagePackages[look] || id == kImageIds[look]) return look;
  }
  return std::nullopt;
}

}  // namespace gui
