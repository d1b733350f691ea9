// Which icon SHGetFileInfo hands out for each kind of file, from a private theme and private
// applications; GTK's icon-theme.cache; the caches a start reads, damaged; one check against the
// installed Adwaita and hicolor themes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/cache_file.h"
#include "platform/base/idle_work.h"
#include "platform/base/layer_state.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/icon_disk_cache.h"
#include "platform/shell/icon_theme.h"
#include "platform/shell/resolved_icon_cache.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/shell/utf.h"
#include "platform/user/window.h"

namespace {

using tapcel::shell::testing::ShellFixture;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr std::uint32_t kGrey = 0xFF808080, kWhite = 0xFFF0F0F0, kYellow = 0xFFFFD000;
constexpr std::uint32_t kMagenta = 0xFFFF00FF, kOrange = 0xFFFF8000, kTeal = 0xFF008080;
constexpr const char kMimeapps[] =
    "[Default Applications]\nx-scheme-handler/https=tapcel-browser.desktop\n"
    "x-scheme-handler/mailto=tapcel-mail.desktop\n"
    "x-scheme-handler/tapcel-plain=tapcel-iconless.desktop\n";

class Desktop : public testing::Environment {
 public:
  void SetUp() override {
    ShellFixture& f = ShellFixture::Get();
    f.WriteFile("data/icons/TapcelTest/index.theme",
                "[Icon Theme]\nName=Tapcel Test\nInherits=hicolor\n"
                "Directories=32x32/apps,48x48/apps,64x64/apps,64x64/mimetypes,64x64/places\n"
                "[32x32/apps]\nSize=32\nType=Fixed\n[48x48/apps]\nSize=48\nType=Fixed\n"
                "[64x64/apps]\nSize=64\nType=Fixed\n[64x64/mimetypes]\nSize=64\nType=Fixed\n"
                "[64x64/places]\nSize=64\nType=Fixed\n");
    f.WritePng("data/icons/TapcelTest/32x32/apps/tapcel-editor.png", 32, kRed);
    f.WritePng("data/icons/TapcelTest/64x64/apps/tapcel-editor.png", 64, kGreen);
    f.WritePng("data/icons/TapcelTest/48x48/apps/tapcel-tool.png", 48, kBlue);
    f.WritePng("data/icons/TapcelTest/64x64/mimetypes/application-x-executable.png", 64, kGrey);
    f.WritePng("data/icons/TapcelTest/64x64/mimetypes/text-x-generic.png", 64, kWhite);
    f.WritePng("data/icons/TapcelTest/64x64/places/folder.png", 64, kYellow);
    // Our own hicolor, before the system's: the inherited last resort of every theme.
    f.WriteFile("sys/icons/hicolor/index.theme",
                "[Icon Theme]\nName=Hicolor\nDirectories=64x64/apps\n"
                "[64x64/apps]\nSize=64\nType=Threshold\n");
    f.WritePng("sys/icons/hicolor/64x64/apps/tapcel-from-hicolor.png", 64, kMagenta);
    f.WriteFile("pics/absolute.xpm",
                "/* XPM */\nstatic char* a[] = {\"2 2 1 1\", \". c #00FFFF\", \"..\", \"..\"};\n");

    f.WritePng("pics/clear.png", 48, 0x00FF0000);
    f.WriteFile("pics/empty.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'/>");
    f.WriteFile(
        "pics/loop.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='48' height='48'><use id='a' xlink:href='#b'/><use id='b' "
        "xlink:href='#a'/></svg>");
    for (const char* clear : {"clear.png", "empty.svg", "loop.svg"}) {
      f.WriteFile(std::string("files/") + clear + ".desktop",
                  "[Desktop Entry]\nType=Application\nIcon=" +
                      f.Path(std::string("pics/") + clear) + "\nExec=x\n");
    }
    f.WriteFile("files/editor.desktop",
                "[Desktop Entry]\nType=Application\nName=Editor\n"
                "Icon=tapcel-editor\nExec=tapcel-editor %F\n");
    f.WriteFile("files/absolute.desktop", "[Desktop Entry]\nType=Application\nName=Abs\nIcon=" +
                                              f.Path("pics/absolute.xpm") + "\nExec=abs\n");
    f.WriteFile("files/inherited.desktop",
                "[Desktop Entry]\nType=Application\nIcon=tapcel-from-hicolor\nExec=x\n");
    f.WriteFile("files/no-such-icon.desktop",
                "[Desktop Entry]\nType=Application\nIcon=tapcel-nowhere\nExec=x\n");
    f.WriteFile("files/broken.desktop", "\x89PNG not a desktop entry");
    f.WriteFile("bin/tapcel-tool", "#!/bin/sh\nexit 0\n", true);
    f.WriteFile("data/applications/tapcel-tool.desktop",
                "[Desktop Entry]\nType=Application\nName=Tool\nIcon=tapcel-tool\n"
                "Exec=tapcel-tool %F\n");
    f.WriteFile("opt/pathed-tool", "#!/bin/sh\n", true);
    f.WriteFile("sys/applications/vendor/pathed.desktop",
                "[Desktop Entry]\nType=Application\nIcon=tapcel-editor\nExec=\"" +
                    f.Path("opt/pathed-tool") + "\" --go\n");
    f.WriteFile("files/unknown-tool", "#!/bin/sh\n", true);
    f.WriteFile("files/notes.txt", "some words\n");
    f.WriteFile("files/folder/inside.txt", "x");
    f.WriteFile("files/two words.txt", "x");
    // The default applications of URL schemes, each with an icon of its own colour.
    f.WritePng("data/icons/TapcelTest/64x64/apps/tapcel-browser.png", 64, kOrange);
    f.WritePng("data/icons/TapcelTest/64x64/apps/tapcel-mail.png", 64, kTeal);
    for (const char* app : {"tapcel-browser", "tapcel-mail", "tapcel-iconless"}) {
      f.WriteFile(std::string("bin/") + app, "#!/bin/sh\n", true);
    }
    f.WriteFile("data/applications/tapcel-browser.desktop",
                "[Desktop Entry]\nType=Application\nName=Browser\nIcon=tapcel-browser\n"
                "Exec=tapcel-browser %u\nMimeType=x-scheme-handler/https;\n");
    f.WriteFile("data/applications/tapcel-mail.desktop",
                "[Desktop Entry]\nType=Application\nName=Mail\nIcon=tapcel-mail\n"
                "Exec=tapcel-mail %u\nMimeType=x-scheme-handler/mailto;\n");
    f.WriteFile("data/applications/tapcel-iconless.desktop",
                "[Desktop Entry]\nType=Application\nName=Iconless\n"
                "Exec=tapcel-iconless %u\nMimeType=x-scheme-handler/tapcel-plain;\n");
    f.WriteFile("config/mimeapps.list", kMimeapps);
  }
  void TearDown() override { ShellFixture::Get().Remove(); }
};
testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new Desktop);

