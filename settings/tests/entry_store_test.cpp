// The store: insertion order, ownership handed back on removal, exact name look-up.
#include "settings/tests/store_fixture.h"

namespace {

using EntryStoreTest = StoreTest;

// Push returns the count from before the call, which is also the new entry's index: 0 for A, then
// 1 for B.
TEST_F(EntryStoreTest, PushAppendsAndGivesTheOldCount) {
  EXPECT_EQ(EntryStore::Count(), 0);
  EXPECT_EQ(EntryStore::Push(new ProgramEntry(MakeEntry({u"A", u"", u""}))), 0);
  EXPECT_EQ(EntryStore::Push(new ProgramEntry(MakeEntry({u"B", u"", u""}))), 1);
  EXPECT_EQ(EntryStore::Count(), 2);
  EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"A", u"B"}));
  // With two entries the valid indexes are 0 and 1, so the indexes just outside on both sides give
  // null.
  EXPECT_EQ(EntryStore::At(-1), nullptr);
  EXPECT_EQ(EntryStore::At(2), nullptr);
}

TEST_F(EntryStoreTest, RemoveAtHandsTheEntryBackAndClosesTheGap) {
  FillNames({u"A", u"B", u"C"});
  // Removal outside the range gives null and leaves all three entries in place.
  EXPECT_EQ(EntryStore::RemoveAt(3), nullptr);
  EXPECT_EQ(EntryStore::RemoveAt(-1), nullptr);
  EXPECT_EQ(EntryStore::Count(), 3);
  ProgramEntry* b = EntryStore::RemoveAt(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::u16string(b->name), u"B");
  // RemoveAt passes ownership to the caller, so the entry has to be deleted here.
  delete b;
  EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"A", u"C"}));
  // Index 0 serves twice because C slides down into it once A is gone.
  delete EntryStore::RemoveAt(0);
  delete EntryStore::RemoveAt(0);
  EXPECT_EQ(EntryStore::Count(), 0);
  EXPECT_EQ(EntryStore::At(0), nullptr);
  EXPECT_EQ(EntryStore::Push(new ProgramEntry), 0);  // an emptied store takes entries again
}

// The occurrence counts from zero among equal names only. Memo sits at 0 and 4, so occurrence 1
// gives 4 and occurrence 2 gives -1; a difference in case, a trailing space or a mere prefix is no
// match.
TEST_F(EntryStoreTest, FindByNameIsExactAndCountsOccurrencesInStoreOrder) {
  FillNames({u"Memo", u"memo", u"Memo ", u"", u"Memo"});
  struct Case {
    const char16_t* name;
    int occurrence;
    int index;
  };
  for (const Case& c : std::vector<Case>{{u"Memo", 0, 0},
                                         {u"memo", 0, 1},
                                         {u"Memo ", 0, 2},
                                         {u"", 0, 3},
                                         {u"Memo", 1, 4},
                                         {u"Memo", 2, -1},
                                         {u"MEMO", 0, -1},
                                         {u"Mem", 0, -1}}) {
    SCOPED_TRACE(tapcel::crt::Utf8FromUtf16(c.name) + " #" + std::to_string(c.occurrence));
    EXPECT_EQ(EntryStore::FindByName(c.name, c.occurrence), c.index);
  }
  // Without an occurrence the first match is meant.
  EXPECT_EQ(EntryStore::FindByName(u"Memo"), 0);
}

TEST_F(EntryStoreTest, ClearReleasesEverything) {
  FillNames({u"A", u"B"});
  EntryStore::Clear();
  EXPECT_EQ(EntryStore::Count(), 0);
  EXPECT_EQ(EntryStore::FindByName(u"A"), -1);
}

}  // namespace
