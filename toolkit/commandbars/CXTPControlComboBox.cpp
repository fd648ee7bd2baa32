/*
 * Implements the command-bar combo box: the control itself, its drop-down list window, its edit
 * field window, and a helper that ties the shell's auto-completion into the bars' keyboard and
 * mouse handling. The items live in a CXTPControlComboBoxList, a popup bar backed by a LISTBOX
 * window; another drop-down bar may be set instead, and GetDropDownBar picks whichever applies.
 * With dropdown style on, an edit window is created on the parent bar in SetRect and mirrored in
 * m_strEditText, and m_bEditTextDirty decides when the window must be read again. Focusing and
 * opening save a selection and text that a cancel restores; execution marks the state committed. A
 * key goes from OnFocusedKeyDown to the helper, then to the drop-down's ProcessKey, then to the
 * field.
 */
#include "CXTPControlComboBox.h"

#include "AfxMessageMap.h"
#include "AfxWindowMessages.h"
#include "CArchive.h"
#include "CDC.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControlAction.h"
#include "CXTPControlEdit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPropExchange.h"
#include "CXTPToolTipController.h"
#include "CXTPKeyboardHook.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CXTPControlComboBoxPopupBar, CXTPPopupBar, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPControlComboBoxList, CXTPControlComboBoxPopupBar, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPControlComboBox, CXTPControlPopup, VERSIONABLE_SCHEMA | 23)

// The drop-downs -----------------------------------------------------------------

CXTPControlComboBoxPopupBar::CXTPControlComboBoxPopupBar()
{
    m_bHideCaret = FALSE;
    m_bIgnoreUpdateHandler = TRUE;
}

CXTPControlComboBox* CXTPControlComboBoxPopupBar::GetCombo() const
{
    // Null when the bar drops from a control that is not a combo, or from none. The callers then
    // fall back to the plain popup-bar handling.
    return dynamic_cast<CXTPControlComboBox*>(m_pControlPopup);
}

// The bar's own handling of the key; the selection change reaches the combo.
BOOL CXTPControlComboBoxPopupBar::ProcessKey(CXTPControlComboBox* pCombo, UINT nChar, UINT nFlags)
{
    const int nOld = GetCurSel();
    // With an edit field, only PageUp, PageDown, Up and Down without Alt reach the list, and every
    // other key is left unhandled for the field. Without a field, Alt+Up, Alt+Down and plain F4
    // are left unhandled, and all other keys are taken.
    if (pCombo->GetEditCtrl())
    {
        if (::GetKeyState(VK_MENU) < 0 ||
            (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN))
            return 0;
    }
    else if (((nChar == VK_UP || nChar == VK_DOWN) && ::GetKeyState(VK_MENU) < 0) ||
             (nChar == VK_F4 && ::GetKeyState(VK_MENU) >= 0))
    {
        return 0;
    }
    // The base popup bar moves the selection. If it changed, OnSelChanged copies the item's text
    // into the field and notifies the site.
    CXTPPopupBar::OnHookKeyDown(nChar, static_cast<LPARAM>(nFlags));
    if (GetCurSel() != nOld)
        pCombo->OnSelChanged();
    return 1;
}

BOOL CXTPControlComboBoxPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CXTPControlComboBox* pCombo = GetCombo();
    if (!pCombo)
        return CXTPPopupBar::OnHookKeyDown(nChar, lParam);
    // While the combo's field has the focus, Escape and Tab are not handled by the drop-down.
    if ((nChar == VK_ESCAPE || nChar == VK_TAB) && pCombo->IsFocused())
        return 0;
    // Otherwise Escape gets the base bar's handling, and every other key goes through ProcessKey.
    if (nChar == VK_ESCAPE)
        return CXTPPopupBar::OnHookKeyDown(nChar, lParam);
    return ProcessKey(pCombo, nChar, static_cast<UINT>(lParam));
}

CXTPControlComboBoxList::CXTPControlComboBoxList()
{
    // m_nMRUWidth 0 makes Popup size the window to the combo's width.
    m_barPosition = xtpBarListBox;
    m_nMRUWidth = 0;
    m_dwStyle = 0;
}

BOOL CXTPControlComboBoxList::CreateListBox()
{
    // An existing window is kept, so AddString and the loaders can call this any number of times.
    if (GetSafeHwnd())
        return TRUE;
    // One bit of the stored style is cleared, and popup, clip-children and vertical-scroll styles
    // are added. The window is created with no owner; OwnListWindow sets one later.
    const DWORD dwStyle = (m_dwStyle & ~0x400000u) | WS_POPUP | WS_CLIPCHILDREN | WS_VSCROLL;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, "LISTBOX", "", dwStyle, CRect(0, 0, 0, 0), nullptr, 0);
}

BOOL CXTPControlComboBoxList::Popup(CXTPControl* pControlPopup, BOOL)
{
    // Only a combo can open this list, and only after the list window exists.
    CXTPControlComboBox* pCombo = dynamic_cast<CXTPControlComboBox*>(pControlPopup);
    if (!pCombo || !CreateListBox())
        return FALSE;
    m_pControlPopup = pCombo;
    // Before it is shown, the list is given the combo bar's site as owner and the paint manager's
    // icon font.
    pCombo->OwnListWindow();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetPaintManager()->iconFont.GetSafeHandle()), FALSE);
    CWnd* pOwner = GetOwnerSite();
    if (pOwner && pOwner->GetSafeHwnd())
        ::SendMessageA(pOwner->GetSafeHwnd(), 0x285B, 0, reinterpret_cast<LPARAM>(this));
    // The reading styles follow the command bars' layout. In RTL the list gets right alignment,
    // RTL reading and a left scroll bar, with mirrored layout cleared; otherwise those three
    // styles are cleared.
    const DWORD dwReading = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
    DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE));
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (pCommandBars && pCommandBars->IsLayoutRTL())
        dwExStyle = (dwExStyle | dwReading) & ~static_cast<DWORD>(WS_EX_LAYOUTRTL);
    else
        dwExStyle &= ~dwReading;
    ::SetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE, static_cast<LONG>(dwExStyle));

    // Tracking starts before sizing, so the edit-to-list sync and the drop-down notification in
    // SetTrackingMode happen first.
    SetTrackingMode(TRUE, FALSE, FALSE);
    UpdateLocation();
    const int nItemHeight = static_cast<int>(SendMessage(LB_GETITEMHEIGHT, 0));
    // Between one row and the combo's drop-down count of rows, and never more rows than items.
    // With 20 items of 16 pixels and a count of 12 the window is 16*12+4 = 196 pixels high; an
    // empty list still gets one row, 20 pixels.
    const int nRows = std::max(1, std::min(pCombo->GetDropDownItemCount(), GetCount()));
    // A remembered width wins over the combo's width. The window is then shown topmost without
    // activation.
    const CSize size(m_nMRUWidth > 0 ? m_nMRUWidth : pCombo->GetWidth(), nItemHeight * nRows + 4);
    const CRect rc = CalcPopupRect(size);
    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    ::EnableWindow(GetSafeHwnd(), TRUE);
    return TRUE;
}

