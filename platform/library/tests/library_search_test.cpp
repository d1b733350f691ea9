/*
 * Checks the search rule as pure text, without touching the disk or loading anything. Each plan is
 * flattened into one string, so a single comparison covers the places, their order and the kind of
 * search. The twin rule is then checked alone, on names that nearly end in .dll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/library/library_search.h"

namespace {

using tapcel::library::Candidate;
using tapcel::library::SearchPlan;
using tapcel::library::SharedObjectTwin;

// Every candidate ends with a space, the last included, so the expected strings do too; an empty
// plan gives an empty string.
std::string Describe(const std::vector<Candidate>& plan) {
  std::string text;
  for (const Candidate& c : plan) {
    text += (c.systemSearch ? "system:" : "file:") + c.file + " ";
  }
  return text;
}

TEST(LibrarySearchPlan, PlacesInOrder) {
  struct Case {
    const char* name;
    const char* folder;
    const char* plan;
  };
  // The folder works with or without its final slash. A .dll name gives four entries, both names
  // beside the executable before both on the system path, and the twin keeps the stem's letter
  // case.
  const Case cases[] = {
      {"libx.so", "/opt/app/", "file:/opt/app/libx.so system:libx.so "},
      {"libx.so", "/opt/app", "file:/opt/app/libx.so system:libx.so "},
      {"gsgetfile.dll", "/opt/app/",
       "file:/opt/app/gsgetfile.dll file:/opt/app/gsgetfile.so system:gsgetfile.dll "
       "system:gsgetfile.so "},
      {"GSGETFILE.DLL", "/a/",
       "file:/a/GSGETFILE.DLL file:/a/GSGETFILE.so "
       "system:GSGETFILE.DLL system:GSGETFILE.so "},
      {"/usr/lib/x.dll", "/a/", "file:/usr/lib/x.dll file:/usr/lib/x.so "},
      // A relative path is the executable folder's, never the working folder's.
      {"plugins/x.so", "/a/", "file:/a/plugins/x.so "},
      {"./x.so", "/a/", "file:/a/./x.so "},
      {"plugins/x.so", "", ""},
      {"x.so", "", "system:x.so "},
      {"", "/a/", ""},
      {".dll", "/a/", "file:/a/.dll system:.dll "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(SearchPlan(c.name, c.folder)), c.plan);
  }
}

TEST(LibrarySearchPlan, OnlyDllHasATwin) {
  EXPECT_EQ(SharedObjectTwin("a.dll"), "a.so");
  EXPECT_EQ(SharedObjectTwin("a.DlL"), "a.so");
  EXPECT_EQ(SharedObjectTwin("a.so"), "");
  EXPECT_EQ(SharedObjectTwin("adll"), "");
  EXPECT_EQ(SharedObjectTwin("a.dll.bak"), "");
  // Here the character before the suffix is a slash, so there is no stem and no twin.
  EXPECT_EQ(SharedObjectTwin("/a/.dll"), "");
}

}  // namespace
