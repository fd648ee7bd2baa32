/*
 * Runs the modal customize-mode drag of a toolbar control and holds both sides of it: the drop
 * source and the bars and controls it drives. DoDragDrop takes the mouse capture and RunLoop pumps
 * messages. On each mouse move TrackBarAt finds the registered bar under the cursor and asks it
 * through OnCustomizeDragOver or CustomizeDragOverAt whether it accepts. On release, Drop hands
 * the control to the accepting bar's OnCustomizeDrop, which inserts a clone. StartCustomizeDrag
 * then removes the original for a move or a release over no bar. Bars join the drop source's list
 * through RegisterWithDropSource, and StartCustomizeResize runs a separate capture loop that drags
 * a control's edge to change its width.
 */
#include "CXTPCustomizeDropSource.h"

#include "CDC.h"
#include "CWnd.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPReferenceGuard.h"
#include "CXTPResourceLoader.h"
#include "CXTPToolBar.h"
#include "XTPTrackInput.h"

#include <algorithm>

namespace
{
// A quit taken from the queue goes back with its exit code.
void RepostQuit(const MSG& msg)
{
    ::PostQuitMessage(static_cast<int>(msg.wParam));
}

CPoint ToClient(CXTPCommandBar* pBar, CPoint point)
{
    ::ScreenToClient(pBar->GetSafeHwnd(), &point);
    return point;
}
} // namespace

CXTPCustomizeDropSource::CXTPCustomizeDropSource(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars)
{
    // The three cursor handles load once here; UpdateCursor skips any that failed to load and
    // leaves the current cursor in place.
    m_hCursorNoDrop = GetResourceLoader()->LoadCursor(IDC_NODROP);
    m_hCursorMove = GetResourceLoader()->LoadCursor(IDC_MOVE);
    m_hCursorCopy = GetResourceLoader()->LoadCursor(IDC_COPY);
}

CXTPCustomizeDropSource::~CXTPCustomizeDropSource()
{
    // Releasing through SetContextMenu drops the reference this object holds on the popup.
    SetContextMenu(nullptr);
}

void CXTPCustomizeDropSource::SetContextMenu(CXTPPopupBar* pPopup)
{
    // The new popup gains its reference before the old one is released, so setting the popup that
    // is already held never lets its count reach zero in between.
    if (pPopup)
        pPopup->InternalAddRef();
    if (m_pContextMenu)
        m_pContextMenu->InternalRelease();
    m_pContextMenu = pPopup;
}

void CXTPCustomizeDropSource::ShowContextMenu(CPoint ptScreen)
{
    if (!m_pContextMenu || !m_pCommandBars)
        return;
    // The flags set TPM_RECURSE, and TPM_RIGHTALIGN too when the container lays out right to left.
    const UINT nFlags = TPM_RECURSE | (m_pCommandBars->IsLayoutRTL() ? TPM_RIGHTALIGN : 0);
    CXTPCommandBars::TrackPopupBar(m_pContextMenu, nFlags, ptScreen.x, ptScreen.y, m_pCommandBars->GetSite(),
                                   nullptr, m_pNotifyWindow);
}

void CXTPCustomizeDropSource::Register(CXTPCommandBar* pBar)
{
    // No duplicate check here; CXTPCommandBar::RegisterWithDropSource keeps each bar from
    // registering twice.
    m_arrBars.push_back(pBar);
}

void CXTPCustomizeDropSource::Unregister(CXTPCommandBar* pBar)
{
    // Removes every entry for the bar. A bar that is the current target is also forgotten, so a
    // later Drop or LeaveTarget never calls into it.
    m_arrBars.erase(std::remove(m_arrBars.begin(), m_arrBars.end(), pBar), m_arrBars.end());
    if (m_pTarget == pBar)
        m_pTarget = nullptr;
}

BOOL CXTPCustomizeDropSource::IsRegistered(const CXTPCommandBar* pBar) const
{
    return std::find(m_arrBars.begin(), m_arrBars.end(), pBar) != m_arrBars.end();
}

void CXTPCustomizeDropSource::UpdateCursor()
{
    HCURSOR hCursor = m_hCursorNoDrop;
    // With a target, Ctrl held (m_bMove FALSE) or the copy-always request shows the copy cursor,
    // and otherwise the move cursor; with no target the no-drop cursor shows.
    if (m_pTarget)
        hCursor = (!m_bMove || m_bCopyCursorAlways) ? m_hCursorCopy : m_hCursorMove;
    if (hCursor)
        ::SetCursor(hCursor);
}

