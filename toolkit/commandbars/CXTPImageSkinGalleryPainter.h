#pragma once

#include "CXTPControlGalleryPaintManager.h"

class CXTPImageSkinTheme;

// The gallery painter of the image-skin theme: gallery backgrounds in the
// look's colours, caption rows, and the scroll bar and scroll buttons drawn
// from the look's images. Other scroll-bar looks go to the base painter.
class CXTPImageSkinGalleryPainter : public CXTPControlGalleryPaintManager
{
public:
    explicit CXTPImageSkinGalleryPainter(CXTPImageSkinTheme* pTheme);

    void DrawLabel(CDC* pDC, CXTPControlGalleryItem* pLabel, CRect rc) override;
    void FillControl(CDC* pDC, CXTPControlGallery* pGallery, CRect rc) override;
    void DrawScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar) override;
    void DrawScrollButtons(CDC* pDC, CXTPControlGallery* pGallery) override;
    // The base metrics, then the three colours of section "Toolbar"; a key
    // the look lacks keeps the colour it had.
    void RefreshMetrics() override;

    // The image style of the bar: its own look when set, else the skinned
    // light one (5); 6 is the dark one.
    int GetSkinLook(CXTPGalleryScrollBar* pScrollBar) const;

    COLORREF gallerySelected = RGB(255, 255, 255);  // "ControlGallerySelected"
    COLORREF galleryNormal = RGB(255, 255, 255);    // "ControlGalleryNormal"
    COLORREF galleryBorder = RGB(141, 141, 141);    // "ControlGalleryBorder"

private:
    void DrawPart(CDC* pDC, LPCTSTR lpszImage, const CRect& rcDest, int nPart, int nParts, const CRect& rcMargins);
    void DrawGlyph(CDC* pDC, const CRect& rcButton, int nPart);

    CXTPImageSkinTheme* m_pTheme;
};