class FileIcons : public testing::Test {
 protected:
  void SetUp() override {
    tapcel::Layer().Reset();
    tapcel::user::SetLargeIconSize(64);
  }
  void TearDown() override { tapcel::Layer().Reset(); }
  std::string Path(const std::string& relative) { return ShellFixture::Get().Path(relative); }
};

// What draw(dc) answers on a memory DC with a 64 x 64 bitmap selected.
template <class Draw>
auto OnBitmap(Draw draw) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const auto answer = draw(dc);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return answer;
}

COLORREF CentrePixel(HICON icon) {
  return OnBitmap([icon](HDC dc) {
    DrawIcon(dc, 0, 0, icon);
    int width = 0, height = 0;
    tapcel::gdi::GetIconSize(icon, &width, &height);
    return GetPixel(dc, width / 2, height / 2);
  });
}

COLORREF CentreOfIconOf(const std::string& path) {
  SHFILEINFO info{};
  if (SHGetFileInfo(tapcel::shell::ToUtf16(path).c_str(), 0, &info, sizeof info, SHGFI_ICON) != 1) {
    return CLR_INVALID;
  }
  const COLORREF centre = CentrePixel(info.hIcon);
  DestroyIcon(info.hIcon);
  return centre;
}

// The theme's images are one colour each, so an icon's centre names the image it came from.
TEST_F(FileIcons, EachKindOfFileGetsItsIconFromTheTheme) {
  const struct {
    const char* file;
    COLORREF centre;
  } cases[] = {
      {"files/editor.desktop", RGB(0, 255, 0)},
      {"files/absolute.desktop", RGB(0, 255, 255)},
      {"files/inherited.desktop", RGB(255, 0, 255)},
      {"files/no-such-icon.desktop", RGB(0x80, 0x80, 0x80)},
      {"files/broken.desktop", RGB(0x80, 0x80, 0x80)},
      {"bin/tapcel-tool", RGB(0, 0, 255)},  // 48, the size closest to 64
      {"opt/pathed-tool", RGB(0, 255, 0)},
      {"files/unknown-tool", RGB(0x80, 0x80, 0x80)},
      {"files/notes.txt", RGB(0xF0, 0xF0, 0xF0)},
      {"files/folder", RGB(255, 208, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentreOfIconOf(Path(c.file)), c.centre) << c.file;
  }
}

TEST_F(FileIcons, SHGetFileInfoGivesLargeIconsAtTheLayersIconSize) {
  struct Case {
    const char* file;
    int iconSize;
    COLORREF centre;
  } const cases[] = {
      {"files/editor.desktop", 64, RGB(0, 255, 0)},
      {"bin/tapcel-tool", 64, RGB(0, 0, 255)},           // 48 scaled up
      {"files/absolute.desktop", 64, RGB(0, 255, 255)},  // 2 x 2 XPM scaled up
      {"files/folder", 64, RGB(255, 208, 0)},
      {"files/editor.desktop", 32, RGB(255, 0, 0)},  // the low-resolution setting
  };
  for (const Case& c : cases) {
    tapcel::Layer().Reset();
    tapcel::user::SetLargeIconSize(c.iconSize);
    SHFILEINFO info{};
    ASSERT_EQ(SHGetFileInfo(tapcel::shell::ToUtf16(Path(c.file)).c_str(), 0, &info, sizeof info,
                            SHGFI_ICON),
              1u)
        << c.file;
    int width = 0, height = 0;
    ASSERT_TRUE(tapcel::gdi::GetIconSize(info.hIcon, &width, &height));
    EXPECT_EQ(width, c.iconSize) << c.file;
    EXPECT_EQ(height, c.iconSize) << c.file;
    EXPECT_EQ(CentrePixel(info.hIcon), c.centre) << c.file;
    EXPECT_TRUE(DestroyIcon(info.hIcon));
  }
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().icons, 0);
}

