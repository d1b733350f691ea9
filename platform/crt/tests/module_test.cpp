/*
 * Checks GetModuleFileNameW against the path that Linux gives for /proc/self/exe, converted to
 * UTF-16.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/crt/module.h"
#include "platform/crt/utf.h"

namespace {

std::u16string ExecutablePath() {
  return tapcel::crt::Utf16FromUtf8(std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST(ModuleFileName, GivesTheRunningExecutable) {
  char16_t buf[4096];
  DWORD length = GetModuleFileNameW(nullptr, buf, 4096);
  EXPECT_EQ(std::u16string(buf), ExecutablePath());
  EXPECT_EQ(length, ExecutablePath().size());
}

TEST(ModuleFileName, SmallBufferIsCutAndGivesItsSize) {
  char16_t buf[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
  // A cut path gives the buffer size, 5, though only four units and the terminator are stored. The
  // sixth '#' shows that nothing is written past the size.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buf, 5), 5u);
  EXPECT_EQ(std::u16string(buf), ExecutablePath().substr(0, 4));
  EXPECT_EQ(buf[5], u'#');
  EXPECT_EQ(GetModuleFileNameW(nullptr, buf, 0), 0u);
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(1), buf, 6), 0u);
}

}  // namespace
