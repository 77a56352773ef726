/*
 * Keeps a text log of the calls made to it and holds their callbacks until a test answers them.
 * One initialisation, one show and one load per placement can wait at a time, and a newer request
 * replaces the waiting one, whose callbacks are then never run. An answer hands the callback to
 * the executor, drops the waiting entry and returns true, even when that callback was empty.
 */
#include "platform/recording_advert_service.h"

#include <algorithm>

namespace wordgame {

void RecordingAdvertService::initialize(const std::string& gameId, bool testMode, AdvertInitCallbacks callbacks) {
  calls_.push_back("initialize " + gameId + (testMode ? " test" : ""));
  init_ = std::move(callbacks);
}

void RecordingAdvertService::load(const std::string& placement, AdvertLoadCallbacks callbacks) {
  calls_.push_back("load " + placement);
  loads_[placement] = std::move(callbacks);
}

void RecordingAdvertService::show(const std::string& placement, AdvertShowCallbacks callbacks) {
  calls_.push_back("show " + placement);
  show_ = {placement, std::move(callbacks)};
  // Has to follow the assignment above, since failShow answers whatever show_ holds.
  if (failEveryShow) failShow();
}

int RecordingAdvertService::count(const std::string& call) const {
  // Matches whole entries: "load A" does not count "load AB", and a test-mode start is found only
  // with its " test" ending.
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

bool RecordingAdvertService::completeInitialization() {
  if (!init_) return false;
  if (init_->complete) executor_(init_->complete);
  init_.reset();
  return true;
}

bool RecordingAdvertService::failInitialization(const std::string& error, const std::string& message) {
  if (!init_) return false;
  // The callback and texts are captured by copy, because init_ is cleared before a queued task
  // runs.
  if (init_->failed) executor_([f = init_->failed, error, message] { f(error, message); });
  init_.reset();
  return true;
}

bool RecordingAdvertService::failLoad(const std::string& placement, const std::string& error,
                                      const std::string& message) {
  auto it = loads_.find(placement);
  if (it == loads_.end()) return false;
  if (it->second.failed) executor_([f = it->second.failed, placement, error, message] { f(placement, error, message); });
  loads_.erase(it);
  return true;
}

bool RecordingAdvertService::failShow(const std::string& error, const std::string& message) {
  if (!show_) return false;
  if (show_->second.failed)
    executor_([f = show_->second.failed, p = show_->first, error, message] { f(p, error, message); });
  show_.reset();
  return true;
}

bool RecordingAdvertService::finishShow(AdvertCompletion how) {
  if (!show_) return false;
  if (show_->second.completed) executor_([f = show_->second.completed, p = show_->first, how] { f(p, how); });
  show_.reset();
  return true;
}

}  // namespace wordgame
