/*
 * Paints gallery controls for the image-skin theme from the theme's shared look of named images
 * and colours. RefreshMetrics pulls three colours from the look, and FillControl and DrawLabel
 * paint the backgrounds and caption rows. The scroll bar and the up/down/popup button column are
 * drawn by cutting strip images into equal slices through DrawPart. DrawPart draws nothing when
 * the look or the image is absent or the target is empty. Scroll-bar looks other than 5 and 6 go
 * back to the base painter.
 */
#include "CXTPImageSkinGalleryPainter.h"

#include "CDC.h"
#include "CXTPControlGallery.h"
#include "CXTPFontGuard.h"
#include "CXTPGalleryScrollBar.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPOffice2007Image.h"
#include "CXTPOffice2007Resources.h"
#include "XTPScrollBarGeometry.h"

#include <algorithm>

namespace
{
// The one-pixel grey line under caption rows and along the bottom of borderless galleries.
const COLORREF kSeparator = RGB(197, 197, 197);
} // namespace

CXTPImageSkinGalleryPainter::CXTPImageSkinGalleryPainter(CXTPImageSkinTheme* pTheme)
    : CXTPControlGalleryPaintManager(pTheme), m_pTheme(pTheme)
{
}

void CXTPImageSkinGalleryPainter::RefreshMetrics()
{
    CXTPControlGalleryPaintManager::RefreshMetrics();
    CXTPOffice2007Resources* pLook = m_pTheme->resources;
    // Without a look the three colours are left as they were.
    if (!pLook)
        return;
    gallerySelected = pLook->GetColor("Toolbar", "ControlGallerySelected", gallerySelected);
    galleryNormal = pLook->GetColor("Toolbar", "ControlGalleryNormal", galleryNormal);
    galleryBorder = pLook->GetColor("Toolbar", "ControlGalleryBorder", galleryBorder);
}

void CXTPImageSkinGalleryPainter::DrawPart(CDC* pDC, LPCTSTR lpszImage, const CRect& rcDest, int nPart, int nParts,
                                           const CRect& rcMargins)
{
    CXTPOffice2007Resources* pLook = m_pTheme->resources;
    // A null look and an image name the look lacks both end here with nothing drawn.
    CXTPOffice2007Image* pImage = pLook ? pLook->GetImage(lpszImage) : nullptr;
    if (!pImage || rcDest.IsRectEmpty())
        return;
    // GetSource picks slice nPart out of nParts equal slices of the image.
    pImage->DrawImage(pDC, rcDest, pImage->GetSource(nPart, nParts), rcMargins);
}

void CXTPImageSkinGalleryPainter::DrawGlyph(CDC* pDC, const CRect& rcButton, int nPart)
{
    // The glyph cell is 9 x 9 around the centre: for a centre at (20, 30) it spans x 16..25 and y
    // 26..35. nPart is one-based, so part 1 draws slice 0 of 16.
    const CPoint c = rcButton.CenterPoint();
    DrawPart(pDC, "CONTROLGALLERYSCROLLARROWGLYPHS", CRect(c.x - 4, c.y - 4, c.x + 5, c.y + 5), nPart - 1, 16,
             CRect(0, 0, 0, 0));
}

void CXTPImageSkinGalleryPainter::DrawLabel(CDC* pDC, CXTPControlGalleryItem* pLabel, CRect rc)
{
    // Fills the row with indexed colour 56, then lays the separator along its last pixel row.
    pDC->FillSolidRect(rc, paintManager->GetColor(56));
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kSeparator);
    CRect rcText(rc.left + 10, rc.top, rc.right - 10, rc.bottom);
    CXTPFontGuard font(pDC, &paintManager->boldFont, paintManager->GetColor(44));
    pDC->SetBkMode(TRANSPARENT);
    // A null label still gets its background and an empty caption. The text is inset 10 pixels on
    // each side and cut with an ellipsis.
    pDC->DrawText(pLabel ? pLabel->GetCaption() : CString(), rcText,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CXTPImageSkinGalleryPainter::FillControl(CDC* pDC, CXTPControlGallery* pGallery, CRect rc)
{
    const CXTPCommandBar* pParent = pGallery->GetParent();
    // A gallery on a popup bar takes indexed colour 41 whatever its selection. Elsewhere the
    // selected colour needs both selection and the enabled state.
    if (pParent && pParent->GetPosition() == xtpBarPopup)
        pDC->FillSolidRect(rc, paintManager->GetColor(41));
    else
        pDC->FillSolidRect(rc, pGallery->GetSelected() && pGallery->GetEnabled() ? gallerySelected : galleryNormal);
    // The border and the separator are alternatives. The separator sits two pixels above the
    // bottom, not on the last row.
    if (pGallery->IsShowBorders())
        pDC->Draw3dRect(rc, galleryBorder, galleryBorder);
    else if (pGallery->HasSeparatorBelow())
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, kSeparator);
}

