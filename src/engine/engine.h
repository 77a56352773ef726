#pragma once
// Engine: owns the scene tree and runs frames.
//
// Hook order (per component; all on the main thread):
//   awake        once, the first time the component is live (enabled, on a live object). Never
//                for a component under an inactive parent until that parent is shown. Fields
//                from the scene are already set.
//   onEnable     right after awake, and each time the component becomes live again (creation,
//                scene load, activation of an ancestor, setEnabled(true)).
//   start        once, in the start phase of the first frame AFTER it became live, before its
//                first update.
//   update       every frame while live (after start).
//   lateUpdate   every frame while live, after every update of the frame.
//   onDisable    when it stops being live: an ancestor hidden, the component disabled, or the
//                object destroyed while live. Its routines stop here.
//   onDestroy    when its object is destroyed (also at scene unload), after onDisable; only for
//                components that got awake.
//   onApplicationPause(bool) / onApplicationQuit   on pause(bool) / quit(), to live components.
//
// One frame (Engine::frame), in this order:
//   1. main-thread tasks posted with post()
//   2. input: queued events become this frame's state; clicks and text are delivered
//   3. due delayed calls: game time, then real time, each in due order
//   4. start() of components that became live before this frame
//   5. update()
//   6. routines: resumed when their wait is over
//   7. lateUpdate()
//   8. scene-load completion (a loadScene() requested in an earlier frame or between frames)
//   9. deferred destroys (handles go null here)
//   (the front end draws after frame() returns)
//
// The tree is never changed while it is walked: the phases iterate a flat list of live
// components by index over the count at phase start, skipping entries that died; the list is
// compacted after the phase. Components that become live during a phase join from the next one.
//
// A hook, delayed call, task, click listener, routine or until() condition that throws is ended
// with a log line ("Type.hook on \"path\" threw: ..."); the frame goes on. Every depth the
// engine keeps (inside a frame, a phase, a tree change) is held by a scope guard, so nothing
// that throws can leave it refusing scene loads.
//
// Threads: everything here belongs to the main thread (the thread that made the Engine) except
// post(). Mutators called from another thread are reported (log line, assert in debug builds)
// and ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "common/result.h"
#include "engine/actions.h"
#include "engine/asset_refs.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/invoke_queue.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/routine_runner.h"
#include "engine/time.h"

namespace wordgame {

// The services an engine uses; the app or the test owns them and keeps them alive longer than
// the engine.
struct BuiltScene;

struct EngineServices {
  TimeSource& clock;
  WallClock& wallClock;
  Preferences& prefs;
  Random& random;
  Log& log;
  AudioSink& audio;
};

enum class IncludeInactive { No, Yes };

// What the front end reports about the screen; read by components that adapt to it.
struct ScreenInfo {
  int width = 720;
  int height = 1280;
  Rect safeArea{0, 0, 720, 1280};  // in screen pixels
  // The logical canvas every scene is laid out on, in canvas units: 720 wide, its height set by
  // SafeArea from the screen's aspect ratio. Roots fill it; the front end fits it to the window.
  Vec2 canvas{kCanvasWidth, kCanvasHeight};
  bool highContrast = false;       // the window draws the high-contrast palette
};

class Engine {
 public:
  explicit Engine(EngineServices services);
  // Destroys every object (onDisable/onDestroy), scene first, then persistent ones.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  ComponentRegistry& registry() { return registry_; }
  Assets& assets() { return assets_; }

  // Runs one frame (phases in the header comment).
  void frame();

