// XPM, the text image format that older programs still install in the pixmaps folder.
#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "platform/shell/icon_image.h"

namespace tapcel::shell {
namespace {

// The C string literals of the file, in order.
std::vector<std::string_view> Strings(std::string_view text) {
  // The views point into text, so they are good only as long as it is. A last quote that is never
  // closed ends the scan and its string is dropped.
  std::vector<std::string_view> strings;
  std::size_t i = 0;
  while ((i = text.find('"', i)) != std::string_view::npos) {
    const std::size_t end = text.find('"', i + 1);
    if (end == std::string_view::npos) {
      break;
    }
    strings.push_back(text.substr(i + 1, end - i - 1));
    i = end + 1;
  }
  return strings;
}

// Runs of blanks count as one separator, so no word is empty.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
      ++i;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
      ++end;
    }
    if (end > i) {
      words.push_back(text.substr(i, end - i));
    }
    i = end;
  }
  return words;
}

// Takes one to four digits per channel, so 3, 6, 9 or 12 in all. *rgb is written only on success.
bool ParseHex(std::string_view hex, std::uint32_t* rgb) {
  const std::size_t digits = hex.size() / 3;
  if (hex.size() % 3 != 0 || digits == 0 || digits > 4) {
    return false;
  }
  std::uint32_t result = 0;
  for (int c = 0; c < 3; ++c) {
    unsigned value = 0;
    const char* begin = hex.data() + c * digits;
    // from_chars stops at the first character that is no hex digit, so the end pointer shows
    // whether the whole channel was read.
    if (std::from_chars(begin, begin + digits, value, 16).ptr != begin + digits) {
      return false;
    }
    // The top 8 bits of each channel, whatever its width.
    const unsigned eight = digits == 1 ? value * 17 : value >> (4 * (digits - 2));
    // A single digit is doubled, F * 17 = 0xFF; two digits stay as they are; four lose their low
    // byte, 0xABCD >> 8 = 0xAB.
    result = result << 8 | (eight & 0xFF);
  }
  *rgb = result;
  return true;
}

std::uint32_t NamedColor(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, std::uint32_t> kColors[] = {
      {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},   {"green", 0x00FF00},
      {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF},
      {"gray", 0xBEBEBE},  {"grey", 0xBEBEBE},   {"orange", 0xFFA500}};
  for (const auto& [known, rgb] : kColors) {
    if (name == known) {
      return rgb;
    }
  }
  return 0x808080;  // an X colour name we do not carry: a neutral grey
}

// The colour of one colour line (after its pixel characters): the "c" value, else "g" or "m".
std::uint32_t ParseColor(std::string_view colorText) {
  // For "s mask m white c light blue" the words after "m" and "c" are collected as "white" and
  // "light blue"; "c" ranks higher, so light blue wins wherever it stands in the line.
  const std::vector<std::string_view> words = Words(colorText);
  std::string value;
  int bestKey = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view key = words[i];
    const int rank = key == "c" ? 3 : (key == "g" || key == "g4") ? 2 : key == "m" ? 1 : 0;
    if (rank == 0) {
      continue;
    }
    // Colour names may have several words, so a value runs until the next key and is joined again
    // with single blanks.
    std::string collected;
    std::size_t j = i + 1;
    for (; j < words.size() && words[j] != "c" && words[j] != "g" && words[j] != "g4" &&
           words[j] != "m" && words[j] != "s";
         ++j) {
      collected += collected.empty() ? "" : " ";
      collected += words[j];
    }
    // An equal rank does not replace the value, so of "g" and "g4" the first one counts.
    if (rank > bestKey && !collected.empty()) {
      bestKey = rank;
      value = collected;
    }
    // Leaves i on the last word of the value, so the loop's own step lands on the next key.
    i = j - 1;
  }
  // Zero is a fully transparent pixel; a line without a usable key ends up the same way.
  if (value.empty() || value == "None" || value == "none") {
    return 0;
  }
  std::uint32_t rgb = 0;
  // A malformed "#" value falls through to NamedColor, which knows no such name and gives its
  // grey.
  if (value[0] == '#' && ParseHex(std::string_view(value).substr(1), &rgb)) {
    return 0xFF000000 | rgb;
  }
  return 0xFF000000 | NamedColor(value);
}

}  // namespace

// The strings are read in a fixed order: the header, then one line per colour, then one per pixel
// row. Bad sizes or missing lines refuse the image, but flaws inside a row only leave pixels
// transparent.
std::optional<ArgbImage> ParseXpm(std::string_view text) {
  const std::vector<std::string_view> strings = Strings(text);
  if (strings.empty()) {
    return std::nullopt;
  }
  // A header "16 16 2 1" means 16 by 16 pixels, 2 colours and 1 character per pixel. Further words
  // are ignored.
  const std::vector<std::string_view> header = Words(strings[0]);
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (i >= static_cast<int>(header.size()) ||
        std::from_chars(header[i].data(), header[i].data() + header[i].size(), values[i]).ec !=
            std::errc()) {
      return std::nullopt;
    }
  }
  const auto [width, height, colors, perPixel] = values;
  // These checks come before the allocation and the indexing below: with at least 1 + colors +
  // height strings, each colour line and row exists.
  if (width <= 0 || height <= 0 || width > kMaxIconSide || height > kMaxIconSide || colors <= 0 ||
      perPixel <= 0 || perPixel > 4 || strings.size() < 1u + colors + height) {
    return std::nullopt;
  }
  // The keys are views into text, which outlives this local map, so no pixel code is copied.
  std::unordered_map<std::string_view, std::uint32_t> palette;
  for (int i = 1; i <= colors; ++i) {
    // substr(perPixel) below would throw on a line shorter than the pixel code.
    if (strings[i].size() < static_cast<std::size_t>(perPixel)) {
      return std::nullopt;
    }
    // When two lines define the same code, the later one wins.
    palette[strings[i].substr(0, perPixel)] = ParseColor(strings[i].substr(perPixel));
  }
  ArgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const std::string_view row = strings[1 + colors + y];
    // A short row is read as far as whole codes go: with two characters per pixel, a row of five
    // gives two pixels and the rest stay transparent.
    for (int x = 0; x < width && static_cast<std::size_t>((x + 1) * perPixel) <= row.size(); ++x) {
      const auto found = palette.find(row.substr(static_cast<std::size_t>(x) * perPixel, perPixel));
      // A code missing from the palette leaves its pixel transparent.
      if (found != palette.end()) {
        image.pixels[static_cast<std::size_t>(y) * width + x] = found->second;
      }
    }
  }
  return image;
}

}  // namespace tapcel::shell
