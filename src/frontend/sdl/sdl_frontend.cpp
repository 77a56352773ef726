#include "frontend/sdl/sdl_frontend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/rest.h"
#include "engine/ui/button.h"
#include "frontend/sdl/sdl_audio_sink.h"
#include "frontend/sdl/render/painter.h"
#include "frontend/sdl/render/png_io.h"
#include "frontend/sdl/render/scene_drawer.h"
#include "frontend/sdl/render/sprite_cache.h"
#include "frontend/sdl/render/text_cache.h"
#include "frontend/sdl/text/font_set.h"

namespace wordgame {

using namespace sdl;

namespace {

bool hasDisplayEnvironment() {
  // SDL would otherwise try a console video driver and take over the screen.
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// A GPU the window could draw with: a DRM device node. Without one SDL's GPU renderer would be
// OpenGL drawn in software, which costs a GL driver in memory (tens of MB) for nothing: the
// software renderer draws straight into the window's framebuffer instead.
bool hasGpuDevice() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

// The video drivers the environment names. When the window system it names cannot be reached
// (DISPLAY pointing at no X server), SDL would fall back to its off-screen driver and the game
// would run unseen; limited to these drivers, it fails instead. An explicit SDL_VIDEODRIVER is
// the user's own choice and is left alone.
std::string windowSystemDrivers() {
  if (std::getenv("SDL_VIDEODRIVER")) return {};
  if (std::getenv("WAYLAND_DISPLAY")) return std::getenv("DISPLAY") ? "wayland,x11" : "wayland";
  return "x11";
}

std::string namedDisplay() {
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY")) return std::string("WAYLAND_DISPLAY \"") + wayland + "\"";
  if (const char* x = std::getenv("DISPLAY")) return std::string("DISPLAY \"") + x + "\"";
  return "SDL_VIDEODRIVER";
}

}  // namespace

SdlFrontend::SdlFrontend(Engine& engine, const SdlFrontendOptions& options) : engine_(engine), options_(options) {}

Result<std::unique_ptr<SdlFrontend>> SdlFrontend::create(Engine& engine, const SdlFrontendOptions& options) {
  std::unique_ptr<SdlFrontend> frontend(new SdlFrontend(engine, options));
  if (auto opened = frontend->open(); !opened.ok()) return opened.error();
  return frontend;
}

Result<void> SdlFrontend::open() {
  if (!hasDisplayEnvironment()) return fail("DISPLAY is not set");
  auto palette = Palette::load(options_.palettePath.empty() ? engine_.assets().root() + "/theme/palette.json"
                                                           : options_.palettePath);
  if (!palette.ok()) return palette.error();
  palette_ = std::move(palette.value());
  auto fonts = FontSet::create();
  if (!fonts.ok()) return fonts.error();
  fonts_ = std::move(fonts.value());

  if (!options_.softwareRenderer && !hasGpuDevice()) options_.softwareRenderer = true;
  if (options_.softwareRenderer) {
    // The window's own framebuffer (shared memory on X11), not a GL texture standing in for it:
    // with a software renderer that would add a GL upload to every present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (const std::string drivers = windowSystemDrivers(); !drivers.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail("no window system answers on " + namedDisplay() + ": " + SDL_GetError());
  }
  videoStarted_ = true;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(120, options_.windowWidth), std::max(200, options_.windowHeight),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fail(std::string("the window could not be opened: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, 180, 320);
  if (!options_.softwareRenderer) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return fail(std::string("no renderer for the window: ") + SDL_GetError());

  painter_ = std::make_unique<Painter>(renderer_);
  texts_ = std::make_unique<TextCache>(renderer_, *fonts_);
  sprites_ = std::make_unique<SpriteCache>(renderer_, engine_.assets(), engine_.log());
  drawer_ = std::make_unique<SceneDrawer>(*painter_, *texts_, *sprites_, palette_, tweens_);
  SDL_StartTextInput();
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ == static_cast<Uint32>(-1)) wakeEvent_ = 0;
  if (wakeEvent_ != 0) {
    engine_.setWaker([this] {
      if (wakeQueued_.exchange(true)) return;
      SDL_Event wake{};
      wake.type = wakeEvent_;
      if (SDL_PushEvent(&wake) != 1) wakeQueued_.store(false);
    });
  }
  engine_.screen().highContrast = options_.highContrast;
  previousClipboard_ = engine_.service<Clipboard>();
  engine_.provide<Clipboard>(&clipboard_);
  updateMapping();
  lastStep_ = realNow();

  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer_, &info);
  partialRedraw_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  directDrawing_ = partialRedraw_ && rendererDrawsIntoWindowSurface();
  engine_.log().line(std::string("window: ") + info.name + " renderer" + (directDrawing_ ? " (direct)" : "") + ", font " +
                     fonts_->primaryFamily());
  if (auto* sound = dynamic_cast<SdlAudioSink*>(&engine_.audio())) {
    sound->openDevice();
    engine_.log().line(sound->status());
  }
  return {};
}

SdlFrontend::~SdlFrontend() {
  engine_.setWaker({});
  if (engine_.service<Clipboard>() == &clipboard_) engine_.provide<Clipboard>(previousClipboard_);
  drawer_.reset();
  sprites_.reset();
  texts_.reset();
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double SdlFrontend::realNow() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlFrontend::updateMapping() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const CanvasMapping fitted = CanvasMapping::fit(std::max(1, w), std::max(1, h), engine_.screen().canvas);
  if (fitted == mapping_) return;
  mapping_ = fitted;
  dirty_ = true;
  ScreenInfo& screen = engine_.screen();
  screen.width = w;
  screen.height = h;
  // A desktop window has no cut-outs: the whole window is safe. (Reporting the letterboxed
  // canvas here would inset SafeArea's panel a second time once the canvas takes the window's
  // shape.)
  screen.safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlFrontend::windowToCanvas(int x, int y) const {
  int windowW = 1;
  int windowH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  // Mouse events are in window points; on a high-density screen the output has more pixels.
  const float px = static_cast<float>(x) * static_cast<float>(mapping_.outputWidth) / static_cast<float>(std::max(1, windowW));
  const float py = static_cast<float>(y) * static_cast<float>(mapping_.outputHeight) / static_cast<float>(std::max(1, windowH));
  return mapping_.toCanvas(px, py);
}

void SdlFrontend::setHighContrast(bool on) {
  options_.highContrast = on;
  engine_.screen().highContrast = on;
  dirty_ = true;
}

namespace {

SDL_Surface* directSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || SDL_MUSTLOCK(surface) || surface->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
  return surface;
}

}  // namespace

bool SdlFrontend::rendererDrawsIntoWindowSurface() {
  // SDL's software renderer draws into the window surface, so the painter may write there too;
  // checked once rather than assumed: a pixel drawn through SDL must show in the surface, and
  // one written into the surface must read back through SDL.
  SDL_Surface* surface = directSurface(window_);
  if (!surface) return false;
  const SDL_Rect corner{0, 0, 1, 1};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0x12, 0x34, 0x56, 255);
  SDL_RenderFillRect(renderer_, &corner);
  SDL_RenderFlush(renderer_);
  auto* first = static_cast<uint32_t*>(surface->pixels);
  const bool drawnThere = (first[0] & 0x00FFFFFF) == 0x123456;
  first[0] = 0x00654321;
  uint32_t readBack = 0;
  const bool read = SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_RGB888, &readBack, 4) == 0;
  return drawnThere && read && (readBack & 0x00FFFFFF) == 0x654321;
}

