// The payload of resolved icons: what it keeps, and that a damaged one is trusted in nothing
// (the file's header, version and damage as a file are the cache file facility's).
#include <gtest/gtest.h>

#include "platform/shell/resolved_icon_cache.h"

namespace {

using tapcel::shell::ResolvedIconTable;

// Four answers made under environment 42, each keyed by path and size and holding the file's stamp
// and the image's path. The same file at two sizes counts as two answers.
ResolvedIconTable Sample() {
  ResolvedIconTable table(42);
  table.Put("/home/u/notes.txt", 64, {"1.5 10 420", "/usr/share/icons/A/64x64/text.png"});
  table.Put("/home/u/notes.txt", 32, {"1.5 10 420", "/usr/share/icons/A/32x32/text.png"});
  table.Put("/home/u/ノート", 64, {"folder", "/usr/share/icons/A/64x64/folder.png"});
  table.Put("/opt/tool", 64, {"2.0 99 493", ""});  // the drawn generic icon
  return table;
}

TEST(ResolvedIcons, AnswersOfAnotherEnvironmentAreKeptButNotUsed) {
  ResolvedIconTable other = ResolvedIconTable::Parse(Sample().Serialise(), 43);
  EXPECT_EQ(other.Count(), 4u);
  EXPECT_FALSE(other.Find("/home/u/notes.txt", 64, "1.5 10 420").has_value());
  // The environment is part of the key, so this adds a fifth answer beside the one of 42 for the
  // same path and size instead of replacing it. Read back under 42, the old answer must still name
  // theme A's image.
  other.Put("/home/u/notes.txt", 64, {"1.5 10 420", "/usr/share/icons/B/64x64/text.png"});
  const ResolvedIconTable back = ResolvedIconTable::Parse(other.Serialise(), 42);
  EXPECT_EQ(back.Count(), 5u);
  ASSERT_TRUE(back.Find("/home/u/notes.txt", 64, "1.5 10 420").has_value());
  EXPECT_EQ(*back.Find("/home/u/notes.txt", 64, "1.5 10 420"), "/usr/share/icons/A/64x64/text.png");
}

TEST(ResolvedIcons, ARoundTripKeepsEveryAnswerAndItsStamp) {
  const ResolvedIconTable table = ResolvedIconTable::Parse(Sample().Serialise(), 42);
  EXPECT_EQ(table.Count(), 4u);
  const std::optional<std::string> text = table.Find("/home/u/notes.txt", 32, "1.5 10 420");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "/usr/share/icons/A/32x32/text.png");
  // An empty image path is an answer in its own right, so it has to be told apart from no answer
  // before its value is compared.
  ASSERT_TRUE(table.Find("/opt/tool", 64, "2.0 99 493").has_value());
  EXPECT_EQ(*table.Find("/opt/tool", 64, "2.0 99 493"), "");
  EXPECT_FALSE(table.Find("/home/u/notes.txt", 64, "1.6 10 420").has_value()) << "the file changed";
  EXPECT_FALSE(table.Find("/home/u/notes.txt", 48, "1.5 10 420").has_value()) << "another size";
}

TEST(ResolvedIcons, AnythingButAWholeTableOfTheSameEnvironmentReadsAsEmpty) {
  const std::string good = Sample().Serialise();
  // A valid start of a row: size, environment, then the stamp, path and image, all separated by
  // tabs. Cases built on it fail only by what follows.
  const std::string line = "64\t42\t";
  // One bad row empties the whole table: the cut one still holds good rows before the cut. The
  // binary case passes its length because it starts with a zero byte, which would otherwise end
  // the string at once.
  const struct {
    const char* what;
    std::string text;
    std::uint64_t environment;
  } cases[] = {
      {"empty", "", 42},
      {"cut inside a line", good.substr(0, good.size() - 3), 42},
      {"a line short of its fields", line + "1.5 10 420\n", 42},
      {"a size that is no number", "sixty\t42\ts\t/a\t/b.png\n", 42},
      {"a size of zero", "0\t42\ts\t/a\t/b.png\n", 42},
      {"an environment that is no number", "64\tx42\ts\t/a\t/b.png\n", 42},
      {"an empty path", line + "s\t\t/b.png\n", 42},
      {"a field too many", line + "s\t/a\t/b.png\textra\n", 42},
      {"binary junk", std::string("\0\xff\t\t\n", 5), 42},
      {"lines out of order", "64\t42\ts\t/b\t/x.png\n64\t42\ts\t/a\t/x.png\n", 42},
  };
  for (const auto& c : cases) {
    const ResolvedIconTable table = ResolvedIconTable::Parse(c.text, c.environment);
    EXPECT_EQ(table.Count(), 0u) << c.what;
    // Even an empty table keeps the environment it was asked for, as later answers are filed under
    // it.
    EXPECT_EQ(table.environment(), c.environment) << c.what;
  }
}

// A file that has seen many lists keeps, once it is past 256 answers, only the answers the
// storing process used: the lists long gone stop costing every start.
TEST(ResolvedIcons, AFullTableKeepsTheAnswersItsProcessUsed) {
  ResolvedIconTable many(42);
  for (int i = 0; i < 300; ++i) {
    many.Put("/gone/list/file" + std::to_string(i), 64, {"s", "/x.png"});
  }
  // The round trip matters: in `many` each answer was put by this process and counts as used, so
  // all 300 are written. After Parse none is used yet.
  ResolvedIconTable read = ResolvedIconTable::Parse(many.Serialise(), 42);
  ASSERT_EQ(read.Count(), 300u);
  EXPECT_TRUE(read.Find("/gone/list/file7", 64, "s").has_value());
  // A lookup marks its answer as used even when the stamp no longer fits. With file7 found and one
  // new answer put, 3 of the 301 remain.
  EXPECT_FALSE(read.Find("/gone/list/file8", 64, "changed").has_value());  // asked for: kept
  read.Put("/home/u/new", 64, {"t", "/y.png"});
  const ResolvedIconTable kept = ResolvedIconTable::Parse(read.Serialise(), 42);
  EXPECT_EQ(kept.Count(), 3u);
  EXPECT_TRUE(kept.Find("/gone/list/file7", 64, "s").has_value());
  EXPECT_TRUE(kept.Find("/home/u/new", 64, "t").has_value());
}

// Tabs and line breaks separate the fields and rows, so one such path would spoil its row and,
// with it, the whole table on the next read. An image path with a line break is left out for the
// same reason, and Sample's 4 answers survive.
TEST(ResolvedIcons, PathsWithTabsOrLineBreaksAreNotKept) {
  ResolvedIconTable table = Sample();
  table.Put("/home/u/two\nlines", 64, {"s", "/x.png"});
  table.Put("/home/u/tab\there", 64, {"s", "/x.png"});
  table.Put("/home/u/fine", 64, {"s", "/odd\nimage.png"});
  EXPECT_EQ(ResolvedIconTable::Parse(table.Serialise(), 42).Count(), 4u);
}

}  // namespace
