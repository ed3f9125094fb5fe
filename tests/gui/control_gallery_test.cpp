/*
 * Draws controls, displays and charts for comparison by eye, in two ways. Small samples come from
 * builders that fill a gallery cell and are listed in tables for ShowGallery, while
 * ShowLargeExhibits places big charts and open popups straight on the root, once per screen size.
 * Flat and Field supply a common themed look, and builders that use ExhibitProperties directly
 * leave that look out. The picture widgets refer to images by id, which works because the
 * fixture's constructor registers the coloured ones before a test body runs.
 */
#include "gui/widgets/animated_image.h"
#include "gui/widgets/clock_panel.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/date_control.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/graph_view.h"
#include "gui/widgets/icon_button.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/keyboard_window.h"
#include "gui/widgets/labeled_image.h"
#include "gui/widgets/marker_button.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/reorder_list.h"
#include "gui/widgets/reorder_panel.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/sliding_panel.h"
#include "gui/widgets/time_control.h"
#include "gui/widgets/toggle_switch.h"
#include "gui/widgets/two_option_selector.h"
#include "gui/widgets/value_bar.h"
#include "gui/widgets/wrap_edit_box.h"
#include "tests/gui/gallery.h"

namespace gui {
namespace {

using enum PropertyId;
using tests::At;
using tests::ExhibitHeight;
using tests::ExhibitProperties;
using tests::GalleryTest;
using tests::kExhibitWidth;
using tests::WidgetTest;

// The four colour ids stand for plain images that the ControlGallery constructor registers. Giving
// each state its own colour makes it plain in a picture which state a widget has drawn.
constexpr uint16_t kGrey = 9001;
constexpr uint16_t kAmber = 9002;
constexpr uint16_t kBlue = 9003;
constexpr uint16_t kGreen = 9004;
constexpr uint16_t kSpinner = 2323;
constexpr uint16_t kHandle = 1027;
constexpr uint16_t kCalendar = 3068;
// A leap day just before midnight, with a one-digit month and second, so that padding shows as
// well.
constexpr EFI_TIME kMoment{2024, 2, 29, 23, 59, 7, 0, 0, 0, 0, 0};

// Flat and rounded, as a theme would have it, and then `others`.
PropertyList Flat(const PropertyList& others = {}) {
  PropertyList flat{{BoxFill, true},
                    {BoxOutline, true},
                    {BoxGlow, false},
                    {BoxInset, 1},
                    {CornerRadius, 6},
                    {FillColour, 0xFF0B1117},
                    {FillColourFocused, 0xFF0B1117},
                    {FillColourHover, 0xFF1F2E3B},
                    {OutlineColour, 0xFF45596B},
                    {OutlineColourFocused, 0xFF22C3B6},
                    {ItemTextColour, platform::kWhite},
                    {ItemBackgroundFocused, 0xFF11505A}};
  // The caller's entries go last so that they can override the ones above. The large date control
  // relies on this when it passes BoxFill false.
  flat.insert(flat.end(), others.begin(), others.end());
  return ExhibitProperties(flat);
}

// The height here is a default for a gallery cell. A rectangle appended later, as
// ShowLargeExhibits does, comes after it in the list.
PropertyList Field() {
  return Flat({{Height, ScaledY(32)},
               {TextX, ScaledX(10)},
               {TextVerticalAlignment, VerticalAlignment::Middle}});
}

// The bound value is an index into the options, counted from zero, so it must be less than their
// number.
tests::Binding Choices(std::vector<std::u16string> options, size_t index = 0) {
  return {ValueKind::Choice, index, ChoiceList{std::move(options)}};
}

// A property and an enum type are both called IconPlacement, so each use is qualified. GraphStyle
// and FanTable are qualified further down for the same reason.
template <gui::IconPlacement kPlacement>
CWidget& Button(WidgetTest& test, CLayer& cell) {
  // The placement on the right gets a long German text, so that the text and the icon compete for
  // the same width. The other placements get a short word.
  return test.Add<CIconButton>(cell,
                               Flat({{PropertyId::IconPlacement, kPlacement},
                                     {IconSize, ScaledY(20)},
                                     {IconId, kSpinner},
                                     {StartX, 8},
                                     {StartY, 6},
                                     {SpacingX, 8},
                                     {TitleHorizontalAlignment, Alignment::Centre},
                                     {TitleVerticalAlignment, Alignment::Centre}}),
                               tests::Text(kPlacement == gui::IconPlacement::Right
                                               ? u"Änderungen speichern und den Rechner neu starten"
                                               : u"Save"));
}

CWidget& Marker(WidgetTest& test, CLayer& cell) {
  return test.Add<CMarkerButton>(cell,
                                 ExhibitProperties({{MarkerImageId, kAmber},
                                                    {MarkerImageIdHover, kBlue},
                                                    {TextX, 10},
                                                    {TitleVerticalAlignment, Alignment::Centre}}),
                                 tests::Text(u"Favourite"));
}

CWidget& Selector(WidgetTest& test, CLayer& cell) {
  return test.Add<CTwoOptionSelector>(
      cell,
      Flat({{Height, ScaledY(32)}, {KnobColour, 0xFF22C3B6}, {TextColourSelected, 0xFF06201F}}),
      {ValueKind::Checkbox, 1});
}

// The kind also selects the look: text gets the themed field, and the password gets bare
// properties. The sample text has 34 characters, within the limit of 40, so it is the width of the
// field and not the limit that it exceeds.
template <ValueKind kKind>
CWidget& Edit(WidgetTest& test, CLayer& cell) {
  return test.Add<CEditBox>(
      cell, kKind == ValueKind::Text ? Field() : ExhibitProperties({{TextX, 10}, {MarginY, 15}}),
      {kKind,
       std::u16string(kKind == ValueKind::Text ? u"A name that is far too long to fit" : u"secret"),
       TextLimits{0, 40}});
}

// The kind is Password, yet a wrapping box shows the characters themselves and not asterisks, so
// the wrapped lines can be read in the picture.
CWidget& WrapEdit(WidgetTest& test, CLayer& cell) {
  return test.Add<CWrapEditBox>(
      cell, Flat({{TextX, 8}, {MarginY, 6}, {SpacingY, 6}}),
      {ValueKind::Password, std::u16string(u"Notes on more than one line"), TextLimits{0, 40}});
}

CWidget& Combo(WidgetTest& test, CLayer& cell) {
  return test.Add<CComboBox>(cell, Field(), Choices({u"Enabled, with a long explanation", u"Off"}));
}

// The options mix plain texts with one that starts with a bracketed tag. Index 0 is selected, so
// the tagged one is not the current choice.
CWidget& Status(WidgetTest& test, CLayer& cell) {
  return test.Add<CComboBox>(cell, ExhibitProperties({{TextX, 10}}),
                             Choices({u"A", u"B", u"[:S_04_R____]Off"}));
}

CWidget& Options(WidgetTest& test, CLayer& cell) {
  return test.Add<COptionList>(cell, Flat({{ListAutoSize, false}}),
                               Choices({u"Auto", u"[:C_05_FFFF0000_FF0000FF]Turbo", u"Off"}));
}

// The text is passed to each widget type alike, so that one builder can serve plain images,
// labelled ones, buttons and switches.
template <typename Widget>
CWidget& Picture(WidgetTest& test, CLayer& cell) {
  return test.Add<Widget>(cell,
                          ExhibitProperties({{ImageId, kGrey},
                                             {ImageIdFocused, kAmber},
                                             {ImageIdHover, kBlue},
                                             {ImageIdHoverFocused, kGreen}}),
                          tests::Text(u"DIMM 1"));
}

CWidget& Spinner(WidgetTest& test, CLayer& cell) {
  // Both sides use ScaledY, which keeps the image square when the horizontal and vertical scales
  // differ.
  auto& spinner = test.Add<CAnimatedImage>(cell, At(0, 0, ScaledY(56), ScaledY(56)));
  spinner.SetSpinnerImage(kSpinner);
  return spinner;
}

template <typename Widget>
CWidget& Plain(WidgetTest& test, CLayer& cell) {
  return test.Add<Widget>(cell, ExhibitProperties());
}

// Date and time controls are bound to the same moment, and the kind decides which part of it is
// the value.
template <typename Control, ValueKind kKind>
CWidget& Moment(WidgetTest& test, CLayer& cell) {
  return test.Add<Control>(cell, ExhibitProperties(), {kKind, kMoment});
}

// No value is bound, because the panel reads the real-time clock itself. The time in the picture
// is therefore not kMoment.
CWidget& Clock(WidgetTest& test, CLayer& cell) {
  return test.Add<CClockPanel>(cell,
                               ExhibitProperties({{TextSize, ScaledY(26)}, {IconId, kCalendar}}));
}

CWidget& Gauge(WidgetTest& test, CLayer& cell) {
  // The smaller of the two extents is used for both sides, so the dial is square and fits the cell
  // either way. The 3 is the same number that ends the entries for the gauge and the keyboard in
  // ShowGallery, and the two should change together.
  const int side = std::min(ScaledX(kExhibitWidth), ScaledY(ExhibitHeight(3)));
  // The end angle is 45 plus a full turn, which keeps it above the start: 405 - 135 gives a sweep
  // of 270 degrees.
  return test.Add<CDialGauge>(
      cell,
      At(0, 0, side, side, {{TextColour, platform::kWhite}, {StartAngle, 135}, {EndAngle, 405}}),
      {ValueKind::Unsigned16, 300});
}

// A keyboard that sits where its window fits the cell, and draws rows of keys.
struct GalleryKeyboard : ON_SCREEN_KEYBOARD_PROTOCOL {
  static constexpr int kKey = 12;

