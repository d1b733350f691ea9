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
  const struct {
    const char* what;
    std::string text;
    std::uint64_t environment;
  } cases[] = {
      {"empty", "", 42},
      {"another environment", good, 43},
      {"another version", "tapcel-file-icons 2" + good.substr(good.find('\t')), 42},
      {"cut inside a line", good.substr(0, good.size() - 3), 42},
      {"cut inside the header", good.substr(0, 10), 42},
      {"a line short of its fields", header + "64\t1.5 10 420\n", 42},
      {"a size that is no number", header + "sixty\ts\t/a\t/b.png\n", 42},
      {"a size of zero", header + "0\ts\t/a\t/b.png\n", 42},
      {"an empty path", header + "64\ts\t\t/b.png\n", 42},
      {"a field too many", header + "64\ts\t/a\t/b.png\textra\n", 42},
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
