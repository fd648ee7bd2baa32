/*
 * Implements the edit-box command-bar control and its child edit window. The control makes its
 * CXTPControlEditCtrl object on the first SetRect. The window itself is created only once the bar
 * has a window, and it is recreated when flagged, mirrored right-to-left or moved to another bar.
 * The text is cached in m_strText and read again from the window only after EN_CHANGE has marked
 * the cache dirty. Focus is tracked per control in m_bFocused and as a per-thread count that
 * OnMouseHover consults, so every SetFocused(TRUE) is matched by a FALSE; window destruction and
 * the destructor both give the count back. Spin buttons step the value in a modal capture loop
 * that uses a replaceable clock, and shell auto-completion goes through a library loaded at run
 * time.
 */
#include "CXTPControlEdit.h"

#include "AfxMessageMap.h"
#include "AfxWindowMessages.h"
#include "CArchive.h"
#include "CProcessLocal.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControlAction.h"
#include "CXTPPaintManager.h"
#include "CXTPPropExchange.h"
#include "XTPSpinSteps.h"

#include <richedit.h>

IMPLEMENT_SERIAL(CXTPControlEdit, CXTPControl, VERSIONABLE_SCHEMA | 23)

namespace
{

// The time source that TrackSpin uses to grow its steps; null means GetTickCount.
CXTPControlEdit::PFNCLOCK g_pfnClock = nullptr;
// Library name used by Apply; null loads shlwapi.dll.
LPCSTR g_lpszShellLibrary = nullptr;

DWORD Now()
{
    return g_pfnClock ? g_pfnClock() : ::GetTickCount();
}

// Holds a reference on a control for a loop that may see it removed.
class CEditReference
{
public:
    // The reference is taken at construction and dropped at scope exit, so every return from
    // TrackSpin after this point releases it.
    explicit CEditReference(CXTPControl* pControl) : m_pControl(pControl) { m_pControl->InternalAddRef(); }
    ~CEditReference() { m_pControl->InternalRelease(); }
    // Copying would release twice for a single add.
    CEditReference(const CEditReference&) = delete;
    CEditReference& operator=(const CEditReference&) = delete;

private:
    CXTPControl* m_pControl;
};

// The CNoTrackObject base lets CThreadLocal allocate one counter per thread.
struct CFocusedCount : public CNoTrackObject
{
    int nCount = 0;
};
CThreadLocal<CFocusedCount> g_focusedCount;

}  // namespace

// Returns a reference, so callers change the calling thread's count in place; controls focused on
// other threads are not counted.
int& XTPFocusedControlCount()
{
    return g_focusedCount.GetData()->nCount;
}

// The shell auto-completer ---------------------------------------------------

void CXTPShellAutoComplete::SetLibrarySeam(LPCSTR lpszLibrary)
{
    g_lpszShellLibrary = lpszLibrary;
}

HRESULT CXTPShellAutoComplete::Apply(HWND hWndEdit, DWORD dwFlags)
{
    // The library is loaded on every call, and each successful call leaves one more load
    // reference.
    HMODULE hModule = ::LoadLibraryA(g_lpszShellLibrary ? g_lpszShellLibrary : "shlwapi.dll");
    if (!hModule)
        return E_FAIL;
    typedef HRESULT(WINAPI * PFNSHAUTOCOMPLETE)(HWND, DWORD);
    PFNSHAUTOCOMPLETE pfn = reinterpret_cast<PFNSHAUTOCOMPLETE>(
        reinterpret_cast<void*>(::GetProcAddress(hModule, "SHAutoComplete")));
    // A missing export gives E_FAIL, the same as a missing library.
    const HRESULT hr = pfn ? pfn(hWndEdit, dwFlags) : E_FAIL;
    // The completer that the call attached lives in the library: it stays
    // loaded for the rest of the process unless the call failed.
    if (FAILED(hr))
        ::FreeLibrary(hModule);
    return hr;
}

