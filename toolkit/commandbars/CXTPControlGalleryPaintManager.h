#pragma once

#include "CRect.h"
#include "CXTPUxTheme.h"

class CDC;
class CXTPControlGallery;
class CXTPControlGalleryItem;
class CXTPGalleryScrollBar;
class CXTPPaintManager;

// The painter of gallery backgrounds, label rows and gallery scroll bars,
// one per command-bar theme and owned by it. Holds the scroll-bar metrics
// and the "SCROLLBAR" visual style.
class CXTPControlGalleryPaintManager
{
public:
    explicit CXTPControlGalleryPaintManager(CXTPPaintManager* pPaintManager);
    virtual ~CXTPControlGalleryPaintManager();
    CXTPControlGalleryPaintManager(const CXTPControlGalleryPaintManager&) = delete;
    CXTPControlGalleryPaintManager& operator=(const CXTPControlGalleryPaintManager&) = delete;

    // In slot order.
    // A label row: its fill, a line along the bottom and the bold caption.
    virtual void DrawLabel(CDC* pDC, CXTPControlGalleryItem* pLabel, CRect rc);
    // The gallery's background, its frame with borders, and the separator
    // below it in a popup bar.
    virtual void FillControl(CDC* pDC, CXTPControlGallery* pGallery, CRect rc);
    // The bar in the look the theme or the bar chooses.
    virtual void DrawScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar);
    // The up, down and popup buttons of a gallery with its own popup.
    virtual void DrawScrollButtons(CDC* pDC, CXTPControlGallery* pGallery);
    // Reloads the metrics and reopens "SCROLLBAR".
    virtual void RefreshMetrics();

    // The look a bar is drawn in: its override, else by the theme (flat for
    // the classic theme, themed for the others); themed falls back to
    // classic without the visual style.
    int GetScrollBarLook(CXTPGalleryScrollBar* pScrollBar);

    CXTPPaintManager* paintManager;
    CXTPUxTheme scrollBarStyle;
    int hScrollArrowWidth = 0;   // SM_CXHSCROLL
    int hScrollHeight = 0;       // SM_CYHSCROLL
    int vScrollArrowHeight = 0;  // SM_CYVSCROLL
    int vScrollWidth = 0;        // SM_CXVSCROLL
    int buttonWidth = 19;
    int buttonHeight = 19;
    int buttonColumnWidth = 16;

protected:
    void DrawThemedScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar, BOOL bEnabled);
    void DrawPlainScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar, BOOL bEnabled, BOOL bFlat);
    void DrawFlatArrow(CDC* pDC, CRect rc, int nHit, BOOL bVertical, BOOL bPressed, BOOL bEnabled);
};
