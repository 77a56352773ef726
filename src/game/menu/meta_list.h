#pragma once
// The windowed lists of the meta screens (leaderboards, recent results): rows are copies of a
// scene template under a content object whose height grows with the rows built, ten at a time.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/handle.h"

namespace wordgame {

class ScrollView;

// Rows built when a list of `n` entries opens: all of them, at most `window`.
int firstWindow(int n, int window);
// The end (exclusive) of the rows to add when the bottom is reached with `built` of `n` rows
// built: the next `window` rows or the rest, whichever is fewer.
int nextWindowEnd(int built, int n, int window);

// The sizes of a list built in windows: a row's pitch, the room below the last row, and how many
// rows a window adds.
struct ListWindow {
  float rowHeight;
  float extraHeight = 300;
  int rows = 10;
  float contentHeight(int built) const { return static_cast<float>(built) * rowHeight + extraHeight; }
};

// Watches a list's vertical scroll position from update(): true when it moved since the last look
// (the first look only records it), as the scroll view's change event would fire. A list without
// a ScrollView is not looked at.
class ScrollWatch {
 public:
  bool moved(const ObjectRef& list);

 private:
  float last_ = -1;
};

// The end of the next window of a list (`built` of `n` rows built) whose bottom is in view;
// nullopt while the bottom is out of view, without a ScrollView, or when every row is built.
std::optional<int> nextWindowAtBottom(const ObjectRef& list, int built, int n, int window);
// The bottom is in view: the vertical normalised position is at most 0.05 (0 is the bottom).
bool atBottom(const ScrollView& view);
// A score sent as decimal text; text that is empty or not a number counts as 0.
float parseScore(const std::string& text);

void clearRows(const ObjectRef& content);
void setContentHeight(const ObjectRef& content, float height);
// A live copy of `rowTemplate` under `content` as row `index`, `pitch` below the previous one
// (the template's own offset is the first row's), named `name` so tools can reach each row, or
// null (logged for `owner`).
Object* copyRowObject(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& content, int index, float pitch,
                      std::string name, std::string_view owner);

template <class Row>
Row* copyRow(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& content, int index, float pitch,
             std::string_view owner) {
  Object* made = copyRowObject(engine, rowTemplate, content, index, pitch, "Row" + std::to_string(index), owner);
  return made != nullptr ? made->get<Row>() : nullptr;
}

}  // namespace wordgame
