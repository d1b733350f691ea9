// The search over real files: builds of a marker library planted beside this executable, in
// the folder on its run path that stands for the system's library path, and in the working
// folder. Each test plants names of its own, so the tests can run side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/layer_state.h"
#include "platform/library/library.h"

namespace fs = std::filesystem;

namespace {

using MarkerFunction = int (*)();

// The link names the running binary itself, so the folder stays right even in the test that
// changes the working folder.
fs::path ExecutableFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// Fixture that records each file the Plant helpers create, so TearDown can delete them even after
// a failed ASSERT has left the test early. A test may also delete a planted file itself:
// fs::remove gives false for a missing path and does not throw.
class LibraryLoad : public ::testing::Test {
 protected:
  void SetUp() override { tapcel::Layer().Reset(); }
  void TearDown() override {
    for (const fs::path& file : planted_) {
      fs::remove(file);
    }
  }

  // Overwriting lets a run replace a file that an interrupted run left behind; without that option
  // copy_file throws when the target exists. The path is recorded only after the copy succeeded.
  void Plant(const char* build, const fs::path& at) {
    fs::copy_file(build, at, fs::copy_options::overwrite_existing);
    planted_.push_back(at);
  }
  void PlantText(const fs::path& at) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test tries to load the file.
    std::ofstream(at) << "not a library\n";
    planted_.push_back(at);
  }
  void PlantBeside(const char* build, const std::string& name) {
    Plant(build, ExecutableFolder() / name);
  }
  void PlantOnSystemPath(const char* build, const std::string& name) {
    Plant(build, fs::path(TAPCEL_SYSTEM_PATH) / name);
  }

  // The marker of the library that the name loads, 0 when none loads; the library is freed.
  static int MarkerOf(const std::u16string& name) {
    HMODULE module = LoadLibraryW(name.c_str());
    if (module == nullptr) {
      return 0;
    }
    auto marker = reinterpret_cast<MarkerFunction>(GetProcAddressW(module, u"tapcel_marker"));
    // -1 marks a library that loaded but lacks the export, which keeps it apart from the 0 of no
    // library at all. The function has to run before the free below, which may unmap its code.
    const int value = marker == nullptr ? -1 : marker();
    // Balances the load above, so a repeated call for the same name does not start with a count
    // left over from this one.
    EXPECT_EQ(FreeLibrary(module), TRUE);
    return value;
  }

 private:
  std::vector<fs::path> planted_;
};

// The builds answer with different numbers: 1 for the one planted beside the executable, 2 for the
// one on the system path. Both carry the same file name here, so only the number tells which was
// loaded.
TEST_F(LibraryLoad, BesideTheExecutableComesBeforeTheSystemPath) {
  PlantBeside(TAPCEL_MARKER_BESIDE, "libtapcel_order.so");
  PlantOnSystemPath(TAPCEL_MARKER_SYSTEM, "libtapcel_order.so");
  EXPECT_EQ(MarkerOf(u"libtapcel_order.so"), 1);
  // With the nearer copy gone, the same name has to fall through to the system path and answer 2.
  fs::remove(ExecutableFolder() / "libtapcel_order.so");
  EXPECT_EQ(MarkerOf(u"libtapcel_order.so"), 2);
  // And the real system's libraries, through its own folders.
  HMODULE system = LoadLibraryW(u"libm.so.6");
  // Stops the test here on a failed load, since the calls below need a real handle.
  ASSERT_NE(system, nullptr);
  EXPECT_NE(GetProcAddressW(system, u"cos"), nullptr);
  EXPECT_EQ(FreeLibrary(system), TRUE);
}

TEST_F(LibraryLoad, TheWorkingFolderIsNeverSearched) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path working =
      fs::temp_directory_path() / ("tapcel-library-" + std::to_string(getpid()));
  fs::create_directories(working);
  // The working folder belongs to the whole process, so it is saved here and put back before the
  // folder is deleted.
  const fs::path before = fs::current_path();
  fs::current_path(working);
  Plant(TAPCEL_MARKER_WORKING, working / "libtapcel_working.so");
  // Not even loaded for a moment: its start-up code would leave this file.
  const fs::path ran = working / "ran";
  ::setenv("TAPCEL_MARKER_RAN", ran.c_str(), 1);
  // Three ways to reach the planted file by mistake: its bare name, a .dll name whose .so twin it
  // is, and a relative path with a slash, which dlopen alone would resolve against the working
  // folder.
  for (const char* name :
       {"libtapcel_working.so", "libtapcel_working.dll", "./libtapcel_working.so"}) {
    SCOPED_TRACE(name);
    // Clears the error of the previous round, so the check below sees only what this load set.
    SetLastError(0);
    const std::string text(name);
    // Widening char by char is enough because these names are plain ASCII.
    EXPECT_EQ(MarkerOf(std::u16string(text.begin(), text.end())), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(fs::exists(ran));
  }
  ::unsetenv("TAPCEL_MARKER_RAN");
  fs::current_path(before);
  fs::remove_all(working);
}