// The box window --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTPControlEditCtrl, CXTPEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_CONTROL_REFLECT(EN_CHANGE, OnEditChange)
END_MESSAGE_MAP()

void CXTPControlEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    // In customize mode the focus message is swallowed: neither the control nor Default sees it.
    if (m_pControl && m_pControl->IsCustomizeMode())
        return;
    if (m_pControl)
        m_pControl->OnEditSetFocus(pOldWnd);
    // The caret goes to the start and is scrolled into view, so long text shows its beginning. The
    // whole text is then selected by a posted message, which runs after the messages already
    // queued.
    Default();
    SendMessage(EM_SETSEL, 0, 0);
    SendMessage(EM_SCROLLCARET);
    PostMessage(EM_SETSEL, 0, -1);
}

void CXTPControlEditCtrl::OnKillFocus(CWnd*)
{
    Default();
    if (m_pControl)
        m_pControl->OnEditKillFocus();
}

void CXTPControlEditCtrl::OnDestroy()
{
    if (m_pControl)
    {
        CString strText;
        GetWindowText(strText);
        // The window's last text is kept in the control, so GetRawText still returns it after the
        // window is gone.
        m_pControl->m_strText = strText;
        m_pControl->m_bTextDirty = FALSE;
        // A focused box that goes gives the focus count back.
        if (m_pControl->m_bFocused)
            m_pControl->SetFocused(FALSE);
    }
    Default();
}

void CXTPControlEditCtrl::OnLButtonDown(UINT, CPoint)
{
    // In customize mode a left click is not handled by the edit window.
    if (!m_pControl || !m_pControl->IsCustomizeMode())
        Default();
}

void CXTPControlEditCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CXTPCommandBar* pBar = m_pControl ? m_pControl->GetParent() : nullptr;
    if (pBar && m_pControl->IsCustomizeMode())
    {
        ::MapWindowPoints(GetSafeHwnd(), pBar->GetSafeHwnd(), &point, 1);
        // In customize mode the right click goes to the bar, in the bar's coordinates.
        pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    // The control takes the focus before any context menu shows.
    if (m_pControl)
        m_pControl->SetFocused(TRUE);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The edit's own handling (Default) runs only when ShowContextMenu shows no menu.
    if (!m_pControl || !ShowContextMenu(m_pControl, ptScreen))
        Default();
}

void CXTPControlEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    CXTPCommandBar* pBar = m_pControl ? m_pControl->GetParent() : nullptr;
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    ::MapWindowPoints(GetSafeHwnd(), pBar->GetSafeHwnd(), &point, 1);
    // Mouse moves over the box reach the bar in the bar's coordinates.
    pBar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CXTPControlEditCtrl::OnEditChange()
{
    if (!m_pControl)
        return;
    // Every change marks the cache stale, including changes made by SetWindowText.
    m_pControl->m_bTextDirty = TRUE;
    // Only changes made while the box has the focus are passed to OnEditChanged; changes made
    // while unfocused only mark the cache.
    if (::GetFocus() == GetSafeHwnd())
        m_pControl->OnEditChanged();
    SetMargins(0, 0);
    // The colours are applied again because GetCharFormat depends on whether the hint is shown.
    m_pControl->UpdateCharFormat();
}

// The control --------------------------------------------------------------------

void CXTPControlEdit::SetClockSeam(PFNCLOCK pfnClock)
{
    g_pfnClock = pfnClock;
}

CXTPControlEdit::CXTPControlEdit()
{
    m_controlType = xtpControlEdit;
    // Default width before any layout or stored Width.
    m_nWidth = 100;
}

