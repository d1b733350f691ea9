/*
 * Turns characters at a pixel size into glyph bitmaps and line measurements, holding both in maps
 * that a disk cache can fill at construction. GlyphFor and Metrics look in the maps first; a miss
 * goes through SetSize, which opens a deferred face before choosing the size. FreeType then reads
 * the font through FontStream's callbacks. New results pass through MarkChanged, which queues a
 * save for the next idle moment. When no face can be opened, callers still get estimated
 * measurements and blank glyphs.
 */
#include "platform/gdi/font_renderer.h"

#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/bounded_file.h"
#include "platform/base/idle_work.h"
#include "platform/gdi/gdi.h"

namespace tapcel::gdi {
namespace {

FT_Library AsLibrary(void* p) {
  return static_cast<FT_Library>(p);
}
FT_Face AsFace(void* p) {
  return static_cast<FT_Face>(p);
}

// FreeType's 26.6 values hold 64 units per pixel, so 64 gives 1 and 65 gives 2.
int CeilPixels(FT_Pos value26_6) {
  return static_cast<int>((value26_6 + 63) >> 6);
}
// Halves go up: 95 gives 1 and 96 gives 2.
int RoundPixels(FT_Pos value26_6) {
  return static_cast<int>((value26_6 + 32) >> 6);
}

// Glyphs kept on disk were shaded by this FreeType; another release may hint differently.
constexpr std::uint32_t kRendererVersion =
    (FREETYPE_MAJOR << 16) | (FREETYPE_MINOR << 8) | FREETYPE_PATCH;

// A stream that reads the font file instead of mapping it: a large font is read in small
// scattered pieces (its tables, a few glyphs), and a mapping brings the pages around each piece
// into the process's memory too. FreeType asks for a few bytes at a time, so the file is read
// in blocks, the last few kept.
struct FontStream {
  static constexpr unsigned long kBlockSize = 16 * 1024;
  static constexpr int kBlocks = 4;
  struct Block {
    // Marks an empty block. Lookups use multiples of kBlockSize, which this odd value can never
    // equal.
    unsigned long start = ~0UL;
    unsigned long size = 0;
    std::vector<unsigned char> bytes;
  };

  FT_StreamRec record{};
  int fd = -1;
  Block blocks[kBlocks];
  int nextVictim = 0;

  // start must be a multiple of kBlockSize. Blocks are replaced in turn, however recently they
  // were used, so the returned pointer holds only until its slot is refilled. A failed read leaves
  // the slot marked empty, so stale bytes are not found later.
  const Block* BlockAt(unsigned long start) {
    for (const Block& block : blocks) {
      if (block.start == start) {
        return &block;
      }
    }
    Block& block = blocks[nextVictim];
    nextVictim = (nextVictim + 1) % kBlocks;
    block.bytes.resize(kBlockSize);
    const ssize_t got = pread(fd, block.bytes.data(), kBlockSize, static_cast<off_t>(start));
    block.start = got > 0 ? start : ~0UL;
    block.size = got > 0 ? static_cast<unsigned long>(got) : 0;
    return got > 0 ? &block : nullptr;
  }

  unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A large request goes straight into the caller's buffer and leaves the kept blocks alone.
    if (count >= kBlockSize) {
      const ssize_t got = pread(fd, buffer, count, static_cast<off_t>(offset));
      return got > 0 ? static_cast<unsigned long>(got) : 0;
    }
    unsigned long copied = 0;
    // A request may cross blocks: 10 bytes at offset 16380 take 4 from the first block and 6 from
    // the one at 16384. At the end of the file the loop stops with a short count, which FreeType
    // treats as a read error.
    while (copied < count) {
      const unsigned long at = offset + copied;
      const Block* block = BlockAt(at - at % kBlockSize);
      if (block == nullptr || at - block->start >= block->size) {
        break;
      }
      const unsigned long piece = std::min(count - copied, block->size - (at - block->start));
      std::copy_n(block->bytes.data() + (at - block->start), piece, buffer + copied);
      copied += piece;
    }
    return copied;
  }
};

unsigned long ReadFontBytes(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                            unsigned long count) {
  if (count == 0) {
    return offset <= stream->size ? 0 : 1;  // a seek: 0 is success
  }
  return static_cast<FontStream*>(stream->descriptor.pointer)->Read(offset, buffer, count);
}

// Frees only the descriptor. The record FreeType is still using lies inside the FontStream, so the
// object itself must be deleted later, by whoever called FT_Open_Face or by the destructor.
void CloseFontFile(FT_Stream stream) {
  auto* font = static_cast<FontStream*>(stream->descriptor.pointer);
  close(font->fd);
  font->fd = -1;
}

// Null when the file cannot be opened.
FontStream* OpenFontStream(const std::string& path) {
  base::BoundedFile file = base::BoundedFile::Open(path, kMaxFontFileBytes);
  if (!file || file.size() == 0) {
    return nullptr;
  }
  auto* font = new FontStream;
  font->record.size = static_cast<unsigned long>(file.size());
  font->fd = file.Release();
  // Leads the callbacks back to this object, which therefore must stay at the same address while
  // the face is open.
  font->record.descriptor.pointer = font;
  font->record.read = ReadFontBytes;
  font->record.close = CloseFontFile;
  return font;
}

}  // namespace

FontRenderer::FontRenderer(const FontFile& font, const std::string& cacheFile) : path_(font.path) {
  if (path_.empty()) {
    return;
  }
  if (!cacheFile.empty()) {
    cache_ = GlyphCacheFile(cacheFile, font, kRendererVersion);
    LoadCache();
  }
  if (!faceDeferred_) {
    OpenFace();
  }
}

FontRenderer::~FontRenderer() {
  if (face_) {
    // The face goes first because closing it calls back into the stream record, and the library
    // last because the face belongs to it.
    FT_Done_Face(AsFace(face_));  // closes the stream too
  }
  delete static_cast<FontStream*>(stream_);
  if (library_) {
    FT_Done_FreeType(AsLibrary(library_));
  }
}

void FontRenderer::LoadCache() {
  const std::optional<std::string> bytes = base::ReadCache(cache_, kMaxGlyphCacheBytes);
  // A missing or rejected cache leaves faceDeferred_ false, so the constructor opens the face at
  // once.
  std::optional<GlyphCacheContents> cache = bytes ? ParseGlyphCache(*bytes) : std::nullopt;
  if (!cache) {
    return;
  }
  units_ = cache->units;
  metrics_ = std::move(cache->metrics);
  for (auto& [key, glyph] : cache->glyphs) {
    glyphs_.emplace_hint(glyphs_.end(), key, CachedGlyph{std::move(glyph), false});
  }
  faceDeferred_ = true;
}

void FontRenderer::OpenFace() {
  // Cleared before any step that can fail, so a failed open is not tried again on each later miss.
  faceDeferred_ = false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    return;
  }
  library_ = library;
  FontStream* stream = OpenFontStream(path_);
  if (stream == nullptr) {
    return;
  }
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream->record;
  FT_Face face = nullptr;
  // On failure FreeType has closed the stream already; only its record is left to free.
  if (FT_Open_Face(library, &args, 0, &face) != 0) {
    delete stream;
    return;
  }
  stream_ = stream;
  face_ = face;
  units_ = FaceUnits{face->units_per_EM, face->ascender, face->descender};
}

bool FontRenderer::SetSize(int emPixels) {
  if (faceDeferred_) {
    OpenFace();
  }
  if (!face_) {
    return false;
  }
  // currentEm_ starts at 0, which no clamped size equals, so the first call sets the size. It
  // changes only after success.
  if (currentEm_ != emPixels) {
    if (FT_Set_Pixel_Sizes(AsFace(face_), 0, static_cast<FT_UInt>(emPixels)) != 0) {
      return false;
    }
    currentEm_ = emPixels;
  }
  return true;
}