int CXTPCustomizeDropSource::DoDragDrop(CXTPControl* pControl, BOOL bCopyCursorAlways)
{
    // An explicit capture window wins over the command bars' site; without a window, or without a
    // control, the drag ends at once as dropCancel.
    CWnd* pCapture = m_pExplicitCapture ? m_pExplicitCapture : m_pCommandBars->GetSite();
    if (!pCapture || !pCapture->GetSafeHwnd() || !pControl)
        return dropCancel;
    m_hWndCapture = pCapture->GetSafeHwnd();
    // The button state is read before the capture is taken and passed to the loop; it decides
    // whether a move with the button up ends the drag.
    const bool bHeld = XTPIsPrimaryButtonDown();
    ::SetCapture(m_hWndCapture);
    // Per-drag state is reset here, so nothing from an earlier drag carries over.
    m_pControl = pControl;
    m_bMove = FALSE;
    m_pTarget = nullptr;
    m_bCopyCursorAlways = bCopyCursorAlways;
    ::GetCursorPos(&m_ptStart);

    // m_ptStart is the screen point where the drag began; Drop converts it into the target's
    // client coordinates for the self-drop test.
    const int nResult = RunLoop(bHeld);

    // On cancel a target can still be showing its marker, so LeaveTarget clears it. After a drop
    // Drop has already cleared m_pTarget, so the bar that took the drop gets no drag-leave.
    LeaveTarget();
    // The capture is released only if this drag still holds it, so capture that another window has
    // taken is left alone.
    if (::GetCapture() == m_hWndCapture)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    m_pControl = nullptr;
    m_hWndCapture = nullptr;
    return nResult;
}

int CXTPCustomizeDropSource::RunLoop(bool bHeld)
{
    // nResult stays dropCancel until the first mouse move, so a press and release with no movement
    // ends as dropCancel.
    int nResult = dropCancel;
    BOOL bMoved = FALSE;
    while (::GetCapture() == m_hWndCapture)
    {
        MSG msg;
        // Paint first; a paint-only peek can hand out a quit as well.
        while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                // The quit goes back on the queue so the application's own message loop still sees
                // it after this drag returns.
                RepostQuit(msg);
                return dropCancel;
            }
            ::DispatchMessageA(&msg);
        }
        // When the wait helper reports false, the drag ends as a drop with whatever target is
        // current.
        if (!XTPWaitForTrackMessage(bHeld))
            return Drop(nResult);
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessage returns zero for WM_QUIT; either way the quit is posted again and the drag
        // cancels.
        if (!bGot || msg.message == WM_QUIT)
        {
            RepostQuit(msg);
            return dropCancel;
        }
        // Capture taken by another window while waiting ends the loop, and the drag then drops on
        // the current target.
        if (::GetCapture() != m_hWndCapture)
            break;
        switch (msg.message)
        {
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                return dropCancel;
            if (msg.wParam == VK_CONTROL && m_bMove)
            {
                m_bMove = FALSE;
                UpdateCursor();
            }
            break;
        case WM_KEYUP:
            if (msg.wParam == VK_CONTROL && !m_bMove)
            {
                m_bMove = TRUE;
                UpdateCursor();
            }
            break;
        case WM_MOUSEMOVE:
        {
            // The coordinates are cast through short so negative client positions keep their sign
            // before conversion to screen.
            CPoint ptScreen(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &ptScreen);
            // On the first move only, the dragged control is asked about a drag over itself, in
            // its parent's client coordinates.
            if (!bMoved)
            {
                bMoved = TRUE;
                if (CXTPCommandBar* pParent = m_pControl->GetParent())
                {
                    DWORD dwEffect = 0;
                    m_pControl->OnCustomizeDragOver(m_pControl, ToClient(pParent, ptScreen), dwEffect);
                }
            }
            // Every move also takes the copy or move choice from the Ctrl bit it carries, so Ctrl
            // pressed outside this loop still counts.
            m_bMove = (msg.wParam & MK_CONTROL) == 0;
            TrackBarAt(ptScreen);
            nResult = dropNone;
            // A move with the left button already up means the release went elsewhere, so it is
            // treated as the drop.
            if ((msg.wParam & MK_LBUTTON) == 0)
                return Drop(nResult);
            break;
        }
        case WM_LBUTTONUP:
            return Drop(nResult);
        case WM_RBUTTONDOWN:
            return dropCancel;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            break;
        }
    }
    return Drop(nResult);
}