CXTPControlEdit::~CXTPControlEdit()
{
    // The window is destroyed while m_pEdit and its m_pControl are still valid, so OnDestroy can
    // save the text and give the focus back.
    DestroyEditWindow();
    // If OnDestroy already gave the focus back, m_bFocused is FALSE here and the count is not
    // decremented twice.
    if (m_bFocused)
    {
        m_bFocused = FALSE;
        // Decremented directly rather than through SetFocused, so the destructor sends no site
        // notification and no redraw.
        XTPFocusedControlCount()--;
    }
    delete m_pEdit;
    delete m_pAutoComplete;
}

void CXTPControlEdit::DestroyEditWindow()
{
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->DestroyWindow();
}

CString CXTPControlEdit::GetRawText() const
{
    // The window is read only when EN_CHANGE has marked the cache stale; otherwise the stored text
    // is returned, including after the window is gone.
    if (m_pEdit && m_pEdit->GetSafeHwnd() && m_bTextDirty)
    {
        m_pEdit->GetWindowText(m_strText);
        m_bTextDirty = FALSE;
    }
    return m_strText;
}

void CXTPControlEdit::SetRawText(const CString& strText)
{
    if (m_pEdit && m_pEdit->GetSafeHwnd())
    {
        CString strWindow;
        m_pEdit->GetWindowText(strWindow);
        // Equal text leaves the window alone, so no EN_CHANGE is raised.
        if (strWindow != strText)
        {
            // Emptied first so that the box reports the change.
            m_pEdit->SetWindowText("");
            m_pEdit->SetWindowText(strText);
        }
    }
    // The cache is set and marked clean directly, because the window now holds the same text even
    // though EN_CHANGE marked it dirty.
    m_strText = strText;
    m_bTextDirty = FALSE;
    UpdateCharFormat();
}

void CXTPControlEdit::SetShellAutoComplete(DWORD dwFlags)
{
    m_dwShellAutoCompleteFlags = dwFlags;
    // Any earlier helper object is dropped. The flags are kept even when they cannot be applied
    // yet, and SetRect applies them once the window exists.
    delete m_pAutoComplete;
    m_pAutoComplete = nullptr;
    if (!m_pEdit || !m_pEdit->GetSafeHwnd() || dwFlags == 0)
        return;
    // The helper object exists only after SHAutoComplete succeeded.
    if (SUCCEEDED(CXTPShellAutoComplete::Apply(m_pEdit->GetSafeHwnd(), dwFlags)))
        m_pAutoComplete = new CXTPShellAutoComplete;
}

CRect CXTPControlEdit::GetSpinButtonsRect() const
{
    if (!m_bShowSpinButtons)
        return CRect();
    // A 17-pixel-wide strip along the right edge, 1 pixel in from the top, right and bottom: for a
    // control spanning x 0 to 100 and y 0 to 22 it is (82,1)-(99,21).
    return CRect(m_rcControl.right - 18, m_rcControl.top + 1, m_rcControl.right - 1, m_rcControl.bottom - 1);
}

void CXTPControlEdit::ShowSpinButtons(BOOL bShow)
{
    m_bShowSpinButtons = bShow;
    // Forces the next SetRect to lay the window out again even with an unchanged rectangle, since
    // the box's right edge depends on the spin buttons.
    m_bNeedsRefresh = TRUE;
}

void CXTPControlEdit::SetReadOnly(BOOL bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->SetReadOnly(bReadOnly);
}

BOOL CXTPControlEdit::ShowsIcon() const
{
    const BOOL bImage = GetImage(16) != nullptr;
    // Inside popup bars any 16-pixel image is shown; on other bars only an icon style shows it.
    if (m_pParent && m_pParent->GetType() == xtpBarTypePopup)
        return bImage;
    const int nStyle = GetStyle();
    return (nStyle == xtpButtonIcon || nStyle == xtpButtonIconAndCaption) && bImage;
}

