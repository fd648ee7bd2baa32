/*
 * Runs the interactive drag of a docking element: it follows the mouse or arrow keys, picks a
 * dock, attach or float target, shows feedback, and on acceptance applies the drop through the
 * manager. Drag sets up shared members and calls InitLoop, then Track, whose message loop calls
 * Move for each step and EndLoop at the end; DropAndNotify then applies the target that Move left
 * in the members. Move recomputes the clamped drag rectangle, calls FindDockingTarget, refreshes
 * and hit-tests the sticker windows, and finally calls DrawPreview. Feedback is either a halftone
 * XOR outline on the locked desktop DC or translucent layered windows plus sticker windows shaped
 * from their own artwork. Sticker images come from module resources, or from DrawStickerArtwork
 * when none is found, and are cut into parts by the two part tables.
 */
#include "CXTPDockingPaneContext.h"

#include "CDC.h"
#include "CWinThread.h"
#include "CXTPColorTable.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDrawKit.h"
#include "CXTPMonitorHelper.h"
#include "CXTPTabPaintManager.h"
#include "XTPDockingGeometry.h"
#include "XTPTrackInput.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace {

// Window class used for both the layered preview windows and the sticker windows.
const char kPreviewClass[] = "XTPDockingPaneContextPreview";
// Pure green marks see-through pixels: the fallback artwork is filled with it, and DrawPart masks
// it out through an image list.
const COLORREF kTransparent = RGB(0, 255, 0);

// Called before each CreateEx that uses kPreviewClass.
void RegisterPreviewClass()
{
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kPreviewClass, 0, nullptr);
}

// The element's rectangle on the screen: its window's when it has one.
CRect ElementScreenRect(CXTPDockingPaneElement* pElement)
{
    // A null element yields an empty rectangle, which callers treat as no area.
    if (!pElement)
        return CRect();
    // A pane is measured through the container that holds it.
    if (pElement->GetType() == ElementPane && pElement->GetContainer())
        pElement = pElement->GetContainer();
    CRect rc;
    // Floating elements always use GetScreenRect, even when they have a window handle.
    if (HWND hWnd = pElement->GetWindowHandle(); hWnd && pElement->GetType() != ElementFloating)
    {
        ::GetWindowRect(hWnd, &rc);
        return rc;
    }
    return pElement->GetScreenRect();
}

CRect WorkAreaOf(const CRect& rc)
{
    return GetMonitorHelper()->GetWorkRect(&rc);
}

CRect WorkAreaAt(CPoint pt)
{
    return GetMonitorHelper()->GetWorkRect(pt);
}

// Yields the site only when it is a mini frame; a null site or any other window gives null.
CXTPDockingPaneMiniWnd* FrameOfSite(CWnd* pSite)
{
    return pSite ? dynamic_cast<CXTPDockingPaneMiniWnd*>(pSite) : nullptr;
}

// Our own sticker artwork, drawn on the transparent green: each record's
// source rectangle gets a rounded plate with an arrow (or a square for the
// centre) in the direction of its part; highlighted records are brighter.
void DrawPlate(HDC hDC, const RECT& rc, int nKind, BOOL bHighlighted)
{
    const COLORREF clrFace = bHighlighted ? RGB(255, 214, 120) : RGB(232, 238, 247);
    const COLORREF clrEdge = RGB(96, 112, 140);
    const COLORREF clrArrow = bHighlighted ? RGB(180, 90, 20) : RGB(56, 96, 168);
    HBRUSH hFace = ::CreateSolidBrush(clrFace);
    HPEN hEdge = ::CreatePen(PS_SOLID, 1, clrEdge);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, hFace);
    HGDIOBJ hOldPen = ::SelectObject(hDC, hEdge);
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, 6, 6);
    HBRUSH hArrow = ::CreateSolidBrush(clrArrow);
    ::SelectObject(hDC, hArrow);
    ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    // Mark half-size is a quarter of the plate's shorter side, with a minimum of 3; for example, a
    // 30x43 plate gives s = 7.
    const int s = std::max<int>(3, std::min<int>(rc.right - rc.left, rc.bottom - rc.top) / 4);
    POINT pts[3];
    switch (nKind)
    {
    // The triangle's tip points in the part's direction, and its base lies half as far on the
    // opposite side of the centre.
    case StickerTop:
        pts[0] = {cx, cy - s}; pts[1] = {cx - s, cy + s / 2}; pts[2] = {cx + s, cy + s / 2};
        ::Polygon(hDC, pts, 3);
        break;
    case StickerBottom:
        pts[0] = {cx, cy + s}; pts[1] = {cx - s, cy - s / 2}; pts[2] = {cx + s, cy - s / 2};
        ::Polygon(hDC, pts, 3);
        break;
    case StickerLeft:
        pts[0] = {cx - s, cy}; pts[1] = {cx + s / 2, cy - s}; pts[2] = {cx + s / 2, cy + s};
        ::Polygon(hDC, pts, 3);
        break;
    case StickerRight:
        pts[0] = {cx + s, cy}; pts[1] = {cx - s / 2, cy - s}; pts[2] = {cx - s / 2, cy + s};
        ::Polygon(hDC, pts, 3);
        break;
    case StickerCenter:
        ::Rectangle(hDC, cx - s, cy - s, cx + s + 1, cy + s + 1);
        break;
    // Kind 0 leaves the plate without a mark.
    default:
        break;
    }
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hArrow);
    ::DeleteObject(hFace);
    ::DeleteObject(hEdge);
}

// Builds fallback artwork for a sticker bitmap ID that has no resource. For 9451 it makes a 43x43
// bitmap with one plate over the whole of it. For 9455 it makes 161x122 plates from kPartsStyle2.
// Any other ID gives 120x109 plates from kPartsStyle1. The records and highlight states match the
// indices that CXTPDockingPaneStickerWnd::Draw asks for.
HBITMAP DrawStickerArtwork(int nID)
{
    struct Plate
    {
        int nRecord;
        int nKind;
        BOOL bHighlighted;
    };
    int cx = 120;
    int cy = 109;
    const XTPDockingStickerPart* pParts = CXTPDockingPaneContext::kPartsStyle1;
    std::vector<Plate> plates;
    if (nID == 9451)
    {
        cx = cy = 43;
    }
    else if (nID == 9455)
    {
        cx = 161;
        cy = 122;
        pParts = CXTPDockingPaneContext::kPartsStyle2;
        const int kinds[] = {StickerTop, StickerLeft, StickerBottom, StickerRight};
        // For each direction, record i is the normal cross arm and i+4 the highlighted one; i+11
        // and i+15 are the normal and highlighted single-sticker forms.
        for (int i = 0; i < 4; i++)
        {
            plates.push_back({i, kinds[i], FALSE});
            plates.push_back({i + 4, kinds[i], TRUE});
            plates.push_back({i + 11, kinds[i], FALSE});
            plates.push_back({i + 15, kinds[i], TRUE});
        }
        plates.push_back({8, StickerCenter, FALSE});
        // Records 9 and 10 get plates with no mark; Draw uses 9 as the cross background while the
        // centre is highlighted, and 10 otherwise.
        plates.push_back({9, 0, TRUE});
        plates.push_back({10, 0, FALSE});
    }
    else
    {
        const int kinds[] = {StickerTop, StickerLeft, StickerBottom, StickerRight};
        for (int i = 0; i < 4; i++)
        {
            plates.push_back({i, kinds[i], FALSE});
            plates.push_back({i + 4, kinds[i], TRUE});
        }
        // Record 8 is the normal centre and record 9 the highlighted centre.
        plates.push_back({8, StickerCenter, FALSE});
        plates.push_back({9, StickerCenter, TRUE});
    }
    // The bitmap is made compatible with the screen, so DrawPart can copy from it into
    // screen-compatible bitmaps.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    HBRUSH hGreen = ::CreateSolidBrush(kTransparent);
    RECT rcAll = {0, 0, cx, cy};
    ::FillRect(hDC, &rcAll, hGreen);
    ::DeleteObject(hGreen);
    // 9451 has no plate list; it gets one unmarked plate covering the whole bitmap.
    if (nID == 9451)
    {
        DrawPlate(hDC, rcAll, 0, FALSE);
    }
    for (const Plate& plate : plates)
    {
        // The records used stay below the table sizes: at most 9 for kPartsStyle1 and 18 for
        // kPartsStyle2.
        const XTPDockingStickerPart& part = pParts[plate.nRecord];
        const RECT rc = {part.left, part.top, part.right, part.bottom};
        DrawPlate(hDC, rc, plate.nKind, plate.bHighlighted);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The caller owns the bitmap; DrawPart deletes it after each use.
    return hBitmap;
}

}  // namespace