TEST_F(LibraryLoad, ADllNameFindsTheSoOfTheSameName) {
  PlantBeside(TAPCEL_MARKER_BESIDE, "libtapcel_twin_beside.so");
  PlantOnSystemPath(TAPCEL_MARKER_SYSTEM, "libtapcel_twin_system.so");
  // No .dll file exists yet, so the first candidate misses and the .so beside the executable
  // answers 1.
  EXPECT_EQ(MarkerOf(u"libtapcel_twin_beside.dll"), 1);
  // The last of four candidates is the one that hits: .dll and .so beside the executable both
  // miss, then .dll on the system path, then its .so answers 2.
  EXPECT_EQ(MarkerOf(u"libtapcel_twin_system.dll"), 2);
  // An absolute path gets a twin too, but in its own folder only.
  EXPECT_EQ(MarkerOf((ExecutableFolder() / "libtapcel_twin_beside.dll").u16string()), 1);
  // The name itself comes before its twin.
  PlantBeside(TAPCEL_MARKER_WORKING, "libtapcel_twin_beside.dll");
  // The third build is planted beside the executable just for its different number: 3 means the
  // .dll file won, 1 would mean the twin was still preferred.
  EXPECT_EQ(MarkerOf(u"libtapcel_twin_beside.dll"), 3);
}

TEST_F(LibraryLoad, FailuresGiveNullAndTheirReason) {
  PlantText(ExecutableFolder() / "libtapcel_text.so");
  // A bad file beside the executable ends the search, though the system path has a library.
  PlantText(ExecutableFolder() / "libtapcel_shadowed.so");
  PlantOnSystemPath(TAPCEL_MARKER_SYSTEM, "libtapcel_shadowed.so");
  struct Case {
    const char16_t* name;
    DWORD error;
  };
  // A missing file lets the search go on, while a file that is there but does not load ends it. So
  // libtapcel_text.dll passes over the absent .dll, meets the text file under the .so name and
  // reports a bad format, not a missing module.
  const Case cases[] = {
      {u"libtapcel_missing.so", ERROR_MOD_NOT_FOUND},
      {u"libtapcel_missing.dll", ERROR_MOD_NOT_FOUND},
      {u"/nonexistent/libtapcel.so", ERROR_MOD_NOT_FOUND},
      {u"", ERROR_MOD_NOT_FOUND},
      {u"libtapcel_text.so", ERROR_BAD_EXE_FORMAT},
      {u"libtapcel_text.dll", ERROR_BAD_EXE_FORMAT},
      {u"libtapcel_shadowed.so", ERROR_BAD_EXE_FORMAT},
  };
  for (const Case& c : cases) {
    // The trace needs a narrow string; copying unit by unit keeps these ASCII names readable.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A null name must fail with the same reason as the empty name in the table.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(LibraryLoad, ExportsAreTheLibrarysOwnByAsciiName) {
  PlantBeside(TAPCEL_MARKER_BESIDE, "libtapcel_exports.so");
  HMODULE module = LoadLibraryW(u"libtapcel_exports.so");
  ASSERT_NE(module, nullptr);
  auto marker = reinterpret_cast<MarkerFunction>(GetProcAddress(module, "tapcel_marker"));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker(), 1);
  // Both the narrow and the wide lookup must lead to the same address.
  EXPECT_EQ(reinterpret_cast<MarkerFunction>(GetProcAddressW(module, u"tapcel_marker")), marker);
  struct Case {
    const char16_t* name;
    const char* trace;
  };
  // Names that must all fail with the same reason. A plain dlsym on a handle also searches the
  // library's dependencies, so malloc checks that only the library's own exports count. The
  // ordinal is a small number cast to a pointer, so it must be recognised before anything reads it
  // as text.
  const Case missing[] = {
      {u"tapcel_missing", "absent"},
      {u"tapcel_markér", "not ASCII"},
      {u"malloc", "an export of a library it depends on"},
      {u"", "empty"},
      {nullptr, "null"},
      {MAKEINTRESOURCEW(1), "an ordinal"},
  };
  for (const Case& c : missing) {
    SCOPED_TRACE(c.trace);
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  // The failed lookups must not have cost the library its count: the single load still has its
  // single free.
  EXPECT_EQ(FreeLibrary(module), TRUE);
}

TEST_F(LibraryLoad, LoadsAreCountedAndAFreedHandleIsStale) {
  PlantBeside(TAPCEL_MARKER_BESIDE, "libtapcel_count.so");
  HMODULE first = LoadLibraryW(u"libtapcel_count.so");
  // The same file by its full path: it must raise the count of the first load and not give a
  // second handle.
  HMODULE second = LoadLibraryW((ExecutableFolder() / "libtapcel_count.so").u16string().c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(FreeLibrary(first), TRUE);
  // Two loads less one free leave a count of one, so the handle still works; the next free brings
  // it to zero.
  EXPECT_NE(GetProcAddressW(first, u"tapcel_marker"), nullptr);
  EXPECT_EQ(FreeLibrary(first), TRUE);
  // A freed handle, null and a made-up address: each must be refused by both calls as a handle
  // that names no loaded library.
  for (HMODULE stale : {first, static_cast<HMODULE>(nullptr), reinterpret_cast<HMODULE>(0x1234)}) {
    SetLastError(0);
    EXPECT_EQ(FreeLibrary(stale), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddressW(stale, u"tapcel_marker"), nullptr);
  }
}

}  // namespace
