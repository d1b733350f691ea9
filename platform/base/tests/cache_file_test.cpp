// The cache file facility: where the caches live, and that only a whole file of the same cache,
// version and stamp is read; anything else reads as nothing and is replaced by the next write,
// without anything outside the cache file being written.
#include "platform/base/cache_file.h"
#include "platform/base/tests/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace tapcel::base {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or unsets it for a null value.
void SetOrUnset(const char* name, const char* value) {
  // The 1 lets setenv replace a value already there; without it a case would run with the previous
  // case's value.
  value != nullptr ? setenv(name, value, 1) : unsetenv(name);
}

// Lets a test change HOME and XDG_CACHE_HOME freely: SetUp records both and TearDown puts them
// back, so that later tests in the process see the environment they started with.
class CacheFolderTest : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    for (const char* name : {"HOME", "XDG_CACHE_HOME"}) {
      const char* value = std::getenv(name);
      // Copied into a string, as the pointer from getenv may not outlive a later setenv. Unset is
      // kept as nullopt, apart from set but empty, so that each is restored as it was.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      SetOrUnset(name, value ? value->c_str() : nullptr);
    }
    ScratchFolder::TearDown();
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(CacheFolderTest, IsUnderAnAbsoluteXdgCacheHomeElseUnderAHomeThatIsThere) {
  const std::string home = (folder_ / "home").string();
  fs::create_directories(home);
  // An unset, empty or relative XDG_CACHE_HOME falls through to HOME, which must itself be
  // absolute and exist. An empty folder means there is nowhere to keep caches.
  const struct {
    const char* cacheHome;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/var/cache/u", home.c_str(), "/var/cache/u/tapcel"},
      {nullptr, home.c_str(), home + "/.cache/tapcel"},
      {"", home.c_str(), home + "/.cache/tapcel"},
      {"relative/cache", home.c_str(), home + "/.cache/tapcel"},
      {nullptr, "/nonexistent-home-of-tapcel", ""},  // a stale HOME is not made
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    SetOrUnset("XDG_CACHE_HOME", c.cacheHome);
    SetOrUnset("HOME", c.home);
    EXPECT_EQ(CacheFolder(), c.folder)
        << (c.cacheHome ? c.cacheHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    // Without a folder the path must be empty as well, not "/glyphs" at the root of the file
    // system.
    EXPECT_EQ(CachePath("glyphs"), c.folder.empty() ? "" : c.folder + "/glyphs");
  }
  EXPECT_FALSE(fs::exists("/nonexistent-home-of-tapcel"));
}

// The user's own link is followed; one that another user made is not written through.
TEST_F(CacheFolderTest, AFolderLinkedBySomeoneElseIsNotUsed) {
  const fs::path cacheHome = folder_ / "cache";
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(cacheHome);
  fs::create_directories(elsewhere);
  fs::create_symlink(elsewhere, cacheHome / "tapcel");
  SetOrUnset("XDG_CACHE_HOME", cacheHome.c_str());
  EXPECT_EQ(CacheFolder(), (cacheHome / "tapcel").string()) << "the user's own link";
  // The user's own link has been checked by now; only the part that changes the owner is skipped.
  if (geteuid() != 0) {
    GTEST_SKIP() << "giving a link to another user needs root";
  }
  // lchown changes the link itself where chown would change the folder it points at, so the link's
  // owner is all that differs from the case above.
  ASSERT_EQ(lchown((cacheHome / "tapcel").c_str(), 1, 1), 0);
  EXPECT_EQ(CacheFolder(), "");
  EXPECT_EQ(CachePath("font"), "");
}

class CacheFileTest : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // The "cache" folder is not made here, so the first WriteCache of each test has to make it.
    file_ = {(folder_ / "cache" / "kind").string(), CacheName("TEST"), 3, 0x1234567890ABCDEFull};
  }
  // The payload as both readers see it; nullopt when either reads nothing.
  std::optional<std::string> ReadBothWays() const {
    // The buffer and the limit given to ReadCache are both 64 bytes; with different limits the two
    // readers could rightly disagree on a payload between them.
    char buffer[64];
    const std::optional<std::size_t> size = ReadCacheInto(file_, buffer, sizeof buffer);
    const std::optional<std::string> payload = ReadCache(file_, 64);
    EXPECT_EQ(size.has_value(), payload.has_value());
    if (!size || !payload) {
      return std::nullopt;
    }
    EXPECT_EQ(std::string(buffer, *size), *payload);
    return payload;
  }

  CacheFile file_;
  const std::string payload_ = "the payload";
};