int CXTPImageSkinGalleryPainter::GetSkinLook(CXTPGalleryScrollBar* pScrollBar) const
{
    const int nLook = pScrollBar->GetLook();
    // Only the default look is remapped; any explicit look passes through unchanged.
    return nLook == xtpScrollLookDefault ? xtpScrollLookSkinned : nLook;
}

void CXTPImageSkinGalleryPainter::DrawScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar)
{
    const int nLook = GetSkinLook(pScrollBar);
    // Only looks 5 and 6 are drawn from images here; 5 selects the LIGHT track and arrow images, 6
    // the DARK ones.
    if (nLook != 5 && nLook != 6)
    {
        CXTPControlGalleryPaintManager::DrawScrollBar(pDC, pScrollBar);
        return;
    }
    const XTPScrollBarInfo& info = pScrollBar->GetScrollBarInfo();
    // An empty or inverted range draws nothing, not even the track.
    if (info.range.nMax - info.range.nMin <= 0)
        return;
    // The bar counts as enabled only when the page is smaller than the range. For example, range
    // 0..100 with page 100 gives a disabled bar with only its glyphs drawn.
    const BOOL bEnabled = info.range.nPage < info.range.nMax - info.range.nMin && pScrollBar->IsScrollBarEnabled();
    const BOOL bVertical = pScrollBar->IsVertical();
    const BOOL bLight = nLook == 5;
    LPCTSTR lpszTrack = bVertical ? (bLight ? "CONTROLGALLERYSCROLLVERTICALLIGHT" : "CONTROLGALLERYSCROLLVERTICALDARK")
                                  : (bLight ? "CONTROLGALLERYSCROLLHORIZONTALLIGHT" : "CONTROLGALLERYSCROLLHORIZONTALDARK");
    LPCTSTR lpszArrows =
        bVertical ? (bLight ? "CONTROLGALLERYSCROLLARROWSVERTICALLIGHT" : "CONTROLGALLERYSCROLLARROWSVERTICALDARK")
                  : (bLight ? "CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT" : "CONTROLGALLERYSCROLLARROWSHORIZONTALDARK");
    // Track slice 0 of 2 is the plain track; slice 1 is laid over a pressed page area further
    // down.
    DrawPart(pDC, lpszTrack, info.rc, 0, 2, CRect(1, 1, 1, 1));

    // While any part is hot or pressed, an idle arrow also gets background slice 1, so both arrows
    // show a background together.
    const BOOL bAnyActive = info.nHotPart != 0 || info.nPressedPart != 0;
    const struct
    {
        int nHit;
        int nGlyph;  // the glyph's first part: up 1, down 5, left 9, right 13
    } arrows[2] = {{xtpScrollHitUpArrow, bVertical ? 1 : 9}, {xtpScrollHitDownArrow, bVertical ? 5 : 13}};
    for (const auto& arrow : arrows)
    {
        // Arrow rectangles lose a pixel on each side across the scroll axis, so their background
        // sits inside the track's edge.
        CRect rc = CXTPScrollBarGeometry::PartRect(info, arrow.nHit, bVertical);
        if (bVertical)
            rc.DeflateRect(1, 0);
        else
            rc.DeflateRect(0, 1);
        // -1 means no arrow background, which happens on a disabled bar or when nothing is hot or
        // pressed.
        int nPart = -1;
        if (bEnabled)
        {
            if (info.nPressedPart == arrow.nHit)
                nPart = 3;
            else if (info.nHotPart == arrow.nHit)
                nPart = 2;
            else if (bAnyActive)
                nPart = 1;
        }
        if (nPart >= 0)
            DrawPart(pDC, lpszArrows, rc, nPart, 4, CRect(3, 3, 3, 3));
        // Glyph parts come four per arrow: the base for a plain arrow, +1 over a background, +3
        // when disabled. For example, a disabled right arrow passes 16, which DrawGlyph turns into
        // slice 15.
        DrawGlyph(pDC, rc, !bEnabled ? arrow.nGlyph + 3 : (nPart >= 0 ? arrow.nGlyph + 1 : arrow.nGlyph));
    }
    if (!bEnabled)
        return;
    // A pressed page area is overlaid before the thumb is drawn, so the thumb stays on top of it.
    if (info.nPressedPart == xtpScrollHitPageUp || info.nPressedPart == xtpScrollHitPageDown)
        DrawPart(pDC, lpszTrack, CXTPScrollBarGeometry::PartRect(info, info.nPressedPart, bVertical), 1, 2,
                 CRect(1, 1, 1, 1));
    const CRect rcThumb = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitThumb, bVertical);
    // With no room for a thumb, only the track and the arrows are drawn.
    if (rcThumb.IsRectEmpty())
        return;
    // Thumb slices are 0 normal, 1 hot and 2 pressed; pressed wins over hot.
    const int nThumbPart = info.nPressedPart == xtpScrollHitThumb ? 2 : (info.nHotPart == xtpScrollHitThumb ? 1 : 0);
    DrawPart(pDC, bVertical ? "CONTROLGALLERYSCROLLTHUMBVERTICAL" : "CONTROLGALLERYSCROLLTHUMBHORIZONTAL", rcThumb,
             nThumbPart, 3, CRect(3, 3, 3, 3));
    // The 8 x 8 gripper is added only when the thumb is longer than 10 pixels along the scroll
    // axis.
    if ((bVertical ? rcThumb.Height() : rcThumb.Width()) > 10)
    {
        const CPoint c = rcThumb.CenterPoint();
        DrawPart(pDC, bVertical ? "CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL" : "CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL",
                 CRect(c.x - 4, c.y - 4, c.x + 4, c.y + 4), 0, 1, CRect(0, 0, 0, 0));
    }
}

