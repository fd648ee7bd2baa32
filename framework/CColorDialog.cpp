/*
 * Shows the system colour dialog around the initial colour and flags, owned by the given parent or
 * else the main window.
 */
#include "CColorDialog.h"

#include "CWinThread.h"

// All sixteen start white; the dialog writes the user's custom colours back, so they persist
// between calls.
COLORREF CColorDialog::s_clrCustom[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.rgbResult = clrInit;
    m_cc.lpCustColors = s_clrCustom;
    m_cc.Flags = dwFlags;
}

INT_PTR CColorDialog::DoModal()
{
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_cc.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    // Nonzero means the user chose a colour, which rgbResult then holds.
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