int CXTPCustomizeDropSource::Drop(int nResult)
{
    // With no accepting bar the result passes through: dropNone after movement, dropCancel without
    // any.
    if (!m_pTarget)
        return nResult;
    nResult = m_bMove ? dropMove : dropCopy;
    CPoint ptDrop;
    ::GetCursorPos(&ptDrop);
    CXTPCommandBar* pTarget = m_pTarget;
    // m_pTarget is cleared before the call so the LeaveTarget in DoDragDrop skips this bar.
    // nResult is passed by reference, so the bar can change it; a drop onto the control's own
    // place sets dropCancel.
    m_pTarget = nullptr;
    pTarget->OnCustomizeDrop(m_pControl, nResult, ToClient(pTarget, ptDrop), ToClient(pTarget, m_ptStart));
    return nResult;
}

void CXTPCustomizeDropSource::LeaveTarget()
{
    if (CXTPCommandBar* pTarget = m_pTarget)
    {
        m_pTarget = nullptr;
        pTarget->OnCustomizeDragLeave();
    }
}

void CXTPCustomizeDropSource::TrackBarAt(CPoint ptScreen)
{
    CXTPCommandBar* pUnder = nullptr;
    // Bars are searched from the most recently registered back, so where windows overlap the
    // later-registered bar wins. Hidden bars and bars without windows are skipped.
    for (auto it = m_arrBars.rbegin(); it != m_arrBars.rend(); ++it)
    {
        CXTPCommandBar* pBar = *it;
        if (!pBar->GetSafeHwnd() || !pBar->IsVisible())
            continue;
        CRect rcWindow;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rcWindow);
        if (rcWindow.PtInRect(ptScreen))
        {
            pUnder = pBar;
            break;
        }
    }
    // Staying over the same target only updates its marker. Moving to another bar first clears the
    // old target, and the new bar becomes the target only if OnCustomizeDragOver returns a
    // non-zero effect.
    if (pUnder && pUnder == m_pTarget)
    {
        pUnder->CustomizeDragOverAt(m_pControl, ToClient(pUnder, ptScreen));
    }
    else
    {
        LeaveTarget();
        if (pUnder && pUnder->OnCustomizeDragOver(m_pControl, ToClient(pUnder, ptScreen)) != 0)
            m_pTarget = pUnder;
    }
    UpdateCursor();
}

void CXTPCommandBars::SetCustomizeMode(CWnd* pDialog)
{
    // A non-null dialog enters customize mode and null leaves it. The dialog also becomes the drop
    // source's notify window, and any drag selection is cleared.
    m_pOptions->bDirtyState = TRUE;
    m_pDropSource->SetNotifyWindow(pDialog);
    m_bCustomizeMode = pDialog != nullptr;
    SetDragControl(nullptr);
    ShowKeyboardCues(pDialog != nullptr);
    RedrawCommandBars();
}

// The bars' side of the drag --------------------------------------------------------

void CXTPCommandBar::RegisterWithDropSource(BOOL bRegister)
{
    // m_pDropRegistered records the container that the bar registered with, so unregistering
    // reaches the same drop source even if GetCommandBars later returns something else. List-box
    // bars are never registered.
    if (bRegister)
    {
        CXTPCommandBars* pCommandBars = GetCommandBars();
        if (m_pDropRegistered || !pCommandBars || m_barPosition == xtpBarListBox)
            return;
        pCommandBars->GetDropSource()->Register(this);
        m_pDropRegistered = pCommandBars;
        return;
    }
    if (m_pDropRegistered)
    {
        m_pDropRegistered->GetDropSource()->Unregister(this);
        m_pDropRegistered = nullptr;
    }
}