BOOL CXTPControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // Nothing below runs unless the base bar accepts the mode change.
    if (!CXTPCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard))
        return FALSE;
    CXTPControlComboBox* pCombo = GetCombo();
    if (bMode)
    {
        // Opening raises the mouse tracker's lock and closing lowers it, so opens and closes must
        // pair.
        GetMouseTracker()->m_nLock++;
        if (pCombo)
        {
            // On opening, the list first selects what matches the field's text, and then the site
            // is told of the drop-down.
            pCombo->SyncListWithEdit();
            pCombo->NotifySite(XTP_CBN_DROPDOWN);
        }
        return TRUE;
    }
    // Closing notifies the site, hides the window, clears the parent's popuped index and forgets
    // the combo, so GetCombo returns null afterwards.
    if (pCombo)
        pCombo->NotifySite(XTP_CBN_CLOSEUP);
    GetMouseTracker()->m_nLock--;
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
    if (CXTPCommandBar* pParent = GetParentCommandBar())
        pParent->SetPopuped(-1);
    m_pControlPopup = nullptr;
    return TRUE;
}

// Enter executes the combo; the other keys as for any combo drop-down.
BOOL CXTPControlComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CXTPControlComboBox* pCombo = GetCombo();
    // Enter executes the combo and is taken, even while the field has the focus.
    if (pCombo && nChar == VK_RETURN)
    {
        pCombo->OnExecute();
        return TRUE;
    }
    return CXTPControlComboBoxPopupBar::OnHookKeyDown(nChar, lParam);
}

// The wheel scrolls the list box itself.
int CXTPControlComboBoxList::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    // Only hooked messages without a target window are taken here. While tracking, a wheel is sent
    // on to the list box, which scrolls itself.
    if (!hWnd && m_bTracking && message == WM_MOUSEWHEEL && GetSafeHwnd())
    {
        lResult = SendMessage(WM_MOUSEWHEEL, wParam, lParam);
        return 1;
    }
    return CXTPControlComboBoxPopupBar::OnHookMessage(hWnd, message, wParam, lParam, lResult);
}

// The list box's own key handling; a changed selection fills the field,
// which then shows its whole text selected.
BOOL CXTPControlComboBoxList::ProcessKey(CXTPControlComboBox* pCombo, UINT nChar, UINT)
{
    // Uses the same key filter as the base ProcessKey.
    const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    if (pCombo->GetEditCtrl())
    {
        if (bAlt || (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN))
            return 0;
    }
    else if (((nChar == VK_UP || nChar == VK_DOWN) && bAlt) || (nChar == VK_F4 && !bAlt))
    {
        return 0;
    }
    const int nOld = GetCurSel();
    // The key reaches the list box as a WM_KEYDOWN, so the list's own navigation applies: Down
    // moves one item, PageDown one page.
    SendKey(nChar);
    if (GetCurSel() != nOld)
    {
        pCombo->OnSelChanged();
        CXTPComboBoxEditWnd* pEdit = pCombo->GetEditCtrl();
        if (pEdit && pEdit->GetSafeHwnd())
        {
            // The filled text is selected as a whole and its caret scrolled into view.
            pEdit->SetSel(0, -1);
            pEdit->SendMessage(EM_SCROLLCARET);
        }
    }
    return 1;
}

// The list box paints and handles its input itself, except that a press
// only selects (the list box would take the focus from the combo's field)
// and a release chooses the item.
BOOL CXTPControlComboBoxList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    // The list is not activated on a click, so the active window and the field's focus stay as
    // they were.
    case WM_MOUSEACTIVATE:
        *pResult = MA_NOACTIVATE;
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    {
        // LB_ITEMFROMPOINT puts the index in the low word and a nonzero high word when the point
        // is outside the items. Only hits on an item move the selection, and only when the item
        // differs.
        const LRESULT nHit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        if (HIWORD(nHit) == 0 && static_cast<int>(LOWORD(nHit)) != GetCurSel())
            SetCurSel(LOWORD(nHit));
        // Mouse moves go on to the list box after hot-tracking. Presses and double-clicks stop
        // here, so the list box never takes the focus from them.
        if (message == WM_MOUSEMOVE)
            break;
        *pResult = 0;
        return TRUE;
    }
    case WM_LBUTTONUP:
    {
        // The release goes to the list box first. If it lands on an item, the combo takes the
        // selection and executes.
        CWnd::OnWndMsg(message, wParam, lParam, pResult);
        const LRESULT nHit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        CXTPControlComboBox* pCombo = GetCombo();
        if (pCombo && HIWORD(nHit) == 0)
        {
            // The extra reference keeps the combo alive through OnSelChanged and OnExecute, even
            // if they drop its other references.
            pCombo->InternalAddRef();
            pCombo->OnSelChanged();
            pCombo->OnExecute();
            pCombo->InternalRelease();
        }
        return TRUE;
    }
    case WM_NCPAINT:
    {
        // After the default frame, two one-pixel rectangles are drawn over it: an outer one in
        // paint-manager colour 43 and an inner one in the window colour.
        CWnd::OnWndMsg(message, wParam, lParam, pResult);
        HDC hDC = ::GetWindowDC(GetSafeHwnd());
        CRect rc;
        ::GetWindowRect(GetSafeHwnd(), &rc);
        // GetWindowRect gives screen coordinates; moving the rectangle to the origin turns them
        // into window-DC coordinates.
        rc.OffsetRect(-rc.left, -rc.top);
        CDC* pDC = CDC::FromHandle(hDC);
        pDC->Draw3dRect(rc, GetPaintManager()->GetColor(43), GetPaintManager()->GetColor(43));
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(rc, GetPaintManager()->GetColor(COLOR_WINDOW), GetPaintManager()->GetColor(COLOR_WINDOW));
        ::ReleaseDC(GetSafeHwnd(), hDC);
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

int CXTPControlComboBoxList::GetCurSel() const
{
    // Each wrapper here checks for the window first. Without one, reads return -1 (or 0 for the
    // count) and writes do nothing.
    return GetSafeHwnd() ? static_cast<int>(SendMessage(LB_GETCURSEL)) : -1;
}

int CXTPControlComboBoxList::FindString(int nStart, LPCTSTR lpszText) const
{
    return GetSafeHwnd() ? static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStart),
                                                        reinterpret_cast<LPARAM>(lpszText)))
                         : -1;
}

int CXTPControlComboBoxList::FindStringExact(int nStart, LPCTSTR lpszText) const
{
    return GetSafeHwnd() ? static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStart),
                                                        reinterpret_cast<LPARAM>(lpszText)))
                         : -1;
}

int CXTPControlComboBoxList::SetTopIndex(int nIndex)
{
    return GetSafeHwnd() ? static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))) : -1;
}

void CXTPControlComboBoxList::SetCurSel(int nIndex)
{
    if (GetSafeHwnd())
        SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nIndex));
}

void CXTPControlComboBoxList::GetText(int nIndex, CString& strText) const
{
    strText.Empty();
    if (!GetSafeHwnd())
        return;
    // The length is read first and the buffer is made one longer for the terminator. An empty or
    // failed item (LB_ERR is negative) leaves strText empty.
    const LRESULT nLength = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
    if (nLength <= 0)
        return;
    std::string buffer(static_cast<size_t>(nLength) + 1, '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&buffer[0]));
    strText = buffer.c_str();
}

int CXTPControlComboBoxList::AddString(LPCTSTR lpszText)
{
    // Creates the window on demand, since items can be added before the combo is ever shown.
    CreateListBox();
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszText)));
}

int CXTPControlComboBoxList::GetCount() const
{
    return GetSafeHwnd() ? static_cast<int>(SendMessage(LB_GETCOUNT)) : 0;
}

