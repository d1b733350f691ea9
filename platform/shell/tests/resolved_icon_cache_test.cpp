// The file of resolved icons: what it keeps, and that a damaged or foreign file is trusted in
// nothing.
#include <gtest/gtest.h>

#include "platform/shell/resolved_icon_cache.h"

namespace {

using tapcel::shell::ParseResolvedIcons;
using tapcel::shell::ResolvedIconTable;
using tapcel::shell::SerialiseResolvedIcons;

ResolvedIconTable Sample() {
  ResolvedIconTable table;
  table.environment = 42;
  table.Put("/home/u/notes.txt", 64, {"1.5 10 420", "/usr/share/icons/A/64x64/text.png"});
  table.Put("/home/u/notes.txt", 32, {"1.5 10 420", "/usr/share/icons/A/32x32/text.png"});
  table.Put("/home/u/ノート", 64, {"folder", "/usr/share/icons/A/64x64/folder.png"});
  table.Put("/opt/tool", 64, {"2.0 99 493", ""});  // the drawn generic icon
  return table;
}

TEST(ResolvedIcons, AnswersOfAnotherEnvironmentAreKeptButNotUsed) {
  ResolvedIconTable other = ParseResolvedIcons(SerialiseResolvedIcons(Sample()), 43);
  EXPECT_EQ(other.icons.size(), 4u);
  EXPECT_EQ(other.Find("/home/u/notes.txt", 64, "1.5 10 420"), nullptr);
  other.Put("/home/u/notes.txt", 64, {"1.5 10 420", "/usr/share/icons/B/64x64/text.png"});
  const ResolvedIconTable back = ParseResolvedIcons(SerialiseResolvedIcons(other), 42);
  EXPECT_EQ(back.icons.size(), 5u);
  ASSERT_NE(back.Find("/home/u/notes.txt", 64, "1.5 10 420"), nullptr);
  EXPECT_EQ(*back.Find("/home/u/notes.txt", 64, "1.5 10 420"), "/usr/share/icons/A/64x64/text.png");
}

TEST(ResolvedIcons, ARoundTripKeepsEveryAnswerAndItsStamp) {
  const ResolvedIconTable table = ParseResolvedIcons(SerialiseResolvedIcons(Sample()), 42);
  EXPECT_EQ(table.icons.size(), 4u);
  const std::string* text = table.Find("/home/u/notes.txt", 32, "1.5 10 420");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "/usr/share/icons/A/32x32/text.png");
  ASSERT_NE(table.Find("/opt/tool", 64, "2.0 99 493"), nullptr);
  EXPECT_EQ(*table.Find("/opt/tool", 64, "2.0 99 493"), "");
  EXPECT_EQ(table.Find("/home/u/notes.txt", 64, "1.6 10 420"), nullptr) << "the file changed";
  EXPECT_EQ(table.Find("/home/u/notes.txt", 48, "1.5 10 420"), nullptr) << "another size";
}

TEST(ResolvedIcons, AnythingButAWholeTableOfTheSameEnvironmentReadsAsEmpty) {
  const std::string good = SerialiseResolvedIcons(Sample());
  const std::string header = good.substr(0, good.find('\n') + 1);
  const std::string line = "64\t42\t";
  const struct {
    const char* what;
    std::string text;
    std::uint64_t environment;
  } cases[] = {
      {"empty", "", 42},
      {"another version", "tapcel-file-icons 1" + good.substr(good.find('\n')), 42},
      {"cut inside a line", good.substr(0, good.size() - 3), 42},
      {"cut inside the header", good.substr(0, 10), 42},
      {"a line short of its fields", header + line + "1.5 10 420\n", 42},
      {"a size that is no number", header + "sixty\t42\ts\t/a\t/b.png\n", 42},
      {"a size of zero", header + "0\t42\ts\t/a\t/b.png\n", 42},
      {"an environment that is no number", header + "64\tx42\ts\t/a\t/b.png\n", 42},
      {"an empty path", header + line + "s\t\t/b.png\n", 42},
      {"a field too many", header + line + "s\t/a\t/b.png\textra\n", 42},
      {"binary junk", header + std::string("\0\xff\t\t\n", 5), 42},
  };
  for (const auto& c : cases) {
    const ResolvedIconTable table = ParseResolvedIcons(c.text, c.environment);
    EXPECT_TRUE(table.icons.empty()) << c.what;
    EXPECT_EQ(table.environment, c.environment) << c.what;
  }
}

TEST(ResolvedIcons, PathsWithTabsOrLineBreaksAreNotKept) {
  ResolvedIconTable table = Sample();
  table.Put("/home/u/two\nlines", 64, {"s", "/x.png"});
  table.Put("/home/u/tab\there", 64, {"s", "/x.png"});
  table.Put("/home/u/fine", 64, {"s", "/odd\nimage.png"});
  EXPECT_EQ(ParseResolvedIcons(SerialiseResolvedIcons(table), 42).icons.size(), 4u);
}

}  // namespace
