/*
 * Implements the output window. CreateOutput makes the edit with the fixed styles, and WindowProc
 * finishes the setup once WM_CREATE has succeeded. Replace and Append write text only while the
 * window exists and otherwise do nothing.
 */
#include "OutputEdit.h"

#include "CXTPPaintManager.h"

#include <string>

IMPLEMENT_DYNCREATE(COutputEdit, CFlatEdit)

BOOL COutputEdit::CreateOutput(CWnd* pParent)
{
    return Create(WS_CHILD | kStyle, CRect(0, 0, 0, 0), pParent, 0);
}

void COutputEdit::Replace(std::string_view text)
{
    if (!GetSafeHwnd())
        return;
    SetWindowText(std::string(text).c_str());
}

void COutputEdit::Append(std::string_view text)
{
    if (!GetSafeHwnd())
        return;
    // Selecting from the end to the end leaves an empty selection there, so ReplaceSel inserts
    // after the existing text without removing any of it.
    const int length = ::GetWindowTextLengthA(GetSafeHwnd());
    SetSel(length, -1);
    SendMessage(EM_SCROLLCARET);
    ReplaceSel(std::string(text).c_str());
}

LRESULT COutputEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CFlatEdit::WindowProc(message, wParam, lParam);
    // -1 means creation failed, and the styling is skipped.
    if (message == WM_CREATE && result != -1)
        OnCreated();
    return result;
}

void COutputEdit::OnCreated()
{
    ModifyStyleEx(0, WS_EX_STATICEDGE);
    CXTPPaintManager* theme = CXTPPaintManager::GetCurrentTheme();
    // Without a themed regular font, the system's GUI font is used.
    if (theme && theme->regularFont.GetSafeHandle())
        SetFont(&theme->regularFont, TRUE);
    else
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SetMargins(10, 5);
    SetReadOnly(TRUE);
    // The system's default limit (30,000 characters) would stop the output.
    SendMessage(EM_SETLIMITTEXT, 0);
}