void CXTPControlComboBoxList::ResetContent()
{
    if (GetSafeHwnd())
        SendMessage(LB_RESETCONTENT);
}

void CXTPControlComboBoxList::SendKey(UINT nChar)
{
    if (GetSafeHwnd())
        SendMessage(WM_KEYDOWN, nChar, 1);
}

void CXTPControlComboBoxList::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControlComboBoxPopupBar::DoPropExchange(pPX);
    // Items are stored in an "Items" section as a count and then the keys Item0, Item1 and so on.
    // A missing section leaves the list unchanged.
    CXTPPropExchangeSection section(pPX->GetSection("Items"));
    if (!section)
        return;
    if (pPX->IsStoring())
    {
        const int nCount = GetCount();
        section->WriteCount(static_cast<DWORD>(nCount));
        for (int i = 0; i < nCount; i++)
        {
            CString strItem;
            GetText(i, strItem);
            CString strKey;
            strKey.Format("Item%i", i);
            PX_String(section, strKey, strItem, "");
        }
        return;
    }
    // Loading replaces every item in the list.
    CreateListBox();
    ResetContent();
    // The stored count drives no allocation; reading stops at the first
    // string that is not there.
    const DWORD dwCount = section->ReadCount();
    for (DWORD i = 0; i < dwCount; i++)
    {
        CString strKey;
        strKey.Format("Item%u", static_cast<unsigned>(i));
        CString strItem;
        if (!PX_String(section, strKey, strItem, ""))
            break;
        AddString(strItem);
    }
}

void CXTPControlComboBoxList::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive)
{
    CXTPControlComboBoxPopupBar::Copy(pCommandBar, bRecursive);
    CXTPControlComboBoxList* pSource = dynamic_cast<CXTPControlComboBoxList*>(pCommandBar);
    // Copying from itself would empty the list before reading it, so a self-copy stops after the
    // base copy.
    if (!pSource || pSource == this)
        return;
    CreateListBox();
    ResetContent();
    for (int i = 0; i < pSource->GetCount(); i++)
    {
        CString strItem;
        pSource->GetText(i, strItem);
        AddString(strItem);
    }
}

// The shell's auto-completion -------------------------------------------------------

namespace
{
// The thread's call-window-procedure hook and its active auto-completer.
thread_local HHOOK t_hAutoSuggestHook = nullptr;
// Per-thread state: each thread has one hook and one active helper. Helpers on the same thread
// share the hook, and the last one to install is the active one.
thread_local CXTPShellAutoCompleteHelper* t_pActiveHelper = nullptr;
} // namespace

CXTPShellAutoCompleteHelper::~CXTPShellAutoCompleteHelper()
{
    // Install(FALSE) does nothing unless this helper is active. The pointer is cleared here in
    // either case, so the hook never reaches a destroyed helper.
    Install(FALSE);
    if (t_pActiveHelper == this)
        t_pActiveHelper = nullptr;
}

HRESULT CXTPShellAutoCompleteHelper::Apply(DWORD dwFlags)
{
    return CXTPShellAutoComplete::Apply(m_hWndEdit, dwFlags);
}

BOOL CXTPShellAutoCompleteHelper::IsInstalled() const
{
    // A helper counts as installed when it is the thread's active helper and the hook exists.
    return t_pActiveHelper == this && t_hAutoSuggestHook != nullptr;
}

void CXTPShellAutoCompleteHelper::Install(BOOL bInstall)
{
    if (bInstall)
    {
        // The hook is created once per thread and reused. Each install also registers this helper
        // with the keyboard hook and makes it the active helper.
        if (!t_hAutoSuggestHook)
            t_hAutoSuggestHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProc, nullptr, ::GetCurrentThreadId());
        GetKeyboardHook()->AddSink(this);
        t_pActiveHelper = this;
        return;
    }
    // Only the active helper tears down. A helper that another has replaced returns at once and
    // leaves the hook in place.
    if (t_pActiveHelper != this)
        return;
    if (t_hAutoSuggestHook)
        ::UnhookWindowsHookEx(t_hAutoSuggestHook);
    t_hAutoSuggestHook = nullptr;
    GetKeyboardHook()->RemoveSink(this);
    // The suggestion window leaves the mouse tracker's list of windows, kept through
    // AddSafeWindow, together with the hook.
    if (m_hWndDropdown)
        GetMouseTracker()->RemoveSafeWindow(m_hWndDropdown);
    m_hWndDropdown = nullptr;
    t_pActiveHelper = nullptr;
}

void CXTPShellAutoCompleteHelper::SetDropdown(HWND hWnd)
{
    // The tracker's list follows the stored handle: the old window is removed before the new one
    // is added, and passing the same handle again changes nothing.
    if (hWnd == m_hWndDropdown)
        return;
    if (m_hWndDropdown)
        GetMouseTracker()->RemoveSafeWindow(m_hWndDropdown);
    m_hWndDropdown = hWnd;
    if (hWnd)
        GetMouseTracker()->AddSafeWindow(hWnd);
}

BOOL CXTPShellAutoCompleteHelper::ProcessKey(UINT nChar, UINT nFlags)
{
    // Acts only while a suggestion window exists and Alt is up, and only on PageUp, PageDown, Up
    // and Down. Every other key goes on to the combo's own handling.
    if (!m_hWndDropdown || !::IsWindow(m_hWndDropdown) || ::GetKeyState(VK_MENU) < 0)
        return FALSE;
    if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN)
        return FALSE;
    // The suggestion list: the last sibling of the dropdown's first child.
    HWND hWndList = ::GetWindow(m_hWndDropdown, GW_CHILD);
    // Gets the first child of the drop-down, then that child's last sibling.
    if (hWndList)
        hWndList = ::GetWindow(hWndList, GW_HWNDLAST);
    if (!hWndList)
        return FALSE;
    // The key is passed through IsDialogMessage as if the suggestion list had received it. TRUE
    // tells OnFocusedKeyDown that the key was used.
    MSG msg = {hWndList, WM_KEYDOWN, nChar, static_cast<LPARAM>(nFlags), 0, {0, 0}};
    ::IsDialogMessageA(hWndList, &msg);
    return TRUE;
}

// The wheel goes to the window under the cursor while suggestions show.
int CXTPShellAutoCompleteHelper::OnHookMessage(HWND, UINT message, WPARAM&, LPARAM&, LRESULT&)
{
    return message == WM_MOUSEWHEEL && m_hWndDropdown ? 2 : 0;
}

LRESULT CALLBACK CXTPShellAutoCompleteHelper::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
    CXTPShellAutoCompleteHelper* pHelper = t_pActiveHelper;
    // Only WM_WINDOWPOSCHANGING messages that carry a WINDOWPOS are inspected, and only while the
    // thread has an active helper.
    if (nCode == HC_ACTION && pHelper && pMessage->message == WM_WINDOWPOSCHANGING && pMessage->lParam)
    {
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(pMessage->lParam);
        // When the known suggestion window hides, it is forgotten. When any window of the shell's
        // suggestion class shows, it is adopted, and WM_XTP_CLOSELIST is posted to the field so
        // the combo's own list closes.
        if (pHelper->m_hWndDropdown && pMessage->hwnd == pHelper->m_hWndDropdown && (pPos->flags & SWP_HIDEWINDOW))
        {
            pHelper->SetDropdown(nullptr);
        }
        else if (pPos->flags & SWP_SHOWWINDOW)
        {
            char szClass[256] = {};
            ::GetClassNameA(pMessage->hwnd, szClass, sizeof(szClass));
            if (std::strcmp(szClass, "Auto-Suggest Dropdown") == 0)
            {
                pHelper->SetDropdown(pMessage->hwnd);
                ::PostMessageA(pHelper->m_hWndEdit, CXTPControlComboBox::WM_XTP_CLOSELIST, 0, 0);
            }
        }
    }
    // The hook chain is always continued, whatever was seen.
    return ::CallNextHookEx(t_hAutoSuggestHook, nCode, wParam, lParam);
}

