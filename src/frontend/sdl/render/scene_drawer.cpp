#include "frontend/sdl/render/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "common/utf8.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frontend/sdl/render/draw_list.h"

namespace wordgame::sdl {
namespace {

constexpr float kPressedShade = 0.82f;   // colour factor of a held button
constexpr float kInputPadding = 18.0f;   // canvas units between an input field's edge and its text
constexpr float kInputFontShare = 0.42f;  // input text size as a share of the field's height
// The least contrast a text keeps with the opaque colour it stands on: 4.5 (the usual rule for
// body text) in high contrast, 3 (large bold text, which board letters and labels are) otherwise.
constexpr float kHighContrastMinimum = 4.5f;
constexpr float kNormalMinimum = 3.0f;

bool stretchesOverParent(const Object& object) {
  const RectLayout& r = object.rect();
  return r.anchorMin == Vec2{0, 0} && r.anchorMax == Vec2{1, 1};
}

// Exactly the parent's rectangle: a tile's look under its letter, a key's mark under its label.
bool coversParent(const Object& object) {
  return stretchesOverParent(object) && object.rect().position == Vec2{0, 0} && object.rect().size == Vec2{0, 0} &&
         object.scale == Vec2{1, 1};
}

// Any letter of the Arabic block (U+0600..U+06FF), where the Persian letters are.
bool containsArabicScript(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const utf8::CodePoint point = utf8::next(text, i);
    if (point.value >= 0x0600 && point.value <= 0x06FF) return true;
    i += point.length;
  }
  return false;
}


uint64_t fnv(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (i * 8)) & 0xFF;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

// Canvas units to window pixels: p * s + t (window scale and any tween scale).
struct SceneDrawer::Transform {
  float s = 1;
  float tx = 0;
  float ty = 0;
  PixelRect pixels(const Rect& r) const {
    const int x0 = static_cast<int>(std::lround(r.x * s + tx));
    const int y0 = static_cast<int>(std::lround(r.y * s + ty));
    const int x1 = static_cast<int>(std::lround((r.x + r.w) * s + tx));
    const int y1 = static_cast<int>(std::lround((r.y + r.h) * s + ty));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
  }
  // This transform after scaling by `k` around the canvas point c.
  Transform scaledAround(Vec2 c, float k) const {
    return Transform{s * k, s * (c.x - c.x * k) + tx, s * (c.y - c.y * k) + ty};
  }
};

struct SceneDrawer::Context {
  Transform xf;
  float alpha = 1;
  float pendingScale = 1;  // a tween's scale, applied at the first object that does not fill its parent
  float tweenScale = 1;    // tween scale already applied
  bool pressed = false;
  Rgba backdrop;  // the opaque colour under this object's text (its own or an ancestor's Image)
  std::vector<PixelRect>* clips = nullptr;
  float squash = 1;        // a turning tile's vertical scale (render/reveal.h)
  float squashCentre = 0;  // ... around this pixel row
  PixelRect squashed(PixelRect r) const {
    if (squash == 1) return r;
    const int y0 = static_cast<int>(std::lround(squashCentre + (static_cast<float>(r.y) - squashCentre) * squash));
    const int y1 = static_cast<int>(std::lround(squashCentre + (static_cast<float>(r.y + r.h) - squashCentre) * squash));
    return PixelRect{r.x, y0, r.w, y1 - y0};
  }
};

SceneDrawer::SceneDrawer(Painter& painter, TextCache& texts, SpriteCache& sprites, const Palette& palette,
                         TweenTracker& tweens)
    : painter_(painter), texts_(texts), sprites_(sprites), palette_(palette), tweens_(tweens) {}

void SceneDrawer::build(Engine& engine, const CanvasMapping& mapping, const DrawSettings& settings) {
  engine_ = &engine;
  mapping_ = mapping;
  settings_ = settings;
  ops_.clear();
  scrollTargets_.clear();
  // Tweens advance once per engine frame, however often the tree is drawn (a screenshot
  // redraws the current frame).
  if (engine.time().frameCount() != tweenFrame_) {
    tweenFrame_ = engine.time().frameCount();
    tweens_.beginFrame(engine.time().deltaTime());
    reveal_.beginFrame(tweenFrame_, engine.time().time());
  }
  if (settings.reducedMotion) reveal_.clear();
  clearColor_ = palette_.map(palette_.named("background"), settings.highContrast);

  std::vector<PixelRect> clips;
  Context root;
  root.xf = Transform{mapping.scale, mapping.offsetX, mapping.offsetY};
  root.clips = &clips;
  root.backdrop = clearColor_;
  const PixelRect canvas = mapping.canvasPixels();
  push(DrawOp{DrawOp::Kind::PushClip, canvas});
  clips.push_back(canvas);
  const Rect canvasRect{0, 0, mapping.canvasWidth, mapping.canvasHeight};
  for (Object* object : engine.roots()) drawObject(*object, canvasRect, Vec2{1, 1}, root);
  drawFocusRing(engine);
  push(DrawOp{DrawOp::Kind::PopClip});
  reveal_.endFrame();

  uint64_t h = 1469598103934665603ULL;
  h = fnv(h, clearColor_.packed());
  for (const DrawOp& op : ops_) {
    h = fnv(h, static_cast<uint64_t>(op.kind));
    h = fnv(h, (static_cast<uint64_t>(static_cast<uint32_t>(op.rect.x)) << 32) | static_cast<uint32_t>(op.rect.y));
    h = fnv(h, (static_cast<uint64_t>(static_cast<uint32_t>(op.rect.w)) << 32) | static_cast<uint32_t>(op.rect.h));
    h = fnv(h, (static_cast<uint64_t>(op.color.packed()) << 32) | static_cast<uint32_t>(op.radius));
    h = fnv(h, static_cast<uint64_t>(std::lround(op.amount * 10000.0f)));
    h = fnv(h, reinterpret_cast<uintptr_t>(op.texture));
  }
  hash_ = h;
}

void SceneDrawer::push(const DrawOp& op) { ops_.push_back(op); }

// The control the keyboard has focused gets a ring just outside it, in the accent colour (the
// palette maps it for high contrast), over everything else.
void SceneDrawer::drawFocusRing(Engine& engine) {
  const Button* focused = engine.input().focusedButton().get();
  if (focused == nullptr || !focused->isLive()) return;
  const Rect r = worldRect(focused->object());
  const int gap = std::max(2, static_cast<int>(std::lround(3 * mapping_.scale)));
  const int thick = std::max(2, static_cast<int>(std::lround(4 * mapping_.scale)));
  const int x0 = static_cast<int>(std::lround(r.x * mapping_.scale + mapping_.offsetX)) - gap - thick;
  const int y0 = static_cast<int>(std::lround(r.y * mapping_.scale + mapping_.offsetY)) - gap - thick;
  const int w = static_cast<int>(std::lround(r.w * mapping_.scale)) + 2 * (gap + thick);
  const int h = static_cast<int>(std::lround(r.h * mapping_.scale)) + 2 * (gap + thick);
  const Rgba ring = palette_.map(palette_.named("accent"), settings_.highContrast);
  push(DrawOp{DrawOp::Kind::Rect, PixelRect{x0, y0, w, thick}, ring});
  push(DrawOp{DrawOp::Kind::Rect, PixelRect{x0, y0 + h - thick, w, thick}, ring});
  push(DrawOp{DrawOp::Kind::Rect, PixelRect{x0, y0 + thick, thick, h - 2 * thick}, ring});
  push(DrawOp{DrawOp::Kind::Rect, PixelRect{x0 + w - thick, y0 + thick, thick, h - 2 * thick}, ring});
}

Rgba SceneDrawer::resolve(const Color& color, const Context& context) const {
  Rgba c = palette_.map(toRgba(color), settings_.highContrast);
  c.a = static_cast<uint8_t>(std::lround(static_cast<float>(c.a) * std::clamp(context.alpha, 0.0f, 1.0f)));
  if (context.pressed) {
    c.r = static_cast<uint8_t>(static_cast<float>(c.r) * kPressedShade);
    c.g = static_cast<uint8_t>(static_cast<float>(c.g) * kPressedShade);
    c.b = static_cast<uint8_t>(static_cast<float>(c.b) * kPressedShade);
  }
  return c;
}

const Object* SceneDrawer::lookOf(const Object& child, bool requireLive) {
  if ((requireLive && !child.activeInHierarchy()) || !coversParent(child)) return nullptr;
  const Image* image = parts_.of(child).image;
  if (!image || !image->enabled() || !image->sprite.empty()) return nullptr;
  return &child;
}

SceneDrawer::Reveal SceneDrawer::revealLook(const Object& object, const Rect& rect) {
  const auto& children = object.children();
  // Most objects fail on their first two children's layout, before any component is looked at.
  if (settings_.reducedMotion || children.size() < 2 || !coversParent(*children[0]) || !coversParent(*children[1])) {
    return {};
  }
  const Object* base = lookOf(*children.front(), false);
  if (!base) return {};
  int looks = 0;
  const Object* shown = nullptr;
  for (const auto& child : children) {
    if (!lookOf(*child, false)) continue;
    ++looks;
    if (child->activeInHierarchy()) shown = child.get();
  }
  if (looks < 2) return {};
  const RevealTracker::Look look = reveal_.look(object, base, shown, rect.x + rect.w / 2);
  return Reveal{look.draw, shown, look.squash};
}

void SceneDrawer::drawObject(const Object& object, const Rect& parentRect, Vec2 parentScale, Context context,
                             bool forced) {
  if (!forced && !object.activeInHierarchy()) return;
  const Rect rect = placeInParent(object, parentRect, parentScale);
  const Vec2 scale{parentScale.x * object.scale.x, parentScale.y * object.scale.y};
  const UiParts parts = parts_.of(object);

  if (const Animator* animator = parts.animator; animator && animator->isLive()) {
    const TweenLook look = tweens_.look(*animator, reveal_.turning());
    context.alpha *= look.alpha;
    context.pendingScale *= look.scale;
  }
  if (context.alpha < 1.0f / 255.0f) return;
  // A backdrop that fills its parent (a scrim) only fades; the dialog inside it pops.
  if (context.pendingScale != 1 && !stretchesOverParent(object)) {
    const Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    context.xf = context.xf.scaledAround(centre, context.pendingScale);
    context.tweenScale *= context.pendingScale;
    context.pendingScale = 1;
  }
  if (settings_.pressed.get() == &object) context.pressed = true;
  if (const Image* image = parts.image; image && image->enabled() && image->sprite.empty()) {
    const Rgba own = palette_.map(toRgba(image->color), settings_.highContrast);
    if (own.a >= 200) context.backdrop = own;
  }

  const PixelRect pixels = context.xf.pixels(rect);
  // The "Fill" child of a Slider shows the slider's value by its visible width.
  int clipsPushed = 0;
  if (object.name().size() == 4 && object.name() == "Fill" && object.parent()) {
    if (const Slider* slider = parts_.of(*object.parent()).slider; slider && slider->isLive()) {
      PixelRect visible = pixels;
      visible.w = static_cast<int>(std::lround(static_cast<float>(pixels.w) * slider->normalizedValue()));
      pushClip(visible, context);
      ++clipsPushed;
    }
  }

  drawOwnGraphics(object, parts, rect, scale, context);

  if (const ScrollView* view = parts.scrollView; view && view->isLive()) {
    scrollTargets_.push_back(ScrollTarget{object.getHandle<ScrollView>(), intersect(context.clips->back(), pixels)});
    pushClip(pixels, context);
    ++clipsPushed;
  }
  drawChildren(object, rect, scale, pixels, context);
  for (int i = 0; i < clipsPushed; ++i) {
    push(DrawOp{DrawOp::Kind::PopClip});
    context.clips->pop_back();
  }
}

void SceneDrawer::pushClip(const PixelRect& area, Context& context) {
  push(DrawOp{DrawOp::Kind::PushClip, area});
  context.clips->push_back(intersect(context.clips->back(), area));
}

void SceneDrawer::drawChildren(const Object& object, const Rect& rect, Vec2 scale, const PixelRect& pixels,
                               const Context& context) {
  // A turning tile draws its old look in place of the new one for a while, folded vertically.
  const Reveal reveal = revealLook(object, rect);
  Context childContext = context;
  if (reveal.squash != 1) {
    childContext.squash = reveal.squash;
    childContext.squashCentre = static_cast<float>(pixels.y) + static_cast<float>(pixels.h) / 2;
  }
  // A live child that covers this object with an opaque colour is what its later siblings'
  // texts stand on.
  for (const auto& child : object.children()) {
    // The shown look gives way to the one the reveal still shows.
    const Object* drawn = child.get();
    const bool substituted = reveal.draw && reveal.shown && drawn == reveal.shown && reveal.draw != reveal.shown;
    if (substituted) drawn = reveal.draw;
    drawObject(*drawn, rect, scale, childContext, substituted);
    if (const auto backdrop = coveringColour(*drawn, substituted)) childContext.backdrop = *backdrop;
  }
}

std::optional<Rgba> SceneDrawer::coveringColour(const Object& child, bool forced) {
  if ((!forced && !child.activeInHierarchy()) || !coversParent(child)) return std::nullopt;
  const Image* image = parts_.of(child).image;
  if (!image || !image->enabled() || !image->sprite.empty()) return std::nullopt;
  if (image->fillMethod != FillMethod::None && image->fillAmount < 1.0f) return std::nullopt;
  const Rgba own = palette_.map(toRgba(image->color), settings_.highContrast);
  if (own.a < 200) return std::nullopt;
  return own;
}

void SceneDrawer::drawOwnGraphics(const Object& object, const UiParts& parts, const Rect& canvasRect, Vec2 scale,
                                  const Context& context) {
  const PixelRect pixels = context.xf.pixels(canvasRect);
  if (intersect(pixels, context.clips->back()).empty()) return;
  for (const auto& component : object.components()) {
    const uint8_t kind = parts_.kindOf(*component);
    if (kind == 0 || !component->enabled()) continue;
    if (kind & UiPartsTable::kImage) {
      drawImage(object, parts, pixels, context);
    } else if (kind & UiPartsTable::kText) {
      const auto* text = static_cast<const Text*>(component.get());
      drawText(text->text, text->fontSize, resolve(text->color, context), static_cast<int>(text->alignment), text->rtl,
               text->bold, text->wrap, pixels, scale, context);
    } else if (kind & UiPartsTable::kSlider) {
      const auto* slider = static_cast<const Slider*>(component.get());
      if (object.child("Fill")) continue;  // the child shows the value
      Rgba accent = palette_.map(palette_.named("accent"), settings_.highContrast);
      accent.a = static_cast<uint8_t>(std::lround(255.0f * context.alpha));
      PixelRect bar = pixels;
      bar.w = static_cast<int>(std::lround(static_cast<float>(pixels.w) * slider->normalizedValue()));
      push(DrawOp{DrawOp::Kind::RoundedRect, bar, accent, pixels.h / 2});
    } else if (kind & UiPartsTable::kInputField) {
      const auto* field = static_cast<const InputField*>(component.get());
      const bool empty = field->text.empty();
      const Rgba color = palette_.map(palette_.named(empty ? "text.dim" : "text.primary"), settings_.highContrast);
      Rgba c = color;
      c.a = static_cast<uint8_t>(std::lround(255.0f * context.alpha));
      const std::string& shown = empty ? field->placeholder : field->text;
      const bool rightToLeft = empty || containsArabicScript(shown);
      const int pad = static_cast<int>(std::lround(kInputPadding * context.xf.s));
      PixelRect inner{pixels.x + pad, pixels.y, pixels.w - 2 * pad, pixels.h};
      const float fontSize = canvasRect.h / std::max(0.01f, scale.y) * kInputFontShare;
      drawText(shown, fontSize, c, rightToLeft ? static_cast<int>(TextAlignment::Right) : static_cast<int>(TextAlignment::Left),
               rightToLeft, false, false, inner, scale, context);
      const bool focused = engine_->input().focused().get() == field;
      const bool caretOn = std::fmod(engine_->time().realtime(), 1.0) < 0.5;
      if (focused && caretOn && field->interactable) {
        // The caret stands where the next letter goes: left of right-to-left text.
        const TextTexture& shaped = texts_.get(TextKey{field->text, std::max(4, static_cast<int>(std::lround(fontSize * mapping_.scale * scale.y))),
                                                       FontWeight::Regular, rightToLeft ? BaseDirection::RightToLeft : BaseDirection::Auto, 0,
                                                       rightToLeft ? LineAlign::Right : LineAlign::Left});
        const int inkWidth = empty ? 0 : static_cast<int>(static_cast<float>(shaped.width - 2 * shaped.margin) * context.tweenScale);
        const int caretX = rightToLeft ? inner.x + inner.w - inkWidth - 3 : inner.x + inkWidth + 1;
        const int caretH = pixels.h / 2;
        Rgba caret = palette_.map(palette_.named("accent"), settings_.highContrast);
        push(DrawOp{DrawOp::Kind::Rect, PixelRect{caretX, pixels.y + (pixels.h - caretH) / 2, std::max(2, pad / 6), caretH}, caret});
      }
    }
  }
}

void SceneDrawer::drawImage(const Object& object, const UiParts& parts, const PixelRect& unsquashed, const Context& context) {
  const Image& image = *parts.image;
  (void)object;
  const PixelRect rect = context.squashed(unsquashed);
  const Rgba color = resolve(image.color, context);
  if (color.a == 0 || rect.empty()) return;
  const int radius = static_cast<int>(std::lround(image.cornerRadius * context.xf.s));
  SDL_Texture* sprite = image.sprite.empty() ? nullptr : sprites_.get(image.sprite.name);

  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (image.fillMethod == FillMethod::Radial && !sprite) {
    push(DrawOp{DrawOp::Kind::Radial, rect, color, 0, amount});
    return;
  }
  PixelRect visible = rect;
  if (image.fillMethod == FillMethod::Horizontal) {
    visible.w = static_cast<int>(std::lround(static_cast<float>(rect.w) * amount));
  } else if (image.fillMethod == FillMethod::Vertical) {
    visible.h = static_cast<int>(std::lround(static_cast<float>(rect.h) * amount));
    visible.y = rect.y + rect.h - visible.h;
  }
  if (visible.empty()) return;
  const bool clipped = !(visible == rect);
  if (clipped) push(DrawOp{DrawOp::Kind::PushClip, visible});

  // Buttons and panels stand off the surface with a soft drop shadow; cells lie flat.
  const bool raised = !sprite && image.fillMethod == FillMethod::None && (parts.button || image.cornerRadius >= 20) &&
                      color.a > 200 && !context.pressed;
  if (raised) {
    const int drop = std::clamp(radius / 3, 2, 10);
    const Rgba shadow{0, 0, 0, static_cast<uint8_t>(std::lround(80.0f * context.alpha))};
    push(DrawOp{DrawOp::Kind::RoundedRect, PixelRect{rect.x, rect.y + drop, rect.w, rect.h}, shadow, radius});
  }
  if (sprite) {
    push(DrawOp{DrawOp::Kind::Texture, rect, color, 0, 0, sprite});
  } else {
    push(DrawOp{DrawOp::Kind::RoundedRect, rect, color, radius});
  }
  if (clipped) push(DrawOp{DrawOp::Kind::PopClip});
}

void SceneDrawer::drawText(const std::string& text, float fontSize, Rgba color, int alignment, bool rtl, bool bold,
                           bool wrap, const PixelRect& rect, Vec2 scale, const Context& context) {
  if (text.empty() || color.a == 0 || rect.w <= 0) return;
  // Every text stays legible on what it stands on: one too close to it (light letters on the
  // yellow tile) is drawn in the palette's dark or light ink, whichever stands out more.
  const float minimum = settings_.highContrast ? kHighContrastMinimum : kNormalMinimum;
  if (contrastRatio(color, context.backdrop) < minimum) {
    Rgba dark = palette_.map(palette_.named("background"), settings_.highContrast);
    Rgba light = palette_.map(palette_.named("text.primary"), settings_.highContrast);
    dark.a = light.a = color.a;
    color = contrastRatio(dark, context.backdrop) > contrastRatio(light, context.backdrop) ? dark : light;
  }
  // Shaped at the window's scale only; a tween's scale stretches the texture instead, so a
  // popping panel does not re-shape its texts every frame.
  const float pixelScale = mapping_.scale * scale.y;
  int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * pixelScale)), 4, 400);
  const int baseWidth = static_cast<int>(std::lround(static_cast<float>(rect.w) / context.tweenScale));
  TextKey key{text, pixelSize, bold ? FontWeight::Bold : FontWeight::Regular,
              rtl ? BaseDirection::RightToLeft : BaseDirection::Auto, wrap ? baseWidth : 0,
              alignment == 0 ? LineAlign::Left : alignment == 2 ? LineAlign::Right : LineAlign::Center};
  const TextTexture* shaped = &texts_.get(key);
  // A one-line text wider than its box shrinks to fit, as labels on buttons must.
  if (!wrap && shaped->width - 2 * shaped->margin > baseWidth && shaped->width > 0) {
    key.pixelSize = std::max(4, pixelSize * baseWidth / (shaped->width - 2 * shaped->margin));
    shaped = &texts_.get(key);
  }
  if (!shaped->texture) return;
  const float k = context.tweenScale;
  const int w = static_cast<int>(std::lround(static_cast<float>(shaped->width) * k));
  const int h = static_cast<int>(std::lround(static_cast<float>(shaped->height) * k));
  const int margin = static_cast<int>(std::lround(static_cast<float>(shaped->margin) * k));
  int x = rect.x + (rect.w - w) / 2;
  if (key.align == LineAlign::Left) x = rect.x - margin;
  if (key.align == LineAlign::Right) x = rect.x + rect.w - w + margin;
  const int y = rect.y + (rect.h - h) / 2;
  const PixelRect dst = context.squashed(PixelRect{x, y, w, h});
  if (dst.empty() || intersect(dst, context.clips->back()).empty()) return;
  push(DrawOp{DrawOp::Kind::Texture, dst, color, 0, 0, shaped->texture, shaped->ink()});
}

