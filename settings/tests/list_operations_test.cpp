// The list operations and the commits over rows and store, and the rule for a picked path.
#include <functional>

#include "settings/picked_path.h"
#include "settings/tests/store_fixture.h"

namespace {

using Names = std::vector<std::u16string>;

class ListOperations : public StoreTest {};

// Store and rows are checked separately because they keep separate orders: the moves rearrange the
// rows alone and leave the store at A, B, C, while a delete takes the entry out of both.
TEST_F(ListOperations, MovesAndDeleteChangeRowsAndSelection) {
  struct Case {
    const char* what;
    Names store;
    Names rows;
    int selected;
    std::function<void(Rows&)> operation;
    Names rowsAfter;
    int selectedAfter;
    Names storeAfter;
  };
  const Names abc{u"A", u"B", u"C"};
  // A plain move takes the selection along with the row, so up from row 2 ends at 1, while a move
  // to the end clears it. In the delete case the top row C is entry 2 of the store; using the row
  // number as a store index would remove A instead. A row that has no entry is still removed, and
  // the store stays as it was.
  const std::vector<Case> cases = {
      {"up on the first row", abc, abc, 0, MoveUp, abc, 0, abc},
      {"up", abc, abc, 2, MoveUp, {u"A", u"C", u"B"}, 1, abc},
      {"up without selection", abc, abc, -1, MoveUp, abc, -1, abc},
      {"down on the last row", abc, abc, 2, MoveDown, abc, 2, abc},
      {"down", abc, abc, 0, MoveDown, {u"B", u"A", u"C"}, 1, abc},
      {"down without selection", abc, abc, -1, MoveDown, abc, -1, abc},
      {"to the end", abc, abc, 0, MoveToEnd, {u"B", u"C", u"A"}, -1, abc},
      {"to the end on the last row", abc, abc, 2, MoveToEnd, abc, -1, abc},
      {"to the end without selection", abc, abc, 1, MoveToEnd, {u"A", u"C", u"B"}, -1, abc},
      {"delete the top of C, A, B over A, B, C",
       abc,
       {u"C", u"A", u"B"},
       0,
       DeleteSelected,
       {u"A", u"B"},
       -1,
       {u"A", u"B"}},
      {"delete without selection", abc, abc, -1, DeleteSelected, abc, -1, abc},
      {"delete a row without entry", {u"A"}, {u"A", u"X"}, 1, DeleteSelected, {u"A"}, -1, {u"A"}},
      {"empty list", {}, {}, -1, MoveDown, {}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture spans the whole table, so the store has to be emptied before each case or
    // entries of the last one would remain.
    EntryStore::Clear();
    FillNames(c.store);
    VectorRows rows(c.rows, c.selected);
    c.operation(rows);
    EXPECT_EQ(rows.Texts(), c.rowsAfter);
    EXPECT_EQ(rows.Selected(), c.selectedAfter);
    EXPECT_EQ(StoredNames(), c.storeAfter);
  }
}

// Equal names are told apart by rank: the n-th row named A stands for the n-th entry named A in
// the store. Row 2 is the second A, so it maps to index 2 and not to the first A at index 0.
TEST_F(ListOperations, RepeatedNamesStandForTheirEntriesByRank) {
  Fill({{u"A", u"/first"}, {u"B", u"/b"}, {u"A", u"/second"}});
  VectorRows rows({u"A", u"B", u"A"}, 2);
  EXPECT_EQ(EntryIndexOfRow(rows, 0), 0);
  EXPECT_EQ(EntryIndexOfRow(rows, 2), 2);
  DeleteSelected(rows);  // the second A goes, and only it
  EXPECT_EQ(Stored(), (std::vector<NamePath>{{u"A", u"/first"}, {u"B", u"/b"}}));

  // Fill adds to what the store already holds, so /third becomes the second A again, behind /first
  // and /b. The appended row 2 then has rank 1 among the A rows and matches it.
  Fill({{u"A", u"/third"}});
  rows.Append(u"A");
  rows.Select(2);
  // The edit is accepted although /first is also named A, because the edited entry keeps the name
  // it had.
  ASSERT_EQ(EditEntry(rows, {u"A", u"/edited", u""}), CommitResult::kCommitted);
  EXPECT_EQ(Stored(),
            (std::vector<NamePath>{{u"A", u"/first"}, {u"B", u"/b"}, {u"A", u"/edited"}}));
  std::vector<std::u16string> saved;
  // Display order resolves each row by rank too, so the two A rows give /first and /edited rather
  // than one entry twice.
  for (const ProgramEntry* e : EntriesInDisplayOrder(rows)) {
    saved.push_back(e->path);
  }
  EXPECT_EQ(saved, (Names{u"/first", u"/b", u"/edited"}));
}

// A refused commit must leave rows, selection and store untouched. An accepted add goes to the end
// of both and keeps the selection. An accepted edit keeps the row's place but moves the entry to
// the end of the store and clears the selection: editing A in A, B, C leaves the store at B, C, A.
TEST_F(ListOperations, CommitsRefuseANameAnotherEntryBears) {
  struct Case {
    const char* what;
    Names store;
    Names rows;
    int selected;
    bool edit;
    EntryFields fields;
    CommitResult result;
    Names rowsAfter;
    int selectedAfter;
    std::vector<NamePath> storeAfter;
  };
  const Names abc{u"A", u"B", u"C"};
  const std::vector<NamePath> abcStored{{u"A", u"/A"}, {u"B", u"/B"}, {u"C", u"/C"}};
  const CommitResult ok = CommitResult::kCommitted;
  const CommitResult refused = CommitResult::kDuplicateName;
  // Names are compared exactly, so b may join B, and an empty name counts as a name that can be
  // taken once. The C, A, B cases make row and store index differ: row 0 is entry 2, and keeping
  // the name C must not be mistaken for a duplicate of itself.
  const std::vector<Case> cases = {
      {"add a taken name", abc, abc, -1, false, {u"B", u"/x", u""}, refused, abc, -1, abcStored},
      {"add a name differing in case",
       abc,
       abc,
       -1,
       false,
       {u"b", u"/x", u""},
       ok,
       {u"A", u"B", u"C", u"b"},
       -1,
       {{u"A", u"/A"}, {u"B", u"/B"}, {u"C", u"/C"}, {u"b", u"/x"}}},
      {"add keeps the selection",
       abc,
       abc,
       1,
       false,
       {u"D", u"/d", u""},
       ok,
       {u"A", u"B", u"C", u"D"},
       1,
       {{u"A", u"/A"}, {u"B", u"/B"}, {u"C", u"/C"}, {u"D", u"/d"}}},
      {"add an empty name",
       {u"A"},
       {u"A"},
       -1,
       false,
       {u"", u"", u""},
       ok,
       {u"A", u""},
       -1,
       {{u"A", u"/A"}, {u"", u""}}},
      {"add a second empty name",
       {u"A", u""},
       {u"A", u""},
       -1,
       false,
       {u"", u"/x", u""},
       refused,
       {u"A", u""},
       -1,
       {{u"A", u"/A"}, {u"", u"/"}}},
      {"edit keeping the name",
       abc,
       abc,
       0,
       true,
       {u"A", u"/new", u""},
       ok,
       abc,
       -1,
       {{u"B", u"/B"}, {u"C", u"/C"}, {u"A", u"/new"}}},
      {"edit C keeping its name in C, A, B",
       abc,
       {u"C", u"A", u"B"},
       0,
       true,
       {u"C", u"/C", u""},
       ok,
       {u"C", u"A", u"B"},
       -1,
       abcStored},
      {"rename C onto A",
       abc,
       {u"C", u"A", u"B"},
       0,
       true,
       {u"A", u"/C", u""},
       refused,
       {u"C", u"A", u"B"},
       0,
       abcStored},
      {"rename C to D",
       abc,
       {u"C", u"A", u"B"},
       0,
       true,
       {u"D", u"/C", u""},
       ok,
       {u"D", u"A", u"B"},
       -1,
       {{u"A", u"/A"}, {u"B", u"/B"}, {u"D", u"/C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryStore::Clear();
    // FillNames gives each entry a path made of a slash and its name, which is where /A, /B and
    // the lone slash of the empty name come from.
    FillNames(c.store);
    VectorRows rows(c.rows, c.selected);
    EXPECT_EQ(c.edit ? EditEntry(rows, c.fields) : AddEntry(rows, c.fields), c.result);
    EXPECT_EQ(rows.Texts(), c.rowsAfter);
    EXPECT_EQ(rows.Selected(), c.selectedAfter);
    EXPECT_EQ(Stored(), c.storeAfter);
  }
}

// The loop goes one past the 36 entries that the settings editor reads from a file, showing that
// the limit on reading does not apply to adding.
TEST_F(ListOperations, AddingSetsNoLimitAndCutsLongFields) {
  VectorRows rows;
  for (int i = 1; i <= 37; ++i) {
    std::u16string name(1, u'e');
    name += tapcel::crt::Utf16FromUtf8(std::to_string(i));
    ASSERT_EQ(AddEntry(rows, {name, u"", u""}), CommitResult::kCommitted);
  }
  EXPECT_EQ(EntryStore::Count(), 37);
  EXPECT_EQ(rows.Count(), 37);

  const std::u16string longText(120, u'x');
  ASSERT_EQ(AddEntry(rows, {longText, longText, longText}), CommitResult::kCommitted);
  // The 37 short entries fill indexes 0 to 36, so the long one is at 37 in both store and rows.
  const ProgramEntry* entry = EntryStore::At(37);
  EXPECT_EQ(std::u16string(entry->path), longText.substr(0, 99));
  EXPECT_EQ(std::u16string(entry->param), longText.substr(0, 99));
  // The row shows the cut name as well. If it kept all 120 characters, it would no longer match
  // the name of its entry.
  EXPECT_EQ(rows.Text(37), longText.substr(0, 99));
  // The name is compared as it is kept: the same long text again is the same name.
  std::u16string longer = longText;
  // The 121 characters differ from the earlier text only at the last one, past the 99 that are
  // kept, so after cutting both names are equal.
  longer.push_back(u'y');
  EXPECT_EQ(AddEntry(rows, {longer, u"", u""}), CommitResult::kDuplicateName);
}

// The rows decide the order of saving, not the store: A, B, C is saved as C, A, B.
TEST_F(ListOperations, SavedEntriesFollowTheRows) {
  FillNames({u"A", u"B", u"C"});
  VectorRows rows({u"C", u"X", u"A", u"B"});
  std::vector<std::u16string> saved;
  for (const ProgramEntry* e : EntriesInDisplayOrder(rows)) {
    saved.push_back(e->name);
  }
  EXPECT_EQ(saved, (Names{u"C", u"A", u"B"}));  // the row without entry writes nothing
}

// Only the forward slash separates. A path with backslashes comes back whole, as does one without
// any slash, and a path ending in a slash gives an empty name.
TEST(PickedFileName, IsTheTextAfterTheLastSlash) {
  struct Case {
    std::u16string_view path, name;
  };
  for (const Case& c : std::vector<Case>{{u"/usr/local/bin/tool", u"tool"},
                                         {u"/opt/Tools/tool.exe", u"tool.exe"},
                                         {u"/opt/Tools/", u""},
                                         {u"tool.sh", u"tool.sh"},
                                         {u"/ノート/メモ.txt", u"メモ.txt"},
                                         {u"C:\\Tools\\tool.exe", u"C:\\Tools\\tool.exe"},
                                         {u"", u""}}) {
    SCOPED_TRACE(tapcel::crt::Utf8FromUtf16(c.path));
    EXPECT_EQ(PickedFileName(c.path), c.name);
  }
}

}  // namespace
