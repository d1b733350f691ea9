// Every reader of the shell against files that outside hands put in place: a FIFO, a link to
// /dev/zero and a file past the reader's bound read as missing, and at once (a hang fails the
// test by its time limit); a file at the bound is read. The bounds of icon images' sides too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/base/bounded_file.h"
#include "platform/base/layer_state.h"
#include "platform/base/tests/hostile_files.h"
#include "platform/shell/content_type.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/execute_plan.h"
#include "platform/shell/gio_files.h"
#include "platform/shell/icon_image.h"
#include "platform/shell/icon_theme_cache.h"
#include "platform/shell/shell.h"
#include "platform/shell/tests/shell_fixture.h"

namespace {

using tapcel::shell::testing::ShellFixture;
using tapcel::testing::Hostile;
using tapcel::testing::HostileName;
using tapcel::testing::MakeHostile;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string PngBytes(int size) {
  ShellFixture& f = ShellFixture::Get();
  f.WritePng("made.png", size, 0xFF336699);
  return ReadAll(f.Path("made.png"));
}

// GTK's cache form with no folders and no icons: the least a reader accepts as one.
std::string EmptyThemeCache() {
  const unsigned char bytes[] = {0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

constexpr const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
    "<rect width='16' height='16' fill='#369'/></svg>";

struct Reader {
  const char* what;
  std::string file;  // under the fixture's root
  std::size_t bound;
  std::string head;
  char fill;  // what pads the file at its bound: zero bytes, or blanks where text must parse
  std::function<bool(const std::string& path)> reads;
};

TEST(HostileFiles, EachReaderTakesOnlyRegularFilesWithinItsBound) {
  using namespace tapcel::shell;
  const Reader readers[] = {
      {"desktop entry", "hostile/x.desktop", tapcel::base::kMaxTextFileBytes,
       "[Desktop Entry]\nType=Application\nIcon=i\nExec=x\n", '\0',
       [](const std::string& path) {
         const auto entry = ReadDesktopEntry(path);
         return entry && entry->icon == "i";
       }},
      {"PNG icon", "hostile/i.png", kMaxPngBytes, PngBytes(16), '\0',
       [](const std::string& path) { return LoadIconImage(path, 64).has_value(); }},
      {"XPM icon", "hostile/i.xpm", kMaxXpmBytes,
       "/* XPM */\nstatic char* a[] = {\"1 1 1 1\", \". c #00FFFF\", \".\"};\n", '\0',
       [](const std::string& path) { return LoadIconImage(path, 64).has_value(); }},
      {"SVG icon", "hostile/i.svg", kMaxSvgBytes, kSvg, ' ',
       [](const std::string& path) { return LoadIconImage(path, 64).has_value(); }},
      {"GTK icon cache", "hostile/theme/icon-theme.cache", kMaxThemeCacheBytes, EmptyThemeCache(),
       '\0',
       [](const std::string& path) {
         return ThemeCache::Open(std::filesystem::path(path).parent_path().string()) != nullptr;
       }},
  };
  ShellFixture& f = ShellFixture::Get();
  for (const Reader& reader : readers) {
    const std::string path = f.Path(reader.file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    for (const Hostile kind :
         {Hostile::Fifo, Hostile::DevZeroLink, Hostile::PastBound, Hostile::AtBound}) {
      SCOPED_TRACE(std::string(reader.what) + ", " + HostileName(kind));
      MakeHostile(path, kind, reader.bound, reader.head, reader.fill);
      EXPECT_EQ(reader.reads(path), kind == Hostile::AtBound);
    }
    std::filesystem::remove(path);
  }
}

// A PNG header that claims a size, with a right checksum, so that only the size refuses it.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = PngBytes(1);
  auto put = [&png](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
  };
  put(16, width);  // IHDR's data starts after the signature, its length and its type
  put(20, height);
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 12; i < 29; ++i) {  // over the type and the data
    crc ^= static_cast<unsigned char>(png[i]);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
  }
  put(29, crc ^ 0xFFFFFFFF);
  return png;
}

std::string XpmOf(int width, int height, bool withRows) {
  std::string text = "/* XPM */\nstatic char* a[] = {\"" + std::to_string(width) + " " +
                     std::to_string(height) + " 1 1\", \". c #FF0000\"";
  for (int y = 0; withRows && y < height; ++y) {
    text += ", \"" + std::string(static_cast<std::size_t>(width), '.') + "\"";
  }
  return text + "};\n";
}

// An image whose header claims more than an icon's bound is refused before its pixels are
// made (a small file claiming 20,000 square would cost 1.6 GB); one at the bound is read.
TEST(HostileFiles, IconImagesAreReadUpToTheirSideBound) {
  using tapcel::shell::kMaxIconSide;
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    bool reads;
  } cases[] = {
      {"PNG at the bound", "side.png", PngBytes(kMaxIconSide), true},
      {"PNG one past", "side.png", PngBytes(kMaxIconSide + 1), false},
      {"PNG claiming 20000 square", "side.png", PngClaiming(20000, 20000), false},
      {"XPM at the bound", "side.xpm", XpmOf(kMaxIconSide, kMaxIconSide, true), true},
      {"XPM one past", "side.xpm", XpmOf(kMaxIconSide + 1, 1, true), false},
      {"XPM claiming 20000 square", "side.xpm", XpmOf(20000, 20000, false), false},
  };
  ShellFixture& f = ShellFixture::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.WriteFile(std::string("sides/") + c.file, c.bytes);
    EXPECT_EQ(tapcel::shell::LoadIconImage(f.Path(std::string("sides/") + c.file), 64).has_value(),
              c.reads);
  }
  EXPECT_FALSE(tapcel::shell::LoadIconImage(f.Path("sides/side.png"), kMaxIconSide + 1))
      << "drawn larger than the bound";
}

