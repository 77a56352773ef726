#pragma once
// The analytics service. This build has no analytics account: the stand-in writes what it would
// send to the log, one line each.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wordgame {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void initialize() = 0;
  virtual bool initialized() const = 0;
  virtual void event(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& parameters = {}) = 0;
};

class LogAnalytics final : public Analytics {
 public:
  explicit LogAnalytics(std::function<void(const std::string&)> log) : log_(std::move(log)) {}

  void initialize() override;
  bool initialized() const override { return initialized_; }
  void event(const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& parameters) override;

 private:
  std::function<void(const std::string&)> log_;
  bool initialized_ = false;
};

}  // namespace wordgame