// A clear image is an icon that draws nothing: the face under it shows through the image list.
TEST_F(FileIcons, AClearImageDrawsNothingThroughTheImageList) {
  constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
  for (const char* file :
       {"files/clear.png.desktop", "files/empty.svg.desktop", "files/loop.svg.desktop"}) {
    SHFILEINFO info{};
    ASSERT_EQ(SHGetFileInfo(tapcel::shell::ToUtf16(Path(file)).c_str(), 0, &info, sizeof info,
                            SHGFI_ICON),
              1u)
        << file;
    HIMAGELIST list = ImageList_Create(64, 64, ILC_MASK, 0, 0);
    ASSERT_EQ(ImageList_ReplaceIcon(list, -1, info.hIcon), 0) << file;
    const int unlike = OnBitmap([list, kFace](HDC dc) {
      HBRUSH face = CreateSolidBrush(kFace);
      RECT all{0, 0, 64, 64};
      FillRect(dc, &all, face);
      DeleteObject(face);
      ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT);
      int count = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          count += GetPixel(dc, x, y) != kFace;
        }
      }
      return count;
    });
    EXPECT_EQ(unlike, 0) << file << ": pixels that are not the face";
    ImageList_Destroy(list);
    DestroyIcon(info.hIcon);
  }
}

// A new process is a layer reset: what it must not build is the theme finder and the map of
// applications, which a resolved answer kept from an earlier run makes unneeded.
bool ResolvedWithoutTheTheme() {
  return tapcel::shell::State().icons == nullptr && tapcel::shell::State().apps == nullptr;
}