// Part records for the default sticker artwork. Each record gives a source rectangle in the bitmap
// and an offset that DrawPart applies when asked. As Draw uses them, records 0-3 are arms, 4-7
// highlighted arms, 8 and 9 the normal and highlighted centre, and 10 the whole cross plate.
const XTPDockingStickerPart CXTPDockingPaneContext::kPartsStyle1[11] = {
    {25, 0, 0, 0, 43, 30},    {0, 25, 30, 33, 60, 76},   {25, 63, 43, 0, 86, 30},  {63, 25, 0, 33, 30, 76},
    {25, 0, 0, 76, 43, 106},  {0, 25, 90, 33, 120, 76},  {25, 63, 43, 76, 86, 106}, {63, 25, 60, 33, 90, 76},
    {30, 30, 86, 0, 119, 33}, {30, 30, 86, 76, 119, 109}, {25, 25, 0, 0, 43, 43}};

// Part records for the themed artwork, read the same way. Records 0-3 and 4-7 are the normal and
// highlighted cross arms, 8 is the centre, and 9 and 10 are the cross background with and without
// a highlighted centre. Records 11-14 and 15-18 are the normal and highlighted single stickers.
const XTPDockingStickerPart CXTPDockingPaneContext::kPartsStyle2[19] = {
    {30, 0, 61, 29, 90, 59},     {0, 30, 90, 30, 120, 59},   {30, 59, 91, 0, 120, 30},  {60, 30, 62, 0, 92, 29},
    {30, 0, 61, 90, 90, 120},    {0, 30, 90, 91, 120, 120},  {30, 59, 91, 61, 120, 91}, {60, 30, 62, 61, 92, 90},
    {30, 30, 120, 82, 148, 111}, {24, 24, 120, 41, 161, 82}, {24, 24, 120, 0, 161, 41}, {0, 0, 0, 29, 29, 61},
    {0, 0, 29, 32, 61, 61},      {0, 0, 32, 0, 61, 32},      {0, 0, 0, 0, 32, 29},      {0, 0, 0, 90, 29, 122},
    {0, 0, 29, 93, 61, 122},     {0, 0, 32, 61, 61, 93},     {0, 0, 0, 61, 32, 90}};

// Preview window.

BEGIN_MESSAGE_MAP(CXTPDockingPaneAlphaWnd, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
END_MESSAGE_MAP()

BOOL CXTPDockingPaneAlphaWnd::CreatePreviewWindow(CXTPDockingPaneManager* pManager)
{
    // Repeated calls do nothing while the window exists, so DrawPreview can call this on every
    // step.
    if (m_hWnd)
        return TRUE;
    // Without the layered-window function no preview is made; the caller goes on without one.
    if (!pManager->m_pfnSetLayeredWindowAttributes)
        return FALSE;
    RegisterPreviewClass();
    // The window is layered, kept out of the taskbar as a tool window, topmost, and starts at zero
    // size; SetWindowPos gives it a place later.
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPreviewClass, "", WS_POPUP, CRect(0, 0, 0, 0),
                  pManager->GetSite(), 0))
        return FALSE;
    // An alpha of 100 out of 255 makes the highlight fill translucent.
    pManager->m_pfnSetLayeredWindowAttributes(m_hWnd, 0, 100, LWA_ALPHA);
    return TRUE;
}

LRESULT CXTPDockingPaneAlphaWnd::OnPaintMessage(WPARAM, LPARAM)
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

// Sticker window.

