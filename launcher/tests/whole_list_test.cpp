/*
 * Checks when a whole list counts as a continuation of the entries already shown: length, order
 * and the three texts decide, the icon index does not.
 */
#include "launcher/whole_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tapcel_es {
namespace {

ProgramEntry Make(const std::u16string& name, const std::u16string& path = u"/bin/true",
                  const std::u16string& param = u"") {
  ProgramEntry entry;
  // copy() adds no terminator, so the limit leaves the last element of the array as the entry was
  // initialised.
  name.copy(entry.name, kEntryTextSize - 1);
  path.copy(entry.path, kEntryTextSize - 1);
  param.copy(entry.param, kEntryTextSize - 1);
  return entry;
}

TEST(BeginsWithEntries, TheSameTextsInTheSameOrder) {
  struct Case {
    const char* what;
    std::vector<ProgramEntry> whole, first;
    bool begins;
  };
  // Differs from a plain "A" only in its icon index, so a comparison of whole records would fail
  // the row that uses it.
  ProgramEntry withIcon = Make(u"A");
  withIcon.iconIndex = 3;
  // In "shorter" the one common entry matches, so only the length can give false.
  const std::vector<Case> cases = {
      {"both empty", {}, {}, true},
      {"nothing shown yet", {Make(u"A")}, {}, true},
      {"longer", {Make(u"A"), Make(u"B"), Make(u"C")}, {Make(u"A"), Make(u"B")}, true},
      {"the same", {Make(u"A"), Make(u"B")}, {Make(u"A"), Make(u"B")}, true},
      {"icons are not texts", {Make(u"A")}, {withIcon}, true},
      {"shorter", {Make(u"A")}, {Make(u"A"), Make(u"B")}, false},
      {"another name", {Make(u"A"), Make(u"X")}, {Make(u"A"), Make(u"B")}, false},
      {"another path", {Make(u"A", u"/bin/false")}, {Make(u"A")}, false},
      {"other parameters", {Make(u"A", u"/bin/true", u"-x")}, {Make(u"A")}, false},
      {"moved", {Make(u"B"), Make(u"A")}, {Make(u"A"), Make(u"B")}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BeginsWithEntries(c.whole, c.first), c.begins) << c.what;
  }
}

}  // namespace
}  // namespace tapcel_es