std::optional<PixelTarget> SdlFrontend::softwareFramebuffer() const {
  if (!directDrawing_) return std::nullopt;
  SDL_Surface* surface = directSurface(window_);
  if (!surface || surface->w != mapping_.outputWidth || surface->h != mapping_.outputHeight) return std::nullopt;
  return PixelTarget{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
}

void SdlFrontend::draw(bool force) {
  updateMapping();
  DrawSettings settings;
  settings.highContrast = options_.highContrast;
  settings.reducedMotion = options_.reducedMotion;
  settings.pressed = pressed_;
  drawer_->build(engine_, mapping_, settings);
  stats_.drawOps = drawer_->opCount();
  const bool unchanged = !dirty_ && drawer_->hash() == lastHash_ && !tweens_.anyMoving() && !drawer_->revealing();
  texts_->endFrame();
  stats_.textShapes = texts_->shapeCount();
  if (unchanged && !force) return;
  painter_->setTarget(softwareFramebuffer());
  // The software renderer draws into the window's own pixels, which keep last frame's picture,
  // so only the changed area is drawn again; a GPU back buffer holds no such promise.
  if (force || dirty_ || !partialRedraw_) {
    drawer_->execute();
    stats_.lastArea = mapping_.outputWidth * mapping_.outputHeight;
  } else {
    const PixelRect area = drawer_->executeChanged();
    stats_.lastArea = area.w * area.h;
  }
  if (!force) SDL_RenderPresent(renderer_);
  lastHash_ = drawer_->hash();
  dirty_ = false;
  ++stats_.drawn;
}

bool SdlFrontend::drawFrame() {
  const double now = realNow();
  drag_.step(now - lastStep_);
  lastStep_ = now;
  engine_.frame();
  ++stats_.frames;
  const uint64_t before = stats_.drawn;
  draw(false);
  const bool drew = stats_.drawn != before;
  if (engine_.activeSceneName() != shownScene_) {
    shownScene_ = engine_.activeSceneName();
    engine_.log().line("window: scene \"" + shownScene_ + "\" shown");
  }
  // A frame drawn for a due change it was woken for (the clock's next second) was expected:
  // the loop goes back to sleep at once rather than watching a few more frames.
  if (drew && restWakeForDue_) unchangedFrames_ = kRestAfterFrames;
  else unchangedFrames_ = drew ? 0 : unchangedFrames_ + 1;
  restWakeForDue_ = false;
  return drew;
}

bool SdlFrontend::atRest() const {
  return unchangedFrames_ >= kRestAfterFrames && !inputSinceDraw_ && !dirty_ && !tweens_.anyMoving() &&
         !drag_.gliding() && !drawer_->revealing() && !engine_.quitRequested();
}

void SdlFrontend::sleepAtRest(double frameStart) {
  const std::optional<double> due = secondsUntilDue(engine_);
  const double sleep = std::min(due.value_or(kRestHeartbeat), kRestHeartbeat);
  if (sleep <= 0) return;
  // A millisecond past the due time: SDL's time-out is in whole milliseconds and waking just
  // before the due time would cost a frame that finds nothing due and a second wake-up.
  const bool woken = waitUntil(frameStart + sleep + 0.001, true);
  restWakeForDue_ = !woken && due.has_value() && *due <= kRestHeartbeat;
  // The sleep was chosen, not a stall: game time keeps pace with it.
  engine_.time().allowLongStep(kRestHeartbeat + 0.1);
}

Result<void> SdlFrontend::savePng(const std::string& path) {
  auto image = capture();
  if (!image.ok()) return image.error();
  return writePng(path, image.value());
}

Result<RgbaImage> SdlFrontend::capture(Capture mode) {
  if (mode == Capture::Redraw) draw(true);
  RgbaImage image;
  image.width = mapping_.outputWidth;
  image.height = mapping_.outputHeight;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  // ABGR8888 is R, G, B, A in memory order on little-endian machines, as the PNG writer wants.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(), image.width * 4) != 0) {
    return fail(std::string("screenshot: ") + SDL_GetError());
  }
  if (mode == Capture::Redraw) SDL_RenderPresent(renderer_);
  return image;
}

