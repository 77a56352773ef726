#pragma once
// The window front end (SDL2). Supports: a resizable portrait window with the 720 x 1280
// reference canvas scaled and letterboxed into it; drawing of the live tree (see
// render/scene_drawer.h) with shaped Persian text; open/exit tweens from the Animator flags;
// pointer releases to the engine (which hit-tests buttons), drag, flick and wheel on scroll
// views; Escape (and the Android back key) as back; the physical keyboard as text and key
// presses (persian_keys.h); pause on minimise; frame pacing to the engine's target rate, capped
// at the display's refresh rate, with the time between frames spent waiting for input.
//
// Threading: everything here runs on the engine's main thread; SDL is used from no other.
//
// A frame where nothing changed (same display list, no glide, no tween) is neither drawn nor
// presented: it costs the engine frame and the walk of the tree. Once the picture is at rest
// the loop runs no frames at all: it sleeps in SDL's event queue until input, a wake-up from
// another thread (engine.post/wake) or the engine's next due timer, routine or requested frame. With the software renderer a
// frame that changed draws only the area that changed (see SceneDrawer::executeChanged), and
// most drawing goes straight into the window's pixels (see render/painter.h).

#include <SDL.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "engine/engine.h"
#include "frontend/sdl/palette.h"
#include "frontend/sdl/persian_keys.h"
#include "frontend/sdl/render/pixel_blend.h"
#include "frontend/sdl/render/png_io.h"
#include "frontend/sdl/render/canvas_mapping.h"
#include "frontend/sdl/render/scroll_drag.h"
#include "frontend/sdl/render/tweens.h"
#include "frontend/sdl/sdl_clipboard.h"

namespace wordgame::sdl {
class FontSet;
class Painter;
class SceneDrawer;
class SpriteCache;
class TextCache;
}  // namespace wordgame::sdl

namespace wordgame {

struct SdlFrontendOptions {
  int windowWidth = 450;
  int windowHeight = 800;
  bool highContrast = false;     // draw each palette colour as its high-contrast value
  bool softwareRenderer = false; // SDL's software renderer instead of the GPU one
  bool reducedMotion = false;    // no tile reveal: marks are drawn in the frame they are applied
  std::string title = "Wordgame";
  int defaultFrameRate = 60;     // pacing when the engine sets no target frame rate
  std::string palettePath;       // empty: theme/palette.json in the engine's asset folder
};

struct SdlFrameStats {
  uint64_t frames = 0;     // drawFrame() calls
  uint64_t drawn = 0;      // frames that were drawn and presented
  uint64_t textShapes = 0; // texts shaped since start (cache misses)
  size_t drawOps = 0;      // operations in the last display list
  long lastArea = 0;       // pixels drawn again by the last drawn frame
};

class SdlFrontend {
 public:
  // Opens the window. Fails cleanly, with a one-line reason, when there is no display or no
  // Persian font.
  static Result<std::unique_ptr<SdlFrontend>> create(Engine& engine, const SdlFrontendOptions& options);
  ~SdlFrontend();
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // The frame loop: events, engine frame, draw, pacing; until the window closes or the game
  // quits. Returns the process exit status.
  int run();
  // One frame without events or pacing: engine.frame() then draw. True when it drew (something
  // changed), false when the picture was already up to date.
  bool drawFrame();
  // Moves pending SDL events into the engine's input; false once the window was closed.
  bool pumpEvents();
  // Draws the current tree (engine frame not run) and writes the picture to a PNG file.
  Result<void> savePng(const std::string& path);
  // The same picture as pixels (RGBA), for checks: drawn afresh, or as the window shows it now.
  enum class Capture { Redraw, AsShown };
  Result<sdl::RgbaImage> capture(Capture mode = Capture::Redraw);
  // Forces the next frame to be drawn (window exposed, settings changed).
  void invalidate() { dirty_ = true; }

  void setHighContrast(bool on);
  const SdlFrameStats& stats() const { return stats_; }
  const sdl::CanvasMapping& mapping() const { return mapping_; }
  // Frames a second the loop runs at: the engine's target (or the default), at most the
  // display's refresh rate (60 when the display does not say).
  int pacedFrameRate() const;
  // Window pixels (as SDL mouse events report them) to canvas units.
  Vec2 windowToCanvas(int x, int y) const;
  SDL_Window* window() const { return window_; }

 private:
  SdlFrontend(Engine& engine, const SdlFrontendOptions& options);
  // The desktop's clipboard stands in for the engine's while the window is open.
  sdl::SdlClipboard clipboard_;
  Clipboard* previousClipboard_ = nullptr;
  Result<void> open();
  void updateMapping();
  void draw(bool force);
  bool rendererDrawsIntoWindowSurface();
  // The window's pixels for the painter to draw into, when it may.
  std::optional<sdl::PixelTarget> softwareFramebuffer() const;
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void handleWheel(const SDL_MouseWheelEvent& event);
  void handleKeyDown(const SDL_KeyboardEvent& event);
  void pointerDown(Vec2 canvas);
  void pointerMove(Vec2 canvas);
  void pointerUp(Vec2 canvas);
  Handle<ScrollView> scrollViewAt(int pixelX, int pixelY) const;
  Handle<ScrollView> scrollViewAtCanvas(Vec2 canvas) const;
  double realNow() const;
  int displayRefreshRate() const;
  // Takes input until `deadline` (realNow() seconds). With `endOnEvent` the first event or
  // wake-up ends the wait; returns whether one did.
  bool waitUntil(double deadline, bool endOnEvent);
  static constexpr int kUnknownRefreshRate = 60;
  // Nothing changed for a few frames, no input, no tween, glide or reveal: the picture is at
  // rest and the loop may sleep until the engine next has work.
  bool atRest() const;
  static constexpr int kRestAfterFrames = 3;
  // The longest sleep at rest: what a hook changes without a timer (a network state it polls)
  // shows at most this late.
  static constexpr double kRestHeartbeat = 1.0;
  // Sleeps in the event queue until the engine's next due work (see engine/rest.h), at most
  // the heartbeat.
  void sleepAtRest(double frameStart);
  // The wake-up event another thread's engine.wake() pushes into SDL's queue; at most one is
  // queued at a time.
  Uint32 wakeEvent_ = 0;
  std::atomic<bool> wakeQueued_{false};
  bool wokenForWork_ = false;
  std::string shownScene_;  // logged when it changes (start-up timing reads the line)  // a wake-up event came since the frame began
  int unchangedFrames_ = 0;
  bool restWakeForDue_ = false;  // the last sleep at rest ended at a due time, not for input
  bool inputSinceDraw_ = false;

  Engine& engine_;
  SdlFrontendOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  sdl::Palette palette_;
  std::unique_ptr<sdl::FontSet> fonts_;
  std::unique_ptr<sdl::Painter> painter_;
  std::unique_ptr<sdl::TextCache> texts_;
  std::unique_ptr<sdl::SpriteCache> sprites_;
  sdl::TweenTracker tweens_;
  std::unique_ptr<sdl::SceneDrawer> drawer_;
  sdl::CanvasMapping mapping_;
  sdl::KeyboardTranslator keyboard_;
  sdl::ScrollDrag drag_;
  ObjectRef pressed_;
  uint64_t lastHash_ = 0;
  bool dirty_ = true;
  bool partialRedraw_ = false;
  bool directDrawing_ = false;  // fills and text written into the window surface (render/painter.h)
  bool closed_ = false;
  double lastStep_ = 0;
  SdlFrameStats stats_;
};

}  // namespace wordgame
