// The document icon cache: what it keeps, when an entry stops being valid, and that a
// document's icon comes from it when it knows the document. The scaled image cache beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/layer_state.h"
#include "platform/shell/document_icon_cache.h"
#include "platform/shell/file_icon.h"
#include "platform/shell/icon_disk_cache.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/user/window.h"

namespace {

using tapcel::shell::DocumentIcons;
using tapcel::shell::LoadDocumentIcons;
using tapcel::shell::StoreDocumentIcons;
using tapcel::shell::testing::ShellFixture;

class DocumentIconCache : public testing::Test {
 protected:
  // The document has to exist before each test, since an entry is only valid for the document as
  // it stands on disk.
  void SetUp() override {
    ShellFixture& f = ShellFixture::Get();
    folder_ = f.Path("cache/documents");
    f.WriteFile("docs/letter.txt", "Dear reader\n");
    document_ = f.Path("docs/letter.txt");
  }
  void TearDown() override { ShellFixture::Get().Remove(); }

  std::string folder_, document_;
  const DocumentIcons icons_{{"text-plain", "text-x-generic"}, "text-x-generic"};
};

// The number 42 plays the part of the MIME database's stamp. Every look-up after the first changes
// one thing, and each must miss.
TEST_F(DocumentIconCache, KeepsTheNamesUntilTheDocumentOrTheMimeDatabaseChanges) {
  StoreDocumentIcons(folder_, document_, 42, icons_);
  const std::optional<DocumentIcons> kept = LoadDocumentIcons(folder_, document_, 42);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->names, icons_.names);
  EXPECT_EQ(kept->fallback, icons_.fallback);

  EXPECT_FALSE(LoadDocumentIcons(folder_, document_, 43)) << "a newer MIME database";
  EXPECT_FALSE(LoadDocumentIcons(folder_, document_ + ".other", 42)) << "another document";
  // The new text is longer than the old one, so the document differs in size even if both writes
  // fall within one tick of the file system's clock.
  ShellFixture::Get().WriteFile("docs/letter.txt", "Dear reader, a longer letter\n");
  EXPECT_FALSE(LoadDocumentIcons(folder_, document_, 42)) << "a rewritten document";
  unlink(document_.c_str());
  EXPECT_FALSE(LoadDocumentIcons(folder_, document_, 42)) << "a removed document";
}

TEST_F(DocumentIconCache, BadEntriesAndUnsafeNamesAreMisses) {
  EXPECT_FALSE(LoadDocumentIcons(folder_, document_, 42)) << "nothing stored yet";
  // The line break would turn one name into two if it were written into a file of lines, so
  // storing such a name must not lead to a hit.
  StoreDocumentIcons(folder_, document_, 42, {{"text-plain\nfolder"}, "text-x-generic"});
  EXPECT_FALSE(LoadDocumentIcons(folder_, document_, 42)) << "a name with a line break";

  StoreDocumentIcons(folder_, document_, 42, icons_);
  // A good entry must load first; otherwise the misses below would prove nothing about the damaged
  // bytes.
  ASSERT_TRUE(LoadDocumentIcons(folder_, document_, 42));
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    entries.push_back(entry.path());
  }
  // With exactly one file in the folder, entries[0] is certain to be the one that the look-up
  // reads and the loop overwrites.
  ASSERT_EQ(entries.size(), 1u);
  const std::string relative = "cache/documents/" + entries[0].filename().string();
  // The three contents are an empty file, a single line with no names after it, and binary data.
  for (const char* bytes : {"", "tapcel-document-icons 1\n", "\x89PNG\r\n\x1a\n garbage"}) {
    ShellFixture::Get().WriteFile(relative, bytes);
    EXPECT_FALSE(LoadDocumentIcons(folder_, document_, 42)) << bytes;
  }
}

TEST_F(DocumentIconCache, ADocumentsIconComesFromTheCacheWhenItKnowsTheDocument) {
  ShellFixture& f = ShellFixture::Get();
  f.WriteFile("data/icons/DocTest/index.theme",
              "[Icon Theme]\nName=Doc Test\nDirectories=64x64/places,64x64/mimetypes\n"
              "[64x64/places]\nSize=64\nType=Fixed\n[64x64/mimetypes]\nSize=64\nType=Fixed\n");
  f.WritePng("data/icons/DocTest/64x64/places/folder.png", 64, 0xFFFFD000);
  f.WritePng("data/icons/DocTest/64x64/mimetypes/text-x-generic.png", 64, 0xFFF0F0F0);
  f.SetTheme("DocTest");
  // The reset drops the icon finder and the image caches, which may have been made under another
  // theme.
  tapcel::Layer().Reset();
  tapcel::user::SetLargeIconSize(64);
  const std::string generic = f.Path("data/icons/DocTest/64x64/mimetypes/text-x-generic.png");
  // The theme has no text-plain image, so the look-up goes on to text-x-generic.
  EXPECT_EQ(tapcel::shell::IconFileFor(document_, 64), generic);

  // An entry that names another icon shows that the next look-up reads the cache.
  StoreDocumentIcons(tapcel::shell::IconCacheFolder(), document_,
                     tapcel::shell::MimeDatabaseStamp(), {{"folder"}, "text-x-generic"});
  // Without this reset the second look-up could be answered from what the first left in memory,
  // and the changed entry would go unread.
  tapcel::Layer().Reset();
  tapcel::user::SetLargeIconSize(64);
  EXPECT_EQ(tapcel::shell::IconFileFor(document_, 64),
            f.Path("data/icons/DocTest/64x64/places/folder.png"));
  tapcel::Layer().Reset();
}

// A scaled image is kept for its source file and size; a changed source, another size, a
// damaged entry or one written for another path with the same name is a miss.
TEST_F(DocumentIconCache, ScaledImagesAreKeptWhileTheirSourceIsUnchanged) {
  ShellFixture& f = ShellFixture::Get();
  const std::string folder = f.Path("cache/icons");
  f.WriteFile("art/tool.png", "stands for an image file");
  const std::string source = f.Path("art/tool.png");
  tapcel::shell::ArgbImage image{4, 4, std::vector<std::uint32_t>(16, 0xFF112233u)};
  // One pixel, in row 1 and column 1, is partly transparent, so the comparison below also covers
  // an alpha other than 255 and a pixel unlike its neighbours.
  image.pixels[5] = 0x80FFFFFFu;
  tapcel::shell::StoreCachedIcon(folder, source, 4, image);

  const auto kept = tapcel::shell::LoadCachedIcon(folder, source, 4);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->width, 4);
  EXPECT_EQ(kept->pixels, image.pixels);
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 8).has_value()) << "another size";
  // A path that only begins with the source's path is another source.
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source + "x", 4).has_value());

  // Only one image has been stored, so the first file that the iterator gives is its entry.
  const auto entry = std::filesystem::directory_iterator(folder)->path();
  const auto whole = std::filesystem::file_size(entry);
  // A single missing byte is the smallest cut there can be; the entry has to be refused rather
  // than read with an incomplete end.
  std::filesystem::resize_file(entry, whole - 1);
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 4).has_value()) << "cut short";

  // Storing again makes the entry whole, so the next miss can only come from the changed source.
  tapcel::shell::StoreCachedIcon(folder, source, 4, image);
  f.WriteFile("art/tool.png", "another image file, of another size");
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 4).has_value()) << "source changed";
}

}  // namespace