void CXTPControlEdit::GetCharFormat(COLORREF& clrText, COLORREF& clrBack)
{
    CXTPPaintManager* pPaintManager = GetPaintManager();
    // Grey while disabled or while the hint fills the box.
    const BOOL bGrey = !GetEnabled() || IsHintShown();
    clrText = pPaintManager->GetColor(bGrey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    clrBack = pPaintManager->GetEditBackColor(this);
}

void CXTPControlEdit::UpdateCharFormat()
{
    if (!m_pEdit || !m_pEdit->GetSafeHwnd())
        return;
    COLORREF clrText = 0;
    COLORREF clrBack = 0;
    GetCharFormat(clrText, clrBack);
    m_pEdit->ApplyCharFormat(clrText, clrBack);
}

void CXTPControlEdit::SetEnabled(int bEnabled)
{
    CXTPControl::SetEnabled(bEnabled);
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->EnableWindow(GetEnabled());
    UpdateCharFormat();
}

void CXTPControlEdit::SetFocused(BOOL bFocused)
{
    // A call with the current state does nothing, which keeps the focus count balanced.
    if (bFocused == m_bFocused)
        return;
    m_bFocused = bFocused;
    const HWND hWndEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    if (bFocused)
    {
        // The focus moves into the box. Its OnEditSetFocus then finds m_bFocused already set, so
        // the nested SetFocused returns at once.
        if (hWndEdit && ::GetFocus() != hWndEdit)
            ::SetFocus(hWndEdit);
        if (m_pParent && m_pParent->GetSafeHwnd())
        {
            // The bar enters tracking mode and selects this control while the box holds the focus.
            m_pParent->SetTrackingMode(TRUE, FALSE, FALSE);
            m_pParent->SetSelected(m_nIndex, FALSE);
        }
        XTPFocusedControlCount()++;
        NotifySite(XTP_EN_SETFOCUS);
    }
    else
    {
        // The focus goes back to the bar only if the box still holds it; if it has already moved
        // elsewhere, it stays there.
        if (hWndEdit && ::GetFocus() == hWndEdit && m_pParent && m_pParent->GetSafeHwnd())
            ::SetFocus(m_pParent->GetSafeHwnd());
        XTPFocusedControlCount()--;
        NotifySite(XTP_EN_KILLFOCUS);
    }
    RedrawParent();
}

BOOL CXTPControlEdit::SetSelected(int bSelected)
{
    const BOOL bChanged = CXTPControl::SetSelected(bSelected);
    // Losing the selection also drops the focus.
    if (bSelected == 0)
        SetFocused(FALSE);
    UpdateCharFormat();
    return bChanged;
}

void CXTPControlEdit::UpdateWindowVisibility()
{
    if (!m_pEdit || !m_pEdit->GetSafeHwnd())
        return;
    const BOOL bShow = IsVisible() && m_pParent && m_pParent->GetSafeHwnd() &&
                       ::IsWindowVisible(m_pParent->GetSafeHwnd());
    // A hidden box cannot keep the focus, so the control is unfocused before the window hides.
    if (!bShow && m_bFocused)
        SetFocused(FALSE);
    ::SetWindowPos(m_pEdit->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CXTPControlEdit::SetRect(CRect rcControl)
{
    if (!m_pEdit)
    {
        // The window object is made on the first layout; the window itself is created once the bar
        // has a window.
        m_pEdit = CreateEditWindowObject();
        m_pEdit->m_pControl = this;
    }
    const HWND hWndBar = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    HWND hWnd = m_pEdit->GetSafeHwnd();
    // An existing window is destroyed and made again when m_bRecreateWindow is set, when it is
    // mirrored right-to-left, or when its parent is not the current bar.
    if (hWnd && (m_bRecreateWindow || (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ||
                 ::GetParent(hWnd) != hWndBar))
    {
        DestroyEditWindow();
        hWnd = nullptr;
    }
    m_bRecreateWindow = FALSE;
    // With the same rectangle, a kept window and no refresh pending, only the visibility is
    // updated.
    if (rcControl == m_rcControl && hWnd && !m_bNeedsRefresh)
    {
        UpdateWindowVisibility();
        return;
    }
    m_rcControl = rcControl;
    if (!hWndBar)
        return;
    if (!hWnd)
    {
        // If creation fails, the control stays without a window until the next layout tries again.
        if (!m_pEdit->Create(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), m_pParent, 0))
            return;
        hWnd = m_pEdit->GetSafeHwnd();
        if (!GetEnabled())
            m_pEdit->EnableWindow(FALSE);
        // Flags set before the window existed are applied now.
        if (m_dwShellAutoCompleteFlags)
            SetShellAutoComplete(m_dwShellAutoCompleteFlags);
    }
    CXTPPaintManager* pPaintManager = GetPaintManager();
    m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPaintManager->regularFont.GetSafeHandle()), FALSE);
    m_pEdit->SetMargins(0, 0);
    UpdateCharFormat();
    // An unfocused box is refreshed from the control's text; a focused box keeps what is being
    // typed.
    if (!m_bFocused)
        SetEditText(GetEditText());
    m_pEdit->SetReadOnly(m_bReadOnly);
    // The box starts 4 pixels right of the label, sits 3 pixels in from the top and bottom, and
    // ends 20 pixels from the right with spin buttons or 3 without. A control spanning x 0 to 150
    // and y 0 to 22, with a 40-pixel label and spin buttons, gives (44,3)-(130,19).
    const CRect rcEdit(rcControl.left + m_nLabelWidth + 4, rcControl.top + 3,
                       rcControl.right - (m_bShowSpinButtons ? 20 : 3), rcControl.bottom - 3);
    m_pEdit->MoveWindow(rcEdit, TRUE);
    UpdateWindowVisibility();
    m_bNeedsRefresh = FALSE;
}

BOOL CXTPControlEdit::IsCaptionVisible() const
{
    // Popup bars always show the caption.
    if (m_pParent && m_pParent->GetType() == xtpBarTypePopup)
        return TRUE;
    if (GetCaption().IsEmpty())
        return FALSE;
    const int nStyle = GetStyle();
    if (nStyle == xtpButtonCaption || nStyle == xtpButtonIconAndCaption || nStyle == xtpButtonIconAndCaptionBelow)
        return TRUE;
    // For other styles the caption shows only with HasLabel set.
    return m_bHasLabel;
}

BOOL CXTPControlEdit::Compare(CXTPControl* pOther)
{
    return CXTPControl::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CXTPControlEdit));
}

