#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/guid.h"
#include "base/ref.h"
#include "gui/core/listener.h"
#include "gui/scene/drawing_surface.h"
#include "gui/scene/layer_event.h"
#include "gui/scene/layout.h"
#include "gui/scene/view.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/paint.h"

namespace gui {

// Where a layer is put in its parent whenever it, or an ancestor, is sized.
enum class Alignment : uint8_t { Start, Centre, End, None };

enum class HitFilter : uint8_t { AnyLayer, PointerTargets };

// A node of the scene: a rectangle with a fill, an image and a view that paints over them, and
// children that are drawn on top, first to last. Every setter keeps the screen up to date.
//
// A layer belongs to its parent. To refer to one that is not a part of yourself keep a WeakRef,
// which turns null when the layer leaves the scene.
class CLayer final : public RefCounted {
 public:
  // A layer without a parent; AddLayer and AddView make the others.
  CLayer();
  ~CLayer() override;

  // ---- The tree ----

  // A new last child, of size 0, with this layer's foreground colour. The layout is not told.
  CLayer& AddLayer();

  // A new view, whose constructor takes its parent layer first.
  template <typename View, typename... Arguments>
  View& AddView(Arguments&&... arguments) {
    return *MakeRef<View>(*this, std::forward<Arguments>(arguments)...);
  }

  // Appends a layer, taking it from its former parent. The layout is not told.
  CLayer& AddChild(CLayer& child);
  void NotifyLayoutChildAdded(CLayer& child);

  // Takes the child and its subtree out of the scene for good: they lose focus, hover, capture,
  // layer timers and weak references at once, and are destroyed after the loop's pass.
  void RemoveChild(CLayer& child);
  void RemoveAllChildren();
  bool IsRemoved() const { return removed_; }

  void BringChildToFront(CLayer& child);
  void SendChildToBack(CLayer& child);
  void BringToFront();
  void SendToBack();
  // The listed children take, in this order, the places that they hold among the others.
  void ReorderChildren(std::span<CLayer* const> order);

  CLayer* GetParent() const { return parent_; }
  CLayer* GetFirstChild() const { return first_child_.get(); }
  CLayer* GetLastChild() const { return last_child_; }
  CLayer* GetNextSibling() const { return next_sibling_.get(); }
  CLayer* GetPreviousSibling() const { return previous_sibling_; }
  CView* GetDelegate() const { return delegate_.get(); }
  // True for the layer itself too.
  bool IsInside(const CLayer& ancestor) const;

  // for (CLayer& child : layer.Children()). The loop must not remove or reorder children.
  struct ChildRange {
    CLayer* at;

    ChildRange begin() const { return *this; }
    static ChildRange end() { return {nullptr}; }
    CLayer& operator*() const { return *at; }
    void operator++() { at = at->GetNextSibling(); }
    bool operator==(const ChildRange&) const = default;
  };
  ChildRange Children() const { return {GetFirstChild()}; }

  uint32_t GetId() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  // This layer or the first descendant, depth first.
  CLayer* FindById(uint32_t id);

  // ---- Geometry ----

  // Relative to the origin layer, which as a rule is the parent.
  int GetX() const { return position_.x; }
  int GetY() const { return position_.y; }
  void SetX(int x);
  void SetY(int y);
  void SetPosition(int x, int y);

  // A layer without area is not drawn, and neither are its children.
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // In screen pixels, rotation left aside.
  int GetAbsoluteX() const { return absolute_.x; }
  int GetAbsoluteY() const { return absolute_.y; }
  int OffsetXOf(const CLayer& other) const { return other.absolute_.x - absolute_.x; }
  int OffsetYOf(const CLayer& other) const { return other.absolute_.y - absolute_.y; }
  platform::Rect GetBounds() const {
    return platform::Rect::At(absolute_.x, absolute_.y, width_, height_);
  }
  bool Contains(int x, int y) const { return GetBounds().Contains(x, y); }
  bool IntersectsScreen() const;

  // Another origin than the parent is followed whenever this layer or an ancestor moves.
  CLayer* GetOrigin() const;
  void SetOrigin(CLayer* origin);
  // The origin of children added from now on, unless they keep their own.
  void SetChildOrigin(CLayer* origin);
  void SetKeepOwnOrigin(bool keep) { keep_own_origin_ = keep; }