TEST_F(FileIcons, ALaterRunAnswersFromItsKeptIconsUntilTheFileOrTheDesktopChanges) {
  ShellFixture& f = ShellFixture::Get();
  f.WriteFile("files/kept.desktop", "[Desktop Entry]\nType=Application\nIcon=tapcel-editor\n");
  const std::string kept = Path("files/kept.desktop");
  const std::string tool = Path("bin/tapcel-tool");
  EXPECT_EQ(CentreOfIconOf(kept), RGB(0, 255, 0));
  EXPECT_EQ(CentreOfIconOf(tool), RGB(0, 0, 255));

  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(kept), RGB(0, 255, 0));
  EXPECT_EQ(CentreOfIconOf(tool), RGB(0, 0, 255));
  EXPECT_TRUE(ResolvedWithoutTheTheme());

  // The entry names another icon: its stamp changed, so it is resolved again.
  f.WriteFile("files/kept.desktop", "[Desktop Entry]\nType=Application\nIcon=tapcel-tool\n");
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(kept), RGB(0, 0, 255));
  EXPECT_FALSE(ResolvedWithoutTheTheme());

  // The kept image file is gone: the answer is found again rather than lost.
  f.WritePng("data/icons/TapcelTest/64x64/apps/tapcel-spare.png", 64, kRed);
  f.WriteFile("files/spare.desktop", "[Desktop Entry]\nType=Application\nIcon=tapcel-spare\n");
  const std::string spare = Path("files/spare.desktop");
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(spare), RGB(255, 0, 0));
  std::remove(Path("data/icons/TapcelTest/64x64/apps/tapcel-spare.png").c_str());
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(spare), RGB(0x80, 0x80, 0x80)) << "the generic executable icon";

  // Another theme is another environment: nothing kept under the old one is used.
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(tool), RGB(0, 0, 255));
  EXPECT_TRUE(ResolvedWithoutTheTheme());
  f.SetTheme("hicolor");
  tapcel::Layer().Reset();
  CentreOfIconOf(tool);
  EXPECT_FALSE(ResolvedWithoutTheTheme());
  f.SetTheme("TapcelTest");
}

TEST_F(FileIcons, AMissingFileGivesNoIcon) {
  SHFILEINFO info{};
  info.hIcon = reinterpret_cast<HICON>(1);
  const std::string missing = Path("files/gone.exe");
  EXPECT_EQ(
      SHGetFileInfo(tapcel::shell::ToUtf16(missing).c_str(), 0, &info, sizeof info, SHGFI_ICON),
      0u);
  EXPECT_EQ(info.hIcon, nullptr);
  EXPECT_EQ(SHGetFileInfo(u"", 0, &info, sizeof info, SHGFI_ICON), 0u);
  EXPECT_EQ(SHGetFileInfo(u"/", 0, nullptr, sizeof info, SHGFI_ICON), 0u);
  EXPECT_EQ(SHGetFileInfo(u"/", 0, &info, 4, SHGFI_ICON), 0u) << "a record too small";
}

// Whether GIO has been asked for a default application since the last reset.
bool AskedForApplications() {
  return tapcel::shell::State().appFilesSafe.has_value();
}

// A URL that names no file shows its scheme's default application's icon; a file: URL its
// file's.
TEST_F(FileIcons, AUrlShowsTheIconOfItsSchemesApplication) {
  const struct {
    std::string url;
    COLORREF centre;
  } cases[] = {
      {"https://example.org/", RGB(255, 128, 0)},
      {"HTTPS://example.org/a?b#c", RGB(255, 128, 0)},
      {"mailto:someone@example.org", RGB(0, 128, 128)},
      {"tapcel-plain:x", RGB(0x80, 0x80, 0x80)},  // an application without Icon=
      {"tapcel-nothing:x", CLR_INVALID},          // no application takes the scheme
      {"file://" + Path("files/notes.txt"), RGB(0xF0, 0xF0, 0xF0)},
      {"file://" + Path("files/two%20words.txt"), RGB(0xF0, 0xF0, 0xF0)},
      {"FILE://localhost" + Path("files/folder"), RGB(255, 208, 0)},
      {"file:" + Path("files/folder"), RGB(255, 208, 0)},
      {"file://" + Path("files/gone.txt"), CLR_INVALID},
      {"file://" + Path("files/notes.txt") + "#top", CLR_INVALID},
      {"file:relative/notes.txt", CLR_INVALID},
  };
  for (int run = 0; run < 2; ++run) {
    for (const auto& c : cases) {
      EXPECT_EQ(CentreOfIconOf(c.url), c.centre) << c.url << (run == 0 ? "" : " (kept)");
    }
    tapcel::Layer().Reset();
  }

  // A later run answers its URLs from the kept answers, none found or not, without GIO.
  for (const char* url : {"https://example.org/", "mailto:x@example.org", "tapcel-nothing:x"}) {
    CentreOfIconOf(url);
  }
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf("https://example.org/"), RGB(255, 128, 0));
  EXPECT_EQ(CentreOfIconOf("mailto:x@example.org"), RGB(0, 128, 128));
  EXPECT_EQ(CentreOfIconOf("tapcel-nothing:x"), CLR_INVALID);
  // A missing file whose name has a colon but is no URL is no question for GIO either.
  EXPECT_EQ(CentreOfIconOf(Path("files/gone:x")), CLR_INVALID);
  EXPECT_EQ(CentreOfIconOf("C:\\gone.exe"), CLR_INVALID);
  EXPECT_FALSE(AskedForApplications());
  EXPECT_TRUE(ResolvedWithoutTheTheme());

  // Another mimeapps.list may name other applications: the kept answers no longer hold.
  ShellFixture::Get().WriteFile("config/mimeapps.list", kMimeapps);
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf("https://example.org/"), RGB(255, 128, 0));
  EXPECT_TRUE(AskedForApplications());
}