BEGIN_MESSAGE_MAP(CXTPDockingPaneStickerWnd, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
END_MESSAGE_MAP()

LRESULT CXTPDockingPaneStickerWnd::OnPaintMessage(WPARAM, LPARAM)
{
    // Paints double-buffered: Draw composes into a memory bitmap, and one BitBlt copies the result
    // to the window.
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HDC hMem = ::CreateCompatibleDC(hDC);
    // Each dimension is kept at least 1, so the bitmap can still be made for a zero-size client.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, std::max(1L, rc.right), std::max(1L, rc.bottom));
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::FillRect(hMem, &rc, ::GetSysColorBrush(COLOR_3DFACE));
    {
        // The CDC wraps the memory DC only for Draw; Detach keeps the CDC from deleting a DC that
        // is freed below.
        CDC dc;
        dc.Attach(hMem);
        Draw(&dc);
        dc.Detach();
    }
    ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

// Draws the parts whose bits are set in m_nStickerParts, using the highlighted record for the part
// in m_nHighlightedPart. Cross stickers draw their background first so the arms paint over it, and
// place each part at its table offset. Single stickers draw at the origin, because their window
// holds only that one arm.
void CXTPDockingPaneStickerWnd::Draw(CDC* pDC)
{
    const BOOL bCross = (m_nStickerParts & StickerCross) != 0;
    const int parts[4] = {StickerTop, StickerLeft, StickerBottom, StickerRight};
    if (m_pContext->IsThemedStickers())
    {
        if (bCross)
        {
            // Themed background: record 9 while the centre is highlighted, record 10 otherwise.
            const int nRecord = m_nHighlightedPart == StickerCenter ? 9 : 10;
            m_pContext->DrawPart(pDC, 9455, CXTPDockingPaneContext::kPartsStyle2[nRecord], TRUE);
        }
        for (int i = 0; i < 4; i++)
        {
            if (!(m_nStickerParts & parts[i]))
                continue;
            const BOOL bHot = m_nHighlightedPart == parts[i];
            if (bCross)
                m_pContext->DrawPart(pDC, 9455, CXTPDockingPaneContext::kPartsStyle2[i + (bHot ? 4 : 0)], TRUE);
            else
                m_pContext->DrawPart(pDC, 9455, CXTPDockingPaneContext::kPartsStyle2[11 + i + (bHot ? 4 : 0)], FALSE);
        }
        // The themed centre always uses record 8, whether or not it is highlighted.
        if (m_nStickerParts & StickerCenter)
            m_pContext->DrawPart(pDC, 9455, CXTPDockingPaneContext::kPartsStyle2[8], TRUE);
        return;
    }
    // Untethemed artwork takes its bitmap from the current colour scheme.
    const int nBitmap = m_pContext->GetStickerSchemeBitmap();
    if (bCross)
        m_pContext->DrawPart(pDC, 9451, CXTPDockingPaneContext::kPartsStyle1[10], TRUE);
    for (int i = 0; i < 4; i++)
    {
        if (!(m_nStickerParts & parts[i]))
            continue;
        const BOOL bHot = m_nHighlightedPart == parts[i];
        m_pContext->DrawPart(pDC, nBitmap, CXTPDockingPaneContext::kPartsStyle1[i + (bHot ? 4 : 0)], bCross);
    }
    if (m_nStickerParts & StickerCenter)
        m_pContext->DrawPart(pDC, nBitmap,
                             CXTPDockingPaneContext::kPartsStyle1[m_nHighlightedPart == StickerCenter ? 9 : 8], TRUE);
}

// Returns the part under a screen point, or 0. Each candidate part is drawn alone over black into
// an off-screen bitmap, and any non-black pixel under the point counts as a hit. Parts are tried
// in the order top, left, bottom, right, then centre, and the first hit wins. For example, a point
// on the left arm of a cross returns StickerLeft, never StickerCenter.
int CXTPDockingPaneStickerWnd::HitTest(int x, int y)
{
    // Without a window there is nothing to hit.
    if (!m_hWnd)
        return 0;
    POINT pt = {x, y};
    ::ScreenToClient(m_hWnd, &pt);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Points outside the client area miss at once, before any drawing.
    if (!::PtInRect(&rc, pt))
        return 0;
    const BOOL bThemed = m_pContext->IsThemedStickers();
    const BOOL bCross = (m_nStickerParts & StickerCross) != 0;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, std::max(1L, rc.right), std::max(1L, rc.bottom));
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    CDC dc;
    dc.Attach(hMem);
    const int parts[4] = {StickerTop, StickerLeft, StickerBottom, StickerRight};
    int nHit = 0;
    for (int i = 0; i < 4 && !nHit; i++)
    {
        if (!(m_nStickerParts & parts[i]))
            continue;
        ::FillRect(hMem, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (bThemed)
            m_pContext->DrawPart(&dc, 9455, CXTPDockingPaneContext::kPartsStyle2[bCross ? i : 11 + i], bCross);
        else
            m_pContext->DrawPart(&dc, 9452, CXTPDockingPaneContext::kPartsStyle1[i], bCross);
        // Only the RGB bits are compared. Green pixels are masked out by DrawPart, so they stay
        // black and miss.
        if ((::GetPixel(hMem, pt.x, pt.y) & 0xFFFFFF) != 0)
            nHit = parts[i];
    }
    // The centre is tested against the whole cross background, so a point on the cross that is not
    // on an arm counts as the centre.
    if (!nHit && (m_nStickerParts & StickerCenter))
    {
        ::FillRect(hMem, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (bThemed)
            m_pContext->DrawPart(&dc, 9455, CXTPDockingPaneContext::kPartsStyle2[10], TRUE);
        else
            m_pContext->DrawPart(&dc, 9451, CXTPDockingPaneContext::kPartsStyle1[10], TRUE);
        if ((::GetPixel(hMem, pt.x, pt.y) & 0xFFFFFF) != 0)
            nHit = StickerCenter;
    }
    // The DC is detached first, so the CDC does not delete it; it is freed with the bitmap below.
    dc.Detach();
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    return nHit;
}

// Context.

CXTPDockingPaneContext::CXTPDockingPaneContext() = default;

// Frees the sticker windows, every cached region and both preview windows that may still exist.
CXTPDockingPaneContext::~CXTPDockingPaneContext()
{
    DestroyStickers();
    for (auto& entry : m_regionCache)
        ::DeleteObject(entry.second);
    if (m_wndPreview.m_hWnd)
        m_wndPreview.DestroyWindow();
    if (m_wndTabPreview.m_hWnd)
        m_wndTabPreview.DestroyWindow();
}

// Returns FALSE when there is no manager.
BOOL CXTPDockingPaneContext::IsThemedStickers() const
{
    return m_pManager && m_pManager->m_bThemedStickers;
}

// Maps the colour table's XP scheme to a sticker bitmap ID. A disabled scheme counts as 0, and
// every value other than 2 or 3 falls to the default.
int CXTPDockingPaneContext::GetStickerSchemeBitmap() const
{
    CXTPColorTable* pTable = GetColorTable();
    switch (pTable->IsXPSchemeDisabled() ? 0 : static_cast<int>(pTable->GetCurrentXPScheme()))
    {
    case 2:
        return 9453;
    case 3:
        return 9454;
    default:
        return 9452;
    }
}

// Tries the executable's bitmap resource first and falls back to drawn artwork. Either way, the
// caller owns the returned bitmap.
HBITMAP CXTPDockingPaneContext::LoadStickerBitmap(int nID)
{
    if (HBITMAP hBitmap = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID)))
        return hBitmap;
    return DrawStickerArtwork(nID);
}

// Copies a part's source rectangle out of the sticker bitmap into a bitmap of its own. A masked
// image list then draws it, so kTransparent pixels leave the target untouched. With bUseOffset the
// part lands at its table offset; otherwise it lands at 0,0. The source bitmap is loaded and freed
// on every call.
void CXTPDockingPaneContext::DrawPart(CDC* pDC, int nBitmap, const XTPDockingStickerPart& part, BOOL bUseOffset)
{
    HBITMAP hSource = LoadStickerBitmap(nBitmap);
    if (!hSource)
        return;
    const int cx = part.right - part.left;
    const int cy = part.bottom - part.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hFrom = ::CreateCompatibleDC(hScreen);
    HDC hTo = ::CreateCompatibleDC(hScreen);
    // The bitmap is made from the screen DC, not a memory DC, because a fresh memory DC holds a
    // monochrome bitmap and would give a monochrome result.
    HBITMAP hPart = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldFrom = ::SelectObject(hFrom, hSource);
    HGDIOBJ hOldTo = ::SelectObject(hTo, hPart);
    ::BitBlt(hTo, 0, 0, cx, cy, hFrom, part.left, part.top, SRCCOPY);
    ::SelectObject(hFrom, hOldFrom);
    ::SelectObject(hTo, hOldTo);
    ::DeleteDC(hFrom);
    ::DeleteDC(hTo);
    // ILC_MASK together with ImageList_AddMasked builds the mask from every kTransparent pixel.
    HIMAGELIST hList = ::ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (hList)
    {
        ::ImageList_AddMasked(hList, hPart, kTransparent);
        ::ImageList_Draw(hList, 0, pDC->GetSafeHdc(), bUseOffset ? part.x : 0, bUseOffset ? part.y : 0,
                         ILD_TRANSPARENT);
        ::ImageList_Destroy(hList);
    }
    ::DeleteObject(hPart);
    ::DeleteObject(hSource);
}

// Builds a region from all non-black pixels, as a union of one-pixel-high runs, one row at a time.
// For example, non-black pixels 10..14 on row 3 add the rectangle (10,3)-(15,4). A null or
// unreadable bitmap yields an empty region. The caller owns the result.
HRGN CXTPDockingPaneContext::RegionFromBitmap(HBITMAP hBitmap)
{
    BITMAP bm = {};
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return hRegion;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = bm.bmWidth;
    // A negative height requests top-down rows, so array row y is image row y.
    bmi.bmiHeader.biHeight = -bm.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits each pixel is one DWORD, with its colour in the low 24 bits.
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    HDC hDC = ::GetDC(nullptr);
    const int nLines = ::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hDC);
    // Only the lines GetDIBits actually returned are scanned; a result of 0 leaves the region
    // empty.
    for (int y = 0; y < nLines; y++)
    {
        const DWORD* pRow = &pixels[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth)];
        int x = 0;
        while (x < bm.bmWidth)
        {
            // Skip a black run, then collect the non-black run that follows it.
            while (x < bm.bmWidth && (pRow[x] & 0xFFFFFF) == 0)
                x++;
            const int nStart = x;
            while (x < bm.bmWidth && (pRow[x] & 0xFFFFFF) != 0)
                x++;
            if (x > nStart)
            {
                HRGN hRun = ::CreateRectRgn(nStart, y, x, y + 1);
                ::CombineRgn(hRegion, hRegion, hRun, RGN_OR);
                ::DeleteObject(hRun);
            }
        }
    }
    return hRegion;
}

namespace {

// Makes a frame 4 pixels thick: the outer rectangle minus the rectangle deflated by 4. When
// nothing is left inside, for example with a 6x6 rectangle, the whole rectangle is solid.
HRGN MakeFrameRegion(const CRect& r)
{
    HRGN hOuter = ::CreateRectRgnIndirect(&r);
    CRect rcInner = r;
    rcInner.DeflateRect(4, 4);
    if (rcInner.Width() > 0 && rcInner.Height() > 0)
    {
        HRGN hInner = ::CreateRectRgnIndirect(&rcInner);
        ::CombineRgn(hOuter, hOuter, hInner, RGN_DIFF);
        ::DeleteObject(hInner);
    }
    return hOuter;
}

}  // namespace

// Builds the XOR outline region. It is empty when removing or when the rectangle is empty. For
// dock or float it is a single frame. For attach it is a body frame plus a tab frame, with the
// seam between them opened. The caller owns the result.
HRGN CXTPDockingPaneContext::MakePreviewRegion(const CRect& r, BOOL bTab, BOOL bEmpty)
{
    if (bEmpty || r.IsRectEmpty())
        return ::CreateRectRgn(0, 0, 0, 0);
    if (!bTab)
        return MakeFrameRegion(r);
    CRect rcBody = r;
    // The tab is half the height but at most 20 pixels tall; for example, a height of 300 ends the
    // body 20 pixels above the bottom.
    rcBody.bottom = r.bottom - std::min(r.Height() / 2, 20);
    // The tab starts 5 pixels in from the left and ends at left+55 when there is room; otherwise
    // it ends at the right edge. Its top reaches 4 pixels into the body, so the two frames
    // overlap.
    const CRect rcTab(r.left + 5, rcBody.bottom - 4, r.left + (r.Width() - 5 > 50 ? 55 : r.Width()), r.bottom);
    HRGN hRegion = MakeFrameRegion(rcBody);
    HRGN hTab = MakeFrameRegion(rcTab);
    ::CombineRgn(hRegion, hRegion, hTab, RGN_OR);
    ::DeleteObject(hTab);
    CRect rcJoin;
    // The overlap is 4 pixels high, so its narrowed frame is a solid strip. XOR with that strip
    // clears the two frame edges there and joins the tab to the body.
    if (rcJoin.IntersectRect(&rcBody, &rcTab))
    {
        rcJoin.DeflateRect(4, 0);
        HRGN hJoin = MakeFrameRegion(rcJoin);
        ::CombineRgn(hRegion, hRegion, hJoin, RGN_XOR);
        ::DeleteObject(hJoin);
    }
    return hRegion;
}

