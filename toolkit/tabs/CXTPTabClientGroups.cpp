// The group mode of the tab client: the tab-group commands, moving tabs
// between groups, the splitter drag and the tab drag with its feedback.
#include "CXTPTabClientWnd.h"

#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CMDIFrameWnd.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPControlWorkspaceActions.h"
#include "CXTPPopupBar.h"
#include "CXTPReferenceGuard.h"
#include "CXTPSplitDragTracker.h"
#include "CXTPTabPaintManager.h"
#include "XTPTabTracking.h"

#include <algorithm>

namespace
{

// The drop edge of a group that offers a split, in pixels.
const int kSplitEdge = 30;

// Downcasts the item's tab manager without a check, so it is only called on items that were found
// in this client's groups or that still have a manager.
CXTPTabClientWorkspace* WorkspaceOf(const CXTPTabManagerItem* pItem)
{
    return static_cast<CXTPTabClientWorkspace*>(pItem->GetTabManager());
}

// Treats the CRect as two POINTs, so a single MapWindowPoints call converts both corners from
// hWnd's client coordinates to screen coordinates.
void MapRectToScreen(HWND hWnd, CRect& rc)
{
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
}

} // namespace

// ---------------------------------------------------------------------------
// Commands

BOOL CXTPTabClientWnd::IsWorkspaceCommandEnabled(UINT nID, CXTPTabManagerItem** ppActiveItem)
{
    // The output is cleared first, so every early FALSE return leaves the caller with a null item.
    if (ppActiveItem)
        *ppActiveItem = nullptr;
    // Workspace commands exist only in group mode, and only once the client is attached to a frame
    // and has a window.
    if (!m_bEnableGroups || !m_pParentFrame || !m_hWnd)
        return FALSE;
    // m_hWnd is the subclassed MDI client itself, so WM_MDIGETACTIVE returns the active child
    // window, or null when there is none.
    HWND hActive = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    CXTPTabManagerItem* pItem = hActive ? FindItem(hActive) : nullptr;
    if (!pItem)
        return FALSE;
    if (ppActiveItem)
        *ppActiveItem = pItem;
    CXTPTabClientWorkspace* pWorkspace = WorkspaceOf(pItem);
    // The decision comes from XTPIsWorkspaceCommandEnabled. It is given the active group's
    // position, the number of groups, the number of tabs in that group and the current
    // orientation.
    return XTPIsWorkspaceCommandEnabled(nID, FindWorkspaceIndex(pWorkspace), GetWorkspaceCount(),
                                        pWorkspace->GetItemCount(), m_bHorizSplitting != FALSE);
}

// The whole range of workspace command ids goes to one command handler and one update handler.
// Each of them tells the commands apart by nID.
BEGIN_MESSAGE_MAP(CXTPTabClientWnd, CWnd)
    // void OnWorkspaceCommand(UINT nID)
    ON_COMMAND_RANGE(XTP_ID_WORKSPACE_MOVEPREVIOUS, XTP_ID_WORKSPACE_NEWVERTICAL, OnWorkspaceCommand)
    // void OnUpdateWorkspaceCommand(CCmdUI* pCmdUI)
    ON_UPDATE_COMMAND_UI_RANGE(XTP_ID_WORKSPACE_MOVEPREVIOUS, XTP_ID_WORKSPACE_NEWVERTICAL, OnUpdateWorkspaceCommand)
END_MESSAGE_MAP()

void CXTPTabClientWnd::OnUpdateWorkspaceCommand(CCmdUI* pCmdUI)
{
    // Menu and toolbar state uses exactly the same test as the command handler, so a command shown
    // enabled is one that OnWorkspaceCommand will carry out.
    pCmdUI->Enable(IsWorkspaceCommandEnabled(pCmdUI->m_nID));
}