// While GIO cannot be asked (a FIFO among the files it reads), a URL shows no icon, and that
// answer is not kept for the run after, when it can be asked again.
TEST_F(FileIcons, AUrlAnsweredWithoutGioIsNotKept) {
  // One of the MIME database's files, which stamp neither the desktop nor the URL's answer.
  const std::string fifo = Path("data/mime/globs2");
  std::filesystem::create_directories(Path("data/mime"));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(CentreOfIconOf("https://example.org/unasked"), CLR_INVALID);
  tapcel::Layer().Reset();
  std::remove(fifo.c_str());
  EXPECT_EQ(CentreOfIconOf("https://example.org/unasked"), RGB(255, 128, 0));
}

// The image file SHGetFileInfo's icon for path came from, as the answers kept for the next run
// record it; empty when there is no answer.
std::string ImageFileOf(const std::string& path) {
  CentreOfIconOf(path);
  struct stat info {};
  stat(path.c_str(), &info);
  const auto& known = tapcel::shell::State().knownIcons;
  return known == nullptr
             ? ""
             : known->Find(path, 64, tapcel::shell::EntryStampForIcon(info)).value_or("");
}

TEST_F(FileIcons, TheInstalledAdwaitaAndHicolorThemesAreFound) {
  struct stat info {};
  if (stat("/usr/share/icons/Adwaita/index.theme", &info) != 0) {
    GTEST_SKIP() << "Adwaita is not installed";
  }
  ShellFixture::Get().SetTheme("Adwaita");
  tapcel::Layer().Reset();
  const std::string text = ImageFileOf(Path("files/notes.txt"));
  const std::string folder = ImageFileOf(Path("files/folder"));
  // Adwaita inherits hicolor: our hicolor comes first on the data path and is still reached.
  const std::string inherited = ImageFileOf(Path("files/inherited.desktop"));
  ShellFixture::Get().SetTheme("TapcelTest");
  EXPECT_EQ(text.rfind("/usr/share/icons/Adwaita/", 0), 0u) << text;
  EXPECT_NE(text.find("text-x-generic."), std::string::npos) << text;
  EXPECT_EQ(folder.rfind("/usr/share/icons/Adwaita/", 0), 0u) << folder;
  EXPECT_NE(folder.find("/folder."), std::string::npos) << folder;
  EXPECT_EQ(inherited, Path("sys/icons/hicolor/64x64/apps/tapcel-from-hicolor.png"));
}

// GTK's icon-theme.cache of a theme folder, as gtk-update-icon-cache writes it (big-endian): one
// hash bucket holding one icon, found in one of the folders, as a PNG.
std::string ThemeCacheBytes(const std::vector<std::string>& folders, const std::string& icon,
                            int folder) {
  std::string out;
  const auto put = [&](std::size_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
      out.push_back(static_cast<char>(value >> shift));
    }
  };
  const std::size_t images = 32 + icon.size() + 1, list = images + 12;
  put(1, 2), put(0, 2), put(12, 4), put(list, 4);  // version 1.0, the hash table, the folders
  put(1, 4), put(20, 4);                           // one bucket, holding the icon
  put(0xFFFFFFFF, 4), put(32, 4), put(images, 4);  // no next icon, its name, its images
  out += icon + '\0';
  put(1, 4), put(folder, 2), put(4, 2), put(0, 4);  // one image, a PNG (4)
  put(folders.size(), 4);
  std::size_t name = list + 4 + 4 * folders.size();
  for (const std::string& each : folders) {
    put(name, 4);
    name += each.size() + 1;
  }
  for (const std::string& each : folders) {
    out += each + '\0';
  }
  return out;
}

