/*
 * Implements the edit that the grid lends to the selected item. Create binds it to an item and
 * rebuilds the window only when a style bit outside the mutable set differs or a right-to-left
 * switch marked it stale. It then loads the item's font, text and mask. Escape restores the
 * starting text and sets the cancel flag. Escape and Enter both hand the focus to the view, and
 * the edit's focus loss makes the item validate. Up, Down and double-click step through the item's
 * constraints, and text changes go to the owner as XTP_PGN_EDIT_CHANGED.
 */
#include "CXTPPropertyGridInplaceEdit.h"

#include "AfxWindowMessages.h"
#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridPaintManager.h"
#include "CXTPPropertyGridView.h"

IMPLEMENT_DYNAMIC(CXTPPropertyGridInplaceEdit, CEdit)

namespace {

// Style bits that may differ without making the window again.
const DWORD kMutableStyles = WS_CHILD | WS_VISIBLE | ES_READONLY | ES_CENTER | ES_RIGHT;

} // namespace

// Edit notifications come back reflected from the parent, so the edit handles its own focus and
// change events.
BEGIN_MESSAGE_MAP(CXTPPropertyGridInplaceEdit, CXTMaskEditBase)
    ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetFocusReflect)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusReflect)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChangeReflect)
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_STYLECHANGED, OnStyleChanged)
END_MESSAGE_MAP()

CXTPPropertyGridInplaceEdit::~CXTPPropertyGridInplaceEdit()
{
    DestroyWindow();
}

void CXTPPropertyGridInplaceEdit::SetValue(LPCTSTR lpszValue)
{
    // Only stores the text; it appears on the next Create and is what Escape restores.
    m_strValue = lpszValue;
}

