// Splitting a parameter string into program arguments, without any command shell: only blanks,
// quotes and backslashes mean something, so a name with $, ;, |, & or ~ reaches the program as
// typed.
#include "platform/shell/shell.h"

namespace tapcel::shell {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

enum class Quote { None, Single, Double };

}  // namespace

bool SplitParameters(const std::u16string& text, std::vector<std::u16string>* words) {
  std::vector<std::u16string> result;
  std::u16string word;
  bool inWord = false;  // a pair of empty quotes still makes a word
  Quote quote = Quote::None;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quote == Quote::Single) {
      if (c == u'\'') {
        quote = Quote::None;
      } else {
        word += c;
      }
      continue;
    }
    if (quote == Quote::Double) {
      if (c == u'"') {
        quote = Quote::None;
      } else if (c == u'\\' && i + 1 < text.size() &&
                 (text[i + 1] == u'"' || text[i + 1] == u'\\')) {
        word += text[++i];
      } else {
        word += c;
      }
      continue;
    }
    if (IsBlank(c)) {
      if (inWord) {
        result.push_back(std::move(word));
        word.clear();
        inWord = false;
      }
      continue;
    }
    inWord = true;
    if (c == u'\'') {
      quote = Quote::Single;
    } else if (c == u'"') {
      quote = Quote::Double;
    } else if (c == u'\\') {
      if (i + 1 == text.size()) {
        return false;  // a lone backslash at the end escapes nothing: refused, not dropped
      }
      word += text[++i];
    } else {
      word += c;
    }
  }
  if (quote != Quote::None) {
    return false;
  }
  if (inWord) {
    result.push_back(std::move(word));
  }
  if (words != nullptr) {
    *words = std::move(result);
  }
  return true;
}

}  // namespace tapcel::shell