void CXTPControlEdit::SetHideFlags(DWORD dwFlags)
{
    if (dwFlags == m_dwHideFlags)
        return;
    CXTPControl::SetHideFlags(dwFlags);
    UpdateWindowVisibility();
    DelayLayoutParent();
}

// Vertically docked bars hide the control with hide flag 4, the bit that
// ribbon groups use for their own hiding.
void CXTPControlEdit::PrepareLayout(DWORD dwMode)
{
    const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
    const DWORD dwFlags = bVertical ? (m_dwHideFlags | xtpHideRibbonGroup) : (m_dwHideFlags & ~xtpHideRibbonGroup);
    SetHideFlags(dwFlags);
}

void CXTPControlEdit::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControl::DoPropExchange(pPX);
    const UINT nSchema = pPX->GetSchema();
    if (nSchema > 5)
    {
        PX_Bool(pPX, "HasLabel", m_bHasLabel, FALSE);
        // Kept here as well as among every control's keys: the stored
        // layout has both.
        LONG nWidth = m_nWidth;
        PX_Long(pPX, "Width", nWidth, 0);
        m_nWidth = nWidth;
    }
    if (nSchema > 7)
        PX_Bool(pPX, "ReadOnly", m_bReadOnly, FALSE);
    if (nSchema > 8)
    {
        // Copied into locals and written back only when loading, so storing leaves the hint and
        // the flags untouched.
        CString strHint = m_strEditHint;
        PX_String(pPX, "EditHint", strHint, "");
        LONG nFlags = static_cast<LONG>(m_dwShellAutoCompleteFlags);
        PX_Long(pPX, "ShellAutoCompleteFlags", nFlags, 0);
        if (pPX->IsLoading())
        {
            m_strEditHint = strHint;
            m_dwShellAutoCompleteFlags = static_cast<DWORD>(nFlags);
        }
    }
    if (nSchema > 16)
    {
        LONG nStyle = static_cast<LONG>(m_dwEditStyle);
        PX_Long(pPX, "EditStyle", nStyle, 0);
        m_dwEditStyle = static_cast<DWORD>(nStyle);
    }
    if (nSchema > 18)
        PX_Bool(pPX, "ShowSpinButtons", m_bShowSpinButtons, FALSE);
    // After loading, the flags are applied to an existing window, or kept for SetRect to apply.
    if (pPX->IsLoading())
        SetShellAutoComplete(m_dwShellAutoCompleteFlags);
}