  // Four pixels less than the cell, which with the x position of 2 leaves two pixels free on
  // either side.
  static int Width() { return ScaledX(kExhibitWidth) - 4; }
  // Chosen together with the y position, a fifth of this height. In a cell 300 pixels high the
  // keyboard gets 300 * 5 / 6 - 2 = 248 and starts at 248 / 5 = 49, so it ends at 297, inside the
  // cell.
  static int Height() { return ScaledY(ExhibitHeight(3)) * 5 / 6 - 2; }

  // The protocol is a table of function pointers, so its functions are static and carry EFIAPI to
  // match the calling convention of those pointers.
  static EFI_STATUS EFIAPI GetSizeOf(Self* /*self*/, uint32_t* width, uint32_t* height) {
    *width = Width();
    *height = Height();
    return EFI_SUCCESS;
  }
  // The y pointer comes before the x pointer in this signature, and swapping them would still
  // compile.
  static EFI_STATUS EFIAPI GetPositionOf(Self* /*self*/, uint32_t /*coordinates*/, int32_t* y,
                                         int32_t* x) {
    *x = 2;
    *y = Height() / 5;
    return EFI_SUCCESS;
  }
  // Reports success without storing anything, so GetPositionOf goes on giving the same fixed place
  // after a move.
  static EFI_STATUS EFIAPI Ignore(Self* /*self*/, uint32_t /*coordinates*/, int32_t /*y*/,
                                  int32_t /*x*/) {
    return EFI_SUCCESS;
  }
  // Fills a buffer that the caller owns, row after row without padding, so it must hold at least
  // Width() * Height() pixels. Only a local copy of the pointer advances.
  static EFI_STATUS EFIAPI DrawKeys(Self* /*self*/, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels) {
    // A pixel is four bytes in the order blue, green, red, reserved. On a little-endian machine
    // that is a 32-bit number written as 0xAARRGGBB, so colours can be stored whole.
    auto* pixel = reinterpret_cast<uint32_t*>(*pixels);
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        // The first two pixels of every twelve are gap in both directions: columns 0 and 1 are
        // light, 2 to 11 belong to a key, and 12 and 13 are light again.
        const bool gap = x % kKey < 2 || y % kKey < 2;
        *pixel++ = gap ? 0xFFEFEFEF : 0xFF5A6A78;
      }
    }
    return EFI_SUCCESS;
  }

