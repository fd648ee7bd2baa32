#pragma once

#include "CWnd.h"

#include <commdlg.h>

// The system's colour dialog. DoModal runs it (the system's own modal loop,
// which passes WM_QUIT on) and gives IDOK or IDCANCEL; GetColor is the
// chosen colour after IDOK.
class CColorDialog
{
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc = {};

private:
    CWnd* m_pParentWnd = nullptr;
    // The dialog's sixteen custom colours, kept for the process as the
    // system dialog expects.
    static COLORREF s_clrCustom[16];
};