// Runs a whole drag and returns once it has ended and any drop has been applied. x,y is the screen
// point where the drag began; (-1,-1) starts a keyboard move that places the cursor itself. A call
// made while a drag is already running is ignored, which blocks re-entry from messages dispatched
// inside Track.
void CXTPDockingPaneContext::Drag(CXTPDockingPaneElement* pElement, int x, int y)
{
    if (!pElement || !m_pManager || !m_pManager->GetSite() || m_bDragging)
        return;
    m_bKeyboardMove = x == -1 && y == -1;
    CRect r = ElementScreenRect(pElement);
    if (m_bKeyboardMove)
    {
        // For a keyboard move, the cursor goes to the element's horizontal centre, 15 pixels below
        // its top.
        x = r.CenterPoint().x;
        y = r.top + 15;
        ::SetCursorPos(x, y);
    }
    m_ptStart = m_ptLast = CPoint(x, y);
    // Slides the rectangle, keeping its size, until the start point lies inside it; for example,
    // left 100 with x 80 moves it 20 pixels left.
    if (x < r.left)
        r.OffsetRect(x - r.left, 0);
    else if (x > r.right)
        r.OffsetRect(x - r.right, 0);
    if (y < r.top)
        r.OffsetRect(0, y - r.top);
    else if (y > r.bottom)
        r.OffsetRect(0, y - r.bottom);
    // m_rcFloat follows the pointer without limits, while m_rcDrag is the clamped and snapped copy
    // used for the preview and for floating.
    m_rcDrag = m_rcFloat = r;
    m_pElement = pElement;
    m_hDesktopDC = nullptr;
    m_pTarget = nullptr;
    m_bAttach = FALSE;
    m_bOldTabPreview = FALSE;
    m_bCanFloat = m_bCanDock = TRUE;
    m_nDirection = -1;
    m_bQuit = FALSE;
    // Alpha feedback needs both the option and the layered-window function, and stickers need
    // alpha feedback.
    m_bAlphaOn = m_pManager->m_bAlphaDockingContext && m_pManager->m_pfnSetLayeredWindowAttributes;
    m_bStickersOn = m_bAlphaOn && m_pManager->m_bShowDockingStickers;
    // The element can float only if no pane sets NoFloat and no handler returns nonzero for
    // ActionFloating. A single NoDock pane stops docking for the whole element.
    std::vector<CXTPDockingPaneElement*> panes;
    pElement->FindElements(ElementPane, panes);
    for (CXTPDockingPaneElement* p : panes)
    {
        auto* pPane = static_cast<CXTPDockingPane*>(p);
        if (m_pManager->NotifyAction(ActionFloating, pPane) || (pPane->GetOptions() & PaneOptionNoFloat))
            m_bCanFloat = FALSE;
        if (pPane->GetOptions() & PaneOptionNoDock)
            m_bCanDock = FALSE;
    }
    if (m_pManager->m_bShowSizeCursorWhileDragging)
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    // The flag spans the modal loop. Afterwards the element pointer is cleared, so no later call
    // uses it.
    m_bDragging = TRUE;
    InitLoop();
    Track();
    m_bDragging = FALSE;
    m_pElement = nullptr;
}

// Dispatches queued WM_PAINT messages so windows are repainted before the desktop is locked or
// drawn over. Returns FALSE, with m_bQuit set, once WM_QUIT shows up.
BOOL CXTPDockingPaneContext::DispatchPendingPaints()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE))
    {
        // A paint-only filter hands out WM_QUIT as well: post it again with
        // its code and stop, so that the loop around ends.
        if (!::GetMessageA(&msg, nullptr, WM_PAINT, WM_PAINT))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_bQuit = TRUE;
            return FALSE;
        }
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

// Locking the desktop stops other windows from painting over the XOR outline, and
// DCX_LOCKWINDOWUPDATE lets this DC draw while the lock is held. If the lock fails, a plain window
// DC is used instead.
void CXTPDockingPaneContext::LockDesktop()
{
    HWND hDesktop = ::GetDesktopWindow();
    m_bLocked = ::LockWindowUpdate(hDesktop);
    m_hDesktopDC = ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0));
}

// Each step is guarded by its own flag or handle, so a second call does nothing.
void CXTPDockingPaneContext::UnlockDesktop()
{
    if (m_bLocked)
        ::LockWindowUpdate(nullptr);
    m_bLocked = FALSE;
    if (m_hDesktopDC)
        ::ReleaseDC(::GetDesktopWindow(), m_hDesktopDC);
    m_hDesktopDC = nullptr;
}

// Resets the outline and sticker state for a new drag. Outline mode also flushes pending paints
// and locks the desktop; alpha mode needs neither.
void CXTPDockingPaneContext::InitLoop()
{
    m_rcLastOutline.SetRectEmpty();
    m_rcStickerArea.SetRectEmpty();
    m_pStickerContainer = nullptr;
    m_pShownContainer = nullptr;
    m_bOutlineSuspended = FALSE;
    if (!m_bAlphaOn)
    {
        if (!DispatchPendingPaints())
            return;
        LockDesktop();
    }
}

// The modal tracking loop. Capture on the site sends mouse input here, and other messages are
// dispatched from inside the loop. EndLoop always runs, and the drop is applied only on acceptance
// after real movement.
void CXTPDockingPaneContext::Track()
{
    CWnd* pSite = m_pManager ? m_pManager->GetSite() : nullptr;
    // A quit seen in InitLoop cancels the drag before the loop starts.
    BOOL bCancel = m_bQuit;
    // A capture held by another window, a missing site or a pending quit ends the drag at once,
    // with cleanup.
    if (::GetCapture() || !pSite || m_bQuit)
    {
        EndLoop();
        return;
    }
    HWND hSite = pSite->GetSafeHwnd();
    // A mouse drag whose release goes to another window ends when the
    // button is found up; a keyboard move has no button to watch.
    const bool bHeld = !m_bKeyboardMove && XTPIsPrimaryButtonDown();
    ::SetCapture(hSite);
    BOOL bAccept = FALSE;
    m_bFloatedContents = FALSE;
    while (!bCancel && !bAccept)
    {
        if (::GetCapture() != hSite)
        {
            // The frame floated during this drag takes the activation, which
            // drops the capture to nobody: the drag goes on. A capture taken
            // by another window ends it.
            if (::GetCapture() || !m_bFloatedContents)
                break;
            m_bFloatedContents = FALSE;
            ::SetCapture(hSite);
        }
        if (!DispatchPendingPaints())
        {
            bCancel = TRUE;
            break;
        }
        // A FALSE result from XTPWaitForTrackMessage, which is given whether the button was held
        // at the start, is taken as acceptance.
        if (!XTPWaitForTrackMessage(bHeld))
        {
            bAccept = TRUE;
            break;
        }
        MSG msg;
        // GetMessage returns 0 for WM_QUIT, which is posted again so the outer message loop still
        // ends.
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            bCancel = TRUE;
            break;
        }
        switch (msg.message)
        {
        case WM_KEYDOWN:
        case WM_KEYUP:
            // A keyboard move accepts with Enter and steps 10 pixels per arrow key. The point is
            // clamped to the work area of the monitor under it; for example, x=5 with a work area
            // starting at 0 stays at 0 after Left.
            if (m_bKeyboardMove && msg.message == WM_KEYDOWN)
            {
                if (msg.wParam == VK_RETURN)
                {
                    bAccept = TRUE;
                    break;
                }
                int dx = 0;
                int dy = 0;
                if (msg.wParam == VK_LEFT)
                    dx = -10;
                else if (msg.wParam == VK_RIGHT)
                    dx = 10;
                else if (msg.wParam == VK_UP)
                    dy = -10;
                else if (msg.wParam == VK_DOWN)
                    dy = 10;
                if (dx || dy)
                {
                    CPoint pt(m_ptLast.x + dx, m_ptLast.y + dy);
                    const CRect rcWork = WorkAreaAt(pt);
                    pt.x = std::max<LONG>(rcWork.left, std::min<LONG>(rcWork.right - 1, pt.x));
                    pt.y = std::max<LONG>(rcWork.top, std::min<LONG>(rcWork.bottom - 1, pt.y));
                    ::SetCursorPos(pt.x, pt.y);
                    Move(pt.x, pt.y);
                    // Zeroing m_ptStart records that the drag has moved; the drop after the loop
                    // requires it.
                    m_ptStart = CPoint(0, 0);
                }
            }
            // A Ctrl press or release repeats Move at the same point, because Move checks Ctrl to
            // skip docking while it is held.
            if (msg.wParam == VK_CONTROL)
            {
                Move(m_ptLast.x, m_ptLast.y);
                m_ptStart = CPoint(0, 0);
            }
            if (msg.wParam == VK_ESCAPE)
                bCancel = TRUE;
            break;
        case WM_MOUSEMOVE:
            // Nothing moves until the pointer is more than 4 pixels from the start on either axis.
            // After the first Move, m_ptStart is (0,0), so the test is made against the origin.
            if (std::abs(msg.pt.x - m_ptStart.x) > 4 || std::abs(msg.pt.y - m_ptStart.y) > 4)
            {
                Move(msg.pt.x, msg.pt.y);
                m_ptStart = CPoint(0, 0);
            }
            break;
        case WM_LBUTTONUP:
            bAccept = TRUE;
            break;
        case WM_RBUTTONDOWN:
            // A right press cancels, as in every tracking loop.
            bCancel = TRUE;
            break;
        default:
            ::DispatchMessageA(&msg);
            break;
        }
    }
    EndLoop();
    // A cancel, a loop that ended without acceptance, or a release with no movement leaves the
    // layout unchanged.
    if (bCancel || !bAccept || m_ptStart != CPoint(0, 0))
        return;
    DropAndNotify();
}

