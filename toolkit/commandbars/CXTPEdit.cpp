#include "CXTPEdit.h"

#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CXTPPaintManager.h"
#include "CXTPRichTextRenderer.h"

#include <richedit.h>

namespace
{
BOOL g_bRichEditAllowed = TRUE;
}

IMPLEMENT_DYNCREATE(CXTPEdit, CEdit)

BEGIN_MESSAGE_MAP(CXTPEdit, CEdit)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopyCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCopyCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
END_MESSAGE_MAP()

void CXTPEdit::SetRichEditAllowed(BOOL bAllowed)
{
    g_bRichEditAllowed = bAllowed;
}

BOOL CXTPEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    CXTPRichEditLibrary* pLibrary = g_bRichEditAllowed ? GetRichEditLibrary() : nullptr;
    if (!pLibrary || !pLibrary->m_hModule)
    {
        m_bRich = FALSE;
        return CEdit::Create(dwStyle, rect, pParentWnd, nID);
    }
    if (!CreateEx(0, pLibrary->m_strClassName, "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    m_bRich = TRUE;
    m_bRichVersion2 = pLibrary->m_bVersion2;
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO);
    return TRUE;
}

void CXTPEdit::ApplyCharFormat(COLORREF clrText, COLORREF clrBack)
{
    if (!m_bRich || !GetSafeHwnd())
        return;
    CHARFORMAT2A cf = {};
    cf.cbSize = m_bRichVersion2 ? sizeof(CHARFORMAT2A) : sizeof(CHARFORMATA);
    cf.dwMask = CFM_COLOR | (m_bRichVersion2 ? CFM_BACKCOLOR : 0);
    cf.crTextColor = clrText;
    cf.crBackColor = clrBack;
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(clrBack));
}

BOOL CXTPEdit::ShowContextMenu(CXTPControl*, CPoint)
{
    // The toolkit's menu is a popup bar; until popup bars track menus the
    // window's own menu is shown.
    return FALSE;
}

BOOL CXTPEdit::TranslateEditKey(UINT nChar, UINT)
{
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const BOOL bCtrlKey = bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z');
    const BOOL bEditKey = nChar == VK_BACK || (nChar >= VK_PRIOR && nChar <= VK_DELETE);
    if (!bCtrlKey && !bEditKey)
        return FALSE;
    MSG msg = {};
    msg.hwnd = GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = nChar;
    msg.lParam = 1;
    msg.time = ::GetMessageTime();
    ::IsDialogMessageA(GetSafeHwnd(), &msg);
    return TRUE;
}

void CXTPEdit::OnUpdateEditCopyCut(CCmdUI* pCmdUI)
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    pCmdUI->Enable(nStart != nEnd);
}

void CXTPEdit::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

BOOL CXTPEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_IME_STARTCOMPOSITION:
        m_bComposing = TRUE;
        break;
    case WM_IME_ENDCOMPOSITION:
    case WM_KILLFOCUS:
        m_bComposing = FALSE;
        break;
    case WM_PAINT:
        if (m_bOnGlass)
        {
            *pResult = Default();
            CClientDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            CXTPPaintManager::MakeOpaque(&dc, rc);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CEdit::OnWndMsg(message, wParam, lParam, pResult);
}