  // The empty braces zero the whole protocol first, so a member that is not assigned below is null
  // and not indeterminate.
  GalleryKeyboard() : ON_SCREEN_KEYBOARD_PROTOCOL{} {
    GetSize = GetSizeOf;
    GetPosition = GetPositionOf;
    SetPosition = Ignore;
    Draw = DrawKeys;
  }
};

CWidget& Keyboard(WidgetTest& /*test*/, CLayer& cell) {
  // Static, so that the keyboard outlives this call and the window built on it.
  static GalleryKeyboard keyboard;
  // The window is made by the cell directly and gets the protocol as its argument, without
  // properties or a bound value.
  auto& window = cell.AddView<CKeyboardWindow>(keyboard);
  window.Redraw();
  return window;
}

// The value is two thirds of the whole, and the other members of the binding keep their defaults.
CWidget& Bar(WidgetTest& test, CLayer& cell) {
  return test.Add<CValueBar>(cell,
                             ExhibitProperties({{Height, ScaledY(12)},
                                                {CornerRadius, 6},
                                                {Background, 0xFF0B1117},
                                                {BackgroundDisabled, 0xFF5F7280}}),
                             {.value = Share{2, 3}});
}

CWidget& Samples(WidgetTest& test, CLayer& cell) {
  // The property list holds a pointer to the style, so the style needs static storage to remain
  // valid after the builder returns.
  static constexpr gui::GraphStyle kStyle{.full_scale = 100};
  auto& graph = test.Add<CGraphView>(cell, ExhibitProperties({{PropertyId::GraphStyle, &kStyle}}));
  std::vector<uint16_t> samples;
  // One sample for each pixel of width, in a sawtooth from 20 to 89 that stays below the full
  // scale of 100: x = 69 gives 89 and x = 70 drops back to 20.
  for (int x = 0; x < graph.GetLayer().GetWidth(); ++x) samples.push_back(20 + x % 70);
  graph.SetSamples(samples);
  return graph;
}