  Alignment GetHorizontalAlignment() const { return horizontal_alignment_; }
  Alignment GetVerticalAlignment() const { return vertical_alignment_; }
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  // Kept free by the start and end alignments.
  int GetMarginX() const { return margin_.x; }
  int GetMarginY() const { return margin_.y; }
  void SetMarginX(int margin) { margin_.x = margin; }
  void SetMarginY(int margin) { margin_.y = margin; }

  // ---- Layout ----

  CLayout* GetLayout() const { return layout_.get(); }
  // Runs the layout at once. Null changes nothing.
  void SetLayout(Ref<CLayout> layout);
  // Runs the layout, if there is one, and notifies kLaidOut.
  void Layout();

  // While one lives, the layer (which may be null) neither lays out nor sizes itself; it does both
  // once at the end. Filling or refreshing a list under it takes time in proportion to its length.
  class LayoutPause {
   public:
    explicit LayoutPause(CLayer* layer);
    LayoutPause(const LayoutPause&) = delete;
    LayoutPause& operator=(const LayoutPause&) = delete;
    ~LayoutPause();

   private:
    Ref<CLayer> layer_;
  };

  // Layouts leave such a layer alone.
  bool GetFreePosition() const { return free_position_; }
  void SetFreePosition(bool free) { free_position_ = free; }

  // The size follows the visible children (or a text view's text): both ways, or one.
  bool GetAutoSize() const { return auto_size_; }
  bool GetAutoWidth() const { return auto_width_; }
  bool GetAutoHeight() const { return auto_height_; }
  void SetAutoSize(bool on) { auto_size_ = on; }
  void SetAutoWidth(bool on) { auto_width_ = on; }
  void SetAutoHeight(bool on) { auto_height_ = on; }
  void SetAutoWidthExtra(int extra) { auto_width_extra_ = extra; }
  void Autosize();
  void AutosizeAndLayout(bool relayout);

  // The nearest ancestor that clips, or else the screen layer.
  CLayer* GetClipAncestor() const;
  void MoveInsideClipAncestor();
  // Does so after every change of size.
  void SetKeepInside(bool keep) { keep_inside_ = keep; }

  // ---- Appearance ----

  // Hidden layers and their subtrees are not drawn, hit or laid out.
  bool GetVisible() const { return visible_; }
  void SetVisible(bool visible);

  // Children are drawn and hit only inside the layer.
  bool GetClip() const { return clip_; }
  void SetClip(bool clip);

  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  // With the ancestors' multiplied in.
  uint8_t GetEffectiveAlpha() const;

  // Clockwise degrees about a point of the layer; the subtree turns with it.
  int GetAngle() const { return angle_; }
  void SetAngle(int degrees);
  int GetRotationCentreX() const { return rotation_centre_.x; }
  int GetRotationCentreY() const { return rotation_centre_.y; }
  void SetRotationCentreX(int x);
  void SetRotationCentreY(int y);

  platform::Colour GetFillColour() const { return fill_colour_; }
  void SetFillColour(platform::Colour colour);
  // For the view's text and lines.
  platform::Colour GetForegroundColour() const { return foreground_colour_; }
  void SetForegroundColour(platform::Colour colour);

  // Pictures come from the image cache, and are stretched over the layer while the image is
  // visible. With id 0 the GUID names a firmware file. Pixels fill the layer's present size.
  void SetImageById(const Guid& package, uint16_t id);
  void SetImageByPath(std::string_view path);
  void SetImagePixels(ByteSpan pixels, const Guid& key);
  const platform::Bitmap* GetImage() const { return image_.get(); }
  bool GetImageVisible() const { return image_visible_; }
  void SetImageVisible(bool visible);

  // Kept for the view: what a panel paints of its box, and how a text view blurs.
  bool GetGlow() const { return glow_; }
  bool GetOutline() const { return outline_; }
  bool GetFill() const { return fill_; }
  void SetGlow(bool on) { SetPaintFlag(glow_, on); }
  void SetOutline(bool on) { SetPaintFlag(outline_, on); }
  void SetFill(bool on) { SetPaintFlag(fill_, on); }
  platform::BlurStyle GetBlurStyle() const { return blur_style_; }
  void SetBlurStyle(platform::BlurStyle style);

  // Magnifies the layer's own drawing within its unchanged bounds.
  float GetScale() const { return scale_; }
  void SetScale(float scale);

