// A save killed at any moment leaves the old list or the new one, whole, and at most the one
// file of a save in progress beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "settings/tests/kill_lists.h"

// POSIX leaves this declaration to the program; the test hands it to posix_spawn so that the
// driver gets the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rounds share one folder and one file, so a driver starts from whatever the kill before it
// left, an unfinished temporary file included.
TEST(SaveKill, AKilledSaveLeavesAWholeFile) {
  const fs::path folder = fs::temp_directory_path() / ("tapcel-kill-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path list = folder / "tapcel.ini";
  std::ofstream(list, std::ios::binary) << KillTestList(0);
  const std::string first = KillTestList(0);
  const std::string second = KillTestList(1);

  std::mt19937 random(20261219);
  // Microseconds, so up to 20 ms: a short pause may kill the driver before its first save, and so
  // the count of changed rounds is recorded, not checked.
  std::uniform_int_distribution<int> pause(0, 20000);
  int changed = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::string before = Read(list);
    std::string driver = SAVE_KILL_DRIVER;
    std::string path = list.string();
    char* argv[] = {driver.data(), path.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, driver.c_str(), nullptr, nullptr, argv, environ), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Until waitpid reaps it the child keeps its pid, so the kill cannot hit another process;
    // after it, no write can race with the read below.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the driver ended by itself: a save failed";
    const std::string after = Read(list);
    ASSERT_TRUE(after == first || after == second) << after.size() << " bytes";
    changed += after != before ? 1 : 0;
    for (const auto& item : fs::directory_iterator(folder)) {
      const std::string name = item.path().filename().string();
      EXPECT_TRUE(name == "tapcel.ini" || name == ".tapcel.ini.saving") << name;
    }
  }
  RecordProperty("rounds_that_changed_the_file", changed);
  fs::remove_all(folder);
}

}  // namespace
