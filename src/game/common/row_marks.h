#pragma once
// RowMarks: one evaluated row, a mark code per letter in letter order (LetterStatus values; any
// other code marks nothing), as the link decodes it from a server event or the tutorial evaluates
// it. It keeps this one form from the decoder through the match state, the board and the headers
// to each cell and indicator: the codes as they came (so the inspector shows what was received),
// read as five letters by `at`.
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

namespace wordgame {

class RowMarks {
 public:
  static constexpr std::size_t kLetters = 5;

  RowMarks() = default;
  RowMarks(std::initializer_list<int> codes) : codes_(codes) {}
  explicit RowMarks(std::vector<int> codes) : codes_(std::move(codes)) {}

  // The mark of letter `letter` (0-4); -1, a code that marks nothing, where the row has none.
  int at(std::size_t letter) const { return letter < codes_.size() ? codes_[letter] : -1; }
  // Every letter has its code: only such a row has a form on the board.
  bool complete() const { return codes_.size() >= kLetters; }

  const std::vector<int>& codes() const { return codes_; }
  std::size_t size() const { return codes_.size(); }
  bool empty() const { return codes_.empty(); }
  auto begin() const { return codes_.begin(); }
  auto end() const { return codes_.end(); }
  void push_back(int code) { codes_.push_back(code); }
  void reserve(std::size_t n) { codes_.reserve(n); }

  friend bool operator==(const RowMarks&, const RowMarks&) = default;
  friend bool operator==(const RowMarks& row, const std::vector<int>& codes) { return row.codes_ == codes; }
  friend std::ostream& operator<<(std::ostream& out, const RowMarks& row) {
    out << '[';
    for (std::size_t i = 0; i < row.codes_.size(); ++i) out << (i ? "," : "") << row.codes_[i];
    return out << ']';
  }

 private:
  std::vector<int> codes_;
};

}  // namespace wordgame