void CXTPTabClientWnd::OnWorkspaceCommand(UINT nID)
{
    CXTPTabManagerItem* pItem = nullptr;
    // The command is checked again before it acts. GetWorkspace throws for an index outside the
    // array, so nIndex - 1 and nIndex + 1 below rely on this check having passed.
    if (!IsWorkspaceCommandEnabled(nID, &pItem) || !pItem)
        return;
    CXTPTabClientWorkspace* pWorkspace = WorkspaceOf(pItem);
    const int nIndex = FindWorkspaceIndex(pWorkspace);
    switch (nID)
    {
    case XTP_ID_WORKSPACE_MOVEPREVIOUS:
        MoveItemToWorkspace(pItem, GetWorkspace(nIndex - 1), xtpDropMove);
        break;
    case XTP_ID_WORKSPACE_MOVENEXT:
        MoveItemToWorkspace(pItem, GetWorkspace(nIndex + 1), xtpDropMove);
        break;
    // NEWHORIZONTAL creates a stacked group (one above the other) and NEWVERTICAL creates a
    // side-by-side group, both placed right after the active one.
    case XTP_ID_WORKSPACE_NEWHORIZONTAL:
        MoveItemToWorkspace(pItem, pWorkspace, xtpDropNewStacked);
        break;
    case XTP_ID_WORKSPACE_NEWVERTICAL:
        MoveItemToWorkspace(pItem, pWorkspace, xtpDropNewSideBySide);
        break;
    default:
        break;
    }
}

// Moves one tab into an existing group, or into a new group inserted after its own. Redraw and
// layout stay locked until the end, when a single SynchronizeTabs applies everything.
void CXTPTabClientWnd::MoveItemToWorkspace(CXTPTabManagerItem* pItem, CXTPTabClientWorkspace* pTarget, int nAction)
{
    if (!pItem || !pItem->GetTabManager())
        return;
    // The guard holds a reference for the whole call, so the item survives the moment between
    // Remove and AddItem.
    CXTPReferenceGuard hold(pItem);
    // While these flags are set, CXTPTabClientWorkspace::Reposition only records
    // m_bUpdateContents, and SynchronizeTabs returns at once, so no half-moved state is shown.
    m_bLockUpdate = TRUE;
    m_bLockReposition = TRUE;
    CXTPTabClientWorkspace* pSource = WorkspaceOf(pItem);
    // The item's color is read before it leaves its group and is set again once it is in the
    // target.
    const COLORREF clrItem = pItem->GetColorValue();

    if (nAction == xtpDropMove && pTarget)
    {
        if (pTarget != pSource)
        {
            pItem->InternalAddRef();  // the target's reference
            pItem->Remove();
            pTarget->AddItem(-1, pItem);
            pItem->SetColor(clrItem);
        }
        else
            pSource = nullptr;  // nothing left behind to tidy
        // The moved tab becomes the selected tab of the target, even when the target is the group
        // it already belonged to.
        pTarget->SetSelectedItem(pItem);
    }
    else if (nAction == xtpDropNewStacked || nAction == xtpDropNewSideBySide)
    {
        // Current pixel sizes become the shares first, so the new group's share is cut from what
        // is actually on screen.
        UpdateSharesFromRects();
        // FindWorkspaceIndex(pSource) + 1 puts the new group directly after the source group.
        CXTPTabClientWorkspace* pNew = AddWorkspace(FindWorkspaceIndex(pSource) + 1);
        if (pNew)
        {
            pItem->InternalAddRef();
            pItem->Remove();
            pNew->AddItem(-1, pItem);
            pItem->SetColor(clrItem);
            pNew->SetSelectedItem(pItem);
            double dKept = 0;
            double dNew = 0;
            // XTPSplitGroupShare divides the source's old share between the source and the new
            // group, taking the splitter size into account.
            XTPSplitGroupShare(pSource->m_dHeight, m_nSplitterSize, &dKept, &dNew);
            pSource->m_dHeight = dKept;
            pNew->m_dHeight = dNew;
            // The whole client switches to the orientation that was chosen. Stacked groups set
            // m_bHorizSplitting, which makes heights the measured dimension.
            m_bHorizSplitting = nAction == xtpDropNewStacked;
        }
    }

    // When the source group still has more than one tab, it selects the tab whose child is highest
    // in the MDI z-order. GW_CHILD starts the walk at the topmost child.
    if (pSource && pSource->GetItemCount() > 1)
    {
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            if (CXTPTabManagerItem* pTop = pSource->FindItem(hChild))
            {
                pSource->SetSelectedItem(pTop);
                break;
            }
        }
    }
    // Unlocking and then setting m_bUpdateContents makes the SynchronizeTabs below reposition
    // everything once.
    m_bLockUpdate = FALSE;
    m_bLockReposition = FALSE;
    m_bUpdateContents = TRUE;
    SynchronizeTabs();
}