int SdlFrontend::displayRefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kUnknownRefreshRate;
}

int SdlFrontend::pacedFrameRate() const {
  const int target = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : options_.defaultFrameRate;
  // The scenes' rate is an upper bound: no frame is drawn faster than the display shows them.
  return std::clamp(std::min(target, displayRefreshRate()), 1, 1000);
}

bool SdlFrontend::waitUntil(double deadline, bool endOnEvent) {
  // Input arriving meanwhile is taken as it comes (a key press is queued for the next frame), so
  // the wait is spent asleep in the event queue rather than in a sleep that input cannot end.
  for (double now = realNow(); now < deadline && !closed_; now = realNow()) {
    const int ms = std::max(1, static_cast<int>(std::ceil((deadline - now) * 1000.0)));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(ms, 1000)) == 1) {
      handle(event);
      pumpEvents();
      // A posted task (an HTTP answer starting the next request) runs at once: a chain of
      // requests does not wait a frame's pace between each answer and the next request.
      if (endOnEvent || wokenForWork_) return true;
    }
    // SDL rounds its time-out to whole milliseconds: the last part is not waited again.
    if (deadline - realNow() < 0.001) break;
  }
  return false;
}

int SdlFrontend::run() {
  bool screenSleepAllowed = true;
  while (!closed_ && !engine_.quitRequested()) {
    const double frameStart = realNow();
    wokenForWork_ = false;
    if (!pumpEvents()) break;
    drawFrame();
    inputSinceDraw_ = false;
    if (engine_.screenSleepAllowed() != screenSleepAllowed) {
      screenSleepAllowed = engine_.screenSleepAllowed();
      screenSleepAllowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
    }
    if (auto* sound = dynamic_cast<SdlAudioSink*>(&engine_.audio())) sound->suspendWhenSilent(realNow());
    if (atRest()) {
      sleepAtRest(frameStart);
    } else {
      // Input that arrives during the paced wait is taken; the next frame starts on time.
      waitUntil(frameStart + 1.0 / pacedFrameRate(), false);
    }
  }
  return 0;
}

