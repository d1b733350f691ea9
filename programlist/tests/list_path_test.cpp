#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/crt/utf.h"
#include "programlist/program_list.h"

namespace {

TEST(ProgramListPath, BesideTheExecutable) {
  struct Case {
    std::u16string executable;
    std::u16string list;
  };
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

}  // namespace
