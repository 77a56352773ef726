#pragma once
// The tile reveal: when an evaluated row's marks appear, its cells turn one after another
// instead of all changing at once, and the keys take their marks after the last cell.
//
// It is a drawing effect of the window only; the tree holds the marks from the frame they are
// applied. The drawer recognises a "look group": an object whose first child and at least one
// other lay an opaque image over all of it, with the shown look the last such child that is live
// (a board cell: Free, then Enter and the marks; a key: General, then the marks). When the shown
// look changes between two looks other than the first while the first stays live under them (a
// cell from Enter to a mark; a key's looks replace its first), the group flips: it
// keeps showing the old look while it folds up (half of kFlipSeconds), then unfolds showing the
// new one. Flips that start in the same frame are staggered by kStaggerSeconds, right to left
// (as Persian reads). A group whose look changes while flips run, or in the frame they start
// (a key taking its mark), keeps its old look until the last flip ends. Times are game time.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace wordgame::sdl {

class RevealTracker {
 public:
  static constexpr double kFlipSeconds = 0.3;
  static constexpr double kStaggerSeconds = 0.1;

  struct Look {
    const Object* draw = nullptr;  // the look to draw (the shown one, or the old one)
    float squash = 1;              // vertical scale of the whole group around its centre
  };

  // Starts a drawn frame at game time `now`; a frame drawn twice (a screenshot) calls it once.
  void beginFrame(uint64_t frame, double now);
  // The look of a group this frame. `base` is its first look, `shown` the live one (or null),
  // `x` its centre in canvas units (flips go from the largest x to the smallest).
  Look look(const Object& group, const Object* base, const Object* shown, float x);
  // Orders the flips found this frame and sets their start times.
  void endFrame();
  // A flip is running or a look is held: the next frame differs.
  bool anyMoving() const;
  // Tiles are turning, or start turning in the frame being drawn: what opens over the board now
  // waits until the last tile has turned.
  bool turning() const { return anyMoving() || !started_.empty(); }
  void clear() { groups_.clear(); }

 private:
  struct Group {
    ObjectRef self;
    ObjectRef shown;
    ObjectRef from;          // the look drawn instead while flipping or held
    double start = 0;        // game time the flip begins
    bool flipping = false;
    bool held = false;
    uint64_t lastFrame = 0;
  };
  struct Started {
    float x;
    const Object* group;
  };
  std::unordered_map<const Object*, Group> groups_;
  std::vector<Started> started_;
  uint64_t frame_ = 0;
  double now_ = 0;
  double holdUntil_ = -1;  // game time the held looks change
};

}  // namespace wordgame::sdl