// The field window ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTPComboBoxEditWnd, CXTPEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(CXTPControlComboBox::WM_XTP_CLOSELIST, OnCloseList)
    ON_CONTROL_REFLECT(EN_CHANGE, OnEditChange)
END_MESSAGE_MAP()

BOOL CXTPComboBoxEditWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CXTPCommandBar* pBar = m_pComboBox ? m_pComboBox->GetParent() : nullptr;
    CXTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
    CXTPToolTipController* pToolTips = pCommandBars ? pCommandBars->GetToolTipContext() : nullptr;
    if (pToolTips && pBar->GetSafeHwnd() && GetSafeHwnd())
    {
        LPARAM lParamBar = lParam;
        // Mouse positions are mapped from field to bar coordinates, so the bar's tooltips treat
        // the field as part of the bar. Wheel messages already carry screen coordinates and pass
        // unchanged.
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL)
        {
            // The short casts keep negative coordinates negative.
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ::MapWindowPoints(GetSafeHwnd(), pBar->GetSafeHwnd(), &pt, 1);
            lParamBar = MAKELPARAM(pt.x, pt.y);
        }
        pToolTips->FilterToolTipMessage(pBar, message, wParam, lParamBar);
    }
    return CXTPEdit::OnWndMsg(message, wParam, lParam, pResult);
}

void CXTPComboBoxEditWnd::OnSetFocus(CWnd* pOldWnd)
{
    // In customise mode the combo does not take the focus, and the default handling does not run.
    if (m_pComboBox && m_pComboBox->IsCustomizeMode())
        return;
    if (m_pComboBox)
        m_pComboBox->OnEditSetFocus(pOldWnd);
    // After the default handling, the caret goes to the start and is scrolled into view. Selecting
    // the whole text is posted, so it applies after the focus change has finished.
    Default();
    SendMessage(EM_SETSEL, 0, 0);
    SendMessage(EM_SCROLLCARET);
    PostMessage(EM_SETSEL, 0, -1);
}

void CXTPComboBoxEditWnd::OnKillFocus(CWnd*)
{
    Default();
    // Losing the focus clears the composition flag, which the combo reads through IsComposing.
    m_bComposing = FALSE;
    if (m_pComboBox)
        m_pComboBox->OnEditKillFocus();
}

void CXTPComboBoxEditWnd::OnDestroy()
{
    if (m_pComboBox)
    {
        // Before the window goes, its text is saved to the combo and marked current, so
        // GetEditText keeps working without a window. A focused combo is then unfocused.
        GetWindowText(m_pComboBox->m_strEditText);
        m_pComboBox->m_bEditTextDirty = FALSE;
        if (m_pComboBox->m_bFocused)
            m_pComboBox->SetFocused(FALSE);
    }
    Default();
}

// Delete and Backspace suppress the next completion; other keys allow it.
void CXTPComboBoxEditWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (m_pComboBox)
        m_pComboBox->m_bSuppressAutoComplete = nChar == VK_DELETE || nChar == VK_BACK;
    Default();
}