  // A margin around the layer that is redrawn with it.
  void SetShadow(bool on);
  void SetShadowSize(int size);

  // Recolours the layer's own drawing.
  void SetColourMatrix(const platform::ColourMatrix& matrix);
  void SetColourMatrixEnabled(bool enabled);

  // Blurs the whole screen beneath the layer. Any change then redraws all of it.
  void SetBlurredBackdrop(bool blurred);

  // Keeps the subtree, cut to the layer's bounds, as one picture until something in it changes.
  bool GetOffscreenMode() const { return offscreen_mode_; }
  void SetOffscreenMode(bool on);

  // ---- Painting ----

  // The layer's own drawing is out of date. Notifies kRepaintRequested.
  void Invalidate();
  bool IsDirty() const { return dirty_; }
  // Composites the layer's area again, without repainting anything.
  void AddDirtyArea();

  // Whether the layer draws anything of its own. A view, a colour or an image switches this on.
  bool GetRepaintFlag() const { return has_content_; }
  void SetRepaintFlag(bool on);
  // The promise that the layer paints every pixel opaquely.
  void SetOpaque(bool opaque);
  // Repaints draw over the last drawing instead of a cleared one.
  void SetKeepContent(bool keep) { keep_content_ = keep; }

  // Repaints the layer's own drawing if it is out of date. Compositing does this when it needs to.
  void PaintCache();
  // Null while the layer keeps no pixels: one that shows nothing, or only a fill, needs none.
  const CDrawingSurface* GetCacheSurface() const { return cache_.IsEmpty() ? nullptr : &cache_; }
  // The cache, to be drawn into directly before the next pass.
  std::span<platform::Pixel> GetPixels();
  // Hidden, or wholly beyond an edge of the screen. Such subtrees give their pixels back.
  bool IsOffScreen() const;
  void ReleaseCaches();

  // ---- Change notifications ----

  // Marks the listener pending on every change in the mask, for as long as the listener lives.
  void Subscribe(CListener& listener, ChangeMask mask);
  void Unsubscribe(CListener& listener);
  void Notify(ChangeMask changes);

  // ---- Events ----

  // To the layer's own view.
  void SendEvent(LayerEvent event);
  // To the nearest ancestor that has a view.
  void PostEvent(LayerEvent event);
  // To every view of the subtree, depth first.
  void BroadcastEvent(LayerEvent event);
  CLayer* FindAncestorWithDelegate() const;

  // ---- Pointer ----

  // The topmost layer at a screen position. The filter applies to descendants only.
  CLayer* HitTest(int x, int y, HitFilter filter);
  bool GetPointerTarget() const { return pointer_target_; }
  void SetPointerTarget(bool on) { pointer_target_ = on; }

  // To the view, or without one to the parent.
  void PointerDown(const PointerInput& input);
  void PointerUp(const PointerInput& input);
  void PressedElsewhere(const PointerInput& input);
  void PointerOver(const PointerInput& input);
  void PointerLeave(const PointerInput& input);
  // To the view only.
  void Click(const PointerInput& input);
  void Button3Down(const PointerInput& input);
  void Drag(const PointerInput& input);

  // ---- Keyboard focus ----

  // To the view only.
  bool OnAction(EngineAction action);
  void FocusIn();
  void FocusOut();
  void OnTimer(uint32_t argument);
  // Offers the action to each ancestor, the nearest first, until one takes it.
  bool OfferActionToAncestors(EngineAction action);