// Applies the target that Move left behind: attach, dock, or float. It then notifies each pane and
// recalculates the frame layout. The element and its panes are AddRef'd first, so they stay alive
// while the manager rebuilds the layout, and are released at the end.
void CXTPDockingPaneContext::DropAndNotify()
{
    CXTPDockingPaneElement* pElement = m_pElement;
    std::vector<CXTPDockingPaneElement*> panes;
    pElement->FindElements(ElementPane, panes);
    for (CXTPDockingPaneElement* p : panes)
        p->AddRef();
    pElement->AddRef();
    int nAction = -1;
    // Attaching joins the target container, after which the layout is compacted.
    if (m_bAttach && m_pTarget)
    {
        m_pManager->AttachPane(pElement, m_pTarget);
        m_pManager->GetLayout()->Compact();
        nAction = ActionAttached;
    }
    else if (m_pTarget)
    {
        // The direction passes through MirrorDirection before DockElement uses it.
        m_pManager->DockElement(pElement, m_pManager->MirrorDirection(m_nDirection), m_pTarget);
        m_pManager->BringContainerToFront(m_pTarget);
        nAction = ActionDocked;
    }
    else if (m_bCanFloat)
    {
        // The floating rectangle is pushed down until its top is inside its work area.
        const CRect rcWork = WorkAreaOf(m_rcDrag);
        if (m_rcDrag.top < rcWork.top)
            m_rcDrag.OffsetRect(0, rcWork.top - m_rcDrag.top);
        CXTPDockingPaneMiniWnd* pFrame = FrameOfSite(pElement->GetDockingSite());
        // An element that is already the whole content of a mini frame just moves that frame;
        // anything else goes through FloatPane.
        if (pElement->GetType() == ElementSplitter && pFrame && pFrame->GetTopContainer() == pElement)
            pFrame->MoveWindow(m_rcDrag, TRUE);
        else
            m_pManager->FloatPane(pElement, m_rcDrag);
        nAction = ActionFloated;
    }
    // With no target and no float permission, nothing is applied and no pane is notified.
    if (nAction >= 0)
    {
        for (CXTPDockingPaneElement* p : panes)
            m_pManager->NotifyAction(nAction, static_cast<CXTPDockingPane*>(p), m_pTarget,
                                     reinterpret_cast<CXTPDockingPaneElement*>(static_cast<INT_PTR>(m_nDirection)));
        m_pManager->RecalcFrameLayout(nullptr);
    }
    pElement->Release();
    for (CXTPDockingPaneElement* p : panes)
        p->Release();
}

// Clamps rc with XTPKeepInWorkArea against the work area of rc's monitor.
void CXTPDockingPaneContext::KeepInWorkArea(CRect& rc) const
{
    XTPDockingRect r{rc.left, rc.top, rc.right, rc.bottom};
    const CRect w = WorkAreaOf(rc);
    XTPKeepInWorkArea(r, XTPDockingRect{w.left, w.top, w.right, w.bottom});
    rc = CRect(r.left, r.top, r.right, r.bottom);
}

// Runs once per drag step. It moves the floating rectangle by the pointer delta, clamps and snaps
// it, then recomputes the target. A sticker hit can then replace the target, and the preview is
// redrawn last. The target is reset before FindDockingTarget, so a stale target from the previous
// step cannot survive.
void CXTPDockingPaneContext::Move(int x, int y)
{
    m_rcFloat.OffsetRect(x - m_ptLast.x, y - m_ptLast.y);
    CRect rcCheck;
    // m_rcDrag follows m_rcFloat only while the floating rectangle touches the work area of
    // m_rcDrag's monitor; otherwise it keeps its last place.
    if (rcCheck.IntersectRect(&m_rcFloat, WorkAreaOf(m_rcDrag)))
        m_rcDrag = m_rcFloat;
    KeepInWorkArea(m_rcDrag);
    if (!m_rcDrag.IsRectEmpty() && m_pManager->m_bSnapFloatingFrames)
        SnapMovingRect(&m_rcDrag);
    m_pTarget = nullptr;
    m_bAttach = FALSE;
    m_rcStickerArea.SetRectEmpty();
    m_pStickerContainer = nullptr;
    // A negative GetKeyState means the key is down, so holding Ctrl, or a NoDock pane, leaves only
    // floating.
    if (::GetKeyState(VK_CONTROL) >= 0 && m_bCanDock)
        FindDockingTarget(x, y);
    m_ptLast = CPoint(x, y);
    if (m_bStickersOn)
    {
        UpdateStickers();
        BOOL bFound = FALSE;
        // Stickers are tested in reverse order of creation. After the first hit the rest get 0, so
        // at most one part is highlighted.
        for (auto it = m_arrStickers.rbegin(); it != m_arrStickers.rend(); ++it)
        {
            CXTPDockingPaneStickerWnd* pSticker = it->get();
            const int nHit = bFound ? 0 : pSticker->HitTest(x, y);
            int nHighlight = 0;
            if (nHit)
            {
                bFound = TRUE;
                const BOOL bCross = (pSticker->m_nStickerParts & StickerCross) != 0;
                // A cross sticker targets the container under the pointer; an edge sticker targets
                // the top container.
                m_pTarget = bCross ? m_pStickerContainer : m_pManager->GetTopContainer();
                const CRect rcBase =
                    bCross ? m_rcStickerArea : ElementScreenRect(m_pManager->GetTopContainer());
                if (nHit == StickerCenter)
                {
                    m_bAttach = TRUE;
                    // A centre hit means attach, but only if no handler vetoes it; otherwise the
                    // target is cleared.
                    if (IsAttachAllowed(m_pTarget))
                    {
                        nHighlight = StickerCenter;
                        m_rcDocking = rcBase;
                    }
                    else
                    {
                        m_pTarget = nullptr;
                        m_bAttach = FALSE;
                    }
                }
                else
                {
                    // Maps the part that was hit to its docking direction.
                    const int nDirection = nHit == StickerLeft ? DockLeft
                                           : nHit == StickerRight ? DockRight
                                           : nHit == StickerTop ? DockTop
                                                                : DockBottom;
                    if (IsDockingAllowed(m_pTarget, nDirection))
                    {
                        m_nDirection = nDirection;
                        m_rcDocking = m_pManager->GetDockingRect(m_pElement, nDirection, m_pTarget);
                        nHighlight = nHit;
                    }
                    else
                    {
                        m_pTarget = nullptr;
                    }
                }
            }
            // A sticker is repainted, without erasing, only when its highlight changes.
            if (pSticker->m_nHighlightedPart != nHighlight)
            {
                pSticker->m_nHighlightedPart = nHighlight;
                pSticker->Invalidate(FALSE);
            }
        }
    }
    DrawPreview(FALSE);
}