void CXTPPropertyGridInplaceEdit::Hide()
{
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

void CXTPPropertyGridInplaceEdit::HideWindow()
{
    // The item and view are cleared first, so focus and change messages raised while hiding no
    // longer reach the old item.
    m_pGrid = nullptr;
    m_pItem = nullptr;
    m_bEditMode = FALSE;
    m_strValue.Empty();
    if (!GetSafeHwnd())
        return;
    SetWindowText("");
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

BOOL CXTPPropertyGridInplaceEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CXTPPropertyGridInplaceEdit::Create(CXTPPropertyGridItem* pItem, const RECT& rect)
{
    if (!pItem || !pItem->GetGridView())
        return;
    m_pGrid = pItem->GetGridView();
    m_pItem = pItem;
    m_bEditMode = FALSE;
    m_bActivated = FALSE;
    m_bCancel = FALSE;

    DWORD dwStyle = pItem->GetEditStyle();
    // Example: a difference only in ES_READONLY keeps the window, while a difference in
    // ES_MULTILINE, which is outside the mutable set, forces a new one.
    if (GetSafeHwnd() && ((GetStyle() ^ dwStyle) & ~kMutableStyles))
        m_bCreateEx = TRUE;
    if (m_bCreateEx && GetSafeHwnd())
        DestroyWindow();
    // If creation fails, the edit keeps the item but stays out of edit mode, so no change
    // notification is sent.
    if (!GetSafeHwnd() && !Create(dwStyle, rect, m_pGrid, 0))
        return;
    m_bCreateEx = FALSE;

    // A limit of zero lifts the default text limit to the maximum.
    SendMessage(EM_SETLIMITTEXT, 0);
    if (CXTPPropertyGridPaintManager* pPaintManager = m_pGrid->GetPaintManager())
        SetFont(pPaintManager->GetItemFont(pItem, TRUE), TRUE);
    SetWindowText(m_strValue);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetMargins(3, 3);

    // The mask flag is reset on every Create, so one masked item's mask is not left on for the
    // next, unmasked item.
    m_bMaskEnabled = pItem->IsMasked();
    if (pItem->IsMasked())
    {
        // The item's literal is written with its own prompt character.
        m_chPrompt = pItem->GetPromptChar();
        SetMask(pItem->GetMask(), pItem->GetLiteral(), pItem->GetValue());
        SetPromptChar(pItem->GetPromptChar(), TRUE);
    }
    m_bEditMode = TRUE;
}

void CXTPPropertyGridInplaceEdit::SetPromptChar(char ch, BOOL bUpdate)
{
    // Nothing is replaced when the character is unchanged.
    if (ch == m_chPrompt)
        return;
    if (bUpdate && GetSafeHwnd())
    {
        // The working text is first synced from the window so typed characters are kept, and then
        // every old prompt character in the literal and the working text becomes the new one.
        SyncFromWindow(TRUE);
        m_strLiteral.Replace(m_chPrompt, ch);
        m_strWorking.Replace(m_chPrompt, ch);
        SetWindowText(m_strWorking);
    }
    m_chPrompt = ch;
}

BOOL CXTPPropertyGridInplaceEdit::SelectConstraint(int nStep, BOOL bCircle)
{
    if (!m_pItem || !GetSafeHwnd())
        return FALSE;
    CXTPPropertyGridItemConstraints* pConstraints = m_pItem->GetConstraints();
    CString strText;
    GetWindowText(strText);
    int nCount = pConstraints->GetCount();
    int nIndex = pConstraints->FindConstraint(strText);
    if (nCount == 0 || nIndex < 0)
        return FALSE;
    // Example: with constraints A, B, C and the text C, a step of 1 gives A when circling and
    // stays at C otherwise; a step of -1 from A gives C or A.
    nIndex += nStep;
    if (nIndex >= nCount)
        nIndex = bCircle ? 0 : nCount - 1;
    if (nIndex < 0)
        nIndex = bCircle ? nCount - 1 : 0;
    SetWindowText(pConstraints->GetAt(nIndex));
    // The current index is kept in step with the text shown.
    pConstraints->SetCurrent(nIndex);
    return TRUE;
}

BOOL CXTPPropertyGridInplaceEdit::PreTranslateMessage(MSG* pMsg)
{
    // The edit wants every key: the dialog processing of the edit itself
    // delivers it, so no accelerator of the main window sees it.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd)
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return CXTMaskEditBase::PreTranslateMessage(pMsg);
}

void CXTPPropertyGridInplaceEdit::OnSetFocusReflect()
{
    if (m_pGrid)
        m_pGrid->Invalidate(FALSE);
    if (m_pItem && !m_pItem->OnRequestEdit())
    {
        // Refused: the focus loss that follows ends the edit before it counts as activated.
        if (m_pGrid)
            m_pGrid->SetFocus();
        return;
    }
    // Activation is recorded only after the item accepts the edit request.
    if (m_pGrid)
        m_bActivated = TRUE;
}

void CXTPPropertyGridInplaceEdit::OnKillFocusReflect()
{
    // After ReleaseItem or HideWindow the focus loss is ignored, so nothing is validated twice.
    if (!m_pGrid || !m_pItem)
        return;
    // The view is read before validation so that the repaint still reaches it if validation clears
    // the edit's pointers.
    CXTPPropertyGridView* pView = m_pGrid;
    m_pItem->OnValidateEdit();
    pView->Invalidate(FALSE);
}

void CXTPPropertyGridInplaceEdit::OnChangeReflect()
{
    // Only in edit mode, so the text set during Create and HideWindow is not reported as a user
    // change.
    if (m_bEditMode && m_pItem && m_pGrid && m_pGrid->GetPropertyGrid())
        m_pGrid->GetPropertyGrid()->NotifyOwner(XTP_PGN_EDIT_CHANGED, reinterpret_cast<LPARAM>(this));
}

HBRUSH CXTPPropertyGridInplaceEdit::CtlColor(CDC* pDC, UINT)
{
    // Returning null leaves the colours to the default handling.
    if (!m_pItem || !m_pGrid || !m_pGrid->GetPaintManager())
        return nullptr;
    CXTPPropertyGridPaintManager* pPaintManager = m_pGrid->GetPaintManager();
    pDC->SetTextColor(pPaintManager->GetItemTextColor(m_pItem, TRUE));
    COLORREF clrBack = pPaintManager->GetItemBackColor(m_pItem, TRUE);
    // The brush is rebuilt only when the back colour changes, so a single brush serves repeated
    // paints.
    if (!m_brBack.GetSafeHandle() || clrBack != m_clrBack)
    {
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(clrBack);
        m_clrBack = clrBack;
    }
    pDC->SetBkColor(clrBack);
    return m_brBack;
}

LRESULT CXTPPropertyGridInplaceEdit::OnGetDlgCode(WPARAM, LPARAM)
{
    // Claims every key, so Tab, Enter and Escape reach OnKeyDown and OnChar instead of driving
    // dialog navigation.
    return DLGC_WANTALLKEYS;
}

void CXTPPropertyGridInplaceEdit::PressComboButton()
{
    if (!m_pItem)
        return;
    if (CXTPPropertyGridInplaceButton* pButton = m_pItem->GetInplaceButtons()->Find(XTP_ID_PROPERTYGRID_COMBOBUTTON))
        m_pItem->OnInplaceButtonDown(pButton);
}

void CXTPPropertyGridInplaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pItem)
        return;
    switch (nChar)
    {
    case VK_TAB:
        // GetKeyState is non-negative while Shift is up, so Tab moves forward and Shift+Tab moves
        // back from tab stop 1.
        if (m_pGrid && m_pGrid->GetPropertyGrid())
            m_pGrid->GetPropertyGrid()->OnNavigate(1, ::GetKeyState(VK_SHIFT) >= 0, m_pItem);
        return;
    case VK_ESCAPE:
        // Escape only restores the starting text and marks the cancel; OnChar then moves the focus
        // to the view, which ends the edit.
        m_bCancel = TRUE;
        SetWindowText(m_strValue);
        return;
    case VK_RETURN:
        // Enter is handled in OnChar, not here.
        return;
    case VK_F4:
        // F4 opens the list and then still reaches the base handler.
        PressComboButton();
        break;
    case VK_DOWN:
    case VK_UP:
        // Read-only items, and text that matches no constraint, fall through to the base, which
        // moves the caret as usual.
        if (!m_pItem->GetReadOnly() && SelectConstraint(nChar == VK_DOWN ? 1 : -1, FALSE))
        {
            // The whole new value is selected and scrolled into view.
            SetSel(0, -1);
            SendMessage(EM_SCROLLCARET);
            return;
        }
        break;
    default:
        break;
    }
    // The base is called only while the window still exists, because the key handling above can
    // run the item's button code.
    if (GetSafeHwnd())
        CXTMaskEditBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPPropertyGridInplaceEdit::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    // Alt+Down and Alt+Up open the drop-down.
    if ((nChar == VK_DOWN || nChar == VK_UP) && m_pItem)
        PressComboButton();
    Default();
}

void CXTPPropertyGridInplaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Tab was already handled on key-down; its character would otherwise insert a tab.
    if (nChar == VK_TAB)
        return;
    // With ES_WANTRETURN, Enter is typed as text instead of ending the edit.
    if (nChar == VK_ESCAPE || (nChar == VK_RETURN && !(GetStyle() & ES_WANTRETURN)))
    {
        // The view takes the focus; the edit's focus loss commits or reports the cancel.
        if (m_pGrid)
            m_pGrid->SetFocus();
        return;
    }
    CXTMaskEditBase::OnChar(nChar, nRepCnt, nFlags);
}

void CXTPPropertyGridInplaceEdit::OnLButtonDblClk(UINT, CPoint)
{
    // A double-click steps forward through the constraints with wrap-around, then hands the focus
    // to the view so the new value is validated.
    if (m_pGrid && m_pItem && !m_pItem->GetReadOnly() && SelectConstraint(1, TRUE))
    {
        m_pGrid->SetFocus();
        return;
    }
    Default();
}

LRESULT CXTPPropertyGridInplaceEdit::OnStyleChanged(WPARAM wParam, LPARAM lParam)
{
    const STYLESTRUCT* pStyle = reinterpret_cast<const STYLESTRUCT*>(lParam);
    // Only a switch into right-to-left layout is acted on; switching back leaves the window as it
    // is.
    if (static_cast<int>(wParam) == GWL_EXSTYLE && pStyle &&
        ((pStyle->styleOld ^ pStyle->styleNew) & WS_EX_LAYOUTRTL) && (pStyle->styleNew & WS_EX_LAYOUTRTL))
    {
        Hide();
        m_bCreateEx = TRUE;
    }
    return Default();
}