  // Requests a scene; it replaces the active one in the scene-load phase of a later frame. A
  // failed load keeps the old scene, logs the message and sets lastLoadError().
  void loadScene(std::string name);
  // Loads a scene at once (for tests and the first scene; not from inside a frame). Fails with
  // the loader's message and keeps the old scene.
  Result<void> loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  // Real seconds (as time().realtime() reads them) when the active scene was swapped in: a wait
  // that starts with the screen counts from here, so the time before the first frame (the
  // window opening) is part of it.
  double sceneShownAt() const { return sceneShownAt_; }
  std::optional<std::string> lastLoadError() const { return lastLoadError_; }
  bool sceneLoadPending() const { return pendingScene_.has_value(); }
  // Reads and builds scene `name` now, no hook run and nothing shown, so that its next load
  // (loadScene or loadSceneNow) only swaps it in: for a load that waits for a moment anyway.
  // One scene is kept at a time; a failure keeps nothing (the load then reports it).
  void prepareScene(const std::string& name);
  bool scenePrepared(const std::string& name) const;

  // The first live object with that name in the active scene, then among the persistent ones
  // (pre-order, roots in order). A name with "/" is a path from a root. Inactive objects are
  // not found.
  ObjectRef find(std::string_view name);
  // The object at "Root/Child/Leaf" (scene roots first, then persistent roots).
  ObjectRef findPath(std::string_view path, IncludeInactive include = IncludeInactive::No);

  // A new empty object under `parent`, or a root of the active scene.
  ObjectRef createObject(std::string name, ObjectRef parent = {});
  // A new instance of a prefab under `parent` (or a scene root); awake/onEnable run before
  // this returns when it is live.
  Result<ObjectRef> instantiate(const PrefabRef& prefab, ObjectRef parent = {});
  // A copy of a scene object used as a template; references inside the copied subtree point
  // to the copies, references outside stay as they are.
  Result<ObjectRef> instantiate(ObjectRef original, ObjectRef parent = {});
  // Destroys the object and its subtree in this frame's destroy phase (or the next frame's,
  // when called between frames). Handles go null then.
  void destroy(ObjectRef object);
  // Keeps a root object (and its subtree) across scene loads. A non-root object is moved to
  // the root level first.
  void dontDestroyOnLoad(ObjectRef object);

  // Scene roots, then persistent roots.
  std::vector<Object*> roots() const;
  std::vector<Object*> sceneRoots() const;
  std::vector<Object*> persistentRoots() const;

  FrameTime& time() { return time_; }
  Input& input() { return input_; }
  Preferences& prefs() { return services_.prefs; }
  Random& random() { return services_.random; }
  Log& log() { return services_.log; }
  AudioSink& audio() { return services_.audio; }
  WallClock& wallClock() { return services_.wallClock; }
  TimeSource& clock() { return services_.clock; }

  // Thread-safe: `task` runs on the main thread at the start of the next frame.
  void post(std::function<void()> task);
  // Thread-safe: a frame loop asleep at rest runs its next frame now (a post() wakes it too).
  // For state another thread wrote that a hook polls (the match link's flags).
  void wake();
  // The front end's way to be woken: called, from any thread, by wake() and post(). Set before
  // other threads run and cleared (an empty function) before the front end goes.
  void setWaker(std::function<void()> waker);
  bool tasksPending();

  // Asks for a frame by `realtime` (engine.time().realtime() seconds) for a change the timers
  // do not know: a clock face whose next second or bar column falls then. The earliest request
  // of a frame counts; requests are cleared when the next frame begins.
  void requestFrameAt(double realtime);
  std::optional<double> requestedFrame() const { return requestedFrame_; }

  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // -1 (the default) leaves pacing to the front end's own rate.
  int targetFrameRate() const { return targetFrameRate_; }
  void setScreenSleepAllowed(bool allowed) { screenSleepAllowed_ = allowed; }
  bool screenSleepAllowed() const { return screenSleepAllowed_; }
  ScreenInfo& screen() { return screen_; }

  // Delivers onApplicationPause(paused) to live components (on a change only).
  void pause(bool paused);
  bool paused() const { return paused_; }
  // Delivers onApplicationQuit to live components and sets quitRequested().
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // The one service locator, for platform services (HTTP client, reachability...): keyed by
  // type; the engine does not own them.
  template <class S>
  void provide(S* service) {
    services_by_type_[std::type_index(typeid(S))] = service;
  }
  template <class S>
  S* service() const {
    auto it = services_by_type_.find(std::type_index(typeid(S)));
    return it == services_by_type_.end() ? nullptr : static_cast<S*>(it->second);
  }

  bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // Reports a mutator called off the main thread; true when the caller must return.
  bool offMainThread(std::string_view what);

  // Keeps a component whose addition was refused (made off the main thread) until the engine
  // goes; it is never attached to an object. Thread-safe.
  Component& keepRefused(std::unique_ptr<Component> component);

  // Number of components currently in the live list (for tests and benchmarks).
  std::size_t liveComponentCount() const { return liveCount_; }

  // --- Used by Object, Component and the loader. ---
  void refreshLive(Object& object);
  void syncComponent(Component& component);
  void attachRoot(std::unique_ptr<Object> root, bool persistent);
  InvokeQueue& invokes() { return invokes_; }
  RoutineRunner& routines() { return routines_; }
  bool inFrame() const { return inFrame_; }
  // Takes `child` out of its parent (or root list) and returns its ownership.
  std::unique_ptr<Object> detach(Object& child);

 private:
  friend class Object;
  void drainTasks();
  void runStarts();
  // Which live components a phase calls: only those already started (update, lateUpdate), or
  // every live one (the application pause and quit notices).
  enum class Started { Only, Any };
  // Calls `call(component)` for each live component as `hook`; one walk for every phase.
  template <class Call>
  void forEachLive(const char* hook, Started which, Call&& call);
  void syncComponents(const std::vector<Object*>& changed);
  void completeSceneLoad();
  void runDestroys();
  void destroyTree(Object& object);
  void markLiveFlags(Object& object, std::vector<Object*>& changed);
  void compactLive();
  void addLive(Component& component);
  void removeLive(Component& component);
  Result<void> replaceScene(const std::string& name);
  Result<ObjectRef> placeTree(std::unique_ptr<Object> tree, ObjectRef parent,
                              const std::string& what);
  Object* findIn(const std::vector<std::unique_ptr<Object>>& roots, std::string_view name) const;
  std::vector<std::unique_ptr<Object>>* rootListOf(const Object& root);

  EngineServices services_;
  ComponentRegistry registry_;
  Assets assets_;
  FrameTime time_;
  Input input_;
  InvokeQueue invokes_;
  RoutineRunner routines_;

  std::vector<std::unique_ptr<Object>> sceneRoots_;
  std::vector<std::unique_ptr<Object>> persistentRoots_;
  std::string activeScene_;
  double sceneShownAt_ = 0;
  std::optional<std::string> pendingScene_;
  std::uint64_t pendingSceneFrame_ = 0;
  std::optional<std::string> lastLoadError_;
  std::unique_ptr<BuiltScene> prepared_;

  std::vector<Component*> live_;  // null entries are holes, removed by compactLive()
  std::size_t liveCount_ = 0;
  std::vector<Handle<Component>> startQueue_;  // became live; start in the next frame
  std::vector<Handle<Component>> starting_;    // start in this frame's start phase
  std::vector<ObjectRef> destroyQueue_;

  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
  std::mutex wakerMutex_;
  std::function<void()> waker_;  // guarded by wakerMutex_
  std::optional<double> requestedFrame_;
  std::mutex refusedMutex_;
  std::vector<std::unique_ptr<Component>> refused_;  // guarded by refusedMutex_

  std::unordered_map<std::type_index, void*> services_by_type_;
  std::thread::id mainThread_;
  int targetFrameRate_ = -1;
  bool screenSleepAllowed_ = true;
  ScreenInfo screen_;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  int phaseDepth_ = 0;  // > 0 while a phase iterates live_: compaction waits
  int treeChangeDepth_ = 0;  // > 0 while hooks of a tree change run: no scene replacement
};

}  // namespace wordgame