// Any pane's handler returning nonzero for ActionDocking vetoes the dock. The direction is passed
// as a pointer-sized value.
BOOL CXTPDockingPaneContext::IsDockingAllowed(CXTPDockingPaneElement* pContainer, int nDirection)
{
    std::vector<CXTPDockingPaneElement*> panes;
    m_pElement->FindElements(ElementPane, panes);
    for (CXTPDockingPaneElement* p : panes)
    {
        if (m_pManager->NotifyAction(ActionDocking, static_cast<CXTPDockingPane*>(p), pContainer,
                                     reinterpret_cast<CXTPDockingPaneElement*>(static_cast<INT_PTR>(nDirection))))
            return FALSE;
    }
    return TRUE;
}

// Any pane's handler returning nonzero for ActionAttaching vetoes the attach.
BOOL CXTPDockingPaneContext::IsAttachAllowed(CXTPDockingPaneElement* pContainer)
{
    std::vector<CXTPDockingPaneElement*> panes;
    m_pElement->FindElements(ElementPane, panes);
    for (CXTPDockingPaneElement* p : panes)
    {
        if (m_pManager->NotifyAction(ActionAttaching, static_cast<CXTPDockingPane*>(p), pContainer))
            return FALSE;
    }
    return TRUE;
}

// Asks XTPFindDockingEdge which side of rc is near pt; a negative result means none. On success it
// records the direction, the docking rectangle and the target. The limit is normally 20. Inside a
// container, for an element that cannot float, the limit becomes 32000 and the ratio becomes
// height over width, so distance no longer restricts the choice.
BOOL CXTPDockingPaneContext::FindDockingEdge(const CRect& rc, CPoint pt, CXTPDockingPaneElement* pContainer,
                                             BOOL bInside)
{
    double dLimit = 20.0;
    double dRatio = 1.0;
    if (bInside && !m_bCanFloat)
    {
        dLimit = 32000.0;
        if (rc.Width() > 1 && rc.Height() > 1)
            dRatio = static_cast<double>(rc.Height()) / rc.Width();
    }
    const int nSide = XTPFindDockingEdge(XTPDockingRect{rc.left, rc.top, rc.right, rc.bottom}, pt.x, pt.y,
                                         bInside != FALSE, dLimit, dRatio);
    if (nSide < 0 || !IsDockingAllowed(pContainer, nSide))
        return FALSE;
    m_nDirection = nSide;
    m_rcDocking = m_pManager->GetDockingRect(m_pElement, nSide, pContainer);
    m_pTarget = pContainer;
    return TRUE;
}

namespace {

// Whether a is preferred over b as a target: floating beats docked; of two
// floating ones the one whose frame is higher in the z-order.
BOOL IsAbove(CXTPDockingPaneElement* a, CXTPDockingPaneElement* b)
{
    if (!b)
        return TRUE;
    CXTPDockingPaneMiniWnd* pFrameA = FrameOfSite(a->GetDockingSite());
    CXTPDockingPaneMiniWnd* pFrameB = FrameOfSite(b->GetDockingSite());
    // An element without a mini frame is never preferred over one that has one.
    if (!pFrameA)
        return FALSE;
    if (!pFrameB)
        return TRUE;
    // GW_HWNDPREV walks toward the top of the z-order, so finding B's frame there means B is above
    // A.
    for (HWND h = ::GetWindow(pFrameA->GetSafeHwnd(), GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV))
    {
        if (h == pFrameB->GetSafeHwnd())
            return FALSE;
    }
    return TRUE;
}

}  // namespace

// Chooses the target under the point. The first pass finds the topmost floating container under
// the point; if there is one, it is the only candidate. The second pass attaches on a drag area,
// or records the sticker container, or, without stickers, tries edge docking. Failing those, it
// falls back to the client and top containers.
void CXTPDockingPaneContext::FindDockingTarget(int x, int y)
{
    const CPoint pt(x, y);
    // A candidate is a visible container inside a splitter that neither contains the dragged
    // element nor is contained by it, so an element is never dropped into itself.
    auto candidate = [&](CXTPDockingPaneElement* pContainer) {
        return pContainer && pContainer->GetContainer() && pContainer->GetContainer()->GetType() == ElementSplitter &&
               pContainer->GetWindowHandle() && ::IsWindowVisible(pContainer->GetWindowHandle()) &&
               !m_pElement->ContainsPane(pContainer) && !pContainer->ContainsPane(m_pElement);
    };
    CXTPDockingPaneElement* pFloating = nullptr;
    for (const DockingPaneInfo& info : m_pManager->GetPaneList())
    {
        CXTPDockingPaneElement* pContainer = info.pPane->GetContainer();
        if (!candidate(pContainer) || !ElementScreenRect(pContainer).PtInRect(pt) ||
            !FrameOfSite(pContainer->GetDockingSite()))
            continue;
        if (IsAbove(pContainer, pFloating))
            pFloating = pContainer;
    }
    for (const DockingPaneInfo& info : m_pManager->GetPaneList())
    {
        CXTPDockingPane* pPane = info.pPane;
        CXTPDockingPaneElement* pContainer = pPane->GetContainer();
        if ((pPane->GetOptions() & PaneOptionNoDock) || !candidate(pContainer) ||
            (pFloating && pContainer != pFloating))
            continue;
        const CRect rc = ElementScreenRect(pContainer);
        auto* pTabbed = static_cast<CXTPDockingPaneTabbedContainer*>(pContainer);
        // m_rcDocking is set to the container's rectangle before the tests, so an attach preview
        // covers the whole container.
        m_rcDocking = rc;
        // A point in the container's drag area, as IsPointInDragArea reports it, means attach; the
        // sticker state is cleared so no cross is shown.
        if (pTabbed->IsPointInDragArea(rc, pt) && IsAttachAllowed(pContainer))
        {
            m_pTarget = pContainer;
            m_bAttach = TRUE;
            m_pStickerContainer = nullptr;
            m_rcStickerArea.SetRectEmpty();
            return;
        }
        if (m_bStickersOn)
        {
            // With stickers, this pass only remembers the container under the point, preferring
            // one that is higher; docking is decided later by a sticker hit.
            if (rc.PtInRect(pt) && (!m_pStickerContainer || IsAbove(pContainer, m_pStickerContainer)))
            {
                m_rcStickerArea = rc;
                m_pStickerContainer = pContainer;
            }
        }
        else if (FindDockingEdge(rc, pt, pContainer, TRUE))
        {
            return;
        }
    }
    // Over a floating frame without a target, the search stops, so nothing beneath the frame is
    // chosen.
    if (pFloating)
        return;
    CXTPDockingPaneElement* pClient = m_pManager->GetClientContainer();
    CXTPDockingPaneElement* pTop = m_pManager->GetTopContainer();
    // Without stickers, the client container's inner edges are tried first, then the top
    // container's outer edges.
    if (!m_bStickersOn)
    {
        if (pClient && FindDockingEdge(ElementScreenRect(pClient), pt, pClient, TRUE))
            return;
        if (pTop)
            FindDockingEdge(ElementScreenRect(pTop), pt, pTop, FALSE);
        return;
    }
    // With stickers and nothing found, the client container under the point gets a cross. Over the
    // top container alone, the area is set without a container, so only edge stickers appear.
    if (!m_pStickerContainer && m_rcStickerArea.IsRectEmpty())
    {
        if (pClient && ElementScreenRect(pClient).PtInRect(pt))
        {
            m_rcStickerArea = ElementScreenRect(pClient);
            m_pStickerContainer = pClient;
        }
        else if (pTop && ElementScreenRect(pTop).PtInRect(pt))
        {
            m_rcStickerArea = ElementScreenRect(pTop);
        }
    }
}