FaceMetrics FontRenderer::Metrics(int emPixels) {
  emPixels = std::clamp(emPixels, 1, kMaxEmPixels);
  if (auto it = metrics_.find(emPixels); it != metrics_.end()) {
    return it->second;
  }
  FaceMetrics m;
  if (SetSize(emPixels)) {
    const FT_Size_Metrics& size = AsFace(face_)->size->metrics;
    m.ascent = CeilPixels(size.ascender);
    // FreeType gives the descender as negative below the baseline; the sign is turned to get a
    // positive height.
    m.descent = CeilPixels(-size.descender);
    m.maxWidth = CeilPixels(size.max_advance);
    m.averageWidth = GlyphFor(emPixels, U'x').advance;
    MarkChanged();
  } else {
    // Without a face: the proportions of a typical Gothic face, so layout still works.
    m.ascent = (emPixels * 7 + 4) / 8;
    // For an em of 16 the ascent is 14 and the descent 3. These estimates are remembered too, but
    // do not ask for a save.
    m.descent = emPixels - m.ascent + 1;
    m.averageWidth = emPixels / 2;
    m.maxWidth = emPixels;
  }
  metrics_.emplace(emPixels, m);
  return m;
}

int FontRenderer::EmForCellHeight(int cellPixels) {
  if (!units_) {
    return cellPixels;
  }
  const double units = static_cast<double>(units_->ascender - units_->descender);
  if (units <= 0) {
    return cellPixels;
  }
  // The descender is negative, so subtracting it adds its depth. With 1000 units per em, ascender
  // 900 and descender -300, a 24-pixel cell gives 24 * 1000 / 1200 = 20.
  return std::max(1, static_cast<int>(std::lround(cellPixels * units_->unitsPerEm / units)));
}

bool FontRenderer::HasGlyphsFor(std::u32string_view text) {
  if (faceDeferred_) {
    return true;
  }
  if (!face_) {
    return false;
  }
  FT_Face face = AsFace(face_);
  return std::all_of(text.begin(), text.end(), [face](char32_t c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is the missing-glyph shape. Loading unscaled also catches damaged outlines, and
    // needs no size to be set.
    return index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0;
  });
}

const Glyph& FontRenderer::GlyphFor(int emPixels, char32_t codepoint) {
  emPixels = std::clamp(emPixels, 1, kMaxEmPixels);
  const GlyphKey key{emPixels, codepoint};
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) {
    it = glyphs_.emplace(key, CachedGlyph{Render(emPixels, codepoint), false}).first;
  }
  it->second.usedNow = true;
  // The reference survives later insertions, since map nodes do not move.
  return it->second.glyph;
}

Glyph FontRenderer::Render(int emPixels, char32_t codepoint) {
  Glyph glyph;
  if (!SetSize(emPixels)) {
    glyph.advance = emPixels / 2;
    return glyph;
  }
  // Set before loading, so a glyph that FreeType cannot load is also kept, as a blank one.
  MarkChanged();
  FT_Face face = AsFace(face_);
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = RoundPixels(slot->advance.x);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
      // Bitmap rows may be padded, while coverage is packed: with width 5 and pitch 8, row 2 is
      // copied from byte 16 to byte 10.
      const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
      std::copy(row, row + glyph.width, glyph.coverage.begin() + y * glyph.width);
    }
  }
  return glyph;
}

// Kept when the program next waits: it may be killed while it waits.
void FontRenderer::MarkChanged() {
  // The flag keeps a burst of new glyphs down to one queued save.
  if (!changed_) {
    changed_ = true;
    base::AtNextIdle(SaveFontCacheIfChanged);
  }
}

void FontRenderer::SaveCacheIfChanged() {
  if (!changed_ || cache_.path.empty() || !units_) {
    return;
  }
  changed_ = false;  // a cache that cannot be written is not tried again until more is made
  base::WriteCache(cache_, SerializeGlyphCache({*units_, metrics_, GlyphsToKeep(glyphs_)}));
}

}  // namespace tapcel::gdi
