#pragma once

#include "CRect.h"

#include <windows.h>
#include <commdlg.h>

// What a print job carries between a view's printing slots: the print
// dialog's record (with the printer DC it returned), the page range, the
// page being printed and the rectangle to draw it in (logical units).
class CPrintInfo
{
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pd.nFromPage; }
    UINT GetToPage() const { return m_pd.nToPage; }
    // The printer DC the dialog returned (owned by the print info), or null.
    HDC GetPrinterDC() const { return m_pd.hDC; }

    PRINTDLGA m_pd{};
    BOOL m_bDirect = FALSE;      // the default printer without a dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;
    CRect m_rectDraw;
    void* m_lpUserData = nullptr;
};