void CXTPControlEdit::SetParent(CXTPCommandBar* pParent)
{
    // When the control leaves its bar, the window is destroyed while the old parent is still set;
    // the window object stays for the next SetRect.
    if (!pParent)
        DestroyEditWindow();
    CXTPControl::SetParent(pParent);
}

void CXTPControlEdit::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControl::Copy(pControl, bRecursive);
    CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
    if (!pEdit)
        return;
    m_dwEditStyle = pEdit->m_dwEditStyle;
    m_strEditHint = pEdit->m_strEditHint;
    // Goes through SetEditText so that an existing window shows the text too.
    SetEditText(pEdit->GetEditText());
    m_bHasLabel = pEdit->m_bHasLabel;
    SetReadOnly(pEdit->m_bReadOnly);
    // The flags are copied but not applied; the next window creation applies them.
    m_dwShellAutoCompleteFlags = pEdit->m_dwShellAutoCompleteFlags;
    m_bShowSpinButtons = pEdit->m_bShowSpinButtons;
}

void CXTPControlEdit::OnRemoved()
{
    // Unfocused first, so the focus count and the bar's focus are restored before the window
    // hides.
    if (m_bFocused)
        SetFocused(FALSE);
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->ShowWindow(SW_HIDE);
    CXTPControl::OnRemoved();
}

void CXTPControlEdit::OnActionChanged(int nProperty)
{
    switch (nProperty)
    {
    case CXTPControlAction::xtpActionEnabled:
        if (m_pEdit && m_pEdit->GetSafeHwnd())
            m_pEdit->EnableWindow(GetEnabled());
        UpdateCharFormat();
        break;
    case CXTPControlAction::xtpActionVisible:
        UpdateWindowVisibility();
        break;
    case CXTPControlAction::xtpActionEditHint:
        // A focused box keeps its text; the new hint shows once the box loses the focus.
        if (!m_bFocused)
            ShowHintWhenEmpty();
        break;
    default:
        break;
    }
}

void CXTPControlEdit::OnActionChanging(int nProperty)
{
    // The hint being shown is cleared before the action's hint changes, so the box is not left
    // holding the old hint.
    if (nProperty == CXTPControlAction::xtpActionEditHint)
        ClearShownHint();
}

void CXTPControlEdit::OnEditSetFocus(CWnd*)
{
    ClearShownHint();
    // Escape restores the text saved here.
    m_strTextAtFocus = GetEditText();
    // A popup open on the bar closes when the box takes the focus.
    if (m_pParent && m_pParent->GetPopupedIndex() != -1)
        m_pParent->SetPopuped(-1);
    SetFocused(TRUE);
}

void CXTPControlEdit::OnEditKillFocus()
{
    ShowHintWhenEmpty();
    SetFocused(FALSE);
}

