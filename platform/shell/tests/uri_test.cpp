// What makes a file name a URL, and the local path of a file: URL.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/shell/uri.h"

namespace {

using tapcel::shell::IsFileScheme;
using tapcel::shell::LocalPathOfFileUri;
using tapcel::shell::UriScheme;

// An empty expected scheme means "not a URL". The scheme comes back as written, so "HTTPS" stays
// in capitals, and "ab:" is the shortest that passes while "C:" fails. The path-like rows fail on
// their first character, "my_app" and "my app" on a later one.
TEST(Uri, TheSchemeIsALetterThenLettersDigitsPlusMinusOrDot) {
  const struct {
    const char* text;
    const char* scheme;
  } cases[] = {
      {"https://example.org/", "https"},
      {"mailto:someone@example.org", "mailto"},
      {"svn+ssh://host/repo", "svn+ssh"},
      {"x-my.app-2:thing", "x-my.app-2"},
      {"HTTPS://EXAMPLE.ORG", "HTTPS"},
      {"ab:", "ab"},
      {"C:\\Windows\\notepad.exe", ""},  // a drive letter
      {"/usr/bin/a:b", ""},
      {"./a:b", ""},
      {"2fa:code", ""},
      {"my_app:x", ""},
      {"my app:x", ""},
      {":x", ""},
      {"no colon", ""},
      {"", ""},
      {"日本:x", ""},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT, so one run reports each failing row, named by its text.
    EXPECT_EQ(UriScheme(c.text), c.scheme) << c.text;
  }
  EXPECT_TRUE(IsFileScheme("file"));
  EXPECT_TRUE(IsFileScheme("FiLe"));
  // A longer and a shorter word pin the length check, which also keeps the comparison loop inside
  // the string.
  EXPECT_FALSE(IsFileScheme("files"));
  EXPECT_FALSE(IsFileScheme("fil"));
}

// A refusal is nullopt and not an empty string, so the two cannot be confused here. The rows
// ending in "%4" and "%" check that a cut-off escape is refused without reading past the end, and
// the https row has a good path so that only its scheme can refuse it.
TEST(Uri, AFileUrlStandsForItsAbsolutePathWithEscapesDecoded) {
  const struct {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/a/notes.txt", "/home/a/notes.txt"},
      {"file:///home/a/two%20words%2etxt", "/home/a/two words.txt"},
      {"file:///%E6%97%A5%e6%9c%ac", "/日本"},
      {"FILE://localhost/tmp/x", "/tmp/x"},
      {"file://otherhost/tmp/x", "/tmp/x"},
      {"file:/tmp/x", "/tmp/x"},
      {"file:///", "/"},
      {"file://host", std::nullopt},  // a host and no path
      {"file:tmp/x", std::nullopt},
      {"file:", std::nullopt},
      {"file:///a#b", std::nullopt},
      {"file:///a%2Fb", std::nullopt},  // a separator that is no separator
      {"file:///a%00b", std::nullopt},
      {"file:///a%zz", std::nullopt},
      {"file:///a%4", std::nullopt},
      {"file:///a%", std::nullopt},
      {"https:///tmp/x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalPathOfFileUri(c.uri), c.path) << c.uri;
  }
}

}  // namespace