// A container that cannot scroll gets as many items as its cell has room for.
template <typename Container, Axis kAxis = Axis::Vertical, size_t kItems = 3>
CWidget& Holder(WidgetTest& test, CLayer& cell) {
  // kItems may be 1 to 3, because one item is always added and `others` has two more names. With 2
  // the container gets SSD and USB.
  auto& holder = test.Add<Container>(
      cell, ExhibitProperties({{Orientation, kAxis}, {SpacingX, 4}, {ListSpacing, 2}}));
  // Shows the content whatever visibility the container starts with.
  holder.GetContentLayer()->SetVisible(true);
  // The return type is spelled out because a lambda would otherwise deduce a value, not a
  // reference to the widget.
  const auto add = [&](const char16_t* text) -> CWidget& {
    return test.Add<CIconButton>(
        holder, Flat({{Width, ScaledX(70)}, {Height, ScaledY(24)}, {TextX, 8}}), tests::Text(text));
  };
  CWidget& first = add(u"SSD");
  const std::u16string_view others[] = {u"USB", u"DVD"};
  for (size_t i = 1; i < kItems; ++i) add(others[i - 1].data());
  return first;
}

class ControlGallery : public GalleryTest {
 protected:
  ControlGallery() {
    // The first element names std::pair so that the element type can be deduced, and the bare
    // braces after it convert to that type.
    for (const auto& [id, colour] : {std::pair{kGrey, 0xFF45596B},
                                     {kAmber, 0xFFB07A10},
                                     {kBlue, 0xFF2060A0},
                                     {kGreen, 0xFF208050}}) {
      AddImage(id, tests::SolidBmp(4, 4, colour));
    }
  }

  void ShowLargeExhibits();
};

TEST_F(ControlGallery, ControlsInEachLook) {
  ShowGallery("controls", {{u"CIconButton", 5, Button<gui::IconPlacement::None>},
                           {u"... icon on the right", 5, Button<gui::IconPlacement::Right>},
                           {u"... icon above", 5, Button<gui::IconPlacement::Above>},
                           {u"CMarkerButton", 5, Marker},
                           {u"CTwoOptionSelector", 5, Selector},
                           {u"CEditBox", 5, Edit<ValueKind::Text>},
                           {u"... password, no theme", 5, Edit<ValueKind::Password>},
                           {u"CWrapEditBox", 3, WrapEdit},
                           {u"CComboBox", 5, Combo},
                           {u"... status", 3, Status},
                           {u"COptionList", 2, Options},
                           {u"CClockPanel", 3, Clock}});
}

TEST_F(ControlGallery, DisplaysInEachLook) {
  ShowGallery("displays", {{u"CImageView", 2, Picture<CImageView>},
                           {u"CLabeledImage", 2, Picture<CLabeledImage>},
                           {u"CImageButton", 2, Picture<CImageButton>},
                           {u"CToggleSwitch", 1, Picture<CToggleSwitch>},
                           {u"CAnimatedImage", 1, Spinner},
                           {u"CSeparator", 1, Plain<CSeparator>},
                           {u"CDateControl", 3, Moment<CDateControl, ValueKind::Date>},
                           {u"CTimeControl", 3, Moment<CTimeControl, ValueKind::Time>},
                           {u"CValueBar", 2, Bar},
                           {u"CGraphView", 1, Samples}});
  // These two need more height than an ordinary sample, so they are shown in a gallery apart from
  // the smaller displays.
  ShowGallery("instruments", {{u"CDialGauge", 1, Gauge, 3}, {u"CKeyboardWindow", 1, Keyboard, 3}});
  ShowGallery("holders", {{u"CReorderList", 5, Holder<CReorderList>},
                          {u"CReorderPanel", 5, Holder<CReorderPanel>},
                          {u"CSlidingPanel", 5, Holder<CSlidingPanel, Axis::Horizontal, 2>}});
}