// The theme has the icon at 32 (red) and at 64 (green); its cache knows only the 32 one, so a
// red icon at 64 shows the cache was read, and a green one that it was passed over.
TEST_F(FileIcons, GtksIconCacheIsReadUnlessStaleOrDamaged) {
  ShellFixture& f = ShellFixture::Get();
  const std::string theme = "data/icons/CacheTest";
  f.WriteFile(theme + "/index.theme",
              "[Icon Theme]\nName=Cache Test\nDirectories=32x32/apps,64x64/apps\n"
              "[32x32/apps]\nSize=32\nType=Fixed\n[64x64/apps]\nSize=64\nType=Fixed\n");
  f.WritePng(theme + "/32x32/apps/tapcel-cached.png", 32, kRed);
  f.WritePng(theme + "/64x64/apps/tapcel-cached.png", 64, kGreen);
  f.WriteFile("files/cached.desktop", "[Desktop Entry]\nType=Application\nIcon=tapcel-cached\n");
  const std::string cache = Path(theme + "/icon-theme.cache");
  // Each written under a new name and renamed, as gtk-update-icon-cache does: the theme folder's
  // time changes with it, and so does the stamp of the answers kept from the last case.
  const auto putCache = [&](const std::string& bytes) {
    f.WriteFile(theme + "/new.cache", bytes);
    std::rename(Path(theme + "/new.cache").c_str(), cache.c_str());
  };
  const std::string good = ThemeCacheBytes({"32x32/apps", "64x64/apps"}, "tapcel-cached", 0);
  f.SetTheme("CacheTest");

  putCache(good);
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(Path("files/cached.desktop")), RGB(255, 0, 0)) << "read";

  putCache(good.substr(0, 30));
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(Path("files/cached.desktop")), RGB(0, 255, 0)) << "cut short";

  putCache(std::string(good.size(), '\x7F'));
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(Path("files/cached.desktop")), RGB(0, 255, 0)) << "garbage";

  putCache(good);
  const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 60, 0}};
  utimensat(AT_FDCWD, Path(theme).c_str(), later, 0);
  tapcel::Layer().Reset();
  EXPECT_EQ(CentreOfIconOf(Path("files/cached.desktop")), RGB(0, 255, 0)) << "older than its theme";
  f.SetTheme("TapcelTest");
}