// Opening a FIFO or a device is refused before anything reads it: an entry named x.desktop is
// not read as an entry, a document is not handed to an application (which would hang on it as
// well). Typing such a file looks at its name only.
TEST(HostileFiles, TheShellDoesNotOpenFifosOrDevices) {
  ShellFixture& f = ShellFixture::Get();
  std::filesystem::create_directories(f.Path("special"));
  const struct {
    const char* file;
    Hostile kind;
    DWORD error;
  } cases[] = {
      {"special/x.desktop", Hostile::Fifo, ERROR_OPEN_FAILED},
      {"special/notes.txt", Hostile::Fifo, ERROR_OPEN_FAILED},
      {"special/zero.txt", Hostile::DevZeroLink, ERROR_OPEN_FAILED},
      {"special/big.desktop", Hostile::PastBound, ERROR_BAD_FORMAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = f.Path(c.file);
    MakeHostile(path, c.kind, tapcel::base::kMaxTextFileBytes, "[Desktop Entry]\nExec=true\n");
    EXPECT_EQ(tapcel::shell::PlanOpen(path, "", "").error, c.error);
    EXPECT_FALSE(tapcel::shell::ContentTypeOf(path, false).empty());
  }
}

// GIO opens its own files with blocking opens, so the shell does not ask it while one of them
// is a FIFO or a device; files GIO never reads do not count.
TEST(HostileFiles, GioIsNotAskedWhileAFileItReadsIsAFifoOrADevice) {
  const std::string root = ShellFixture::Get().Path("gio");
  const std::string config = root + "/config", data = root + "/data";
  const struct {
    const char* file;  // under the root
    Hostile kind;
    bool typesSafe, appsSafe;
  } cases[] = {
      {"data/mime/globs2", Hostile::Fifo, false, true},
      {"data/mime/mime.cache", Hostile::DevZeroLink, false, true},
      {"config/mimeapps.list", Hostile::Fifo, true, false},
      {"config/gnome-mimeapps.list", Hostile::Fifo, true, false},
      {"data/applications/mimeapps.list", Hostile::Fifo, true, false},
      {"data/applications/vendor/tool.desktop", Hostile::DevZeroLink, true, false},
      {"data/applications/notes.txt", Hostile::Fifo, true, true},
      {"data/mime/packages/x.xml", Hostile::Fifo, true, true},
      {"data/applications/plain.desktop", Hostile::AtBound, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(root);
    const std::string path = root + "/" + c.file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    MakeHostile(path, c.kind, 16);
    EXPECT_EQ(tapcel::shell::TypeFilesAreSafe({data}), c.typesSafe);
    EXPECT_EQ(tapcel::shell::AppFilesAreSafe({config}, {data}, "GNOME"), c.appsSafe);
  }
  std::filesystem::remove_all(root);

  // Through the shell: a FIFO in the user's MIME database leaves files untyped until it goes.
  ShellFixture& f = ShellFixture::Get();
  const std::string globs = f.Path("data/mime/globs2");
  std::filesystem::create_directories(f.Path("data/mime"));
  tapcel::Layer().Reset();
  EXPECT_TRUE(tapcel::shell::ContentTypesKnown());
  MakeHostile(globs, Hostile::Fifo, 0);
  tapcel::Layer().Reset();
  EXPECT_FALSE(tapcel::shell::ContentTypesKnown());
  EXPECT_EQ(tapcel::shell::ContentTypeOf(f.Path("made.png"), false), "application/octet-stream");
  std::filesystem::remove(globs);
  tapcel::Layer().Reset();
  EXPECT_TRUE(tapcel::shell::ContentTypesKnown());
  tapcel::Layer().Reset();
}

}  // namespace
