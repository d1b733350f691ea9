// The idle list: each task once, in order; work added while running waits for the next run;
// dropped work never runs, and a task's captures are released when it has run.
#include "platform/base/idle_work.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tapcel::base::IdleWork;

TEST(IdleWork, RunsEachTaskOnceInOrderAndLeavesTheirOwnAdditionsForTheNextRun) {
  IdleWork idle;
  std::string ran;
  idle.Add([&] { ran += 'a'; });
  idle.Add([&] {
    ran += 'b';
    idle.Add([&] { ran += 'c'; });
  });
  idle.Add(nullptr);  // ignored
  idle.Run();
  EXPECT_EQ(ran, "ab");
  EXPECT_FALSE(idle.Empty());
  idle.Run();
  EXPECT_EQ(ran, "abc");
  idle.Run();
  EXPECT_EQ(ran, "abc");
  EXPECT_TRUE(idle.Empty());
}

TEST(IdleWork, ReleasesWhatATaskHoldsOnceRunOrDropped) {
  IdleWork idle;
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  idle.Add([kept = std::move(held)] {});
  EXPECT_FALSE(watch.expired());
  idle.Run();
  EXPECT_TRUE(watch.expired());

  bool ran = false;
  auto dropped = std::make_shared<int>(2);
  watch = dropped;
  idle.Add([&ran, kept = std::move(dropped)] { ran = true; });
  idle.Drop();
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(idle.Empty());
}

}  // namespace