// Adds to the root that is currently open and clears nothing, so the caller reopens the screen
// before each call.
void ControlGallery::ShowLargeExhibits() {
  // Takes its coordinates unscaled. The list is passed by value, so `plot` can be used for two
  // charts unchanged, and the rectangle is appended last so that it follows any size already in
  // the list.
  const auto placed = [](int x, int y, int width, int height, PropertyList properties) {
    const PropertyList place = At(ScaledX(x), ScaledY(y), ScaledX(width), ScaledY(height));
    properties.insert(properties.end(), place.begin(), place.end());
    return properties;
  };
  AddBox(Root(), 0, 0, Root().GetWidth(), Root().GetHeight(), 0xFF16212B);

  ::FanTable table{.profile = FanProfile::Manual};
  // These are pixel positions in the unscaled plot, not degrees and per cent, which is why the
  // loops below scale them. Pixel rows count downwards, so the duties falling from 197 to 0 draw a
  // rising curve.
  table.manual = {{0, 100, 200, 330, 371}, {197, 170, 120, 40, 0}};
  for (uint32_t& x : table.manual.temperatures) x = ScaledX(static_cast<int>(x));
  for (uint32_t& y : table.manual.duties) y = ScaledY(static_cast<int>(y));
  const gui::GraphStyle curve{.fan_curve = true};
  const PropertyList plot = Flat(
      {{PlotX, 10}, {PlotY, 10}, {PropertyId::FanTable, &table}, {PropertyId::GraphStyle, &curve}});
  Add<CGraphView>(Root(), placed(20, 320, 515, 266, plot)).RefreshAppearance();
  auto& chart = Add<CFanCurveChart>(Root(), placed(20, 20, 515, 266, plot));
  chart.RefreshAppearance();
  // One handle image for each point of the curve, as children of the chart. They are in place
  // before SetPoints is called.
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    Add<CImageView>(chart, At(0, 0, 21, 21, {{ImageId, kHandle}}));
  }
  // Raises the middle point by 50 pixels, so the chart is handed points that differ from the ones
  // it was set up with. The duties are unsigned, so the scaled value must be at least 50.
  table.manual.duties[2] -= 50;
  chart.SetPoints(table.manual);

  Add<CDialGauge>(Root(),
                  placed(560, 20, 200, 200,
                         {{TextColour, platform::kWhite},
                          {StartAngle, 135},
                          {EndAngle, 405},
                          {FirstNeedleImageId, kSpinner}}),
                  {ValueKind::Unsigned16, 450});
  // The action opens the editor, so that its popup is part of the picture.
  Add<CDateControl>(Root(),
                    placed(790, 20, 190, 30,
                           Flat({{BoxFill, false},
                                 {BoxOutline, false},
                                 {SpacingX, 4},
                                 {SpacingY, 4},
                                 {BackgroundFocused, 0xFF11505A}})),
                    {ValueKind::Date, kMoment})
      .OnAction(EngineAction::Enter);

  // Awkward texts come first: one that is too long for a row, an empty one, a tag that is never
  // closed and a complete tag.
  std::vector<std::u16string> options{u"An option whose text needs more than one row", u"",
                                      u"[:C_FF", u"[:C_05_FFFF0000_FF0000FF]Turbo"};
  // Filling up to 255 entries makes the list far longer than the screen. Entries 4 to 254 are the
  // filler, so the selected index 4 is the first of them.
  options.resize(255, u"DDR4-3200");
  Add<CComboBox>(Root(), placed(560, 260, 220, 32, Field()), Choices(options, 4)).OpenList();
  // Opened while the first list is still open, so that the themed and the plain popup appear side
  // by side.
  Add<CComboBox>(Root(),
                 placed(800, 260, 200, 32,
                        ExhibitProperties({{ListTextColour, platform::kWhite},
                                           {ListBackgroundFocused, 0xFF35506E},
                                           {TextX, 10}})),
                 Choices({u"Without", u"a theme"}))
      .OpenList();
}

TEST_F(ControlGallery, ChartsGaugesAndOpenPopups) {
  // The width stays the same and the height changes, so the two runs differ in vertical scaling.
  // The height is also part of the picture's name, which keeps the second from replacing the
  // first.
  for (const host::Display::Size screen : {host::Display::Size{1024, 768}, {1024, 600}}) {
    Reopen(screen);
    ShowLargeExhibits();
    SavePicture("gallery-large-" + std::to_string(Root().GetHeight()));
    ExpectNoStalePixels();
  }
}

}  // namespace
}  // namespace gui