BOOL CXTPControlEdit::OnFocusedKeyDown(UINT nChar, UINT nFlags)
{
    // The result is 0 when the control does not take the key, 1 when it has handled it, and 2
    // while an IME is composing or when TranslateEditKey declines the key.
    if (!m_bFocused || !m_pEdit || !m_pEdit->GetSafeHwnd())
        return 0;
    if (m_pEdit->IsComposing())
        return 2;
    switch (nChar)
    {
    case VK_TAB:
    case VK_RETURN:
        return 0;
    case VK_ESCAPE:
    {
        const BOOL bPopup = m_pParent && m_pParent->GetType() == xtpBarTypePopup;
        SetEditText(m_strTextAtFocus);
        SetFocused(FALSE);
        // Escape restores the text from focus time and unfocuses; it counts as handled only in
        // popup bars.
        return bPopup ? 1 : 0;
    }
    default:
        break;
    }
    // Alt with a letter (Ctrl up) may name a control: the command bars' access keys.
    if (::GetKeyState(VK_MENU) < 0 && ::GetKeyState(VK_CONTROL) >= 0)
    {
        CXTPCommandBars* pCommandBars = GetCommandBars();
        if (pCommandBars && pCommandBars->ProcessAccessKey(nChar))
            return 1;
    }
    switch (nChar)
    {
    case VK_UP:
    case VK_DOWN:
        if (!m_bShowSpinButtons)
            break;
        // Up and down step the value by one while spin buttons are shown, and the new value is
        // then selected whole.
        OnSpin(1, nChar == VK_UP ? +1 : -1);
        if (m_pEdit && ::GetFocus() == m_pEdit->GetSafeHwnd())
        {
            m_pEdit->SetSel(0, -1);
            m_pEdit->SendMessage(EM_SCROLLCARET);
        }
        return 1;
    default:
        break;
    }
    return m_pEdit->TranslateEditKey(nChar, nFlags) ? 1 : 2;
}

void CXTPControlEdit::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (IsCustomizeMode())
    {
        // Customize mode closes any popup, clears the selection and starts dragging the control.
        if (m_pParent)
        {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
        }
        StartCustomizeDrag(pt);
        return;
    }
    if (bKeyboard)
    {
        // A keyboard click on a focused box executes it; otherwise it focuses the box.
        if (m_pEdit && ::GetFocus() == m_pEdit->GetSafeHwnd())
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    // A click in the spin strip of an enabled control spins instead of focusing.
    if (GetEnabled() && GetSpinButtonsRect().PtInRect(pt))
    {
        TrackSpin(pt);
        return;
    }
    SetFocused(TRUE);
}

void CXTPControlEdit::OnMouseMove(CPoint point)
{
    if (!GetEnabled() || !m_bShowSpinButtons || !m_bSelected)
        return;
    const CRect rcSpin = GetSpinButtonsRect();
    const int nMid = (rcSpin.top + rcSpin.bottom) / 2;
    // m_bSelected holds a state: 3 and 4 mark the upper and lower spin halves as hot, and 1 marks
    // the rest of the control.
    int nSelected = m_bSelected;
    if (rcSpin.PtInRect(point))
        nSelected = point.y < nMid ? 3 : 4;
    else if (m_bSelected == 3 || m_bSelected == 4)
        nSelected = 1;
    if (nSelected != m_bSelected)
    {
        m_bSelected = nSelected;
        RedrawParent(FALSE);
    }
}

void CXTPControlEdit::OnMouseHover()
{
    // While any edit control on this thread has the focus, hovering does not reach the base
    // handling.
    if (XTPFocusedControlCount() > 0)
        return;
    CXTPControl::OnMouseHover();
}

BOOL CXTPControlEdit::OnSpin(int nStep, int nDirection)
{
    NMXTPUPDOWN record = {};
    record.iDelta = nStep * nDirection;
    // A nonzero reply from the site cancels the step.
    if (NotifySite(nullptr, nDirection > 0 ? XTP_UDN_SPINUP : XTP_UDN_SPINDOWN, &record.hdr) != 0)
        return FALSE;
    CString strValue;
    // The stepped value is written as a decimal integer, and the site is then told to execute.
    strValue.Format("%i", CXTPSpinSteps::Spin(GetEditText(), nStep, nDirection));
    SetEditText(strValue);
    NotifySite(XTP_CN_EXECUTE);
    return TRUE;
}