// In customise mode the click goes to the bar; otherwise the list closes,
// the combo takes the focus and the edit's menu is shown (the window's own
// when there is none).
void CXTPComboBoxEditWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CXTPCommandBar* pBar = m_pComboBox ? m_pComboBox->GetParent() : nullptr;
    if (pBar && m_pComboBox->IsCustomizeMode())
    {
        ::MapWindowPoints(GetSafeHwnd(), pBar->GetSafeHwnd(), &point, 1);
        // The point is mapped into the bar's client coordinates and sent again as the bar's own
        // right-button press.
        pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    if (m_pComboBox)
    {
        // An open list closes, and the combo takes the focus, before the menu shows.
        if (pBar && m_pComboBox->GetPopupOpen())
            pBar->SetPopuped(-1);
        m_pComboBox->SetFocused(TRUE);
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // Default runs only when there is no combo or when ShowContextMenu returns FALSE.
    if (!m_pComboBox || !ShowContextMenu(m_pComboBox, ptScreen))
        Default();
}

LRESULT CXTPComboBoxEditWnd::OnCloseList(WPARAM, LPARAM)
{
    if (m_pComboBox && m_pComboBox->GetParent() && m_pComboBox->GetPopupOpen())
        m_pComboBox->GetParent()->SetPopuped(-1);
    return 0;
}

void CXTPComboBoxEditWnd::OnEditChange()
{
    if (!m_pComboBox)
        return;
    // Every change marks the cached text stale. Completion and the site's notification run only
    // when the field has the focus.
    m_pComboBox->m_bEditTextDirty = TRUE;
    if (::GetFocus() == GetSafeHwnd())
        m_pComboBox->OnEditChanged();
    // Margins and character format are applied again after each change.
    SetMargins(0, 0);
    m_pComboBox->UpdateCharFormat();
}

// The combo box ---------------------------------------------------------------------

CXTPControlComboBox::CXTPControlComboBox()
{
    m_controlType = xtpControlComboBox;
    // Default width 100. The list window exists from construction, and the list is the first
    // drop-down bar.
    m_nWidth = 100;
    m_pList = new CXTPControlComboBoxList;
    m_pList->CreateListBox();
    SetCommandBar(m_pList);
}

CXTPControlComboBox::~CXTPControlComboBox()
{
    // The teardown order matters. The drop-down closes first. The helper goes before the field
    // window it works on. A held focus's counter and lock are undone. Only then are the field
    // object and the list freed.
    if (GetDropDownBar()->IsTrackingMode())
        GetDropDownBar()->SetTrackingMode(FALSE);
    delete m_pAutoCompleteHelper;
    m_pAutoCompleteHelper = nullptr;
    DestroyEditWindow();
    if (m_bFocused)
    {
        m_bFocused = FALSE;
        // These decrements pair with the increments in SetFocused(TRUE). They are done by hand so
        // the site gets no notification and no redraw is asked for here.
        XTPFocusedControlCount()--;
        GetMouseTracker()->m_nLock--;
    }
    delete m_pEdit;
    if (m_pList->GetSafeHwnd())
        m_pList->DestroyWindow();
    m_pList->InternalRelease();
}

CXTPControlComboBoxPopupBar* CXTPControlComboBox::GetDropDownBar() const
{
    CXTPControlComboBoxPopupBar* pDropDown = dynamic_cast<CXTPControlComboBoxPopupBar*>(m_pCommandBar);
    // A drop-down set through SetCommandBar is used when it derives from the combo popup bar.
    // Otherwise the combo's own list is used.
    return pDropDown ? pDropDown : m_pList;
}

void CXTPControlComboBox::DestroyEditWindow()
{
    // The helper is deleted before the window whose handle it holds.
    delete m_pAutoCompleteHelper;
    m_pAutoCompleteHelper = nullptr;
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->DestroyWindow();
}

CString CXTPControlComboBox::GetListText() const
{
    CString strText;
    CXTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
    const int nSel = pDropDown->GetCurSel();
    // Empty when nothing is selected.
    if (nSel >= 0)
        pDropDown->GetText(nSel, strText);
    return strText;
}

void CXTPControlComboBox::SetCurSel(int nIndex)
{
    CXTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
    // Returns early only when both the bar and the cache already hold nIndex. Otherwise the
    // selection is set and OnSelChanged runs, even if the list already showed that item.
    if (nIndex == pDropDown->GetCurSel() && nIndex == m_nCachedSelection)
        return;
    m_nCachedSelection = nIndex;
    pDropDown->SetCurSel(nIndex);
    OnSelChanged();
}

void CXTPControlComboBox::OnSelChanged()
{
    // m_bUpdating keeps OnEditChanged from completing and SyncListWithEdit from searching while
    // the field takes the list's text.
    m_bUpdating = TRUE;
    SetEditText(GetListText());
    m_bUpdating = FALSE;
    RedrawParent(FALSE);
    NotifySite(XTP_CBN_SELCHANGE);
}

void CXTPControlComboBox::SetDropDown(BOOL bDropDown)
{
    // Dropdown style means an edit field object. Turning it off destroys the window and frees the
    // object. The window itself is made later, in SetRect.
    m_bDropDown = bDropDown;
    if (bDropDown && !m_pEdit)
    {
        m_pEdit = CreateEditWindow();
        m_pEdit->m_pComboBox = this;
    }
    else if (!bDropDown && m_pEdit)
    {
        DestroyEditWindow();
        delete m_pEdit;
        m_pEdit = nullptr;
    }
}

void CXTPControlComboBox::SetShellAutoComplete(DWORD dwFlags)
{
    // The flags are kept even when no helper can be made yet, so SetRect applies them once the
    // field window exists.
    m_dwShellAutoCompleteFlags = dwFlags;
    delete m_pAutoCompleteHelper;
    m_pAutoCompleteHelper = nullptr;
    const HWND hWndEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    if (!hWndEdit || dwFlags == 0)
        return;
    m_pAutoCompleteHelper = new CXTPShellAutoCompleteHelper(hWndEdit);
    // If applying fails, the combo is left with no helper.
    if (FAILED(m_pAutoCompleteHelper->Apply(dwFlags)))
    {
        delete m_pAutoCompleteHelper;
        m_pAutoCompleteHelper = nullptr;
        return;
    }
    // The hook is installed only while the field has the focus. OnEditSetFocus and OnEditKillFocus
    // switch it on and off afterwards.
    if (::GetFocus() == hWndEdit)
        m_pAutoCompleteHelper->Install(TRUE);
}

CString CXTPControlComboBox::GetEditText() const
{
    // The window is read only after an EN_CHANGE has marked the cache stale.
    if (m_pEdit && m_pEdit->GetSafeHwnd() && m_bEditTextDirty)
    {
        m_pEdit->GetWindowText(m_strEditText);
        m_bEditTextDirty = FALSE;
    }
    return m_strEditText;
}

void CXTPControlComboBox::SetEditText(const CString& strText)
{
    if (m_pEdit && m_pEdit->GetSafeHwnd())
    {
        CString strWindow;
        m_pEdit->GetWindowText(strWindow);
        // Text that is already there is not written again, so no EN_CHANGE or completion is set
        // off.
        if (strWindow != strText)
        {
            // Emptied first so that the field reports the change.
            m_pEdit->SetWindowText("");
            m_pEdit->SetWindowText(strText);
        }
    }
    // The cache is updated whether or not a window exists.
    m_strEditText = strText;
    m_bEditTextDirty = FALSE;
    UpdateCharFormat();
}

void CXTPControlComboBox::GetEditCharFormat(COLORREF& clrText, COLORREF& clrBack)
{
    CXTPPaintManager* pPaintManager = GetPaintManager();
    // Grey text when the combo is disabled or while the hint shows; window text otherwise.
    clrText = pPaintManager->GetColor(!GetEnabled() || IsHintShown() ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    clrBack = pPaintManager->GetEditBackColor(this);
}

void CXTPControlComboBox::UpdateCharFormat()
{
    if (!m_pEdit || !m_pEdit->GetSafeHwnd())
        return;
    COLORREF clrText = 0;
    COLORREF clrBack = 0;
    GetEditCharFormat(clrText, clrBack);
    m_pEdit->ApplyCharFormat(clrText, clrBack);
}

// The searches start before the first item (-1), so that the first item is
// found first; from 0 the list box would look at it last.
void CXTPControlComboBox::SyncListWithEdit()
{
    // Skipped while the combo itself writes the field, and for a combo without a field.
    if (m_bUpdating || !m_pEdit)
        return;
    CXTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
    const CString strText = GetEditTextNoHint();
    // The search starts before index 0, so the first item is checked first. An exact match, which
    // the list box finds ignoring case, is selected.
    const int nExact = pDropDown->FindStringExact(-1, strText);
    if (nExact != -1)
    {
        pDropDown->SetCurSel(nExact);
        return;
    }
    // A prefix match scrolls the list so that the item sits at the top.
    const int nPrefix = pDropDown->FindString(-1, strText);
    if (nPrefix != -1)
    {
        pDropDown->SetTopIndex(nPrefix);
        pDropDown->SetCurSel(nPrefix);
    }
    pDropDown->SetCurSel(-1);
}

void CXTPControlComboBox::OnEditChanged()
{
    if (!m_bUpdating)
    {
        // Completion needs auto-complete on, no Delete or Backspace as the last key, non-empty
        // text, and a collapsed caret at the end of the text. Typing "ap" with an item "Apple"
        // turns the field into "Apple" with "ple" selected (SetSel(5, 2)), so the next key
        // replaces the completed part.
        if (m_bAutoComplete && !m_bSuppressAutoComplete && m_pEdit)
        {
            const CString strText = GetEditText();
            int nStart = 0;
            int nEnd = 0;
            m_pEdit->GetSel(nStart, nEnd);
            if (!strText.IsEmpty() && nStart == nEnd && nEnd == strText.GetLength())
            {
                CXTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
                const int nItem = pDropDown->FindString(-1, strText);
                if (nItem != -1)
                {
                    CString strItem;
                    pDropDown->GetText(nItem, strItem);
                    SetEditText(strItem);
                    m_pEdit->SetSel(strItem.GetLength(), strText.GetLength());
                    m_pEdit->SendMessage(EM_SCROLLCARET);
                }
            }
        }
        // Suppression is set again after each change, so only the next key press, through
        // OnKeyDown or OnFocusedKeyDown, can allow a completion again.
        m_bSuppressAutoComplete = TRUE;
    }
    SyncListWithEdit();
    NotifySite(XTP_CBN_EDITCHANGE);
}

void CXTPControlComboBox::OnEditSetFocus(CWnd*)
{
    // The shown hint is cleared, and the text without any hint is saved for Escape to restore;
    // SetFocused saves the selection.
    ClearShownHint();
    m_strSavedText = GetEditTextNoHint();
    m_bSuppressAutoComplete = TRUE;
    SyncListWithEdit();
    // Another popup that is open on the bar is closed.
    if (m_pParent && !GetPopupOpen() && m_pParent->GetPopupedIndex() != -1)
        m_pParent->SetPopuped(-1);
    SetFocused(TRUE);
    if (m_pAutoCompleteHelper && !m_pAutoCompleteHelper->IsInstalled())
        m_pAutoCompleteHelper->Install(TRUE);
}

void CXTPControlComboBox::OnEditKillFocus()
{
    ShowHintWhenEmpty();
    SetFocused(FALSE);
    if (GetPopupOpen() && m_pParent)
        m_pParent->SetPopuped(-1);
    if (m_pAutoCompleteHelper)
        m_pAutoCompleteHelper->Install(FALSE);
}

void CXTPControlComboBox::SetFocused(BOOL bFocused)
{
    // Setting the same state twice does nothing, so the lock and counter changes below stay
    // paired.
    if (bFocused == m_bFocused)
        return;
    m_bFocused = bFocused;
    const HWND hWndEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    if (bFocused)
    {
        // The saved selection and the cleared commit flag are what a later cancel goes back to.
        m_nSavedSelection = GetDropDownBar()->GetCurSel();
        m_bCommitted = FALSE;
        if (hWndEdit && ::GetFocus() != hWndEdit)
            ::SetFocus(hWndEdit);
        if (m_pParent && m_pParent->GetSafeHwnd())
        {
            // The parent bar is put into tracking mode with this control selected.
            m_pParent->SetTrackingMode(TRUE, FALSE, FALSE);
            m_pParent->SetSelected(m_nIndex, FALSE);
        }
        GetMouseTracker()->m_nLock++;
        XTPFocusedControlCount()++;
        NotifySite(XTP_CBN_SETFOCUS);
    }
    else
    {
        // A cancel restores the saved selection only for a combo without a field and without an
        // open list.
        if (!m_bCommitted && !GetPopupOpen() && !m_pEdit)
        {
            GetDropDownBar()->SetCurSel(m_nSavedSelection);
            NotifySite(XTP_CBN_SELENDCANCEL);
        }
        // The focus moves from the field to the bar window, but only if the field still has it.
        if (hWndEdit && ::GetFocus() == hWndEdit && m_pParent && m_pParent->GetSafeHwnd())
            ::SetFocus(m_pParent->GetSafeHwnd());
        GetMouseTracker()->m_nLock--;
        XTPFocusedControlCount()--;
        NotifySite(XTP_CBN_KILLFOCUS);
    }
    RedrawParent();
}

BOOL CXTPControlComboBox::SetSelected(int bSelected)
{
    const BOOL bChanged = CXTPControlPopup::SetSelected(bSelected);
    // Losing the selection (0) also drops the focus.
    if (bSelected == 0)
        SetFocused(FALSE);
    UpdateCharFormat();
    return bChanged;
}

BOOL CXTPControlComboBox::OnFocusedKeyDown(UINT nChar, UINT nFlags)
{
    // Acts only while the combo has the focus. It returns 2 while the field is composing input,
    // and when the field's key translation declines the key.
    if (!m_bFocused)
        return 0;
    m_bSuppressAutoComplete = nChar == VK_DELETE || nChar == VK_BACK;
    if (m_pEdit && m_pEdit->IsComposing())
        return 2;
    const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    switch (nChar)
    {
    case VK_RETURN:
        // Enter goes back to the caller unhandled.
        return 0;
    case VK_TAB:
        // Tab is kept only when there is a helper and bit 8 is set in the shell flags.
        if (!m_pAutoCompleteHelper || !(m_dwShellAutoCompleteFlags & 8))
            return 0;
        break;
    case VK_ESCAPE:
    {
        // Escape closes an open list, brings back the selection and text saved when the focus
        // came, and drops the focus. It returns 1 in a popup bar and 0 elsewhere.
        const BOOL bPopup = m_pParent && m_pParent->GetType() == xtpBarTypePopup;
        if (GetPopupOpen())
            GetDropDownBar()->SetTrackingMode(FALSE);
        GetDropDownBar()->SetCurSel(m_nSavedSelection);
        SetEditText(m_strSavedText);
        SetFocused(FALSE);
        return bPopup ? 1 : 0;
    }
    default:
        break;
    }
    // Alt with a letter (Ctrl up) may name a control: the command bars' access keys.
    if (bAlt && ::GetKeyState(VK_CONTROL) >= 0 && m_pEdit && m_pEdit->GetSafeHwnd())
    {
        CXTPCommandBars* pCommandBars = GetCommandBars();
        if (pCommandBars && pCommandBars->ProcessAccessKey(nChar))
            return 1;
    }
    // Alt+Up, Alt+Down and F4 open or close the list.
    if ((bAlt && (nChar == VK_UP || nChar == VK_DOWN)) || (!bAlt && nChar == VK_F4))
    {
        // Handled as a mouse click: the open list of the focused combo closes; otherwise the popup
        // control's click opens or closes the list.
        OnClick(FALSE, CPoint());
        return 1;
    }
    // The suggestion list takes list keys first.
    if (m_pAutoCompleteHelper && m_pAutoCompleteHelper->ProcessKey(nChar, nFlags))
        return 1;
    const BOOL bListKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN;
    // Without a field window every key goes to the drop-down. With one, only PageUp, PageDown, Up
    // and Down without Alt go there, and the rest go to the field's translation.
    if (!m_pEdit || !m_pEdit->GetSafeHwnd() || (bListKey && !bAlt))
    {
        GetDropDownBar()->ProcessKey(this, nChar, nFlags);
        return 1;
    }
    return m_pEdit->TranslateEditKey(nChar, nFlags) ? 1 : 2;
}

BOOL CXTPControlComboBox::OnMouseWheel(UINT, short zDelta, CPoint, LRESULT& lResult)
{
    // The wheel moves the selection only for a focused combo whose own list is the drop-down and
    // is closed. A negative delta acts as Down, a positive one as Up.
    if (!m_bFocused || GetPopupOpen() || GetDropDownBar() != m_pList)
        return FALSE;
    GetDropDownBar()->ProcessKey(this, zDelta < 0 ? VK_DOWN : VK_UP, 0);
    lResult = 0;
    return TRUE;
}

// From the keyboard a click executes a focused combo and focuses another;
// a mouse click closes the open list of a focused field, else opens or
// closes the list as a popup control does.
void CXTPControlComboBox::OnClick(BOOL bKeyboard, CPoint pt)
{
    // Clicks are ignored while the field is composing input.
    if (m_pEdit && m_pEdit->IsComposing())
        return;
    if (IsCustomizeMode())
    {
        if (m_pParent)
        {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
        }
        StartCustomizeDrag(pt);
        return;
    }
    if (bKeyboard && GetEnabled())
    {
        // From the keyboard, a focused combo executes and an unfocused one takes the focus.
        if (m_bFocused)
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    if (GetPopupOpen() && m_bFocused)
    {
        if (m_pParent)
            m_pParent->SetPopuped(-1);
        return;
    }
    CXTPControlPopup::OnClick(bKeyboard, pt);
}

BOOL CXTPControlComboBox::SetPopup(BOOL bPopup)
{
    // Without a bar window nothing opens or closes.
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return FALSE;
    const HWND hWndEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    if (bPopup)
    {
        // Opening saves the selection and clears the commit flag, as focusing does.
        m_bCommitted = FALSE;
        m_nSavedSelection = GetDropDownBar()->GetCurSel();
    }
    else if (m_bFocused || hWndEdit)
    {
        // Closing without a commit: a focused combo, or one with a field window, only reports the
        // cancel and keeps its current selection.
        if (!m_bCommitted)
            NotifySite(XTP_CBN_SELENDCANCEL);
    }
    else if (!m_bCommitted)
    {
        // A combo with neither goes back to the saved selection first. m_bCommitted is checked
        // again because SetCurSel notifies the site in between.
        if (GetDropDownBar()->GetCurSel() != m_nSavedSelection)
            SetCurSel(m_nSavedSelection);
        if (!m_bCommitted)
            NotifySite(XTP_CBN_SELENDCANCEL);
    }
    // Opening the combo's list hides any visible suggestion list.
    if (bPopup && m_pAutoCompleteHelper && m_pAutoCompleteHelper->GetDropdown() &&
        ::IsWindowVisible(m_pAutoCompleteHelper->GetDropdown()))
        ::ShowWindow(m_pAutoCompleteHelper->GetDropdown(), SW_HIDE);
    m_bPopup = bPopup;
    // Opening also puts the focus into the field, when it has a window.
    if (bPopup && hWndEdit && ::GetFocus() != hWndEdit)
        ::SetFocus(hWndEdit);
    return CXTPControlPopup::SetPopup(bPopup);
}

// Confirms the selection (9 when there is one to confirm), then the
// control's execution: menus closed, command sent.
void CXTPControlComboBox::OnExecute()
{
    const int nSel = GetDropDownBar()->GetCurSel();
    // SELENDOK goes to the site when an item is selected in an open list, or when a combo without
    // a field has the focus.
    if ((nSel != -1 && GetPopupOpen()) || (!m_pEdit && m_bFocused))
        NotifySite(XTP_CBN_SELENDOK);
    m_bCommitted = TRUE;
    // The executed selection becomes the one that a later cancel goes back to.
    m_nSavedSelection = nSel;
    CXTPControlPopup::OnExecute();
}

BOOL CXTPControlComboBox::Compare(CXTPControl* pOther)
{
    // On top of the popup's comparison, the other control must be a combo box too.
    return CXTPControlPopup::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CXTPControlComboBox));
}

BOOL CXTPControlComboBox::IsCaptionVisible() const
{
    // In a popup bar the caption always shows. Elsewhere it shows only when it is non-empty and
    // the style includes a caption, or when the combo style is 1.
    if (m_pParent && m_pParent->GetType() == xtpBarTypePopup)
        return TRUE;
    if (GetCaption().IsEmpty())
        return FALSE;
    const int nStyle = GetStyle();
    if (nStyle == xtpButtonCaption || nStyle == xtpButtonIconAndCaption || nStyle == xtpButtonIconAndCaptionBelow)
        return TRUE;
    return m_nComboStyle == 1;
}

void CXTPControlComboBox::SetEnabled(int bEnabled)
{
    CXTPControlPopup::SetEnabled(bEnabled);
    // The field window follows the effective enabled state, which can come from the action.
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->EnableWindow(GetEnabled());
    UpdateCharFormat();
    RedrawParent();
}

void CXTPControlComboBox::SetHideFlags(DWORD dwFlags)
{
    // Identical flags cause no relayout.
    if (dwFlags == m_dwHideFlags)
        return;
    CXTPControlPopup::SetHideFlags(dwFlags);
    UpdateEditVisibility();
    DelayLayoutParent();
}

void CXTPControlComboBox::UpdateEditVisibility()
{
    if (!m_pEdit || !m_pEdit->GetSafeHwnd())
        return;
    // The field shows only when the control is visible and its bar has a visible window. Hiding it
    // drops the focus first.
    const BOOL bShow = IsVisible() && m_pParent && m_pParent->GetSafeHwnd() &&
                       ::IsWindowVisible(m_pParent->GetSafeHwnd());
    if (!bShow && m_bFocused)
        SetFocused(FALSE);
    ::SetWindowPos(m_pEdit->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CXTPControlComboBox::SetRect(CRect rcControl)
{
    const HWND hWndBar = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    HWND hWnd = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    // The field window is destroyed when a rebuild is flagged, when it has mirrored layout, or
    // when its parent is no longer the current bar. It is then created again below.
    if (hWnd && (m_bRecreateEdit || (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ||
                 ::GetParent(hWnd) != hWndBar))
    {
        DestroyEditWindow();
        hWnd = nullptr;
    }
    m_bRecreateEdit = FALSE;
    // With an unchanged rectangle, a field window (or no field at all) and no change of metrics,
    // only the visibility is refreshed.
    if (rcControl == m_rcControl && (hWnd || !m_pEdit) && !m_bMetricsChanged)
    {
        UpdateEditVisibility();
        return;
    }
    m_rcControl = rcControl;
    m_bMetricsChanged = FALSE;
    // The rectangle is kept even when no field window can be placed.
    if (!m_pEdit || !hWndBar)
        return;
    const CString strText = GetEditTextNoHint();
    if (!hWnd)
    {
        // The field is created as a child of the parent bar with the stored edit style. If
        // creation fails, the combo has no field window until the next SetRect.
        if (!m_pEdit->Create(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), m_pParent, 0))
            return;
        if (!GetEnabled())
            m_pEdit->EnableWindow(FALSE);
        if (m_dwShellAutoCompleteFlags)
            SetShellAutoComplete(m_dwShellAutoCompleteFlags);
    }
    m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetPaintManager()->iconFont.GetSafeHandle()), FALSE);
    m_pEdit->SetMargins(0, 0);
    UpdateCharFormat();
    // While the field has the focus its text is left alone. Otherwise the saved text goes in
    // through SetEditTextOrHint.
    if (::GetFocus() != m_pEdit->GetSafeHwnd())
        SetEditTextOrHint(strText);
    m_pEdit->m_bOnGlass = IsInRibbonCaption();
    // The field is inset by the label width plus 4 on the left, the button width plus 3 on the
    // right, and 3 at the top and bottom. A control at (0,0)-(200,22) with no label and a 14-pixel
    // button gets (4,3)-(183,19).
    CRect rcEdit(rcControl.left + m_nLabelWidth + 4, rcControl.top + 3, rcControl.right - (m_nButtonWidth + 3),
                 rcControl.bottom - 3);
    // An edit icon moves the field's left edge further in, as DrawEditText does.
    AdjustEditRect(rcEdit);
    m_pEdit->MoveWindow(rcEdit, TRUE);
    UpdateEditVisibility();
}

void CXTPControlComboBox::SetParent(CXTPCommandBar* pParent)
{
    // Leaving a bar destroys the field window, whose parent was that bar.
    if (!pParent)
        DestroyEditWindow();
    CXTPControlPopup::SetParent(pParent);
    OwnListWindow();
}

// The list window belongs to the site of the combo's bar, so that it stays
// above it.
void CXTPControlComboBox::OwnListWindow()
{
    CWnd* pSite = m_pParent ? m_pParent->GetSite() : nullptr;
    const HWND hWndSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    const HWND hWndList = m_pList ? m_pList->GetSafeHwnd() : nullptr;
    // Setting GWLP_HWNDPARENT on a popup window changes its owner, not its parent.
    if (hWndSite && hWndList && ::GetWindow(hWndList, GW_OWNER) != hWndSite)
        ::SetWindowLongPtrA(hWndList, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hWndSite));
}

