// Painting of the launcher window: the raised panel, the nine cells of the current page with
// their icons (the selected one in yellow), a number label above each cell and the name bar.
// Each piece is composed in an off-screen bitmap of its own and copied to the window in one
// blit; nothing is kept between paints.
#include "launcher/layout.h"
#include "launcher/tapcel_es_dlg.h"

namespace {

using namespace tapcel_es::layout;

constexpr COLORREF kSelectionYellow = 0x0000FFFF;
constexpr UINT kTextFormat = DT_VCENTER | DT_SINGLELINE;

COLORREF ButtonFace() {
  return GetSysColor(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG);
}

}  // namespace

void CTapcel_esDlg::OnPaint() {
  CPaintDC dc(this);

  dc.FillSolidRect(0, 0, kWindowWidth, kWindowHeight, ButtonFace());
  RECT rcPanel = {0, 0, kWindowWidth, kWindowHeight};
  DrawEdge(dc.m_hDC, &rcPanel, EDGE_RAISED, BF_RECT);

  for (int nCell = 0; nCell < tapcel_es::kCellsPerPage; ++nCell) {
    PaintCell(dc, nCell);
    PaintNumberLabel(dc, nCell);
  }
  PaintNameBar(dc);
}

void CTapcel_esDlg::PaintCell(CDC& dc, int nCell) {
  const int nCount = static_cast<int>(m_entries.size());
  CDC memDC;
  memDC.Attach(CreateCompatibleDC(dc.m_hDC));
  HBITMAP hBitmap = CreateCompatibleBitmap(dc.m_hDC, kCellSize, kCellSize);
  SelectObject(memDC.m_hDC, hBitmap);

  HBRUSH hBrush = CreateSolidBrush(nCell == m_nSel ? kSelectionYellow : ButtonFace());
  RECT rcCell = {0, 0, kCellSize, kCellSize};
  FillRect(memDC.m_hDC, &rcCell, hBrush);
  DrawEdge(memDC.m_hDC, &rcCell, EDGE_SUNKEN, BF_RECT);
  DeleteObject(hBrush);

  const int nIndex = m_nPage * tapcel_es::kCellsPerPage + nCell;
  if (nIndex < nCount) {
    ImageList_Draw(m_hImageList, m_entries[nIndex].iconIndex, memDC.m_hDC, kIconInset, kIconInset,
                   ILD_TRANSPARENT);
  }

  if (m_bHiRes) {
    dc.BitBlt(CellLeft(nCell), CellTop(nCell), kCellSize, kCellSize, &memDC, 0, 0, SRCCOPY);
  } else {
    dc.StretchBlt(CellLeft(nCell), CellTop(nCell), kCellSize, kCellSize, &memDC, 0, 0, kHalfCell,
                  kHalfCell, SRCCOPY);
  }
  memDC.DeleteDC();
  DeleteObject(hBitmap);
}

void CTapcel_esDlg::PaintNumberLabel(CDC& dc, int nCell) {
  CDC memDC;
  memDC.Attach(CreateCompatibleDC(dc.m_hDC));
  HBITMAP hBitmap = CreateCompatibleBitmap(dc.m_hDC, kCellSize, kLabelHeight);
  SelectObject(memDC.m_hDC, hBitmap);
  HBRUSH hBrush = CreateSolidBrush(ButtonFace());
  RECT rcLabel = {0, 0, kCellSize, kLabelHeight};
  FillRect(memDC.m_hDC, &rcLabel, hBrush);

  char16_t szNumber[8];
  tapcel::crt::swprintf(szNumber, u"%d", nCell + 1);
  SetBkMode(memDC.m_hDC, TRANSPARENT);
  DrawTextW(memDC.m_hDC, szNumber, -1, &rcLabel, kTextFormat);

  // Only the left columns are copied: the panel, of the same colour, shows in the others.
  dc.BitBlt(CellLeft(nCell), LabelTop(nCell), kLabelCopyWidth, kLabelHeight, &memDC, 0, 0, SRCCOPY);
  memDC.DeleteDC();
  DeleteObject(hBrush);
  DeleteObject(hBitmap);
}

void CTapcel_esDlg::PaintNameBar(CDC& dc) {
  CDC memDC;
  memDC.Attach(CreateCompatibleDC(dc.m_hDC));
  HBITMAP hBitmap = CreateCompatibleBitmap(dc.m_hDC, kNameBarWidth, kNameBarHeight);
  SelectObject(memDC.m_hDC, hBitmap);
  HBRUSH hBrush = CreateSolidBrush(ButtonFace());
  RECT rcBar = {0, 0, kNameBarWidth, kNameBarHeight};
  FillRect(memDC.m_hDC, &rcBar, hBrush);
  DrawEdge(memDC.m_hDC, &rcBar, EDGE_SUNKEN, BF_RECT);

  const int nIndex = m_nPage * tapcel_es::kCellsPerPage + m_nSel;
  if (nIndex < static_cast<int>(m_entries.size())) {
    SetBkMode(memDC.m_hDC, TRANSPARENT);
    RECT rcText = {kNameTextInset, 0, kNameBarWidth - kNameTextInset, kNameBarHeight};
    DrawTextW(memDC.m_hDC, m_entries[nIndex].name, -1, &rcText, kTextFormat);
  }

  dc.BitBlt(kNameBarLeft, kNameBarTop, kNameBarWidth, kNameBarHeight, &memDC, 0, 0, SRCCOPY);
  memDC.DeleteDC();
  DeleteObject(hBrush);
  DeleteObject(hBitmap);
}
