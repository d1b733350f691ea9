// Feeds arbitrary bytes to the wide text streams and checks that a file reads as one text
// whatever the read sizes: fgetws pieces of any bound join to what ReadUnits gives, a text-mode
// read is the binary read with each CR LF turned into LF, the offset only moves forward within
// the file, a seek to the start reads the same again, and what is written reads back.
#include <string>

#include "platform/base/fuzz/fuzz_support.h"
#include "platform/crt/crt.h"
#include "platform/crt/utf.h"

namespace {

using tapcel::fuzz::Check;

const tapcel::fuzz::MemoryFile& Input() {
  static const tapcel::fuzz::MemoryFile file;
  return file;
}

const tapcel::fuzz::ScratchFolder& Folder() {
  static const tapcel::fuzz::ScratchFolder folder;
  return folder;
}

std::u16string Wide(const std::string& path) {
  return tapcel::crt::Utf16FromUtf8(path);
}

// Every unit of the stream, read in blocks, with the offset checked after each read.
std::u16string ReadAllUnits(crt::FILE* file, std::size_t fileBytes) {
  std::u16string text;
  char16_t block[61];
  long offset = crt::ftell(file);
  while (const std::size_t got = crt::ReadUnits(file, block, sizeof block / sizeof block[0])) {
    text.append(block, got);
    const long now = crt::ftell(file);
    Check(now >= offset && now <= static_cast<long>(fileBytes));
    offset = now;
  }
  Check(crt::feof(file) != 0);
  return text;
}

std::u16string ReadAll(const std::string& path, const char16_t* mode, std::size_t fileBytes) {
  crt::FILE* file = crt::_wfopen(Wide(path).c_str(), mode);
  Check(file != nullptr);
  const std::u16string first = ReadAllUnits(file, fileBytes);
  Check(crt::fseek(file, 0, 0) == 0);
  Check(ReadAllUnits(file, fileBytes) == first);
  Check(crt::fclose(file) == 0);
  return first;
}

// The pieces fgetws gives with this bound, joined; each ends at a line feed or fills the bound.
std::u16string ReadLines(const std::string& path, int bound) {
  crt::FILE* file = crt::_wfopen(Wide(path).c_str(), u"r");
  Check(file != nullptr);
  std::u16string text;
  std::u16string buffer(static_cast<std::size_t>(bound), u'\0');
  while (crt::fgetws(buffer.data(), bound, file) != nullptr) {
    const std::u16string piece(buffer.c_str());
    Check(piece.size() < static_cast<std::size_t>(bound));
    text += piece;
  }
  Check(crt::feof(file) != 0);
  crt::fclose(file);
  return text;
}

std::u16string WithoutCrLf(const std::u16string& binary) {
  std::u16string text;
  for (std::size_t i = 0; i < binary.size(); ++i) {
    if (!(binary[i] == u'\r' && i + 1 < binary.size() && binary[i + 1] == u'\n')) {
      text += binary[i];
    }
  }
  return text;
}

// What a text becomes on the way through UTF-8: a lone surrogate is written as U+FFFD.
std::u16string AfterWriting(const std::u16string& text) {
  return tapcel::crt::Utf16FromUtf8(tapcel::crt::Utf8FromUtf16(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input().Fill(tapcel::fuzz::AsText(data, size));
  const std::u16string binary = ReadAll(Input().path(), u"rb", size);
  const std::u16string text = ReadAll(Input().path(), u"r", size);
  Check(text == WithoutCrLf(binary));
  if (text.find(u'\0') == std::u16string::npos) {
    for (const int bound : {2, 3, 7, 200}) {
      Check(ReadLines(Input().path(), bound) == text);
    }
  }
  const std::string written = Folder().Path("written.txt");
  crt::FILE* out = crt::_wfopen(Wide(written).c_str(), u"w");
  Check(out != nullptr && crt::WriteUnits(out, text.data(), text.size()));
  Check(crt::fclose(out) == 0);
  Check(ReadAll(written, u"r", std::size_t(1) << 30) == AfterWriting(text));
  return 0;
}