// Keeps the sticker windows in step with the sticker area. With no area, all of them are
// destroyed. Otherwise a cross goes at the area's centre, plus edge stickers inside the top
// container's sides. Windows are rebuilt only when the container changes.
void CXTPDockingPaneContext::UpdateStickers()
{
    if (m_rcStickerArea.IsRectEmpty())
    {
        m_pShownContainer = nullptr;
        m_bStickerAreaShown = FALSE;
        DestroyStickers();
        return;
    }
    const BOOL bThemed = IsThemedStickers();
    // The cross is 89 pixels themed and 93 otherwise, centred on the area; for example, non-themed
    // with centre (500,400) gives (454,354)-(547,447).
    const int nSize = bThemed ? 89 : 93;
    const CPoint ptCentre = m_rcStickerArea.CenterPoint();
    const CRect rcCross(ptCentre.x - nSize / 2, ptCentre.y - nSize / 2, ptCentre.x - nSize / 2 + nSize,
                        ptCentre.y - nSize / 2 + nSize);
    // When the container is unchanged and stickers exist, the windows are kept, so they are not
    // recreated and the handlers are not asked again on every step.
    if (m_bStickerAreaShown && m_pShownContainer == m_pStickerContainer && !m_arrStickers.empty())
        return;
    DestroyStickers();
    if (CXTPDockingPaneElement* c = m_pStickerContainer)
    {
        int nParts = 0;
        if (IsDockingAllowed(c, DockLeft))
            nParts |= StickerLeft;
        if (IsDockingAllowed(c, DockRight))
            nParts |= StickerRight;
        if (IsDockingAllowed(c, DockBottom))
            nParts |= StickerBottom;
        if (IsDockingAllowed(c, DockTop))
            nParts |= StickerTop;
        // The client container never gets a centre part; other containers get one only if
        // attaching is allowed. The cross bit is always set.
        if (c == m_pManager->GetClientContainer())
            nParts |= StickerCross;
        else
            nParts |= IsAttachAllowed(c) ? StickerCross | StickerCenter : StickerCross;
        CreateSticker(rcCross, nParts);
    }
    CXTPDockingPaneElement* pTop = m_pManager->GetTopContainer();
    const CRect t = ElementScreenRect(pTop);
    // Edge stickers sit 16 pixels inside the top container's sides, centred along each side with a
    // shift of 7*s-21. Non-themed top stickers measure 43x30 from centreX-21; themed ones measure
    // 29x32 from centreX-14.
    const int s = bThemed ? 1 : 0;
    const int nLength = s ? 29 : 43;
    const int nAlongX = t.CenterPoint().x + 7 * s - 21;
    const int nAlongY = t.CenterPoint().y + 7 * s - 21;
    if (IsDockingAllowed(pTop, DockTop))
        CreateSticker(CRect(nAlongX, t.top + 16, nAlongX + nLength, t.top + (s ? 48 : 46)), StickerTop);
    if (IsDockingAllowed(pTop, DockLeft))
        CreateSticker(CRect(t.left + 16, nAlongY, t.left + (s ? 48 : 46), nAlongY + nLength), StickerLeft);
    if (IsDockingAllowed(pTop, DockBottom))
        CreateSticker(CRect(nAlongX, t.bottom - 2 * s - 46, nAlongX + nLength, t.bottom - 16), StickerBottom);
    if (IsDockingAllowed(pTop, DockRight))
        CreateSticker(CRect(t.right - 2 * s - 46, nAlongY, t.right - 16, nAlongY + nLength), StickerRight);
    m_pShownContainer = m_pStickerContainer;
    m_bStickerAreaShown = TRUE;
}

// Creates one sticker window; with no parts, or with only the cross bit, there is nothing to draw.
// The window's shape is the region of what Draw paints over black. That region is cached by parts,
// theme and size until EndLoop clears the cache.
void CXTPDockingPaneContext::CreateSticker(const CRect& rc, int nParts)
{
    if (nParts == 0 || nParts == StickerCross)
        return;
    RegisterPreviewClass();
    auto pSticker = std::make_unique<CXTPDockingPaneStickerWnd>(this);
    pSticker->m_nStickerParts = nParts;
    if (!pSticker->CreateEx(WS_EX_TOOLWINDOW, kPreviewClass, "", WS_POPUP, CRect(0, 0, 0, 0), m_pManager->GetSite(),
                            0))
        return;
    // The key packs the parts in the low bits, the theme as 0x100, the width from bit 10 and the
    // height from bit 20.
    const int nKey = nParts | (IsThemedStickers() ? 0x100 : 0) | (rc.Width() << 10) | (rc.Height() << 20);
    auto it = m_regionCache.find(nKey);
    if (it == m_regionCache.end())
    {
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, std::max<int>(1, rc.Width()), std::max<int>(1, rc.Height()));
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        const RECT rcAll = {0, 0, rc.Width(), rc.Height()};
        ::FillRect(hMem, &rcAll, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        {
            CDC dc;
            dc.Attach(hMem);
            pSticker->Draw(&dc);
            dc.Detach();
        }
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        it = m_regionCache.emplace(nKey, RegionFromBitmap(hBitmap)).first;
        ::DeleteObject(hBitmap);
    }
    // SetWindowRgn takes ownership of the region it is given, so each window receives a copy and
    // the cached region stays valid.
    HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(hCopy, it->second, nullptr, RGN_COPY);
    ::SetWindowRgn(pSticker->GetSafeHwnd(), hCopy, FALSE);
    // The window is shown only after its region is set.
    pSticker->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_arrStickers.push_back(std::move(pSticker));
}

void CXTPDockingPaneContext::DestroyStickers()
{
    for (auto& pSticker : m_arrStickers)
    {
        if (pSticker->m_hWnd)
            pSticker->DestroyWindow();
    }
    m_arrStickers.clear();
}

