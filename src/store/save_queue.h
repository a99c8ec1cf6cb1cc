// One background thread that runs disk jobs in the order they were queued:
// writes of one file never overtake each other, a load waits for the writes
// queued before it, and the main loop never waits on the disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ondeo::store {

class SaveQueue {
 public:
  SaveQueue();
  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;
  // Runs what is still queued, then stops the thread.
  ~SaveQueue();

  // Any thread. The job runs on the queue's thread and must not throw.
  void push(std::function<void()> job);
  // Any thread but the queue's own: returns once every job queued so far has run.
  void drain();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ondeo::store
