#pragma once
// InlineVector<T, N>: a list that keeps its first N items inside itself, so a short list costs no
// allocation; from item N+1 on, all items live in a std::vector. Only what its users need: append,
// index, size, iterate. T must be trivially copyable.
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace wordgame {

template <class T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T>, "InlineVector holds trivially copyable items");

 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }

  void push_back(const T& item) {
    if (size_ < N) {
      inline_[size_++] = item;
      return;
    }
    if (size_ == N) spilled_.assign(inline_.begin(), inline_.end());
    spilled_.push_back(item);
    ++size_;
  }

 private:
  T* data() { return size_ > N ? spilled_.data() : inline_.data(); }
  const T* data() const { return size_ > N ? spilled_.data() : inline_.data(); }

  std::array<T, N> inline_{};
  std::vector<T> spilled_;
  std::size_t size_ = 0;
};

}  // namespace wordgame