// Builds a popup that offers the workspace actions plus a Cancel entry, and shows it at pt, which
// is in client coordinates.
void CXTPTabClientWnd::ShowGroupDropMenu(CPoint pt)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return;
    CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(pCommandBars);
    pPopup->GetControls()->Add(new CXTPControlWorkspaceActions, CXTPControlWorkspaceActions::kSpecialId);
    if (CXTPControl* pCancel = pPopup->GetControls()->Add(xtpControlButton, XTP_ID_WORKSPACE_CANCEL))
    {
        pCancel->SetBeginGroup(TRUE);
        pCancel->SetFlags(8);
    }
    ::ClientToScreen(m_hWnd, &pt);
    // The popup goes through the TrackPopupBar seam, so a function installed with SetTrackPopupBar
    // takes the place of the real popup loop.
    TrackPopupBar(pCommandBars, pPopup, 0, pt.x, pt.y, m_pParentFrame, nullptr);
    // Releases the creation reference once tracking has returned.
    pPopup->InternalRelease();
}

// ---------------------------------------------------------------------------
// The splitter

void CXTPTabClientWnd::UpdateSharesFromRects()
{
    // Turns each group's current rectangle into its share, measured along the split axis. Stacked
    // groups 300 px and 200 px tall get shares of 300 and 200; side-by-side groups use their
    // widths.
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        const CRect rc = pWorkspace->GetControlRect();
        pWorkspace->m_dHeight = m_bHorizSplitting ? rc.Height() : rc.Width();
    }
}

void CXTPTabClientWnd::ApplySplitterPosition(CRect rcSplitter, CRect rcBounds, CXTPTabClientWorkspace* pA,
                                             CXTPTabClientWorkspace* pB)
{
    // Mirroring flips only horizontal coordinates, so right-to-left layout matters only for
    // side-by-side groups.
    const BOOL bRightToLeft = !m_bHorizSplitting && (GetExStyle() & WS_EX_LAYOUTRTL);
    if (m_bHorizSplitting)
        XTPApplySplitterShares(&pA->m_dHeight, &pB->m_dHeight, rcSplitter.top, rcBounds.top, rcBounds.bottom,
                               m_nSplitterSize, false);
    else
        XTPApplySplitterShares(&pA->m_dHeight, &pB->m_dHeight, rcSplitter.left, rcBounds.left, rcBounds.right,
                               m_nSplitterSize, bRightToLeft != FALSE);
}

// Drags the splitter that sits between group nIndex and group nIndex + 1. The guard rejects the
// last group, because no group follows it.
void CXTPTabClientWnd::TrackSplitter(int nIndex, CPoint pt)
{
    if (nIndex < 0 || nIndex + 1 >= GetWorkspaceCount())
        return;
    // Shares are refreshed from the rectangles, so the drag starts from the layout currently on
    // screen.
    UpdateSharesFromRects();
    CXTPTabClientWorkspace* pA = m_arrWorkspace[static_cast<size_t>(nIndex)];
    CXTPTabClientWorkspace* pB = m_arrWorkspace[static_cast<size_t>(nIndex) + 1];
    CRect rcBounds;
    // The splitter can move anywhere across the combined area of the two groups it separates.
    rcBounds.UnionRect(pA->GetControlRect(), pB->GetControlRect());
    // Groups squeezed to nothing have no extent to share out.
    if (rcBounds.IsRectEmpty())
        return;
    CRect rcSplitter = pA->m_rcSplitter;
    // Both tracking paths work in screen coordinates, so the bounds, the splitter and the cursor
    // are all converted.
    MapRectToScreen(m_hWnd, rcBounds);
    MapRectToScreen(m_hWnd, rcSplitter);
    ::ClientToScreen(m_hWnd, &pt);

    // Live mode relays the frame out on each mouse move. Otherwise a split tracker shows the drag,
    // and shares change only when the drag ends.
    if (!m_bUseSplitterTracker)
    {
        TrackSplitterLive(nIndex, rcSplitter, rcBounds, pt);
        return;
    }
    CXTPSplitDragTracker tracker(FALSE);
    // The last argument asks for a vertical splitter when groups sit side by side. Shares and
    // layout change only when RunDragLoop returns TRUE.
    if (tracker.RunDragLoop(this, rcBounds, rcSplitter, pt, !m_bHorizSplitting))
    {
        ApplySplitterPosition(rcSplitter, rcBounds, pA, pB);
        m_pParentFrame->RecalcLayout(TRUE);
    }
}

