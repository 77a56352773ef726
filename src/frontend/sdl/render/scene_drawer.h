#pragma once
// Draws the engine's live tree: roots in order (scene, then persistent), each object's own
// graphics (Image, Slider fill, Text, InputField) before its children, so later siblings and
// deeper children are on top — the same order the engine hit-tests in.
//
// Drawing happens in two steps. build() walks the tree into a display list of plain operations
// (rectangles, textures, clips) and hashes it; execute() runs the list on the painter. When the
// hash equals the last drawn frame's and nothing else changed, the front end skips execute()
// and the present, which makes a frame where nothing changed cost only the walk. Running the
// list draws only what can still be seen at the end (draw_list.h, occlusion.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/scroll_view.h"
#include "frontend/sdl/palette.h"
#include "frontend/sdl/render/draw_op.h"
#include "frontend/sdl/render/canvas_mapping.h"
#include "frontend/sdl/render/occlusion.h"
#include "frontend/sdl/render/painter.h"
#include "frontend/sdl/render/reveal.h"
#include "frontend/sdl/render/sprite_cache.h"
#include "frontend/sdl/render/text_cache.h"
#include "frontend/sdl/render/tweens.h"
#include "frontend/sdl/render/ui_parts.h"

namespace wordgame::sdl {

// A live scroll view and where it stands on screen, for pointer drags.
struct ScrollTarget {
  Handle<ScrollView> view;
  PixelRect viewport;
};

struct DrawSettings {
  bool highContrast = false;
  bool reducedMotion = false;  // no tile reveal: marks are drawn in the frame they appear
  ObjectRef pressed;  // the button under a held pointer, drawn pressed in
};

class SceneDrawer {
 public:
  SceneDrawer(Painter& painter, TextCache& texts, SpriteCache& sprites, const Palette& palette, TweenTracker& tweens);

  // Walks the live tree into the display list.
  void build(Engine& engine, const CanvasMapping& mapping, const DrawSettings& settings);
  // Draws the display list (the background clear included) over the whole window.
  void execute();
  // Draws only where the display list differs from the one drawn last (a bounding box of the
  // changed operations); the rest of the window keeps last frame's pixels. Returns the area
  // drawn, empty when nothing differed.
  PixelRect executeChanged();
  uint64_t hash() const { return hash_; }
  // A tile reveal runs: the next frame differs.
  bool revealing() const { return reveal_.anyMoving(); }
  const std::vector<ScrollTarget>& scrollTargets() const { return scrollTargets_; }
  size_t opCount() const { return ops_.size(); }

 private:
  struct Transform;
  struct Context;
  // `forced`: drawn although not live (a look the tile reveal still shows).
  void drawObject(const Object& object, const Rect& parentRect, Vec2 parentScale, Context context,
                  bool forced = false);
  // The children in sibling order, each with the backdrop its earlier siblings laid down.
  void drawChildren(const Object& object, const Rect& rect, Vec2 scale, const PixelRect& pixels,
                    const Context& context);
  // Clips what follows to `area` (within the clips already pushed) until the matching PopClip.
  void pushClip(const PixelRect& area, Context& context);
  // `child` as a look of a look group (render/reveal.h), or null.
  const Object* lookOf(const Object& child, bool requireLive);
  struct Reveal {
    const Object* draw = nullptr;   // the look to draw
    const Object* shown = nullptr;  // the live look it stands in for
    float squash = 1;
  };
  Reveal revealLook(const Object& object, const Rect& rect);
  void drawOwnGraphics(const Object& object, const UiParts& parts, const Rect& canvasRect, Vec2 scale,
                       const Context& context);
  void drawImage(const Object& object, const UiParts& parts, const PixelRect& rect, const Context& context);
  void drawText(const std::string& text, float fontSize, Rgba color, int alignment, bool rtl, bool bold, bool wrap,
                const PixelRect& rect, Vec2 scale, const Context& context);
  Rgba resolve(const Color& color, const Context& context) const;
  // The opaque colour a live child lays over all of its parent, if it does.
  std::optional<Rgba> coveringColour(const Object& child, bool forced = false);
  void push(const DrawOp& op);
  void drawFocusRing(Engine& engine);
  void run(const PixelRect* within);
  PixelRect changedArea() const;

  Painter& painter_;
  TextCache& texts_;
  SpriteCache& sprites_;
  const Palette& palette_;
  TweenTracker& tweens_;
  Engine* engine_ = nullptr;
  CanvasMapping mapping_;
  DrawSettings settings_;
  Rgba clearColor_;
  std::vector<DrawOp> ops_;
  std::vector<ScrollTarget> scrollTargets_;
  uint64_t hash_ = 0;
  std::vector<DrawOp> drawnOps_;  // the list as last drawn
  Occlusion visible_;             // what of ops_ shows, found afresh for each run
  UiPartsTable parts_;
  RevealTracker reveal_;
  bool haveDrawn_ = false;
  uint64_t tweenFrame_ = ~uint64_t{0};
};

}  // namespace wordgame::sdl