TEST_F(CacheFileTest, WhatIsWrittenReadsBackInItsMadeFolder) {
  ASSERT_TRUE(WriteCache(file_, payload_));
  EXPECT_EQ(ReadBothWays(), payload_);
  // An empty payload is still a payload: the readers must return a value of size 0, not nullopt.
  ASSERT_TRUE(WriteCache(file_, ""));
  EXPECT_EQ(ReadBothWays(), "");
  EXPECT_FALSE(WriteCache(CacheFile{}, payload_)) << "no path: nothing is kept";
  EXPECT_FALSE(ReadCache(CacheFile{}, 64));
}

TEST_F(CacheFileTest, APayloadLargerThanTheReaderTakesIsNotRead) {
  ASSERT_TRUE(WriteCache(file_, payload_));
  char buffer[64];
  // The payload is 11 bytes: a limit of 10 refuses it whole rather than cutting it short, and 11
  // takes it.
  EXPECT_FALSE(ReadCacheInto(file_, buffer, payload_.size() - 1));
  EXPECT_EQ(ReadCacheInto(file_, buffer, payload_.size()), payload_.size());
  EXPECT_FALSE(ReadCache(file_, payload_.size() - 1));
  EXPECT_EQ(ReadCache(file_, payload_.size()), payload_);
}

TEST_F(CacheFileTest, ADamagedForeignOrLinkedFileIsNotTrustedAndIsReplaced) {
  const fs::path path = file_.path;
  const fs::path outside = folder_ / "outside";
  // Writes a well-formed file at the same path with one identifying field changed. Its 25-byte
  // payload fits the readers' 64, so that field is the only reason left to refuse it.
  const auto writeAs = [&](std::function<void(CacheFile&)> change) {
    CacheFile other = file_;
    change(other);
    WriteCache(other, "a payload of someone else");
  };
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"missing", [&] { fs::remove(path); }},
      {"empty", [&] { fs::resize_file(path, 0); }},
      {"cut inside the header", [&] { fs::resize_file(path, 10); }},
      {"cut inside the payload", [&] { fs::resize_file(path, fs::file_size(path) - 1); }},
      {"longer than its header says", [&] { std::ofstream(path, std::ios::app) << "x"; }},
      {"garbage", [&] { std::ofstream(path) << std::string(64, '\xA5'); }},
      {"another cache", [&] { writeAs([](CacheFile& f) { f.name = CacheName("TESU"); }); }},
      {"another version", [&] { writeAs([](CacheFile& f) { ++f.version; }); }},
      {"another stamp", [&] { writeAs([](CacheFile& f) { ++f.stamp; }); }},
      {"a link to a whole cache file",
       [&] {
         // The target is a complete, matching cache file, so a reader that followed the link would
         // accept it.
         fs::copy_file(path, outside, fs::copy_options::overwrite_existing);
         fs::remove(path);
         fs::create_symlink(outside, path);
       }},
      {"a folder", [&] { fs::remove(path), fs::create_directory(path); }},
      {"a named pipe", [&] { fs::remove(path), mkfifo(path.c_str(), 0600); }},
      {"a link to a device", [&] { fs::remove(path), fs::create_symlink("/dev/zero", path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, be it a file or the folder, so that each damage starts
    // from a freshly written cache file.
    fs::remove_all(path);
    ASSERT_TRUE(WriteCache(file_, payload_));
    c.damage();
    // Taken after the damage, since the link case itself fills the outside file; from here on only
    // the read and the write could change it.
    const std::string outsideBefore = Read(outside);
    EXPECT_FALSE(ReadBothWays());
    // A folder is the one obstacle a write does not replace: there it must fail, and in every
    // other case it must succeed and read back.
    const bool folderInTheWay = fs::is_directory(path);
    EXPECT_EQ(WriteCache(file_, payload_), !folderInTheWay);
    if (!folderInTheWay) {
      EXPECT_FALSE(fs::is_symlink(path));
      EXPECT_EQ(ReadBothWays(), payload_);
    }
    EXPECT_EQ(Read(outside), outsideBefore) << "written outside the cache";
    // The one entry is the cache file, or the folder in its place; a temporary left over would
    // make it two. The outside file lies a level higher and is not counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1)
        << "something left beside the cache file";
  }
}

}  // namespace
}  // namespace tapcel::base
