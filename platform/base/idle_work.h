// Work that waits until the program is about to wait for input: writing what a cache learnt (a
// program may be killed while it waits, and its windows are already shown by then) and giving
// back the memory of what was destroyed (so that starting another program does not wait for its
// pages). Every service puts such work on the layer's one list; the message queue runs it before
// each wait.
#pragma once

#include <functional>
#include <vector>

namespace tapcel::base {

class IdleWork {
 public:
  void Add(std::function<void()> task);
  // Runs the tasks added before this call, once each, in the order they came; what they add
  // waits for the next run.
  void Run();
  // Forgets the tasks without running them (the layer's state going).
  void Drop();
  bool Empty() const { return tasks_.empty(); }

 private:
  std::vector<std::function<void()>> tasks_;
};

// The layer's list.
void AtNextIdle(std::function<void()> task);
void RunIdleWork();

}  // namespace tapcel::base
