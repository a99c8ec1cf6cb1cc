/*
 * One worker thread takes jobs in queue order under mutex_ and runs each with the lock released.
 * busy_ marks a job in progress, so drain waits for it as well as for an empty queue.
 */
#include "store/save_queue.h"

namespace ondeo::store {

// thread_ is declared last, so every other member is initialized before run starts.
SaveQueue::SaveQueue() : thread_([this] { run(); }) {}

SaveQueue::~SaveQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SaveQueue::push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void SaveQueue::drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

// Runs on the queue's own thread.
void SaveQueue::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // The thread returns only when the queue is empty, so jobs queued before stopping_ was set
    // still run.
    if (jobs_.empty()) return;  // stopping, and nothing left to write
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace ondeo::store