XTPDropPosition CXTPCommandBar::FindDropPosition(CXTPControl* pDataObject, CPoint point) const
{
    // Left- and right-docked bars and popups are laid out vertically, so drop positions are worked
    // out along the y axis for them.
    const BOOL bVertical = m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight || IsPopupBar();
    std::vector<XTPDropCandidate> candidates;
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        // Only visible, customizable controls become candidates; each keeps its index in the full
        // control list, and the dragged control is flagged so a drop onto itself can be
        // recognized.
        if (!pControl->IsVisible() || !pControl->IsCustomizable())
            continue;
        XTPDropCandidate candidate;
        candidate.nIndex = i;
        candidate.rc = pControl->GetRect();
        candidate.bWrap = pControl->GetWrap();
        candidate.bBeginGroup = pControl->GetBeginGroup();
        candidate.bDragged = pControl == pDataObject;
        candidates.push_back(candidate);
    }
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    return XTPFindDropPosition(candidates, point, bVertical, m_bDropByRows, rcClient, IsRibbonBar());
}

void CXTPCommandBar::DrawDropMarker(CDC* pDC) const
{
    if (m_rcMarker.IsRectEmpty())
        return;
    // PATINVERT with the button-face brush XORs the pixels, so painting the same marker twice
    // erases it.
    HDC hDC = pDC->GetSafeHdc();
    HBRUSH hBrush = ::GetSysColorBrush(COLOR_BTNFACE);
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    const CRect& rc = m_rcMarker;
    // Pieces with no width or height are skipped, which guards small marker rectangles where
    // Width()-4 or Height()-2 would go non-positive.
    auto invert = [hDC](int x, int y, int cx, int cy) {
        if (cx > 0 && cy > 0)
            ::PatBlt(hDC, x, y, cx, cy, PATINVERT);
    };
    // A vertical marker has two 1-pixel lines at each end and a 2-pixel bar across the middle. For
    // a 20x6 marker the bar starts at left+2, is 16 wide and sits at top+2.
    if (m_bVerticalMarker)
    {
        // Across a vertical bar: short lines at both ends, a bar between.
        invert(rc.left, rc.top, 1, rc.Height());
        invert(rc.left + 1, rc.top + 1, 1, rc.Height() - 2);
        invert(rc.left + 2, rc.top + rc.Height() / 2 - 1, rc.Width() - 4, 2);
        invert(rc.right - 2, rc.top + 1, 1, rc.Height() - 2);
        invert(rc.right - 1, rc.top, 1, rc.Height());
    }
    else
    {
        invert(rc.left, rc.top, rc.Width(), 1);
        invert(rc.left + 1, rc.top + 1, rc.Width() - 2, 1);
        invert(rc.left + rc.Width() / 2 - 1, rc.top + 2, 2, rc.Height() - 4);
        invert(rc.left + 1, rc.bottom - 2, rc.Width() - 2, 1);
        invert(rc.left, rc.bottom - 1, rc.Width(), 1);
    }
    ::SelectObject(hDC, hOld);
}

void CXTPCommandBar::DrawCustomizeMarks(CDC* pDC) const
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    CXTPControl* pSelected = pCommandBars ? pCommandBars->GetDragControl() : nullptr;
    if (pSelected && pSelected->GetParent() == this && pSelected->IsVisible())
    {
        CRect rc = pSelected->GetRect();
        HDC hDC = pDC->GetSafeHdc();
        // Two passes with a 1-pixel deflate give a 2-pixel black frame around the selected
        // control, drawn only on the bar that owns it.
        for (int i = 0; i < 2; ++i)
        {
            HBRUSH hBrush = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
            ::FrameRect(hDC, &rc, hBrush);
            rc.DeflateRect(1, 1);
        }
    }
    DrawDropMarker(pDC);
}

DWORD CXTPCommandBar::OnCustomizeDragOver(CXTPControl* pDataObject, CPoint point)
{
    // The marker is cleared first and CustomizeDragOverAt sets it again only when the bar accepts,
    // so the result is non-zero only for an accepting bar.
    m_rcMarker.SetRectEmpty();
    CustomizeDragOverAt(pDataObject, point);
    return m_rcMarker.IsRectEmpty() && !m_bCustomizeAccepted ? 0 : m_dwCustomizeEffect;
}

