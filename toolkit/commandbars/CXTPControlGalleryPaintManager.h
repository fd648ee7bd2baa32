#pragma once

#include "CXTPUxTheme.h"

class CXTPPaintManager;

// The painter of gallery backgrounds, label rows and gallery scroll bars,
// one per command-bar theme and owned by it. Holds the scroll-bar metrics
// and the "SCROLLBAR" visual style; the drawing comes with the gallery.
class CXTPControlGalleryPaintManager
{
public:
    explicit CXTPControlGalleryPaintManager(CXTPPaintManager* pPaintManager);
    virtual ~CXTPControlGalleryPaintManager();
    CXTPControlGalleryPaintManager(const CXTPControlGalleryPaintManager&) = delete;
    CXTPControlGalleryPaintManager& operator=(const CXTPControlGalleryPaintManager&) = delete;

    // Reloads the metrics and reopens "SCROLLBAR".
    virtual void RefreshMetrics();

    CXTPPaintManager* paintManager;
    CXTPUxTheme scrollBarStyle;
    int hScrollArrowWidth = 0;   // SM_CXHSCROLL
    int hScrollHeight = 0;       // SM_CYHSCROLL
    int vScrollArrowHeight = 0;  // SM_CYVSCROLL
    int vScrollWidth = 0;        // SM_CXVSCROLL
    int buttonWidth = 19;
    int buttonHeight = 19;
    int buttonColumnWidth = 16;
};
