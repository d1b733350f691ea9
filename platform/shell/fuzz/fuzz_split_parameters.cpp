// Feeds arbitrary UTF-16 units to the parameter splitter and checks that its words are what they
// seem: each word, quoted again and joined, splits back into the same words, and a refusal is
// only for an unclosed quote or a trailing backslash.
#include <string>
#include <vector>

#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/shell.h"

namespace {

using tapcel::fuzz::Check;
using Words = std::vector<std::u16string>;

// The word in single quotes, a quote in it as '\'' (closed, escaped, reopened).
std::u16string Quoted(const std::u16string& word) {
  std::u16string out = u"'";
  for (const char16_t c : word) {
    out += c == u'\'' ? std::u16string(u"'\\''") : std::u16string(1, c);
  }
  return out + u"'";
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  Words words;
  if (!tapcel::shell::SplitParameters(text, &words)) {
    // Only an open quote or a backslash with nothing after it is refused: closing the quote
    // (both kinds: one of them is the open one) after a character to escape makes it whole.
    Check(tapcel::shell::SplitParameters(text + u" '\"", nullptr) ||
          tapcel::shell::SplitParameters(text + u" \"'", nullptr) ||
          tapcel::shell::SplitParameters(text + u"x", nullptr));
    return 0;
  }
  std::size_t blanks = 0;
  for (const char16_t c : text) {
    blanks += IsBlank(c) ? 1 : 0;
  }
  Check(words.size() <= blanks + 1);
  std::u16string again;
  for (const std::u16string& word : words) {
    again += (again.empty() ? u"" : u" ") + Quoted(word);
  }
  Words back;
  Check(tapcel::shell::SplitParameters(again, &back));
  Check(back == words);
  return 0;
}
