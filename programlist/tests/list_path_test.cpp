/*
 * Checks where the program list is looked for: beside a given or the running executable, or in the
 * user's own folder, with reading and saving decided separately. The last test changes
 * process-wide environment variables through a scoped guard that puts the old values back after
 * each case. A path that would be too long is expected to come back empty, not shortened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/crt/utf.h"
#include "programlist/program_list.h"

namespace {

TEST(ProgramListPath, BesideTheExecutable) {
  struct Case {
    std::u16string executable;
    std::u16string list;
  };
  // Only the folder part counts towards the length: 243 units plus the 10 of "tapcel.ini" make
  // 253, whatever name follows the folder. With "ab/" added the sum is 256, one past the longest
  // accepted, as the cases of 244 and 245 letters confirm with 255 and 256.
  std::u16string folder253 = u"/" + std::u16string(241, u'd') + u"/";  // 243 units
  const Case cases[] = {
      {u"/opt/tapcel/Tapcel_es", u"/opt/tapcel/tapcel.ini"},
      {u"/Tapcel_es", u"/tapcel.ini"},
      {u"/opt/tapcel/", u"/opt/tapcel/tapcel.ini"},
      {u"/ツール/設定", u"/ツール/tapcel.ini"},
      {u"Tapcel_es", u"Tapcel_estapcel.ini"},  // no separator: nothing is cut
      {u"", u""},
      {folder253 + u"x" + u"tail", folder253 + u"tapcel.ini"},
      {folder253 + u"ab/x", u""},  // 256 units would not fit
      {std::u16string(244, u'e') + u"/x", std::u16string(244, u'e') + u"/tapcel.ini"},
      {std::u16string(245, u'e') + u"/x", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramListPathFor(c.executable), c.list) << c.executable.size();
  }
}

TEST(ProgramListPath, OfTheRunningExecutable) {
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
  std::string expected = (executable.parent_path() / "tapcel.ini").string();
  std::u16string path = ProgramListPath();
  if (expected.size() < kListPathSize) {
    EXPECT_EQ(tapcel::crt::Utf8FromUtf16(path), expected);
  } else {
    EXPECT_TRUE(path.empty());
  }
}

TEST(ProgramListPlace, BesideWhenWritableElseTheUsersOwn) {
  const std::u16string exe = u"/usr/lib/tapcel/Tapcel_es";
  const std::u16string beside = u"/usr/lib/tapcel/tapcel.ini";
  const std::u16string user = u"/home/u/.config/tapcel/tapcel.ini";
  enum Expect { kBeside, kUser };
  struct Case {
    const char* what;
    bool writable;
    bool hasHome;
    bool userFileExists;
    Expect read;
    Expect save;
  };
  const Case cases[] = {
      {"writable folder, no user file", true, true, false, kBeside, kBeside},
      {"writable folder wins over a user file", true, true, true, kBeside, kBeside},
      {"read-only folder, user file", false, true, true, kUser, kUser},
      {"read-only folder, no user file yet: the default is read", false, true, false, kBeside,
       kUser},
      {"read-only folder, no home", false, false, false, kBeside, kBeside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListPlaceFacts facts;
    facts.besideWritable = c.writable;
    // An empty user path stands for having no home; both places then stay beside the executable,
    // even though that folder cannot be written.
    facts.userList = c.hasHome ? user : u"";
    facts.userListExists = c.userFileExists;
    ProgramListPlace place = ProgramListPlaceFor(exe, facts);
    EXPECT_EQ(place.read, c.read == kBeside ? beside : user);
    EXPECT_EQ(place.save, c.save == kBeside ? beside : user);
  }
}

// Sets a variable for one scope, or unsets it when value is null. Only the name's pointer is kept,
// so the name must outlive the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied before the change, since setenv may invalidate what getenv returned. A variable that
    // was absent leaves old_ without a value, so the destructor unsets it rather than setting it
    // to an empty text.
    if (const char* old = std::getenv(name); old != nullptr) {
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProgramListPlace, TheUsersListFollowsTheXdgRule) {
  struct Case {
    const char* config;
    const char* home;
    std::u16string list;
  };
  // 251 units of home plus the 26 of "/.config/tapcel/tapcel.ini" give 277, past the 255 that
  // still fit.
  const std::string longHome = "/" + std::string(250, 'h');
  const Case cases[] = {
      {"/cfg", "/home/u", u"/cfg/tapcel/tapcel.ini"},
      {nullptr, "/home/u", u"/home/u/.config/tapcel/tapcel.ini"},
      {"", "/home/u", u"/home/u/.config/tapcel/tapcel.ini"},
      {"relative/cfg", "/home/u", u"/home/u/.config/tapcel/tapcel.ini"},  // ignored, as XDG says
      {nullptr, "relative", u""},
      {nullptr, nullptr, u""},
      {nullptr, longHome.c_str(), u""},  // too long for a list path: none rather than a cut one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config == nullptr ? "(unset)" : c.config);
    ScopedVariable config("XDG_CONFIG_HOME", c.config);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(UserProgramListPath(), c.list);
  }
}

}  // namespace
