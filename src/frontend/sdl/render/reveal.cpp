/*
 * Decides, for each group in each frame, which look to draw and how far to squash it. A frame runs
 * beginFrame, then look for each group, then endFrame, which alone knows all the flips that
 * started and can stagger them. Groups share holdUntil_, the time when held looks may change.
 */
#include "frontend/sdl/render/reveal.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"

namespace wordgame::sdl {
namespace {

float easeInOut(float t) { return 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * std::clamp(t, 0.0f, 1.0f)); }

}  // namespace

void RevealTracker::beginFrame(uint64_t frame, double now) {
  frame_ = frame;
  now_ = now;
  for (auto it = groups_.begin(); it != groups_.end();) {
    // In frame 7 a group last seen in frame 6 stays and one from frame 5 goes. The handle check
    // drops entries whose object is no longer the one at that address.
    const bool stale = it->second.lastFrame + 1 < frame_ || it->second.self.get() != it->first;
    it = stale ? groups_.erase(it) : std::next(it);
  }
}

RevealTracker::Look RevealTracker::look(const Object& group, const Object* base, const Object* shown, float x) {
  auto [it, inserted] = groups_.try_emplace(&group);
  Group& g = it->second;
  // A group seen for the first time shows its look at once, without a flip.
  if (inserted || g.self.get() != &group) {
    g = Group{};
    g.self = group.ref();
    g.shown = shown ? shown->ref() : ObjectRef();
    g.lastFrame = frame_;
    return Look{shown, 1};
  }
  // Changes are detected once per frame; further calls in that frame only read the state.
  if (g.lastFrame != frame_) {
    g.lastFrame = frame_;
    const Object* before = g.shown.get();
    if (shown != before && before && shown) {
      // A tile's looks lie over its blank base, which stays live; a key's looks replace each
      // other (its base goes), so a key never turns.
      const bool revealsAMark = base && base->activeInHierarchy() && before != base && shown != base;
      if (revealsAMark) {
        g.flipping = true;
        g.held = false;
        g.from = before->ref();
        g.start = now_;  // ordered in endFrame
        started_.push_back(Started{x, &group});
      } else if (!started_.empty() || now_ + kDueTolerance < holdUntil_) {
        g.held = true;
        g.flipping = false;
        g.from = before->ref();
      }
    }
    g.shown = shown ? shown->ref() : ObjectRef();
  }
  if (g.held) {
    if (now_ + kDueTolerance < holdUntil_ || !started_.empty()) return Look{g.from.get() ? g.from.get() : shown, 1};
    g.held = false;
  }
  if (g.flipping) {
    const double elapsed = now_ - g.start;
    const double half = kFlipSeconds / 2;
    const Object* from = g.from.get() ? g.from.get() : shown;
    // Covers the starting frame and the wait for a staggered turn. After that, 0.075 s in, halfway
    // through the fold, the squash is 0.5.
    if (elapsed <= 0) return Look{from, 1};
    if (elapsed < half) return Look{from, 1 - easeInOut(static_cast<float>(elapsed / half))};
    if (elapsed < kFlipSeconds) return Look{shown, easeInOut(static_cast<float>((elapsed - half) / half))};
    g.flipping = false;
  }
  return Look{shown, 1};
}

void RevealTracker::endFrame() {
  if (started_.empty()) return;
  std::stable_sort(started_.begin(), started_.end(), [](const Started& a, const Started& b) { return a.x > b.x; });
  for (std::size_t i = 0; i < started_.size(); ++i) {
    auto it = groups_.find(started_[i].group);
    if (it != groups_.end()) it->second.start = now_ + static_cast<double>(i) * kStaggerSeconds;
  }
  // Three flips found at time 10 start at 10, 10.1 and 10.2, so the hold lasts until 10.5. The max
  // keeps a later end set by an earlier batch.
  holdUntil_ = std::max(holdUntil_, now_ + static_cast<double>(started_.size() - 1) * kStaggerSeconds + kFlipSeconds);
  started_.clear();
}

bool RevealTracker::anyMoving() const {
  // Every flip ends by holdUntil_: it is the end of the last flip of each batch.
  return now_ + kDueTolerance < holdUntil_;
}

}  // namespace wordgame::sdl