void CXTPControlComboBox::OnRemoved()
{
    // Removal closes the list, drops the focus and hides the field before the base detaches the
    // action.
    if (GetDropDownBar()->IsTrackingMode())
        GetDropDownBar()->SetTrackingMode(FALSE);
    if (m_bFocused)
        SetFocused(FALSE);
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->ShowWindow(SW_HIDE);
    CXTPControlPopup::OnRemoved();
}

void CXTPControlComboBox::OnActionChanged(int nProperty)
{
    switch (nProperty)
    {
    // Action changes reach the field: its enabled state and colours, its visibility, and the hint
    // while the combo is unfocused.
    case CXTPControlAction::xtpActionEnabled:
        if (m_pEdit && m_pEdit->GetSafeHwnd())
            m_pEdit->EnableWindow(GetEnabled());
        UpdateCharFormat();
        break;
    case CXTPControlAction::xtpActionVisible:
        UpdateEditVisibility();
        break;
    case CXTPControlAction::xtpActionEditHint:
        if (!m_bFocused)
            ShowHintWhenEmpty();
        break;
    default:
        break;
    }
}

void CXTPControlComboBox::OnActionChanging(int nProperty)
{
    // The shown hint is cleared before the action's hint changes, so the old hint is not left in
    // the field as text.
    if (nProperty == CXTPControlAction::xtpActionEditHint)
        ClearShownHint();
}