// Keeps the mouse captured and applies every mouse move at once, until the button is released,
// Escape is pressed or capture is lost.
void CXTPTabClientWnd::TrackSplitterLive(int nIndex, CRect rcSplitter, CRect rcBounds, CPoint pt)
{
    const BOOL bStacked = m_bHorizSplitting;
    // The offset keeps the cursor's grip on the splitter. With the splitter top at 200 and a click
    // at y 203, the offset is -3, so a move to 250 places the splitter at 247.
    const int nOffset = bStacked ? rcSplitter.top - pt.y : rcSplitter.left - pt.x;
    ::SetCapture(m_hWnd);
    MSG msg;
    while (::GetCapture() == m_hWnd)
    {
        // If pending paint cannot be dispatched, the drag ends.
        if (!XTPDispatchPendingPaint())
            break;
        if (!XTPGetTrackingMessage(m_hWnd, msg))
            break;
        // Escape ends the drag just as button-up does. Every move has already been applied, so the
        // earlier shares are not restored.
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        // Messages other than mouse moves are dispatched, so windows keep painting and working
        // during the drag.
        if (msg.message != WM_MOUSEMOVE)
        {
            ::DispatchMessageA(&msg);
            continue;
        }
        // The groups may have gone while messages were dispatched.
        if (nIndex + 1 >= GetWorkspaceCount())
            break;
        // The message point is converted using msg.hwnd, because a move can be reported for a
        // window other than the client.
        CPoint ptMove = XTPMessagePoint(msg);
        ::ClientToScreen(msg.hwnd, &ptMove);
        int nPos = (bStacked ? ptMove.y : ptMove.x) + nOffset;
        const int nLow = bStacked ? rcBounds.top : rcBounds.left;
        const int nHigh = bStacked ? rcBounds.bottom : rcBounds.right;
        // The position is clamped to the bounds. With bounds 100..500, a computed position of 600
        // becomes 500.
        nPos = nPos < nLow ? nLow : (nPos > nHigh ? nHigh : nPos);
        const int nCurrent = bStacked ? rcSplitter.top : rcSplitter.left;
        // A move that leaves the splitter where it is costs no layout.
        if (nPos == nCurrent)
            continue;
        rcSplitter.OffsetRect(bStacked ? 0 : nPos - nCurrent, bStacked ? nPos - nCurrent : 0);
        ApplySplitterPosition(rcSplitter, rcBounds, m_arrWorkspace[static_cast<size_t>(nIndex)],
                              m_arrWorkspace[static_cast<size_t>(nIndex) + 1]);
        m_pParentFrame->RecalcLayout(TRUE);
    }
    // Capture is released only if this window still holds it. If capture moved elsewhere, the loop
    // has already ended.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ---------------------------------------------------------------------------
// Dragging a tab between groups

void CXTPTabClientWnd::DragItem(CXTPTabClientWorkspace* pWorkspace, CPoint pt, CXTPTabManagerItem* pItem)
{
    // One group holding one tab has nothing to reorder and no split to offer, so a press on it is
    // handled as a plain click.
    if (GetWorkspaceCount() == 1 && pWorkspace->GetItemCount() == 1)
    {
        pWorkspace->OnItemClick(pItem);
        return;
    }
    // The guard keeps the item alive even if its child closes while messages are dispatched during
    // the drag.
    CXTPReferenceGuard hold(pItem);
    // The item is selected without notification, and its group is activated under the update lock,
    // so nothing is laid out yet.
    pWorkspace->SetSelectedNoNotify(pItem);
    m_bLockUpdate = TRUE;
    SetActiveWorkspace(pWorkspace);
    m_bLockUpdate = FALSE;
    if (m_pPaintManager->m_bHotTracking)
        pWorkspace->SetHighlightedNoNotify(pItem);
    ::SetCapture(m_hWnd);
    // Rectangles are captured right after a reposition. Swaps are tested against these fixed slots
    // rather than against rectangles that move with each swap.
    pWorkspace->Reposition();
    std::vector<CRect> snapshot;
    for (CXTPTabManagerItem* pEach : pWorkspace->GetItems())
        snapshot.push_back(pEach->GetRect());

    BOOL bFeedback = FALSE;
    BOOL bDropped = FALSE;
    BOOL bQuit = FALSE;
    MSG msg;
    while (::GetCapture() == m_hWnd)
    {
        // When no tracking message can be had, PM_NOREMOVE checks for a WM_QUIT without taking it
        // off the queue, and that result blocks the drop.
        if (!XTPGetTrackingMessage(m_hWnd, msg))
        {
            bQuit = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
            break;
        }
        // A cancel-mode message or a right-button press ends the drag without a drop.
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            // Keys other than Escape are swallowed for the length of the drag.
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            // The release point becomes the drop point that the code after the loop uses.
            pt = XTPMessagePoint(msg);
            bDropped = TRUE;
            break;
        }
        if (msg.message != WM_MOUSEMOVE)
        {
            ::DispatchMessageA(&msg);
            continue;
        }
        pt = XTPMessagePoint(msg);
        // The group or the item may have disappeared while other messages were dispatched. Such
        // moves are then ignored.
        if (FindWorkspaceIndex(pWorkspace) < 0 || !pWorkspace->HasItem(pItem))
            continue;
        const CRect rcHeader = pWorkspace->GetHeaderRect();
        // Inside the header, or when a group has no header, the drag reorders tabs within the
        // group, and any outside feedback is erased.
        if (rcHeader.IsRectEmpty() || rcHeader.PtInRect(pt))
        {
            if (bFeedback)
            {
                EndDropFeedback();
                bFeedback = FALSE;
            }
            const int nIndex = pItem->GetIndex();
            // The minimum skips snapshot slots for tabs that have since left the group.
            const int nPlaces = std::min(static_cast<int>(snapshot.size()), pWorkspace->GetItemCount());
            for (int i = 0; i < nPlaces; ++i)
            {
                if (i != nIndex && snapshot[static_cast<size_t>(i)].PtInRect(pt))
                {
                    // Swapping with the tab under the cursor moves the dragged tab to slot i, so
                    // GetIndex reports the new slot on the next move.
                    pWorkspace->SwapItems(i, nIndex);
                    pWorkspace->OnItemsChanged();
                    break;
                }
            }
            continue;
        }
        if (!bFeedback)
        {
            // XOR feedback starts the first time the cursor leaves the header. If it cannot start,
            // the drag is abandoned as if the application were quitting.
            if (!BeginDropFeedback())
            {
                bQuit = TRUE;
                break;
            }
            bFeedback = TRUE;
        }
        UpdateGroupDropTarget(pt, pItem);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();

    // The item is clicked again only if it and its group still exist, so its child becomes the
    // active MDI child.
    const BOOL bAlive = FindWorkspaceIndex(pWorkspace) >= 0 && pWorkspace->HasItem(pItem);
    if (bAlive)
    {
        pWorkspace->PerformMouseMove(m_hWnd, pt);
        pWorkspace->OnItemClick(pItem);
    }
    if (bFeedback)
    {
        EndDropFeedback();
        // A drop acts only after a real button release, with no quit pending and the item still in
        // a group.
        if (bDropped && !bQuit && pItem->GetTabManager())
        {
            // The action stored by the last UpdateGroupDropTarget decides the result: the menu, or
            // a move to the chosen group if that group still exists.
            if (m_nDropAction == xtpDropMenu)
                ShowGroupDropMenu(pt);
            else if (m_nDropAction >= xtpDropMove && FindWorkspaceIndex(m_pDropWorkspace) >= 0)
                MoveItemToWorkspace(pItem, m_pDropWorkspace, m_nDropAction);
        }
    }
    // Whichever group holds the item now scrolls it into view.
    if (pItem->GetTabManager())
        pItem->GetTabManager()->EnsureVisible(pItem);
}

// Picks the drop target and action for a point in client coordinates, and redraws the XOR
// rectangle only when the target rectangle changes.
void CXTPTabClientWnd::UpdateGroupDropTarget(CPoint pt, CXTPTabManagerItem* pItem)
{
    CRect rcDrop(0, 0, 0, 0);
    CXTPTabClientWorkspace* pTarget = nullptr;
    int nAction = xtpDropNone;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Outside the client area the no-drop cursor is shown and the action stays xtpDropNone. The
    // empty rcDrop erases any feedback.
    if (!rcClient.PtInRect(pt))
        ::SetCursor(m_hCursorDelete);
    else
    {
        ::SetCursor(m_hCursorNew);
        // Inside the client, a point that matches no header or edge offers the drop menu.
        nAction = xtpDropMenu;
        const BOOL bOneGroup = GetWorkspaceCount() == 1;
        for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
        {
            // A group can take a split unless it is the dragged tab's own group and that tab is
            // its only one.
            const BOOL bMaySplit = pWorkspace != pItem->GetTabManager() || pWorkspace->GetItemCount() > 1;
            const CRect rcControl = pWorkspace->GetControlRect();
            // A point over a header means a move into that group, and its page area is
            // highlighted.
            if (pWorkspace->GetHeaderRect().PtInRect(pt))
            {
                rcDrop = pWorkspace->GetClientRect();
                nAction = xtpDropMove;
                pTarget = pWorkspace;
                break;
            }
            const int nToBottom = rcControl.bottom - pt.y;
            // A point within kSplitEdge of the bottom offers a stacked split when there is only
            // one group or the groups are already stacked. With the bottom at 400 and y at 380,
            // the distance is 20, so the lower half is highlighted.
            if ((bOneGroup || m_bHorizSplitting) && bMaySplit && nToBottom > 0 && nToBottom < kSplitEdge)
            {
                rcDrop = rcControl;
                rcDrop.top = (rcControl.top + rcControl.bottom) / 2;
                nAction = xtpDropNewStacked;
                pTarget = pWorkspace;
                break;
            }
            const int nToRight = rcControl.right - pt.x;
            // The right edge works the same way for a side-by-side split, allowed with one group
            // or when the groups are already side by side.
            if ((bOneGroup || !m_bHorizSplitting) && bMaySplit && nToRight > 0 && nToRight < kSplitEdge)
            {
                rcDrop = rcControl;
                rcDrop.left = (rcControl.left + rcControl.right) / 2;
                nAction = xtpDropNewSideBySide;
                pTarget = pWorkspace;
                break;
            }
        }
    }
    // DragItem reads these two fields after the button is released.
    m_pDropWorkspace = pTarget;
    m_nDropAction = nAction;
    // DrawDragRect erases the last rectangle as it draws the new one, so drawing happens only on a
    // change.
    if (rcDrop != m_rcGroupDropRect)
    {
        m_rcGroupDropRect = rcDrop;
        DrawDropFeedback(FALSE);
    }
}

// Starts XOR feedback on the desktop: it resets the feedback state, locks desktop updates and
// takes a window DC.
BOOL CXTPTabClientWnd::BeginDropFeedback()
{
    // The windows under the XOR feedback must be up to date.
    if (!XTPDispatchPendingPaint())
        return FALSE;
    m_rcLastDropRect.SetRectEmpty();
    m_szLastDropFrame = CSize(0, 0);
    m_rcGroupDropRect.SetRectEmpty();
    m_pDropWorkspace = nullptr;
    m_nDropAction = xtpDropNone;
    HWND hDesktop = ::GetDesktopWindow();
    // While the desktop is locked, other windows do not repaint over the XOR rectangle. A DC asked
    // for with DCX_LOCKWINDOWUPDATE can still draw.
    m_bDesktopLocked = ::LockWindowUpdate(hDesktop);
    m_hDesktopDC = ::GetDCEx(hDesktop, nullptr,
                             DCX_WINDOW | DCX_CACHE | (m_bDesktopLocked ? DCX_LOCKWINDOWUPDATE : 0));
    return TRUE;
}

// Draws m_rcGroupDropRect in screen coordinates and erases the previous rectangle in the same XOR
// call. Nothing happens without a desktop DC.
void CXTPTabClientWnd::DrawDropFeedback(BOOL bErase)
{
    if (!m_hDesktopDC)
        return;
    CRect rc = m_rcGroupDropRect;
    MapRectToScreen(m_hWnd, rc);
    // Erasing passes a zero frame size, so only the old rectangle is XORed away.
    const CSize szFrame = bErase ? CSize(0, 0) : CSize(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    CDC dc;
    dc.Attach(m_hDesktopDC);
    dc.DrawDragRect(&rc, szFrame, &m_rcLastDropRect, m_szLastDropFrame, CDC::GetHalftoneBrush());
    dc.Detach();
    // The rectangle and frame just drawn are kept so the next call can erase them.
    m_rcLastDropRect = rc;
    m_szLastDropFrame = szFrame;
}

// Erases the rectangle, unlocks the desktop, releases the DC and resets the cursor. It must pair
// with a successful BeginDropFeedback.
void CXTPTabClientWnd::EndDropFeedback()
{
    DrawDropFeedback(TRUE);
    if (m_bDesktopLocked)
        ::LockWindowUpdate(nullptr);
    m_bDesktopLocked = FALSE;
    if (m_hDesktopDC)
        ::ReleaseDC(::GetDesktopWindow(), m_hDesktopDC);
    m_hDesktopDC = nullptr;
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
}