// What a start shows of a line of text: a hash of its pixels.
std::uint64_t DrawnText() {
  return OnBitmap([](HDC dc) {
    RECT r{0, 0, 64, 20};
    DrawTextW(dc, u"前のページ", -1, &r, DT_SINGLELINE);
    std::uint64_t sum = 0;
    for (int i = 0; i < 64 * 20; ++i) {
      sum = sum * 31 + GetPixel(dc, i % 64, i / 64);
    }
    return sum;
  });
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each cache a start reads (the font's path, the glyphs, the scaled images, the resolved answers),
// made by a first start and then damaged, is ignored by the next start, which shows the same and
// writes the cache anew; nothing outside the cache folder is written.
TEST_F(FileIcons, ADamagedForeignOrLinkedCacheIsIgnoredAndWrittenAnew) {
  ShellFixture& f = ShellFixture::Get();
  const auto toolIcon = [] { return CentreOfIconOf(ShellFixture::Get().Path("bin/tapcel-tool")); };
  const struct {
    const char* name;
    std::function<std::uint64_t()> start;
    std::function<std::filesystem::path()> file;
  } kinds[] = {
      {"font path", [] { return std::hash<std::string>()(tapcel::gdi::TheFontFile().path); },
       [] { return tapcel::base::CachePath("font"); }},
      {"glyphs", DrawnText, [] { return tapcel::base::CachePath("glyphs"); }},
      {"scaled images", toolIcon,  // the start's only one
       [] {
         return std::filesystem::directory_iterator(tapcel::base::CachePath("icons"))->path();
       }},
      {"resolved answers", toolIcon, [] { return tapcel::base::CachePath("file-icons"); }},
  };
  const std::string outside = f.Path("outside");
  const struct {
    const char* what;
    std::function<void(const std::string& file, std::string good)> damage;
  } damages[] = {
      {"cut short",
       [](auto& file, auto good) { std::filesystem::resize_file(file, good.size() - 1); }},
      {"garbage",
       [](auto& file, auto good) { std::ofstream(file) << std::string(good.size(), 'Z'); }},
      {"another version",  // the version follows the cache's four-letter name
       [](auto& file, auto good) { std::ofstream(file) << (++good[4], good); }},
      {"a link to a copy outside",
       [&](auto& file, auto good) {
         std::ofstream(outside) << good;
         std::filesystem::remove(file);
         std::filesystem::create_symlink(outside, file);
       }},
  };
  // A new process: the layer's state afresh, a start's work, and its wait.
  const auto start = [](const auto& kind) {
    tapcel::Layer().Reset();
    tapcel::user::SetLargeIconSize(64);
    const std::uint64_t shown = kind.start();
    tapcel::base::RunIdleWork();
    tapcel::Layer().Reset();
    return shown;
  };
  for (const auto& kind : kinds) {
    std::filesystem::remove_all(f.Path("cache"));
    const std::uint64_t fresh = start(kind);
    const std::string file = kind.file();
    const std::string good = Read(file);
    for (const auto& damage : damages) {
      SCOPED_TRACE(std::string(kind.name) + ", " + damage.what);
      std::filesystem::remove(outside);
      damage.damage(file, good);
      const std::string outsideBefore = Read(outside);
      EXPECT_EQ(start(kind), fresh);
      EXPECT_FALSE(std::filesystem::is_symlink(file));
      EXPECT_EQ(Read(file), good) << "not written anew";
      EXPECT_EQ(Read(outside), outsideBefore) << "written outside the cache";
      for (const auto& entry :
           std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
        EXPECT_NE(entry.path().extension(), ".new") << "left beside the cache";
      }
    }
  }
}

// A scaled image is kept for its source file and size; a changed source, another size, a
// damaged entry or one written for another path is a miss.
TEST_F(FileIcons, ScaledImagesAreKeptWhileTheirSourceIsUnchanged) {
  ShellFixture& f = ShellFixture::Get();
  const std::string folder = f.Path("scaled");
  f.WriteFile("art/tool.png", "stands for an image file");
  const std::string source = f.Path("art/tool.png");
  tapcel::shell::ArgbImage image{4, 4, std::vector<std::uint32_t>(16, 0xFF112233u)};
  image.pixels[5] = 0x80FFFFFFu;
  tapcel::shell::StoreCachedIcon(folder, source, 4, image);

  const auto kept = tapcel::shell::LoadCachedIcon(folder, source, 4);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->width, 4);
  EXPECT_EQ(kept->pixels, image.pixels);
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 8).has_value()) << "another size";
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source + "x", 4).has_value());

  const auto entry = std::filesystem::directory_iterator(folder)->path();
  std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 1);
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 4).has_value()) << "cut short";

  tapcel::shell::StoreCachedIcon(folder, source, 4, image);
  f.WriteFile("art/tool.png", "another image file, of another size");
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 4).has_value()) << "source changed";
}

// GTK's icon-theme.cache and a listing of the theme folders must find the same files.
TEST(ThemeCache, AgreesWithListingTheInstalledThemes) {
  struct stat info {};
  if (stat("/usr/share/icons/Adwaita/icon-theme.cache", &info) != 0) {
    GTEST_SKIP() << "Adwaita has no icon cache here";
  }
  tapcel::shell::IconFinder cached("Adwaita", true);
  tapcel::shell::IconFinder listed("Adwaita", false);
  const char* names[] = {
      "text-x-generic", "folder", "application-x-executable", "image-x-generic", "user-trash",
      "mini.xterm",     "gvim",   "no-such-icon-anywhere"};
  int found = 0;
  for (const char* name : names) {
    for (const int size : {16, 32, 48, 64, 100}) {
      const std::string file = listed.Find({name}, size);
      EXPECT_EQ(cached.Find({name}, size), file) << name << " at " << size;
      found += file.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(found, 20);
}

}  // namespace
