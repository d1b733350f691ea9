#include "platform/base/idle_work.h"

#include "platform/base/layer_state.h"

namespace tapcel::base {

void IdleWork::Add(std::function<void()> task) {
  if (task) {
    tasks_.push_back(std::move(task));
  }
}

void IdleWork::Run() {
  std::vector<std::function<void()>> due;
  due.swap(tasks_);
  for (const auto& task : due) {
    task();
  }
}

void IdleWork::Drop() {
  // Swapped out first: a task's captures may add work as they are destroyed.
  std::vector<std::function<void()>> dropped;
  dropped.swap(tasks_);
}

void AtNextIdle(std::function<void()> task) {
  Layer().Idle().Add(std::move(task));
}

void RunIdleWork() {
  Layer().Idle().Run();
}

}  // namespace tapcel::base