CXTPImageManagerIcon* CXTPControlComboBox::GetEditIcon() const
{
    // An icon id of zero or less means no icon.
    if (m_nEditIconId <= 0)
        return nullptr;
    CXTPImageManager* pImageManager = GetImageManager();
    return pImageManager ? pImageManager->GetImage(static_cast<UINT>(m_nEditIconId), 16) : nullptr;
}

void CXTPControlComboBox::AdjustEditRect(CRect& rc)
{
    // The field starts 2 pixels past the icon, where DrawEditText puts the text.
    if (CXTPImageManagerIcon* pIcon = GetEditIcon())
        rc.left += pIcon->GetWidth() + 2;
}

void CXTPControlComboBox::DrawEditText(CDC* pDC, CRect rc)
{
    const BOOL bEnabled = GetEnabled();
    // A focused combo without a field is painted as selected: a highlight fill behind the text and
    // highlight text colour.
    if (!m_pEdit && bEnabled && m_bFocused)
        pDC->FillSolidRect(CRect(rc.left - 1, rc.top + 1, rc.right - 1, rc.bottom - 1),
                           GetPaintManager()->GetColor(COLOR_HIGHLIGHT));
    if (CXTPImageManagerIcon* pIcon = GetEditIcon())
    {
        CXTPStateImage& image = bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage();
        // The icon is centred vertically; a disabled combo uses the disabled image.
        pIcon->Draw(pDC, rc.left, rc.top + (rc.Height() - pIcon->GetHeight()) / 2, image);
        rc.left += pIcon->GetWidth() + 2;
    }
    // With a field window the field shows its own text. Only a combo without one draws the
    // selected item here, or the hint in grey when nothing is selected and the combo is enabled
    // and unfocused.
    if (m_pEdit)
        return;
    CXTPPaintManager* pPaintManager = GetPaintManager();
    const CString strText = GetListText();
    pDC->SetBkMode(TRANSPARENT);
    if (!strText.IsEmpty())
    {
        pDC->SetTextColor(pPaintManager->GetColor(m_bFocused && bEnabled ? COLOR_HIGHLIGHTTEXT
                                                  : bEnabled             ? COLOR_WINDOWTEXT
                                                                         : COLOR_GRAYTEXT));
        pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    else if (bEnabled && !m_bFocused && !GetEditHint().IsEmpty())
    {
        pDC->SetTextColor(pPaintManager->GetColor(COLOR_GRAYTEXT));
        pDC->DrawText(GetEditHint(), rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void CXTPControlComboBox::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControlPopup::DoPropExchange(pPX);
    const UINT nSchema = pPX->GetSchema();
    BOOL bDropDown = m_bDropDown;
    // Dropdown, width and combo style go through locals and are applied only on loading. Later
    // entries exist only from schema 9 and from schema 17.
    PX_Bool(pPX, "DropDown", bDropDown, TRUE);
    LONG nWidth = m_nWidth;
    PX_Long(pPX, "Width", nWidth, 0);
    LONG nComboStyle = m_nComboStyle;
    PX_Long(pPX, "ComboStyle", nComboStyle, 0);
    if (nSchema > 8)
    {
        PX_String(pPX, "EditHint", m_strEditHint, "");
        LONG nFlags = static_cast<LONG>(m_dwShellAutoCompleteFlags);
        PX_Long(pPX, "ShellAutoCompleteFlags", nFlags, 0);
        m_dwShellAutoCompleteFlags = static_cast<DWORD>(nFlags);
        PX_Bool(pPX, "AutoComplete", m_bAutoComplete, FALSE);
        LONG nIconId = m_nEditIconId;
        PX_Long(pPX, "EditIconId", nIconId, 0);
        m_nEditIconId = nIconId;
        LONG nItemCount = m_nDropDownItemCount;
        // A missing entry gives a drop-down count of 12.
        PX_Long(pPX, "DropDownItemCount", nItemCount, 12);
        m_nDropDownItemCount = nItemCount;
    }
    if (nSchema > 16)
    {
        LONG nStyle = static_cast<LONG>(m_dwEditStyle);
        PX_Long(pPX, "EditStyle", nStyle, 0);
        m_dwEditStyle = static_cast<DWORD>(nStyle);
    }
    if (!pPX->IsLoading())
        return;
    // Loading applies the dropdown style, which may create or free the field object, and then
    // applies the shell flags again.
    m_nWidth = nWidth;
    m_nComboStyle = nComboStyle;
    SetDropDown(bDropDown);
    SetShellAutoComplete(m_dwShellAutoCompleteFlags);
}

void CXTPControlComboBox::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    // The popup's copy would share (or clone) the source's list: this combo
    // keeps its own list, and takes another drop-down (a gallery) as the
    // popup copies it.
    CXTPControlPopup::Copy(pControl, bRecursive);
    CXTPControlComboBox* pCombo = dynamic_cast<CXTPControlComboBox*>(pControl);
    if (!pCombo || pCombo->GetDropDownBar() == pCombo->m_pList)
        SetCommandBar(m_pList);
    if (!pCombo)
        return;
    m_dwEditStyle = pCombo->m_dwEditStyle;
    m_nComboStyle = pCombo->m_nComboStyle;
    // The source's field text is read through GetEditText, so text typed into its window counts
    // too.
    m_strEditText = pCombo->GetEditText();
    m_strEditHint = pCombo->m_strEditHint;
    SetDropDown(pCombo->m_bDropDown);
    m_bAutoComplete = pCombo->m_bAutoComplete;
    m_dwShellAutoCompleteFlags = pCombo->m_dwShellAutoCompleteFlags;
    m_nEditIconId = pCombo->m_nEditIconId;
    m_nDropDownItemCount = pCombo->m_nDropDownItemCount;
    // The items are copied one by one from the source's own list, even when the source uses
    // another drop-down.
    for (int i = 0; i < pCombo->GetCount(); i++)
    {
        CString strItem;
        pCombo->m_pList->GetText(i, strItem);
        m_pList->AddString(strItem);
    }
}