void CXTPCommandBar::CustomizeDragOverAt(CXTPControl* pDataObject, CPoint point)
{
    // Acceptance and effect reset on each call; a non-customizable or hidden bar returns here and
    // is never a target.
    m_bCustomizeAccepted = FALSE;
    m_dwCustomizeEffect = 0;
    if (!IsCustomizable() || !GetSafeHwnd() || !(GetStyle() & WS_VISIBLE))
        return;
    const XTPDropPosition position = FindDropPosition(pDataObject, point);
    if (CXTPControl* pUnder = m_pControls->HitTest(point))
    {
        // Passing over a control on a non-popup bar, other than the one whose popup is open,
        // closes all tracked popups before that control gets its own drag-over.
        if (!IsPopupBar() && pUnder->GetIndex() != m_nPopuped)
            GetMouseTracker()->CloseAllTrackedPopups();
        DWORD dwEffect = 0;
        pUnder->OnCustomizeDragOver(pDataObject, point, dwEffect);
    }
    const DWORD dwEffect = 2;  // the move effect
    if (!pDataObject->CanDropInCustomize(this, point, dwEffect))
        return;
    m_bCustomizeAccepted = TRUE;
    m_dwCustomizeEffect = dwEffect;
    // The bar redraws only when the marker moves or turns. UpdateWindow paints it at once rather
    // than waiting for the next paint pass.
    if (m_rcMarker != position.rcMarker || m_bVerticalMarker != position.bVertical)
    {
        m_rcMarker = position.rcMarker;
        m_bVerticalMarker = position.bVertical;
        Redraw();
        ::UpdateWindow(GetSafeHwnd());
    }
}

void CXTPCommandBar::OnCustomizeDragLeave()
{
    m_bCustomizeAccepted = FALSE;
    // With no marker showing there is nothing to erase, so the bar skips the redraw.
    if (m_rcMarker.IsRectEmpty())
        return;
    m_rcMarker.SetRectEmpty();
    Redraw();
    ::UpdateWindow(GetSafeHwnd());
}

void CXTPCommandBar::OnCustomizeDrop(CXTPControl* pDataObject, int& nDropEffect, CPoint ptDrop, CPoint ptDrag)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return;
    const XTPDropPosition position = FindDropPosition(pDataObject, ptDrop);
    // A drop onto the dragged control's own place moves nothing. It may toggle the control's
    // begin-group flag from the drop and drag points, and it reports dropCancel so
    // StartCustomizeDrag keeps the original.
    if (position.bSelf)
    {
        BOOL bBeginGroup = FALSE;
        if (XTPSelfDropChangesGroup(ptDrop, ptDrag, position.bAfter, position.nIndex == 0, bBeginGroup))
        {
            pDataObject->SetBeginGroup(bBeginGroup);
            DelayLayout();
        }
        nDropEffect = CXTPCustomizeDropSource::dropCancel;
        m_rcMarker.SetRectEmpty();
        Redraw();
        return;
    }
    SetPopuped(-1);
    SetSelected(-1);
    int nIndex = position.nIndex;
    BOOL bBeginGroup = FALSE;
    // An index of -1 inserts at the front. Inserting before a control hands that control's
    // begin-group flag to the new one: with A B | C, a drop before C makes the clone begin the
    // group and C lose it.
    if (nIndex == -1)
        nIndex = 0;
    else if (position.bAfter)
        ++nIndex;
    else if (CXTPControl* pBefore = GetControl(nIndex))
    {
        bBeginGroup = pBefore->GetBeginGroup();
        pBefore->SetBeginGroup(FALSE);
    }
    CXTPControl* pCopy = m_pControls->AddClone(pDataObject, nIndex, TRUE);
    if (pCopy)
    {
        pCopy->SetBeginGroup(bBeginGroup);
        // The inserted clone becomes the customize selection.
        pCommandBars->SetDragControl(pCopy);
    }
    m_rcMarker.SetRectEmpty();
    OnRecalcLayout();
    Redraw();
}

BOOL CXTPCommandBar::OnCustomizePress(CXTPControl* pControl, CPoint point)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return FALSE;
    // In customize mode this only reports whether the control is not customizable; no drag starts
    // from here.
    if (pCommandBars->IsCustomizeMode())
        return !pControl->IsCustomizable();
    const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    // Outside customize mode a drag needs Alt held, a non-popup bar, customization available,
    // Alt-drag enabled in the options and a customizable control.
    if (!bAlt || IsPopupBar() || !pCommandBars->IsCustomizeAvail() ||
        !pCommandBars->GetOptions()->bAltDragCustomization || !pControl->IsCustomizable())
        return FALSE;
    // Customize mode lasts only for this drag. Afterwards the selection is cleared, the frame
    // layout is recalculated and all popups close.
    pCommandBars->SetCustomizeMode(TRUE);
    SetPopuped(-1);
    SetSelected(-1);
    pControl->StartCustomizeDrag(point);
    pCommandBars->SetCustomizeMode(FALSE);
    pCommandBars->SetDragControl(nullptr);
    pCommandBars->RecalcFrameLayout(FALSE);
    pCommandBars->CloseAllPopups();
    return TRUE;
}