void SceneDrawer::execute() {
  run(nullptr);
  drawnOps_ = ops_;
  haveDrawn_ = true;
}

PixelRect SceneDrawer::executeChanged() {
  if (!haveDrawn_) {
    execute();
    return mapping_.canvasPixels();
  }
  const PixelRect area = changedArea();
  if (!area.empty()) run(&area);
  drawnOps_ = ops_;
  return area;
}

// The operations between the common head and the common tail of the two lists are the ones
// that changed (a text appeared, a tile changed colour); their old and new rectangles bound
// the pixels that can differ. A changed clip covers what it clipped, so its rectangle counts.
PixelRect SceneDrawer::changedArea() const {
  size_t head = 0;
  while (head < ops_.size() && head < drawnOps_.size() && ops_[head] == drawnOps_[head]) ++head;
  if (head == ops_.size() && head == drawnOps_.size()) return PixelRect{};
  size_t tail = 0;
  while (tail < ops_.size() - head && tail < drawnOps_.size() - head &&
         ops_[ops_.size() - 1 - tail] == drawnOps_[drawnOps_.size() - 1 - tail]) {
    ++tail;
  }
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  auto grow = [&](const std::vector<DrawOp>& list, size_t end) {
    for (size_t i = head; i < end; ++i) {
      const DrawOp& op = list[i];
      if (op.kind == DrawOp::Kind::PopClip || op.rect.empty()) continue;
      x0 = std::min(x0, op.rect.x);
      y0 = std::min(y0, op.rect.y);
      x1 = std::max(x1, op.rect.x + op.rect.w);
      y1 = std::max(y1, op.rect.y + op.rect.h);
    }
  };
  grow(ops_, ops_.size() - tail);
  grow(drawnOps_, drawnOps_.size() - tail);
  if (x1 <= x0 || y1 <= y0) return PixelRect{};
  return intersect(PixelRect{x0, y0, x1 - x0, y1 - y0}, PixelRect{0, 0, mapping_.outputWidth, mapping_.outputHeight});
}

void SceneDrawer::run(const PixelRect* within) {
  const PixelRect area = within ? *within : PixelRect{0, 0, mapping_.outputWidth, mapping_.outputHeight};
  drawList(painter_, ops_, area, clearColor_, visible_);
}
}  // namespace wordgame::sdl
