/*
 * Runs the objects of a game: their frames, their lifecycle hooks, scene changes, lookup and
 * destruction. A frame drains posted tasks, then runs delayed calls, starts, updates, routines and
 * late updates, and ends with the scene swap and queued destroys. Changes to the tree first settle
 * the live flags of a whole subtree and then run the hooks that follow from them. Since hooks may
 * change the tree again, depth counters, queues and lists walked by index keep the outer work
 * valid. Changes belong to the main thread; other threads hand work over through post.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/guard.h"
#include "engine/json.h"
#include "engine/scene_loader.h"
#include "engine/ui/register.h"

namespace wordgame {

namespace {

std::string hookName(const Component& c, const char* hook) {
  return c.typeName() + "." + hook + " on \"" + c.object().path() + "\"";
}

// Calls one hook of `c`; an exception it throws is logged with the hook and object named.
template <class F>
void callHook(Log& log, const Component& c, const char* hook, F&& fn) {
  guarded(log, std::forward<F>(fn), [&] { return hookName(c, hook); });
}

}  // namespace

Engine::Engine(EngineServices services)
    : services_(services), mainThread_(std::this_thread::get_id()) {
  registerUiComponents(registry_);
  time_.reset(services_.clock.now());
}

Engine::~Engine() {
  // A prepared scene is in neither root list, so it is dropped separately. The loops below end
  // because destroyTree takes its root out of the list.
  prepared_.reset();
  while (!sceneRoots_.empty()) destroyTree(*sceneRoots_.back());
  while (!persistentRoots_.empty()) destroyTree(*persistentRoots_.back());
  routines_.sweep();
}

bool Engine::offMainThread(std::string_view what) {
  // True means the caller must return without doing its work. Where asserts are compiled in, the
  // program stops at the assert instead.
  if (isMainThread()) return false;
  services_.log.line("engine: " + std::string(what) + " called off the main thread; ignored");
  assert(false && "engine mutator called off the main thread");
  return true;
}

Component& Engine::keepRefused(std::unique_ptr<Component> component) {
  std::lock_guard lock(refusedMutex_);
  // Holding the component keeps the returned reference valid: when the list grows, only the owning
  // pointers move, not the components.
  refused_.push_back(std::move(component));
  return *refused_.back();
}

// --- Liveness ---------------------------------------------------------------------------------

void Engine::markLiveFlags(Object& object, std::vector<Object*>& changed) {
  // A child reads its parent's live_, so the parent's flag has to be settled first. A root counts
  // as live only while it is attached to the engine.
  const bool live = object.active_ && !object.destroying_ &&
                    (object.parent_ != nullptr ? object.parent_->live_ : object.rootAttached_);
  // An unchanged flag ends the walk, because the children depend on it. Hiding a child of an
  // already hidden panel therefore changes nothing and runs no hooks.
  if (live == object.live_) return;
  object.live_ = live;
  changed.push_back(&object);
  for (const auto& child : object.children_) markLiveFlags(*child, changed);
}

void Engine::refreshLive(Object& object) {
  // Flags first for the whole subtree, so hooks see a consistent tree (find() in awake sees
  // every object that is becoming live); then hooks in pre-order. Each sync re-reads the
  // current state, so a hook that hides or shows something again stays consistent.
  std::vector<Object*> changed;
  markLiveFlags(object, changed);
  if (changed.empty()) return;
  // The list holds raw pointers. While this depth is above zero loadSceneNow refuses, and destroy
  // only queues, so neither frees a listed object under its hooks.
  ScopedDepth depth(treeChangeDepth_);
  syncComponents(changed);
}

void Engine::syncComponents(const std::vector<Object*>& changed) {
  // By index: a hook may add a component to an object of the list.
  for (Object* o : changed) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
  }
}

void Engine::syncComponent(Component& c) {
  if (c.object_ == nullptr) return;
  // Hooks run below: no scene may be replaced under them.
  ScopedDepth depth(treeChangeDepth_);
  if (c.isLive() && !c.notifiedLive_) {
    if (!c.awoken_) {
      // Set before the call so that a nested sync does not run awake twice. If awake hides and
      // shows its own object, the nested sync already gives onEnable, and the check after the call
      // stops a second one.
      c.awoken_ = true;
      callHook(services_.log, c, "awake", [&] { c.awake(); });
      if (!c.isLive() || c.notifiedLive_) return;  // awake hid it, or a nested sync enabled it
    }
    // The flag, the live slot and the start queue are settled before onEnable runs. If onEnable
    // disables its own component, the nested sync then sees a live one and gives the matching
    // onDisable.
    c.notifiedLive_ = true;
    addLive(c);
    // Hiding and showing a component before its start phase leaves it queued once, and a component
    // that has started is not queued again.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(c.ref());
    }
    callHook(services_.log, c, "onEnable", [&] { c.onEnable(); });
  } else if (!c.isLive() && c.notifiedLive_) {
    // Cleared before the hook, so a nested sync inside onDisable does not give onDisable a second
    // time.
    c.notifiedLive_ = false;
    removeLive(c);
    routines_.stopAll(c);
    callHook(services_.log, c, "onDisable", [&] { c.onDisable(); });
  }
}

void Engine::addLive(Component& c) {
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  ++liveCount_;
}

void Engine::removeLive(Component& c) {
  // Checks that the slot still holds this component before clearing it. The slot becomes null
  // instead of being erased, because a walk in progress relies on the indexes staying put.
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
    live_[c.liveIndex_] = nullptr;
    --liveCount_;
  }
}

void Engine::compactLive() {
  // Moving entries during a walk would make it skip or repeat components, so this waits until no
  // phase is running. Equal counts mean there are no holes.
  if (phaseDepth_ > 0 || live_.size() == liveCount_) return;
  std::size_t out = 0;
  for (Component* c : live_) {
    if (c == nullptr) continue;
    // Each survivor's index follows it to its new slot: [A, null, C] becomes [A, C], and C's
    // liveIndex_ goes from 2 to 1.
    c->liveIndex_ = out;
    live_[out++] = c;
  }
  live_.resize(out);
}

template <class Call>
void Engine::forEachLive(const char* hook, Started which, Call&& call) {
  {
    // Over the count at phase start: a component that becomes live here joins the next phase,
    // and one that dies leaves a hole, compacted after the walk.
    ScopedDepth phase(phaseDepth_);
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Fetched by index on each turn, since a hook may append to live_ and make it reallocate,
      // which would break an iterator.
      Component* c = live_[i];
      if (c == nullptr || (which == Started::Only && !c->started_)) continue;
      callHook(services_.log, *c, hook, [&call, c] { call(*c); });
    }
  }
  // Stands outside the block above because compactLive does nothing until phaseDepth_ has dropped
  // again.
  compactLive();
}

// --- Frame ------------------------------------------------------------------------------------

void Engine::frame() {
  if (offMainThread("frame")) return;
  if (inFrame_) {
    services_.log.line("engine: frame() called from inside a frame; ignored");
    return;
  }
  ScopedFlag inFrame(inFrame_);
  PreferencesBatch oneWrite(services_.prefs);  // what the frame stores is written once, at its end
  time_.beginFrame(services_.clock.now());
  // Cleared before the phases run, so a request made during this frame survives it and counts
  // towards the next one.
  requestedFrame_.reset();
  // Components that became live before this frame start in it; later ones wait a frame.
  starting_.swap(startQueue_);
  startQueue_.clear();

  drainTasks();
  input_.beginFrame(*this);
  invokes_.runDue(time_.time(), time_.realtime(), services_.log);
  // Comes before the update phase, so a component starting in this frame also gets its first
  // update in it. The walks below skip those that have not started.
  runStarts();
  forEachLive("update", Started::Only, [](Component& c) { c.update(); });
  routines_.resumeDue(time_.frameCount(), time_.time(), time_.realtime(), services_.log);
  forEachLive("lateUpdate", Started::Only, [](Component& c) { c.lateUpdate(); });
  // The swap comes before the queued destroys. Objects of the old scene that were also queued are
  // gone by then, and runDestroys skips them by its null check.
  completeSceneLoad();
  runDestroys();
  routines_.sweep();
  compactLive();
}

void Engine::drainTasks() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(tasksMutex_);
    // The list is taken under the lock but run without it, so a task may call post without
    // blocking on itself. What it posts waits for the next drain.
    tasks.swap(tasks_);
  }
  for (auto& task : tasks) guarded(services_.log, task, [] { return "a main-thread task"; });
}

void Engine::post(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
  }
  // Called after tasksMutex_ is released, so the waker does not run while the task list is locked.
  wake();
}

bool Engine::tasksPending() {
  std::lock_guard lock(tasksMutex_);
  return !tasks_.empty();
}

void Engine::wake() {
  std::lock_guard lock(wakerMutex_);
  // The waker runs under the lock, so once setWaker returns on another thread the old waker has
  // finished and is not called again.
  if (waker_) waker_();
}

void Engine::setWaker(std::function<void()> waker) {
  std::lock_guard lock(wakerMutex_);
  waker_ = std::move(waker);
}

void Engine::requestFrameAt(double realtime) {
  if (!std::isfinite(realtime)) return;
  // The earliest request wins: after requests for 12.0 and 10.5, 10.5 is kept.
  if (!requestedFrame_ || realtime < *requestedFrame_) requestedFrame_ = realtime;
}

void Engine::runStarts() {
  std::vector<Handle<Component>> starting;
  starting.swap(starting_);
  for (auto& handle : starting) {
    // The queue holds handles, because a component may have been destroyed between becoming live
    // and this phase.
    Component* c = handle.get();
    if (c == nullptr || c->started_) continue;
    if (!c->notifiedLive_) {
      c->startQueued_ = false;  // queued again when it next becomes live
      continue;
    }
    // Both flags change before the call, so a start that hides and shows its own object does not
    // queue itself again.
    c->started_ = true;
    c->startQueued_ = false;
    callHook(services_.log, *c, "start", [c] { c->start(); });
  }
}

void Engine::pause(bool paused) {
  if (offMainThread("pause")) return;
  if (paused_ == paused) return;
  paused_ = paused;
  // Started::Any also reaches live components whose start has not run yet. A repeat of the current
  // state returned above, so the hook marks real changes only.
  forEachLive("onApplicationPause", Started::Any,
              [paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::quit() {
  if (offMainThread("quit")) return;
  if (quitRequested_) return;
  quitRequested_ = true;
  forEachLive("onApplicationQuit", Started::Any, [](Component& c) { c.onApplicationQuit(); });
}

// --- Scenes -----------------------------------------------------------------------------------

void Engine::loadScene(std::string name) {
  if (offMainThread("loadScene")) return;
  // One request is held at a time: a second call before the load completes replaces the first.
  pendingScene_ = std::move(name);
  // Completes in a frame whose number is above this one: the next frame when requested between
  // frames, the following frame when requested inside one.
  pendingSceneFrame_ = time_.frameCount();
}

Result<void> Engine::loadSceneNow(const std::string& name) {
  if (offMainThread("loadSceneNow")) return fail("loadSceneNow called off the main thread");
  // Inside a frame or a hook, callers further up still hold raw pointers to objects that replacing
  // the scene would free.
  if (inFrame_ || treeChangeDepth_ > 0) {
    return fail("loadSceneNow(\"" + name + "\") called inside a frame or a hook; use loadScene");
  }
  return replaceScene(name);
}

void Engine::completeSceneLoad() {
  // A request made during frame 7 stores 7, so this check at the end of frame 7 still waits, and
  // frame 8 loads the scene.
  if (!pendingScene_ || time_.frameCount() <= pendingSceneFrame_) return;
  const std::string name = std::move(*pendingScene_);
  // Cleared before the load, so a loadScene call from a hook of the new scene stays pending for a
  // later frame instead of being wiped.
  pendingScene_.reset();
  Result<void> loaded = replaceScene(name);
  if (!loaded.ok()) services_.log.line("scene load failed: " + loaded.error().message);
}

void Engine::prepareScene(const std::string& name) {
  if (offMainThread("prepareScene")) return;
  prepared_.reset();
  Result<Json> document = assets_.readScene(name);
  // Failures are silent here. With nothing prepared, replaceScene reads and builds the scene
  // itself and reports the error then.
  if (!document.ok()) return;
  Result<BuiltScene> built = buildScene(*this, name, document.value());
  // The built roots stay out of the root lists, so they are not live until replaceScene attaches
  // them.
  if (built.ok()) prepared_ = std::make_unique<BuiltScene>(std::move(built.value()));
}

bool Engine::scenePrepared(const std::string& name) const { return prepared_ && prepared_->name == name; }

Result<void> Engine::replaceScene(const std::string& name) {
  // Taken whatever its name: a scene prepared under another name is dropped when this function
  // returns, even if the load fails.
  std::unique_ptr<BuiltScene> prepared = std::move(prepared_);
  Result<BuiltScene> built = fail("");
  if (prepared && prepared->name == name) {
    built = std::move(*prepared);
  } else {
    Result<Json> document = assets_.readScene(name);
    if (!document.ok()) {
      lastLoadError_ = "scene \"" + name + "\": " + document.error().message;
      return fail(*lastLoadError_);
    }
    built = buildScene(*this, name, document.value());
  }
  // The new scene is complete before the old one is touched, so a failure up to here leaves the
  // current scene running.
  if (!built.ok()) {
    lastLoadError_ = built.error().message;
    return fail(*lastLoadError_);
  }
  // Hooks of the old and the new scene run from here on, and a loadSceneNow from one of them must
  // be refused. Persistent roots are left alone.
  ScopedDepth depth(treeChangeDepth_);
  while (!sceneRoots_.empty()) destroyTree(*sceneRoots_.back());
  routines_.sweep();
  activeScene_ = name;
  // Reads the clock afresh instead of using the frame's time, because building the new scene and
  // destroying the old one took time.
  sceneShownAt_ = time_.realtimeAt(services_.clock.now());
  lastLoadError_.reset();
  // All roots join before any hook runs, so awake() can find objects of every root.
  std::vector<Object*> added;
  for (auto& root : built.value().roots) {
    root->rootAttached_ = true;
    added.push_back(root.get());
    sceneRoots_.push_back(std::move(root));
  }
  std::vector<Object*> changed;
  // Flags are settled for all the new roots before the first hook, so an awake in the first root
  // can already find objects in the last.
  for (Object* root : added) markLiveFlags(*root, changed);
  syncComponents(changed);
  return {};
}

// --- Objects ----------------------------------------------------------------------------------

std::vector<std::unique_ptr<Object>>* Engine::rootListOf(const Object& root) {
  // A child, or a tree not yet attached, is in neither list.
  if (root.parent_ != nullptr || !root.rootAttached_) return nullptr;
  for (auto* list : {&sceneRoots_, &persistentRoots_}) {
    for (const auto& r : *list) {
      if (r.get() == &root) return list;
    }
  }
  return nullptr;
}

std::unique_ptr<Object> Engine::detach(Object& child) {
  std::vector<std::unique_ptr<Object>>* list =
      child.parent_ != nullptr ? &child.parent_->children_ : rootListOf(child);
  if (list == nullptr) return nullptr;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const std::unique_ptr<Object>& o) { return o.get() == &child; });
  if (it == list->end()) return nullptr;
  std::unique_ptr<Object> owned = std::move(*it);
  list->erase(it);
  // Only the links are cut; live_ stays as it was and no hooks run. The caller now owns the object
  // and must attach it elsewhere or let it go.
  child.parent_ = nullptr;
  child.rootAttached_ = false;
  return owned;
}

void Engine::attachRoot(std::unique_ptr<Object> root, bool persistent) {
  Object& added = *root;
  added.parent_ = nullptr;
  added.rootAttached_ = true;
  (persistent ? persistentRoots_ : sceneRoots_).push_back(std::move(root));
  // Runs once the root is in its list, so its own awake can find it by name.
  refreshLive(added);
}

std::vector<Object*> Engine::sceneRoots() const {
  std::vector<Object*> out;
  for (const auto& r : sceneRoots_) out.push_back(r.get());
  return out;
}

std::vector<Object*> Engine::persistentRoots() const {
  std::vector<Object*> out;
  for (const auto& r : persistentRoots_) out.push_back(r.get());
  return out;
}

std::vector<Object*> Engine::roots() const {
  std::vector<Object*> out = sceneRoots();
  for (const auto& r : persistentRoots_) out.push_back(r.get());
  return out;
}

namespace {
Object* findLiveByName(Object& o, std::string_view name) {
  // An inactive object ends its branch, so nothing below it is found. Among the rest a parent
  // comes before its children, and earlier siblings with their subtrees before later ones.
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& c : o.children()) {
    if (Object* hit = findLiveByName(*c, name)) return hit;
  }
  return nullptr;
}
}  // namespace

Object* Engine::findIn(const std::vector<std::unique_ptr<Object>>& roots,
                       std::string_view name) const {
  for (const auto& r : roots) {
    if (Object* hit = findLiveByName(*r, name)) return hit;
  }
  return nullptr;
}

ObjectRef Engine::find(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return findPath(name, IncludeInactive::No);
  // On equal names an object of the current scene wins over a persistent one.
  Object* hit = findIn(sceneRoots_, name);
  if (hit == nullptr) hit = findIn(persistentRoots_, name);
  return hit != nullptr ? hit->ref() : ObjectRef();
}

ObjectRef Engine::findPath(std::string_view path, IncludeInactive include) {
  const auto slash = path.find('/');
  // "Canvas/Panel/Title" splits into the root "Canvas" and the rest "Panel/Title". Without a slash
  // the whole path is the root name and the rest is empty.
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (auto* list : {&sceneRoots_, &persistentRoots_}) {
    for (const auto& r : *list) {
      if (r->name() != rootName || r->destroying_) continue;
      Object* hit = r->findDescendant(rest);
      // A miss moves on to the next root instead of giving up, since several roots may share a
      // name.
      if (hit == nullptr) continue;
      if (include == IncludeInactive::No && !hit->activeInHierarchy()) continue;
      return hit->ref();
    }
  }
  return {};
}

ObjectRef Engine::createObject(std::string name, ObjectRef parent) {
  if (offMainThread("createObject")) return {};
  // Built before the name is moved into the object below.
  const std::string what = "createObject(\"" + name + "\")";
  Result<ObjectRef> made =
      placeTree(std::make_unique<Object>(*this, std::move(name)), std::move(parent), what);
  if (!made.ok()) {
    services_.log.line(made.error().message);
    return {};
  }
  return made.value();
}

Result<ObjectRef> Engine::placeTree(std::unique_ptr<Object> tree, ObjectRef parent,
                                    const std::string& what) {
  Object& made = *tree;
  if (Object* p = parent.get()) {
    made.parent_ = p;
    p->children_.push_back(std::move(tree));
    refreshLive(made);
  } else if (parent.rawPointer() != nullptr) {
    // A handle with a raw pointer that no longer resolves had a parent that died, unlike an empty
    // handle, which asks for a root. Failing keeps the tree from turning into a root by accident,
    // and the tree is freed on return.
    return fail(what + ": the parent is gone");
  } else {
    // New roots join the scene list, so they go with the scene unless dontDestroyOnLoad moves
    // them.
    attachRoot(std::move(tree), false);
  }
  return made.ref();
}

Result<ObjectRef> Engine::instantiate(const PrefabRef& prefab, ObjectRef parent) {
  if (offMainThread("instantiate")) return fail("instantiate called off the main thread");
  Result<Json> document = assets_.readPrefab(prefab.name);
  if (!document.ok()) return fail("prefab \"" + prefab.name + "\": " + document.error().message);
  Result<std::unique_ptr<Object>> built = buildPrefab(*this, prefab.name, document.value());
  // The prefab is built apart from the tree, so a failed build leaves the scene as it was.
  if (!built.ok()) return built.error();
  return placeTree(std::move(built.value()), parent, "prefab \"" + prefab.name + "\"");
}

Result<ObjectRef> Engine::instantiate(ObjectRef original, ObjectRef parent) {
  if (offMainThread("instantiate")) return fail("instantiate called off the main thread");
  Object* source = original.get();
  if (source == nullptr) return fail("instantiate: the original object is gone");
  Result<std::unique_ptr<Object>> built = cloneTree(*this, *source);
  if (!built.ok()) return built.error();
  return placeTree(std::move(built.value()), parent, "clone of \"" + source->path() + "\"");
}

void Engine::destroy(ObjectRef object) {
  if (offMainThread("destroy")) return;
  Object* o = object.get();
  if (o == nullptr || o->destroyQueued_) return;
  // The object stays in the tree until runDestroys, so the current frame can go on using it. The
  // flag keeps repeated calls from queueing it twice.
  o->destroyQueued_ = true;
  destroyQueue_.push_back(std::move(object));
}

void Engine::dontDestroyOnLoad(ObjectRef object) {
  if (offMainThread("dontDestroyOnLoad")) return;
  Object* o = object.get();
  if (o == nullptr) return;
  // What survives a scene change is decided by root list, so a child must first leave its parent
  // and become a root of its own.
  if (o->parent_ != nullptr) o->setParent({}, true);
  std::unique_ptr<Object> owned = detach(*o);
  if (!owned) return;
  // detach cleared this flag, and without it the next refresh would count the object as not live.
  // No refresh is needed here, since moving between lists changes no live state.
  owned->rootAttached_ = true;
  persistentRoots_.push_back(std::move(owned));
}

void Engine::runDestroys() {
  // Hooks of a destroyed object may destroy more; a bounded number of rounds keeps a cycle of
  // destroy calls from spinning forever (the rest waits for the next frame).
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    std::vector<ObjectRef> queue;
    // Swapped out so that destroy calls from hooks fill a fresh queue for the next round instead
    // of growing the one being walked.
    queue.swap(destroyQueue_);
    for (auto& handle : queue) {
      Object* o = handle.get();
      // If a parent and its child were both queued, the child may be gone by its turn, so its
      // handle is checked again.
      if (o != nullptr && !o->destroying_) destroyTree(*o);
    }
  }
}

void Engine::destroyTree(Object& top) {
  std::vector<Object*> tree;
  auto collect = [&tree](auto& self, Object& o) -> void {
    // The whole subtree is marked before any hook runs, which makes the live rule false for every
    // object in it.
    o.destroying_ = true;
    tree.push_back(&o);
    for (const auto& c : o.children_) self(self, *c);
  };
  collect(collect, top);
  {
    ScopedDepth depth(treeChangeDepth_);
    refreshLive(top);  // onDisable for what was live
    for (Object* o : tree) {
      // By index, because an onDestroy hook may add a component to the object.
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        invokes_.cancelAll(c);
        routines_.stopAll(c);
        // A component that was hidden from the start had no awake, so it gets no onDestroy either.
        if (c.awoken_) callHook(services_.log, c, "onDestroy", [&] { c.onDestroy(); });
      }
    }
  }
  // Lives end only after the last onDestroy, so these hooks can still reach the rest of the dying
  // tree through handles.
  for (Object* o : tree) {
    o->life_->alive = false;
    for (const auto& c : o->components_) c->life_->alive = false;
  }
  routines_.sweep();  // coroutine frames go before the components they belong to
  // Ownership comes out of the list first, and the reset then frees the top with its whole
  // subtree.
  std::unique_ptr<Object> owned = detach(top);
  owned.reset();
}

}  // namespace wordgame