// A right press in customize mode: the control under it becomes the
// customize selection and the customize window's context popup shows.
BOOL CXTPCommandBar::OnCustomizeContextMenu(CPoint point)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars || !pCommandBars->IsCustomizeMode() || !IsCustomizable())
        return FALSE;
    CXTPControl* pControl = m_pControls->HitTest(point);
    if (!pControl || !pControl->IsVisible() || !pControl->IsCustomizable())
        return FALSE;
    pCommandBars->SetDragControl(pControl);
    SetPopuped(-1);
    // ShowContextMenu takes screen coordinates, so the client point is converted first.
    CPoint ptScreen = point;
    ::ClientToScreen(GetSafeHwnd(), &ptScreen);
    pCommandBars->GetDropSource()->ShowContextMenu(ptScreen);
    return TRUE;
}

// The controls' side ----------------------------------------------------------------

// In customize mode a resizable control shows the resize cursor near its
// left and right edges.
void CXTPControl::OnCustomizeMouseMove(CPoint point)
{
    if (!IsCustomizeResizable() || !m_rcControl.PtInRect(point))
        return;
    // The resize zone is the three pixel columns at each edge: with left 10, x from 10 to 12
    // counts.
    if (point.x - m_rcControl.left <= 2 || m_rcControl.right - point.x <= 2)
        if (HCURSOR hCursor = GetResourceLoader()->LoadCursor(9972))
            ::SetCursor(hCursor);
}

void CXTPControl::StartCustomizeDrag(CPoint point)
{
    CXTPCommandBar* pParent = m_pParent;
    CXTPCommandBars* pCommandBars = pParent ? pParent->GetCommandBars() : nullptr;
    if (!pCommandBars)
        return;
    // A press on an edge of the control that is already selected resizes it instead of dragging;
    // StartCustomizeResize returns FALSE when the press is not on an edge.
    if (pCommandBars->GetDragControl() == this && IsCustomizeResizable() && StartCustomizeResize(point))
        return;
    // The guard keeps this control alive through the modal drag and the Remove below.
    CXTPReferenceGuard reference(this);
    pCommandBars->SetDragControl(this);
    const int nResult = pCommandBars->GetDropSource()->DoDragDrop(this, FALSE);
    // The original is removed after a move or after a release over no bar, which takes the control
    // off its bar. It stays after a copy or cancel, or when it no longer sits in the same parent.
    if ((nResult == CXTPCustomizeDropSource::dropNone || nResult == CXTPCustomizeDropSource::dropMove) &&
        m_pControls && m_pParent == pParent)
    {
        pParent->SetPopuped(-1);
        pParent->SetSelected(-1);
        if (pCommandBars->GetDragControl() == this)
            pCommandBars->SetDragControl(nullptr);
        CXTPControls* pControls = m_pControls;
        const int nIndex = m_nIndex;
        // A removed group start hands its flag to the next control. If the removed control is
        // first, the second loses its flag so the bar does not open with a group break.
        if (m_bBeginGroup && nIndex + 1 < pControls->GetCount())
            pControls->GetAt(nIndex + 1)->SetBeginGroup(TRUE);
        if (nIndex == 0 && pControls->GetCount() >= 2)
            pControls->GetAt(1)->SetBeginGroup(FALSE);
        pControls->Remove(this);
        pParent->OnRecalcLayout();
    }
    pCommandBars->SetDragControl(pCommandBars->GetDragControl());
}

