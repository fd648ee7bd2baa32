/*
 * Wraps an edit field that is created as a rich edit control in plain-text mode when the rich-edit
 * library is loaded and allowed, and as a standard edit otherwise. SetRichEditAllowed sets a
 * process-wide switch that only later Create calls read. ShowContextMenu builds a Cut/Copy/Paste
 * popup enabled from the selection and clipboard, tracks it, and sends the chosen command back to
 * the field, where the message map routes it. OnWndMsg tracks IME composition and makes the field
 * opaque on glass.
 */
#include "CXTPEdit.h"

#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPResourceLoader.h"
#include "CXTPRichTextRenderer.h"

#include <richedit.h>

namespace
{
// Read only by Create, so a change leaves fields that already exist as they are.
BOOL g_bRichEditAllowed = TRUE;

// The edit's menu keeps the field's caret shown.
class CXTPEditMenuBar : public CXTPPopupBar
{
public:
    explicit CXTPEditMenuBar(CXTPCommandBars* pCommandBars)
    {
        m_bHideCaret = FALSE;
        SetCommandBars(pCommandBars);
    }
};

// The caption of a command: the short name after the prompt's line break,
// else the whole string.
CString CommandCaption(UINT nID)
{
    // Example: a string "Cut the selection\nCut" yields "Cut".
    CString strText;
    GetResourceLoader()->LoadString(strText, nID);
    const int nBreak = strText.Find('\n');
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
}
}  // namespace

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
    // m_bRich records which kind of control was made; ApplyCharFormat does nothing for a plain
    // edit.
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
    // Only change notifications are requested, and plain text with single-level undo makes the
    // rich control behave like a plain edit.
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO);
    return TRUE;
}

void CXTPEdit::ApplyCharFormat(COLORREF clrText, COLORREF clrBack)
{
    if (!m_bRich || !GetSafeHwnd())
        return;
    CHARFORMAT2A cf = {};
    // Older rich-edit versions get the smaller structure and no background bit, so only the text
    // colour changes there; the control background is set separately either way.
    cf.cbSize = m_bRichVersion2 ? sizeof(CHARFORMAT2A) : sizeof(CHARFORMATA);
    cf.dwMask = CFM_COLOR | (m_bRichVersion2 ? CFM_BACKCOLOR : 0);
    cf.crTextColor = clrText;
    cf.crBackColor = clrBack;
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(clrBack));
}

BOOL CXTPEdit::ShowContextMenu(CXTPControl* pOwner, CPoint point)
{
    CXTPCommandBars* pCommandBars = pOwner ? pOwner->GetCommandBars() : nullptr;
    CString strCut;
    const HWND hWnd = GetSafeHwnd();
    // Fails without a window, a container or a loadable Cut string, before the mouse tracker lock
    // is touched.
    if (!hWnd || !pCommandBars || !GetResourceLoader()->LoadString(strCut, ID_EDIT_CUT))
        return FALSE;
    // A focused field raised the lock; the menu must close on clicks
    // elsewhere as any menu does.
    GetMouseTracker()->m_nLock--;
    // The select-all posted when the field took the focus comes first, so
    // that the states see it.
    MSG msg;
    if (::PeekMessageA(&msg, hWnd, EM_SETSEL, EM_SETSEL, PM_REMOVE))
        ::DispatchMessageA(&msg);

    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    const struct
    {
        UINT nID;
        BOOL bEnabled;
    } commands[] = {{ID_EDIT_CUT, nStart != nEnd},
                    {ID_EDIT_COPY, nStart != nEnd},
                    {ID_EDIT_PASTE, ::IsClipboardFormatAvailable(CF_TEXT)}};
    CXTPPopupBar* pPopup = new CXTPEditMenuBar(pCommandBars);
    for (const auto& command : commands)
    {
        CXTPControl* pControl = pPopup->GetControls()->Add(xtpControlButton, static_cast<int>(command.nID));
        // A caption comes from the command's resource only when the added control has none.
        if (pControl->GetCaption().IsEmpty())
            pControl->SetCaption(CommandCaption(command.nID));
        pControl->SetEnabled(command.bEnabled);
    }

    CXTPCommandBar* pBar = pOwner->GetParent();
    const HWND hWndBar = pBar ? pBar->GetSafeHwnd() : nullptr;
    // The chosen command is returned rather than sent, and is forwarded as WM_COMMAND only if the
    // field still exists; on a right-to-left bar the menu is right-aligned at the point.
    UINT nFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RECURSE;
    if (hWndBar && (::GetWindowLongA(hWndBar, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)))
        nFlags |= TPM_RIGHTALIGN;
    const int nCommand = CXTPCommandBars::TrackPopupBar(pPopup, nFlags, point.x, point.y, this, nullptr, this);
    if (nCommand > 0 && ::IsWindow(hWnd))
        ::SendMessageA(hWnd, WM_COMMAND, static_cast<WPARAM>(nCommand), 0);

    // The lock is restored and the popup released whatever was chosen, and the owning bar is
    // repainted at once.
    GetMouseTracker()->m_nLock++;
    pPopup->InternalRelease();
    if (hWndBar && ::IsWindow(hWndBar))
    {
        ::InvalidateRect(hWndBar, nullptr, FALSE);
        ::UpdateWindow(hWndBar);
    }
    return TRUE;
}

BOOL CXTPEdit::TranslateEditKey(UINT nChar, UINT)
{
    // Ctrl+C, V, X or Z, Backspace, and the keys from VK_PRIOR to VK_DELETE go to the field as a
    // synthetic WM_KEYDOWN and are reported as handled; any other key returns FALSE so the caller
    // can process it.
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const BOOL bCtrlKey = bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z');
    const BOOL bEditKey = nChar == VK_BACK || (nChar >= VK_PRIOR && nChar <= VK_DELETE);
    if (!bCtrlKey && !bEditKey)
        return FALSE;
    MSG msg = {};
    msg.hwnd = GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = nChar;
    // An lParam of 1 is a repeat count of one.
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
        // m_bComposing is TRUE while an IME composition runs, and is cleared when it ends or the
        // focus leaves.
        m_bComposing = TRUE;
        break;
    case WM_IME_ENDCOMPOSITION:
    case WM_KILLFOCUS:
        m_bComposing = FALSE;
        break;
    case WM_PAINT:
        // On glass the default paint runs first, then the client area is made opaque over it, and
        // the message counts as handled.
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
