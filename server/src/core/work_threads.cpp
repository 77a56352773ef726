/*
 * Workers share one mutex-guarded queue and sleep until Post or the destructor wakes them.
 */
#include "core/work_threads.h"

namespace wordgame::server {

WorkThreads::WorkThreads(int count) {
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

WorkThreads::~WorkThreads() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, or a worker about to sleep could miss the wake-up.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkThreads::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkThreads::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, and nothing is left
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Released so other workers can proceed and the task may itself call Post without deadlock.
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace wordgame::server