// The held spin button: one step at once, then a repeat after 530 ms and
// every 100 ms after that, with steps that grow while the clock runs. The
// loop ends when the button is released, the capture goes, the control
// leaves its bar or a quit arrives (posted again with its code).
void CXTPControlEdit::TrackSpin(CPoint point)
{
    CXTPCommandBar* pBar = m_pParent;
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    const HWND hWndBar = pBar->GetSafeHwnd();
    // Keeps the control alive through the nested message loop.
    CEditReference reference(this);

    const CRect rcSpin = GetSpinButtonsRect();
    const int nMid = (rcSpin.top + rcSpin.bottom) / 2;
    const BOOL bUp = point.y < nMid;
    const int nDirection = bUp ? +1 : -1;
    const int nState = bUp ? 3 : 4;
    const CRect rcHalf = bUp ? CRect(rcSpin.left, rcSpin.top, rcSpin.right, nMid)
                             : CRect(rcSpin.left, nMid, rcSpin.right, rcSpin.bottom);

    if (pBar->GetSelectedIndex() != m_nIndex)
        pBar->SetSelected(m_nIndex, FALSE);
    m_bSelected = nState;
    m_bPressed = nState;
    RedrawParent(FALSE);
    OnSpin(1, nDirection);
    // The first step's notifications may have removed the control from its bar; in that case no
    // loop starts.
    if (m_pParent != pBar)
        return;

    ::SetCapture(hWndBar);
    ::SetTimer(hWndBar, kTimerSpin, CXTPSpinSteps::kFirstDelayMs, nullptr);
    // The step size grows with the time since the press, or since the pointer last crossed into or
    // out of the pressed half.
    DWORD dwClockStart = Now();
    BOOL bFirstTick = TRUE;
    while (::GetCapture() == hWndBar && m_pParent == pBar)
    {
        MSG msg;
        // GetMessage returns 0 for WM_QUIT.
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (!bGot || msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Releasing the button ends the loop wherever the pointer is.
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWndBar)
        {
            const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            // Only the pressed half counts as hot; leaving it sets the state to 0, which pauses
            // stepping.
            const int nSelected = rcHalf.PtInRect(pt) ? nState : 0;
            if (nSelected != m_bSelected)
            {
                m_bSelected = nSelected;
                dwClockStart = Now();
                RedrawParent(FALSE);
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.wParam == kTimerSpin && msg.hwnd == hWndBar)
        {
            // Timer ticks step only while the pointer is over the pressed half.
            if (m_bSelected)
                OnSpin(CXTPSpinSteps::StepForElapsed(static_cast<long long>(Now() - dwClockStart)), nDirection);
            // After the first delay, the timer switches once to the repeat period.
            if (bFirstTick && m_pParent == pBar)
            {
                ::SetTimer(hWndBar, kTimerSpin, CXTPSpinSteps::kRepeatMs, nullptr);
                bFirstTick = FALSE;
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }

    if (::IsWindow(hWndBar))
        ::KillTimer(hWndBar, kTimerSpin);
    m_bPressed = 0;
    if (::GetCapture() == hWndBar)
        ::ReleaseCapture();
    if (m_pParent != pBar)
        return;
    // A state still on the pressed half or cleared becomes 1 or 0; any other value set by
    // dispatched code is kept.
    if (m_bSelected == 0 || m_bSelected == nState)
        m_bSelected = m_bSelected ? 1 : 0;
    RedrawParent(FALSE);
    // Non-popup bars leave tracking mode unless the box holds the focus.
    if (pBar->GetType() != xtpBarTypePopup && !m_bFocused)
        pBar->SetTrackingMode(FALSE);
}