  bool GetFocusable() const { return focusable_; }
  void SetFocusable(bool on) { focusable_ = on; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // While the layer has the focus, its keys go to the next entry of the focus chain.
  bool GetKeyRedirect() const { return key_redirect_; }
  void SetKeyRedirect(bool on) { key_redirect_ = on; }

  // The first visible, enabled and focusable layer with a view: in `start` (which may be null) and
  // its later or earlier siblings, each with its focus child and then its children.
  static CLayer* FindNextFocusable(CLayer* start);
  static CLayer* FindPreviousFocusable(CLayer* start);

  // The layer inside this one that last led to the focus. Containers keep it.
  CLayer* GetFocusChild() const;
  void SetFocusChild(CLayer* child);

  // With tracking on, moves the focus mark to the end of the chain of focus children.
  void UpdateSelection();
  bool GetFocusMarkTracking() const { return track_selection_; }
  void SetFocusMarkTracking(bool on) { track_selection_ = on; }
  CLayer* GetSelectedDescendant() const;
  bool GetFocusMark() const { return selected_; }

 private:
  friend class Compositor;
  friend class CScreenManager;
  friend class CView;

  struct Subscription {
    WeakRef<CListener::Node> listener;
    ChangeMask mask;
  };

  // A rotated or offscreen subtree as one picture.
  struct Flattened {
    CDrawingSurface surface;  // Empty when out of date.
    platform::Point offset;   // From the layer's position.
    uint8_t alpha = 0;        // Already multiplied in.
  };

  void LinkChild(CLayer& child, CLayer* before);
  Ref<CLayer> UnlinkChild(CLayer& child);
  void MarkRemoved();
  void SetUpToRoot(bool CLayer::*flag);
  CLayer* GetInnerFocusChild() const;
  static CLayer* FindFocusable(CLayer* start, bool forward);

  void Move(platform::Point position, ChangeMask change);
  void UpdateAbsolutePosition();
  void Resize(int& side, int size, ChangeMask change);
  void Align();
  void RunLayout();

  // Call before a change to where or how the subtree is drawn.
  void Damage();
  template <typename T>
  void SetDrawingState(T& field, const T& value);
  template <typename T>
  void SetPaintingState(T& field, const T& value);
  void QueueRepaint();
  void PaintInto(CDrawingSurface& surface);
  void DropFlattenedAncestors();
  CLayer* FindOutermostRotated();
  void SetPaintFlag(bool& flag, bool on);
  void SetImage(const std::shared_ptr<const platform::Bitmap>& image);
  bool IsPlainFill() const;
  void ReleaseOffScreenCaches();

  void Select(bool selected);

  CLayer* parent_ = nullptr;
  Ref<CLayer> first_child_;
  Ref<CLayer> next_sibling_;
  CLayer* last_child_ = nullptr;
  CLayer* previous_sibling_ = nullptr;
  Ref<CView> delegate_;
  std::vector<Subscription> subscriptions_;
  uint64_t serial_;  // Counts layers in the order of their creation.
  uint32_t id_ = 0;
  bool removed_ = false;

  platform::Point position_;
  platform::Point absolute_;
  platform::Point margin_;
  int width_ = 0;
  int height_ = 0;
  WeakRef<CLayer> origin_;
  WeakRef<CLayer> child_origin_;
  bool has_own_origin_ = false;
  bool keep_own_origin_ = false;
  Alignment horizontal_alignment_ = Alignment::None;
  Alignment vertical_alignment_ = Alignment::None;
  bool subtree_aligns_ = false;

  Ref<CLayout> layout_;
  int auto_width_extra_ = 0;
  bool auto_size_ = false;
  bool auto_width_ = false;
  bool auto_height_ = false;
  bool free_position_ = false;
  bool keep_inside_ = false;
  bool laying_out_ = false;
  bool changed_in_layout_ = false;

  std::shared_ptr<const platform::Bitmap> image_;
  std::unique_ptr<platform::ColourMatrix> colour_matrix_;
  platform::Colour fill_colour_ = 0;
  platform::Colour foreground_colour_ = 0;
  platform::Point rotation_centre_;
  int angle_ = 0;
  int shadow_size_ = 0;
  float scale_ = 1;
  uint8_t alpha_ = platform::kOpaque;
  platform::BlurStyle blur_style_ = platform::BlurStyle::Normal;
  bool visible_ = true;
  bool clip_ = false;
  bool image_visible_ = false;
  bool glow_ = false;
  bool outline_ = true;
  bool fill_ = true;
  bool shadow_ = false;
  bool colour_matrix_enabled_ = false;
  bool blurred_backdrop_ = false;
  bool offscreen_mode_ = false;

  CDrawingSurface cache_;
  Flattened flattened_;
  bool dirty_ = false;
  bool has_content_ = false;
  bool opaque_ = false;
  bool keep_content_ = false;
  bool subtree_has_pixels_ = false;
  bool repaint_queued_ = false;
  bool damage_queued_ = false;

  WeakRef<CLayer> focus_child_;
  WeakRef<CLayer> selected_descendant_;
  bool focusable_ = false;
  bool enabled_ = false;
  bool key_redirect_ = false;
  bool pointer_target_ = false;
  bool track_selection_ = false;
  bool selected_ = false;
};

}  // namespace gui
