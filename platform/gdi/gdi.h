// Drawing: device contexts, bitmaps, brushes, edges, text, blits, system colours, icons and
// image lists, drawn by the layer itself into 32-bit software surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/wintypes.h"

// Raster operations
#define SRCCOPY 0x00CC0020

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// DrawTextW formats
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_END_ELLIPSIS 0x8000

// DrawEdge
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_ADJUST 0x2000

// System colours; the device also accepts the index with SYS_COLOR_INDEX_FLAG set.
#define SYS_COLOR_INDEX_FLAG 0x40000000
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Image lists
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001

#define CLR_INVALID 0xFFFFFFFF
#define CLR_NONE 0xFFFFFFFF

// ExtTextOutW options
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[32];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
};

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};

// Device contexts
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);

// Bitmaps and brushes
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH GetSysColorBrush(int index);

// Filling, edges, pixels
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
COLORREF GetSysColor(int index);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Text
int SetBkMode(HDC hdc, int mode);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF SetTextColor(HDC hdc, COLORREF color);
int DrawTextW(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const int* dx);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, SIZE* size);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
HFONT CreateFontIndirectW(const LOGFONTW* font);

// Blits
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// Icons
HICON CreateIconIndirect(ICONINFO* info);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// Image lists
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
BOOL ImageList_Remove(HIMAGELIST list, int index);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
// The colour ILD_NORMAL puts behind an image's transparent parts; CLR_NONE (the default) keeps
// them transparent. Returns the previous colour.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);

// What the rest of the layer uses beyond the platform's names.
namespace tapcel::gdi {

// A device context that draws into a window's surface: coordinates are offset by origin and
// drawing is clipped to clip (in surface pixels). Used by the window manager for window and
// paint device contexts; released with DeleteDC.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip);

// An icon from straight (non-premultiplied) 0xAARRGGBB pixels, rows top to bottom.
HICON CreateIconFromArgb(int width, int height, const std::uint32_t* argb);
// The same pixels (taken over, not copied) made once into an image that any number of icons
// (and the image list entries made from them) show without copying: for images handed out
// again and again, such as the shell's file icons. Their alpha is taken as it is, also when it
// is zero everywhere. Null for a size out of range or pixels that are not width x height.
struct ArgbImage;
std::shared_ptr<const ArgbImage> MakeIconImage(int width, int height,
                                               std::vector<std::uint32_t> argb);
// The icon is width x height device pixels (0: the image's size); an image of a whole multiple
// of that size is drawn at that resolution on a high-resolution screen.
HICON CreateIconSharing(std::shared_ptr<const ArgbImage> image, int width = 0, int height = 0);
// An icon from PNG file bytes (resources, theme icons); null when the bytes are not a PNG.
HICON CreateIconFromPng(const std::uint8_t* bytes, std::size_t size);
// An icon of width x height (read from the PNG's header by the caller) from bytes that stay in
// place for the program's life, such as its resources: decoded when its pixels are first used,
// a transparent square should they not decode then.
HICON CreateIconFromResourcePng(const std::uint8_t* bytes, std::size_t size, int width, int height);
// The icon's size; false for an unknown handle.
bool GetIconSize(HICON icon, int* width, int* height);
// The icon's straight 0xAARRGGBB pixels and their size, which may be a multiple of its own
// (e.g. for a window manager's icon property); false for an unknown handle.
bool GetIconArgb(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb);

// A bitmap holding a copy of pixels (released with DeleteObject); null for an empty surface.
HBITMAP CreateBitmapFromSurface(const Surface& pixels);
// The pixels of a bitmap, shared with it; null for an unknown handle.
std::shared_ptr<const Surface> BitmapSurface(HBITMAP bitmap);

// Saves the surface as an 8-bit RGB PNG file; false when the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);

// Objects alive now, so a test can check that a paint released all it created. Stock objects
// (GetStockObject, GetSysColorBrush, a memory DC's default bitmap) are shared and not counted.
// platform/gdi/testing.h has helpers for tests that read pixels back.
struct LiveObjects {
  int deviceContexts = 0;
  int bitmaps = 0;
  int brushes = 0;
  int fonts = 0;
  int icons = 0;
  int imageLists = 0;
};
LiveObjects CountLiveObjects();
// Objects made since the layer's state began (stock objects aside), so a test can tell how many
// one paint created.
LiveObjects CountCreatedObjects();

struct FontFile;
// The file of the Japanese Gothic face used for all text, resolved through fontconfig once and
// then remembered in a cache file (font_file.h).
const FontFile& TheFontFile();

// Writes the glyphs and sizes that text drawing made since the start (or the last call) to the
// glyph cache, so the next start draws them without opening the font. The programs exit or are
// killed at any moment, so the queue calls this whenever it is about to wait for input; it costs
// nothing when nothing new was made.
void SaveFontCacheIfChanged();

}  // namespace tapcel::gdi
