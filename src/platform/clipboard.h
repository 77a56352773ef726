#pragma once
// Clipboard: the system clipboard for text. The window front end provides the desktop's
// clipboard; headless runs keep the text in memory, where the control protocol reads it.
#include <mutex>
#include <string>

namespace wordgame {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() = 0;
};

class MemoryClipboard final : public Clipboard {
 public:
  void setText(const std::string& text) override {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  std::string text() override {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

}  // namespace wordgame