bool SdlFrontend::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  return !closed_;
}

Handle<ScrollView> SdlFrontend::scrollViewAt(int pixelX, int pixelY) const {
  const auto& targets = drawer_->scrollTargets();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    const PixelRect& r = it->viewport;
    if (pixelX >= r.x && pixelX < r.x + r.w && pixelY >= r.y && pixelY < r.y + r.h && it->view) return it->view;
  }
  return {};
}

Handle<ScrollView> SdlFrontend::scrollViewAtCanvas(Vec2 canvas) const {
  const float px = canvas.x * mapping_.scale + mapping_.offsetX;
  const float py = canvas.y * mapping_.scale + mapping_.offsetY;
  return scrollViewAt(static_cast<int>(px), static_cast<int>(py));
}

void SdlFrontend::pointerDown(Vec2 canvas) {
  for (Object* hit = Input::hitTest(engine_, canvas); hit; hit = hit->parent()) {
    if (const Button* button = hit->get<Button>(); button && button->isLive() && button->interactable) {
      pressed_ = hit->ref();
      break;
    }
  }
  drag_.press(scrollViewAtCanvas(canvas), canvas, realNow());
  dirty_ = true;
}

void SdlFrontend::pointerMove(Vec2 canvas) {
  if (drag_.move(canvas, realNow())) pressed_.reset();  // a drag is not a press on a button
}

void SdlFrontend::pointerUp(Vec2 canvas) {
  const bool wasDrag = drag_.release(canvas, realNow());
  pressed_.reset();
  dirty_ = true;
  if (!wasDrag) engine_.input().pointerRelease(canvas);
  else engine_.input().pointerLift();
}

void SdlFrontend::handle(const SDL_Event& event) {
  if (wakeEvent_ != 0 && event.type == wakeEvent_) {
    wakeQueued_.store(false);
    wokenForWork_ = true;  // the frame it asks for runs next, even inside a paced wait
    return;
  }
  inputSinceDraw_ = true;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      engine_.quit();
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) pointerDown(windowToCanvas(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.state & SDL_BUTTON_LMASK) pointerMove(windowToCanvas(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) pointerUp(windowToCanvas(event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL:
      handleWheel(event.wheel);
      break;
    case SDL_KEYDOWN:
      handleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT: {
      const std::string text = keyboard_.textInput(event.text.text);
      if (!text.empty()) engine_.input().text(text);
      break;
    }
    default:
      break;
  }
}

void SdlFrontend::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      engine_.pause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      engine_.pause(false);
      dirty_ = true;
      break;
    default:
      dirty_ = true;  // exposed, resized, shown: draw again
      break;
  }
}

void SdlFrontend::handleWheel(const SDL_MouseWheelEvent& event) {
  // The wheel scrolls the view under the pointer, which the wheel event does not carry.
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  if (ScrollView* view = scrollViewAtCanvas(windowToCanvas(x, y)).get()) {
    ScrollDrag::wheel(*view, event.preciseY);
    engine_.input().pointerLift();
  }
}

void SdlFrontend::handleKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Scancode code = event.keysym.scancode;
  const Uint16 mod = event.keysym.mod;
  if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
    if (!event.repeat) engine_.input().back();
    return;
  }
  if (code == SDL_SCANCODE_F11 && !event.repeat) {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  KeyboardTranslator::KeyDown down;
  down.scancode = code;
  down.shift = (mod & KMOD_SHIFT) != 0;
  down.command = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
  // A held key repeats only as Backspace; a held letter is typed once.
  if (auto key = keyboard_.keyDown(down)) {
    if (!event.repeat || *key == Key::Backspace) engine_.input().keyPress(*key);
  }
}

}  // namespace wordgame