void CXTPImageSkinGalleryPainter::DrawScrollButtons(CDC* pDC, CXTPControlGallery* pGallery)
{
    const XTPScrollBarInfo& info = pGallery->GetScrollBarInfo();
    const BOOL bEnabled = pGallery->GetEnabled();
    // The largest scroll position is content height minus visible item height, clamped at 0 so
    // short content cannot give a negative limit.
    const int nMaxPos = std::max(0, pGallery->GetContentHeight() - pGallery->GetItemsRect().Height());
    CRect rcColumn = info.rc;
    // The buttons take a 15-pixel column at the right edge of the scroll-bar rectangle.
    rcColumn.left = rcColumn.right - 15;
    // Both bounds are clamped to the column bottom, so a short column squeezes the lower buttons
    // to zero height, and DrawPart skips them. For example, with top 0, bottom 30 and buttonHeight
    // 20: up spans 0..20, down 20..30, and popup is empty.
    const int nUpBottom = std::min(static_cast<int>(rcColumn.top) + buttonHeight, static_cast<int>(rcColumn.bottom));
    const int nDownBottom = std::min(nUpBottom + buttonHeight, static_cast<int>(rcColumn.bottom));
    // Up can act only once scrolled at all, down only before the largest position, and popup
    // whenever the gallery is enabled.
    const struct
    {
        LPCTSTR lpszImage;
        int nHit;
        BOOL bCanAct;
        CRect rc;
    } buttons[3] = {
        {"CONTROLGALLERYUP", xtpScrollHitUpArrow, bEnabled && pGallery->GetScrollPos() > 0,
         CRect(rcColumn.left, rcColumn.top, rcColumn.right, nUpBottom)},
        {"CONTROLGALLERYDOWN", xtpScrollHitDownArrow, bEnabled && pGallery->GetScrollPos() < nMaxPos,
         CRect(rcColumn.left, nUpBottom, rcColumn.right, nDownBottom)},
        {"CONTROLGALLERYPOPUP", xtpScrollHitPopup, bEnabled,
         CRect(rcColumn.left, nDownBottom, rcColumn.right, rcColumn.bottom)},
    };
    for (const auto& b : buttons)
    {
        // Parts: 0 normal, 1 hot, 2 pressed, 3 hot while the popup is open,
        // 4 disabled.
        int nPart = 0;
        // A button that cannot act is drawn disabled even when hot or pressed. For the popup
        // button, an open popup outranks hover.
        if (!b.bCanAct)
            nPart = 4;
        else if (info.nPressedPart == b.nHit)
            nPart = 2;
        else if (b.nHit == xtpScrollHitPopup && pGallery->GetPopupOpen())
            nPart = 3;
        else if (info.nHotPart == b.nHit)
            nPart = 1;
        DrawPart(pDC, b.lpszImage, b.rc, nPart, 5, CRect(2, 2, 2, 2));
    }
}
