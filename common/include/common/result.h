#pragma once
// Result<T>: a value or an Error, returned by fallible work (I/O, JSON, scene loading, storage,
// word lists) instead of throwing across module edges. Result<void> is the outcome of work that
// gives nothing back; a default-constructed one is success, so `return {};` reads as "done".
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace wordgame {

struct Error {
  std::string message;
};

// Builds an Error; reads well at a return: `return fail("no scene \"" + name + "\"");`.
inline Error fail(std::string message) { return Error{std::move(message)}; }

// [[nodiscard]]: a failure nobody looks at is how gold gets told without its commit.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // implicit, like a return value
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only valid when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only valid when !ok().
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only valid when !ok().
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

}  // namespace wordgame

// Early returns for fallible steps, inside a function that returns a Result (of any type):
//   WORDGAME_TRY(send(frame));                      // returns send's error when it failed
//   WORDGAME_TRY_VALUE(level, readInt32(body, "level"));  // declares `level`, the value
// The second declares names in the enclosing block, so it stands only as a statement of its own.
#define WORDGAME_TRY(expr)                                                  \
  do {                                                                      \
    auto&& wordgame_try_result_ = (expr);                                   \
    if (!wordgame_try_result_.ok()) return wordgame_try_result_.error();    \
  } while (false)
#define WORDGAME_TRY_VALUE(name, expr)                      \
  auto name##_result_ = (expr);                             \
  if (!name##_result_.ok()) return name##_result_.error();  \
  auto name = std::move(name##_result_).value()