BOOL CXTPControl::StartCustomizeResize(CPoint point)
{
    CXTPCommandBar* pParent = m_pParent;
    CXTPCommandBars* pCommandBars = pParent ? pParent->GetCommandBars() : nullptr;
    if (!pCommandBars || !m_rcControl.PtInRect(point))
        return FALSE;
    // The same 2-pixel test as OnCustomizeMouseMove; a press inside the control but away from both
    // edges declines the resize.
    const BOOL bLeftEdge = point.x - m_rcControl.left <= 2;
    const BOOL bRightEdge = m_rcControl.right - point.x <= 2;
    if (!bLeftEdge && !bRightEdge)
        return FALSE;
    // The selection frame is cleared and painted away before the XOR frame is drawn on the
    // desktop.
    pCommandBars->SetDragControl(nullptr);
    pParent->Redraw();
    ::UpdateWindow(pParent->GetSafeHwnd());

    CRect rcScreen = m_rcControl;
    ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    const HWND hWndBar = pParent->GetSafeHwnd();
    const bool bHeld = XTPIsPrimaryButtonDown();
    ::SetCapture(hWndBar);
    if (HCURSOR hCursor = GetResourceLoader()->LoadCursor(9972))
        ::SetCursor(hCursor);
    const HWND hDesktop = ::GetDesktopWindow();
    // Desktop updates are locked while the XOR frame is drawn, and the DC is taken with
    // DCX_LOCKWINDOWUPDATE only when the lock succeeded.
    const BOOL bLocked = ::LockWindowUpdate(hDesktop);
    HDC hDC = ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | (bLocked ? DCX_LOCKWINDOWUPDATE : 0));
    HBRUSH hOldBrush = static_cast<HBRUSH>(::SelectObject(hDC, ::GetStockObject(GRAY_BRUSH)));
    BOOL bFrameShown = FALSE;
    auto drawFrame = [hDC, &bFrameShown](const CRect& rc) {
        ::PatBlt(hDC, rc.left, rc.top, rc.Width(), 2, PATINVERT);
        ::PatBlt(hDC, rc.left, rc.bottom - 2, rc.Width(), 2, PATINVERT);
        ::PatBlt(hDC, rc.left, rc.top + 2, 2, rc.Height() - 4, PATINVERT);
        ::PatBlt(hDC, rc.right - 2, rc.top + 2, 2, rc.Height() - 4, PATINVERT);
        // Each call XORs the frame, so drawing it twice erases it; bFrameShown tracks whether a
        // copy is on screen.
        bFrameShown = !bFrameShown;
    };
    CRect rcTrack = rcScreen;
    drawFrame(rcTrack);
    const int nMinWidth = GetCustomizeMinWidth();
    BOOL bCommit = FALSE;
    CXTPReferenceGuard reference(this);
    while (::GetCapture() == hWndBar)
    {
        MSG msg;
        // A false result from the wait helper commits the width, as a release does.
        if (!XTPWaitForTrackMessage(bHeld))
        {
            bCommit = TRUE;
            break;
        }
        if (!::GetMessageA(&msg, nullptr, 0, 0) || msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_LBUTTONUP)
        {
            bCommit = TRUE;
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // A move with the button up: its release went elsewhere.
            if (bHeld && !(msg.wParam & MK_LBUTTON))
            {
                bCommit = TRUE;
                break;
            }
            CPoint pt;
            ::GetCursorPos(&pt);
            CRect rcNew = rcTrack;
            // The dragged edge follows the cursor but the width never falls below the minimum.
            // With left 100, a minimum of 20 and the cursor at 110, right becomes 120.
            if (bRightEdge)
                rcNew.right = std::max(pt.x, static_cast<LONG>(rcNew.left + nMinWidth));
            else
                rcNew.left = std::min(pt.x, static_cast<LONG>(rcNew.right - nMinWidth));
            if (rcNew != rcTrack)
            {
                drawFrame(rcTrack);
                rcTrack = rcNew;
                drawFrame(rcTrack);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // The frame is erased before the DC and the lock are released.
    if (bFrameShown)
        drawFrame(rcTrack);
    if (::GetCapture() == hWndBar)
        ::ReleaseCapture();
    ::SelectObject(hDC, hOldBrush);
    ::ReleaseDC(hDesktop, hDC);
    if (bLocked)
        ::LockWindowUpdate(nullptr);
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    // Without a parent the resize counts as handled but changes nothing.
    if (!m_pParent)
        return TRUE;
    pCommandBars->SetDragControl(this);
    // A committed width change is applied; on a popup bar the gripper width is subtracted from the
    // tracked screen width first.
    if (bCommit && rcTrack.Width() != m_rcControl.Width())
    {
        int nWidth = rcTrack.Width();
        if (m_pParent->GetType() == xtpBarTypePopup)
            nWidth -= m_pParent->GetPaintManager()->GetPopupBarGripperWidth(m_pParent);
        SetWidth(nWidth);
        m_pParent->OnRecalcLayout();
    }
    m_pParent->Redraw();
    return TRUE;
}