// Draws the drag feedback in one of three ways: show-contents floating, a XOR outline, or layered
// windows. bRemove erases the XOR outline; in alpha mode it draws nothing. m_rcLastOutline and
// m_bOldTabPreview record what is currently shown, for the next call.
void CXTPDockingPaneContext::DrawPreview(BOOL bRemove)
{
    // Show-contents floating: the element floats now and its frame follows.
    if (!bRemove && m_pManager->m_bShowContentsWhileDragging && !m_pTarget && m_bCanFloat && !m_bAttach &&
        !m_rcDrag.IsRectEmpty())
    {
        if (m_wndPreview.m_hWnd)
            m_wndPreview.DestroyWindow();
        if (m_wndTabPreview.m_hWnd)
            m_wndTabPreview.DestroyWindow();
        if (!m_bAlphaOn && !m_bOutlineSuspended)
        {
            DrawPreview(TRUE);
            UnlockDesktop();
            m_bOutlineSuspended = TRUE;
        }
        CXTPDockingPaneMiniWnd* pFrame = FrameOfSite(m_pElement->GetDockingSite());
        // The element already fills its own frame, so the frame is moved only when its position
        // differs.
        if (pFrame && m_pElement->GetType() == ElementSplitter && pFrame->GetTopContainer() == m_pElement)
        {
            CRect rc;
            pFrame->GetWindowRect(&rc);
            if (rc != m_rcDrag)
                pFrame->MoveWindow(m_rcDrag, TRUE);
        }
        else
        {
            // The top is kept at or below 0 before floating.
            if (m_rcDrag.top < 0)
                m_rcDrag.OffsetRect(0, -m_rcDrag.top);
            std::vector<CXTPDockingPaneElement*> panes;
            m_pElement->FindElements(ElementPane, panes);
            // The holder is noted before floating, so its frame's layout can be recalculated after
            // the element leaves it.
            CXTPDockingPaneElement* pHolder = m_pElement->GetType() == ElementPane ? m_pElement->GetContainer() : m_pElement;
            auto* pNew = dynamic_cast<CXTPDockingPaneMiniWnd*>(m_pManager->FloatPane(m_pElement, m_rcDrag));
            if (pNew)
            {
                m_pManager->RecalcFrameLayout(pHolder);
                m_pManager->GetLayout()->Compact();
                pNew->RecalcLayout();
                pNew->ShowWindow(SW_SHOWNOACTIVATE);
                // m_pElement now points at the new frame's top container, so later steps take the
                // move branch above.
                m_pElement = pNew->GetTopContainer();
                for (CXTPDockingPaneElement* p : panes)
                    m_pManager->NotifyAction(ActionFloated, static_cast<CXTPDockingPane*>(p));
                // OnIdle(0) runs the thread's idle processing, which this modal loop would
                // otherwise hold back.
                if (CWinThread* pThread = AfxGetThread())
                    pThread->OnIdle(0);
                // The new frame's activation drops the capture, and this flag tells Track to take
                // the capture back instead of ending the drag.
                m_bFloatedContents = TRUE;
                // The stickers stay above the frame that now follows the mouse.
                for (auto& pSticker : m_arrStickers)
                    pSticker->SetWindowPos(CWnd::FromHandle(HWND_TOPMOST), 0, 0, 0, 0,
                                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
        }
        m_rcLastOutline = m_rcDrag;
        m_bOldTabPreview = FALSE;
        return;
    }
    // Returning from show-contents to outline mode: pending paints are flushed, the desktop is
    // locked again, and the last outline is emptied because nothing is drawn.
    if (m_bOutlineSuspended && !m_bAlphaOn)
    {
        if (!DispatchPendingPaints())
            return;
        LockDesktop();
        m_bOutlineSuspended = FALSE;
        m_rcLastOutline.SetRectEmpty();
    }
    // The docking rectangle is used when there is a target, the drag rectangle otherwise, and an
    // empty rectangle when there is no target and floating is not allowed.
    CRect r = m_pTarget ? m_rcDocking : m_rcDrag;
    if (!m_pTarget && !m_bCanFloat)
        r.SetRectEmpty();
    if (!m_bAlphaOn)
    {
        if (!m_hDesktopDC)
            return;
        // XORing the new region with the old one and inverting that with the halftone brush erases
        // the old outline and draws the new one in one pass, while overlapping parts stay as they
        // are. When removing, the new region is empty, so only the old outline is inverted away.
        HRGN hNew = MakePreviewRegion(r, m_bAttach, bRemove);
        HRGN hOld = MakePreviewRegion(m_rcLastOutline, m_bOldTabPreview, FALSE);
        ::CombineRgn(hNew, hNew, hOld, RGN_XOR);
        ::SelectClipRgn(m_hDesktopDC, hNew);
        RECT rcBox;
        ::GetRgnBox(hNew, &rcBox);
        HBRUSH hBrush = *CDC::GetHalftoneBrush();
        HGDIOBJ hOldBrush = ::SelectObject(m_hDesktopDC, hBrush);
        ::PatBlt(m_hDesktopDC, rcBox.left, rcBox.top, rcBox.right - rcBox.left, rcBox.bottom - rcBox.top, PATINVERT);
        ::SelectObject(m_hDesktopDC, hOldBrush);
        ::SelectClipRgn(m_hDesktopDC, nullptr);
        ::DeleteObject(hNew);
        ::DeleteObject(hOld);
        m_rcLastOutline = bRemove ? CRect() : r;
        m_bOldTabPreview = m_bAttach;
        return;
    }
    if (bRemove)
        return;
    // When attach mode turns on or off, the tab preview is created or destroyed.
    if (m_bAttach != m_bOldTabPreview)
    {
        if (m_bAttach)
            m_wndTabPreview.CreatePreviewWindow(m_pManager);
        else if (m_wndTabPreview.m_hWnd)
            m_wndTabPreview.DestroyWindow();
        m_bOldTabPreview = m_bAttach;
    }
    if (m_bAttach && !r.IsRectEmpty())
    {
        // The tab is half the height but at most 20 pixels, and the width minus 5 but at most 50;
        // for example, a 400x300 target gives a 50x20 tab.
        const int h = std::min(r.Height() / 2, 20);
        const int w = std::min(r.Width() - 5, 50);
        int nTabTop;
        auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pTarget);
        CXTPDockingPanePaintManager* pPaint = m_pManager->GetPaintManager();
        // When the tab paint manager's position is 0, the tab goes below the caption (3 pixels
        // extra) or at the top, and the body starts under it. Otherwise the tab takes the bottom h
        // pixels.
        if (pTabbed && pPaint->GetTabPaintManager()->GetPosition() == 0)
        {
            nTabTop = pTabbed->IsCaptionVisible() ? r.top + pPaint->m_nCaptionHeight + 3 : r.top;
            r.top = nTabTop + h;
        }
        else
        {
            nTabTop = r.bottom - h;
            r.bottom -= h;
        }
        if (m_wndTabPreview.m_hWnd)
            m_wndTabPreview.SetWindowPos(nullptr, r.left + 5, nTabTop, w, h,
                                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (r.IsRectEmpty())
    {
        if (m_wndPreview.m_hWnd)
            m_wndPreview.ShowWindow(SW_HIDE);
        return;
    }
    // A preview of a different size is destroyed and recreated; one of the same size is only
    // moved.
    if (m_wndPreview.m_hWnd)
    {
        CRect rcOld;
        m_wndPreview.GetWindowRect(&rcOld);
        if (rcOld.Size() != r.Size())
            m_wndPreview.DestroyWindow();
    }
    m_wndPreview.CreatePreviewWindow(m_pManager);
    m_wndPreview.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_rcLastOutline = r;
}

// Tears down after the loop. It releases the capture if the site still holds it, destroys the
// previews and stickers, and frees the cached regions. In XOR mode it also erases the outline,
// unless show-contents suspended it so none is drawn, and then unlocks the desktop.
void CXTPDockingPaneContext::EndLoop()
{
    if (::GetCapture() == (m_pManager && m_pManager->GetSite() ? m_pManager->GetSite()->GetSafeHwnd() : nullptr))
        ::ReleaseCapture();
    if (m_wndPreview.m_hWnd)
        m_wndPreview.DestroyWindow();
    if (m_wndTabPreview.m_hWnd)
        m_wndTabPreview.DestroyWindow();
    DestroyStickers();
    for (auto& entry : m_regionCache)
        ::DeleteObject(entry.second);
    m_regionCache.clear();
    m_pShownContainer = nullptr;
    m_bStickerAreaShown = FALSE;
    if (!m_bAlphaOn)
    {
        if (m_hDesktopDC && !m_bOutlineSuspended)
            DrawPreview(TRUE);
        UnlockDesktop();
    }
}

void CXTPDockingPaneContext::SnapToWindow(CRect& rc, const CRect& w) const
{
    XTPDockingRect r{rc.left, rc.top, rc.right, rc.bottom};
    // Snaps rc to window w within the manager's snap distance.
    XTPSnapToWindow(r, XTPDockingRect{w.left, w.top, w.right, w.bottom}, m_pManager->m_nSnapDistance);
    rc = CRect(r.left, r.top, r.right, r.bottom);
}

// Snaps the moving rectangle to its work area first, then to the site window when it is neither
// minimized nor maximized, then to each visible mini frame other than the one being dragged. A
// later snap can move the rectangle again after an earlier one.
void CXTPDockingPaneContext::SnapMovingRect(RECT* pRect)
{
    CRect rc(*pRect);
    const CRect w = WorkAreaOf(rc);
    XTPDockingRect r{rc.left, rc.top, rc.right, rc.bottom};
    XTPSnapToWorkArea(r, XTPDockingRect{w.left, w.top, w.right, w.bottom}, m_pManager->m_nSnapDistance);
    rc = CRect(r.left, r.top, r.right, r.bottom);
    CWnd* pSite = m_pManager->GetSite();
    if (pSite && !::IsIconic(pSite->GetSafeHwnd()) && !::IsZoomed(pSite->GetSafeHwnd()))
    {
        CRect rcSite;
        pSite->GetWindowRect(&rcSite);
        SnapToWindow(rc, rcSite);
    }
    CXTPDockingPaneMiniWnd* pDragged = m_pElement ? FrameOfSite(m_pElement->GetDockingSite()) : nullptr;
    for (CXTPDockingPaneElement* pElement : m_pManager->GetElementList())
    {
        auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(pElement);
        if (!pFrame || pFrame == pDragged || !pFrame->GetSafeHwnd() || !pFrame->IsWindowVisible())
            continue;
        CRect rcFrame;
        pFrame->GetWindowRect(&rcFrame);
        SnapToWindow(rc, rcFrame);
    }
    *pRect = rc;
}

// Snaps edge nEdge of a frame being resized to the site window, when it is not minimized or
// maximized, and to every other visible mini frame. It does nothing when snapping is off or there
// is no manager.
void CXTPDockingPaneContext::SnapSizingRect(CWnd* pFrame, int nEdge, RECT* pRect)
{
    if (!m_pManager || !m_pManager->m_bSnapFloatingFrames)
        return;
    const int d = m_pManager->m_nSnapDistance;
    std::vector<CRect> windows;
    CWnd* pSite = m_pManager->GetSite();
    if (pSite && !::IsIconic(pSite->GetSafeHwnd()) && !::IsZoomed(pSite->GetSafeHwnd()))
    {
        CRect rc;
        pSite->GetWindowRect(&rc);
        windows.push_back(rc);
    }
    for (CXTPDockingPaneElement* pElement : m_pManager->GetElementList())
    {
        auto* pOther = dynamic_cast<CXTPDockingPaneMiniWnd*>(pElement);
        if (!pOther || pOther == pFrame || !pOther->GetSafeHwnd() || !pOther->IsWindowVisible())
            continue;
        CRect rc;
        pOther->GetWindowRect(&rc);
        windows.push_back(rc);
    }
    XTPDockingRect r{pRect->left, pRect->top, pRect->right, pRect->bottom};
    for (const CRect& w : windows)
        XTPSnapSizingEdges(r, XTPDockingRect{w.left, w.top, w.right, w.bottom}, nEdge, d);
    *pRect = RECT{r.left, r.top, r.right, r.bottom};
}
