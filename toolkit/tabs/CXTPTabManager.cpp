/*
 * Runs a tab strip without a window of its own. It keeps the items, the selected, hot and pressed
 * pointers, the owned navigate buttons and the scroll offset, and it turns host input into
 * selection and layout changes. Every change to the item array ends in OnItemsChanged, which
 * renumbers each item's m_nIndex and calls Reposition; HasItem relies on those numbers to tell
 * cheaply whether an item still belongs to the strip. Clicks go from PerformClick to a navigate
 * button or to ReOrder, OnItemClick or TrackClick, and the two modal loops check membership again
 * after dispatching messages. Layout, colours and settings come from GetPaintManager, which must
 * answer.
 */
#include "CXTPTabManager.h"

#include "CXTPDrawKit.h"
#include "CXTPReferenceGuard.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabPaintManager.h"
#include "CXTPToolTipController.h"
#include "CXTPUxTheme.h"
#include "XTPTabTracking.h"

#include <algorithm>

namespace {

// The tint values form a closed range of eight; GetItemColor resolves only values inside it
// through the paint manager.
const COLORREF kFirstTint = 0x1000000;
const COLORREF kLastTint = 0x1000007;

} // namespace

// Resizes only when the count changes, but row 0 is always reset to every item. Example: with 3
// items, SetRowCount(2) gives {0,2},{0,-1}. A count of zero or less leaves no rows.
void CXTPTabRowTable::SetRowCount(int nCount)
{
    if (nCount != GetRowCount())
        m_rows.assign(static_cast<size_t>(std::max(nCount, 0)), XTPTabRowRange(0, -1));
    if (nCount > 0)
        m_rows[0] = XTPTabRowRange(0, m_pOwner->GetItemCount() - 1);
}

// Starts with scroll-left, scroll-right and a hidden strip close button, in that order; hit tests
// and tool ids use these positions.
CXTPTabManager::CXTPTabManager() : m_pTheme(new CXTPUxTheme())
{
    m_arrNavigateButtons.emplace_back(new CXTPTabNavigateScrollLeft(this, ButtonAutomatic));
    m_arrNavigateButtons.emplace_back(new CXTPTabNavigateScrollRight(this, ButtonAutomatic));
    m_arrNavigateButtons.emplace_back(new CXTPTabNavigateClose(this, ButtonHidden));
    // With no items yet, row 0 is {0,-1}, an empty range.
    m_rowTable.SetRowCount(1);
}

// Items are released without OnItemsChanged; from a destructor, Reposition would reach the base's
// pure virtual.
CXTPTabManager::~CXTPTabManager()
{
    for (CXTPTabManagerItem* pItem : m_arrItems)
    {
        pItem->OnRemoved();
        pItem->m_pOwner = nullptr;
        pItem->InternalRelease();
    }
    m_arrItems.clear();
    m_arrNavigateButtons.clear();
}

// The item is inserted before renumbering, so its m_nIndex is only valid after OnItemsChanged
// below.
CXTPTabManagerItem* CXTPTabManager::AddItem(int nIndex, CXTPTabManagerItem* pItem)
{
    if (!pItem)
        pItem = new CXTPTabManagerItem();
    pItem->m_pOwner = this;
    if (nIndex < 0 || nIndex > GetItemCount())
        nIndex = GetItemCount();
    m_arrItems.insert(m_arrItems.begin() + nIndex, pItem);
    // A tint comes only from a paint manager that is present; otherwise m_clrItem keeps the item's
    // own value.
    if (CXTPTabPaintManager* pPaintManager = GetPaintManager())
        pItem->m_clrItem = pPaintManager->NextTintColorValue();
    // Each new item gets its own close button while the mode is not hidden; items added earlier
    // keep whatever buttons they already have.
    if (m_itemCloseButtonMode != ButtonHidden)
    {
        CXTPTabNavigateButton* pButton = new CXTPTabNavigateClose(this, m_itemCloseButtonMode);
        pButton->SetItem(pItem);
        pItem->m_arrButtons.push_back(pButton);
    }
    OnItemsChanged();
    return pItem;
}

// Hot and pressed pointers are cleared before erasing, so no loop or redraw sees a removed item.
BOOL CXTPTabManager::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return FALSE;
    CXTPTabManagerItem* pItem = m_arrItems[static_cast<size_t>(nIndex)];
    const BOOL bSelected = pItem == m_pSelected;
    if (pItem == m_pHighlighted)
        m_pHighlighted = nullptr;
    // A click loop may be tracking this item: it must not see it pressed.
    if (pItem == m_pPressed)
        m_pPressed = nullptr;
    m_arrItems.erase(m_arrItems.begin() + nIndex);
    pItem->OnRemoved();
    pItem->m_pOwner = nullptr;
    // An index of -1 makes HasItem reject the item at once, even while references keep it alive.
    pItem->m_nIndex = -1;
    if (bSelected)
    {
        m_pSelected = nullptr;
        // After the erase, nIndex names the next item, and SetCurSel clamps it. Example: deleting
        // the selected last item of 3 calls SetCurSel(2), which selects index 1. With none left,
        // it selects nothing.
        SetCurSel(nIndex);
    }
    // The release comes after the new selection is made, so the item stays valid during OnRemoved
    // and SetCurSel.
    pItem->InternalRelease();
    OnItemsChanged();
    return TRUE;
}

void CXTPTabManager::DeleteAllItems()
{
    // The array is emptied before any OnRemoved runs, so callbacks see a strip with no items and
    // no selection.
    std::vector<CXTPTabManagerItem*> items;
    items.swap(m_arrItems);
    m_pSelected = m_pHighlighted = m_pPressed = nullptr;
    for (CXTPTabManagerItem* pItem : items)
    {
        pItem->OnRemoved();
        pItem->m_pOwner = nullptr;
        pItem->m_nIndex = -1;
        pItem->InternalRelease();
    }
    OnItemsChanged();
}

CXTPTabManagerItem* CXTPTabManager::GetItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return nullptr;
    return m_arrItems[static_cast<size_t>(nIndex)];
}

int CXTPTabManager::GetCurSel() const
{
    return m_pSelected ? m_pSelected->GetIndex() : -1;
}

void CXTPTabManager::SetCurSel(int nIndex)
{
    if (m_arrItems.empty())
    {
        SetSelectedItem(nullptr);
        return;
    }
    nIndex = std::max(0, std::min(nIndex, GetItemCount() - 1));
    SetSelectedItem(m_arrItems[static_cast<size_t>(nIndex)]);
}

// A header rectangle that is not empty also limits the point. Items are tried in array order, so
// the first match wins.
CXTPTabManagerItem* CXTPTabManager::HitTest(CPoint pt) const
{
    if (!m_rcControl.PtInRect(pt))
        return nullptr;
    if (!m_rcHeader.IsRectEmpty() && !m_rcHeader.PtInRect(pt))
        return nullptr;
    for (CXTPTabManagerItem* pItem : m_arrItems)
    {
        if (pItem->GetRect().PtInRect(pt) && pItem->IsEnabled() && pItem->IsVisible())
            return pItem;
    }
    return nullptr;
}

namespace {

// The first button holding the point decides: enabled, it is the answer;
// disabled, nothing is. bFound tells whether a button decided.
template <class Buttons>
CXTPTabNavigateButton* HitTestButtons(const Buttons& buttons, CPoint pt, int* pIndex, bool& bFound)
{
    // The index counts every button in the array, including those that do not hold the point, so
    // it is the button's place in that array.
    int nIndex = 0;
    for (const auto& pButton : buttons)
    {
        if (pButton->GetRect().PtInRect(pt))
        {
            bFound = true;
            if (!pButton->IsEnabled())
                return nullptr;
            if (pIndex)
                *pIndex = nIndex;
            return &*pButton;
        }
        nIndex++;
    }
    return nullptr;
}

} // namespace

CXTPTabNavigateButton* CXTPTabManager::HitTestNavigateButton(CPoint pt, BOOL bHeaderOnly, int* pIndex) const
{
    bool bFound = false;
    CXTPTabNavigateButton* pButton = HitTestButtons(m_arrNavigateButtons, pt, pIndex, bFound);
    // A strip button that holds the point decides even when disabled; item buttons are tried only
    // for the item under the point.
    if (bFound || bHeaderOnly)
        return pButton;
    CXTPTabManagerItem* pItem = HitTest(pt);
    if (!pItem)
        return nullptr;
    return HitTestButtons(pItem->m_arrButtons, pt, pIndex, bFound);
}

CXTPTabNavigateButton* CXTPTabManager::FindNavigateButton(UINT nID) const
{
    for (const auto& pButton : m_arrNavigateButtons)
    {
        if (pButton->GetId() == nID)
            return pButton.get();
    }
    return nullptr;
}

void CXTPTabManager::AddNavigateButton(CXTPTabNavigateButton* pButton)
{
    m_arrNavigateButtons.emplace_back(pButton);
}

void CXTPTabManager::InsertNavigateButton(int nIndex, CXTPTabNavigateButton* pButton)
{
    if (nIndex < 0 || nIndex > static_cast<int>(m_arrNavigateButtons.size()))
        nIndex = static_cast<int>(m_arrNavigateButtons.size());
    m_arrNavigateButtons.emplace(m_arrNavigateButtons.begin() + nIndex, pButton);
}

void CXTPTabManager::ClearHighlightedNavigateButton(const CXTPTabNavigateButton* pButton)
{
    if (m_pHighlightedButton == pButton)
        m_pHighlightedButton = nullptr;
}

// The search starts one step from nIndex and stops at the array's end. Example: (-1, +1) tries
// index 0 first, and (count, -1) tries the last item first. It skips hidden and disabled items.
CXTPTabManagerItem* CXTPTabManager::FindNextFocusable(int nIndex, int nStep) const
{
    while (true)
    {
        nIndex += nStep;
        CXTPTabManagerItem* pItem = GetItem(nIndex);
        if (!pItem)
            return nullptr;
        if (pItem->IsVisible() && pItem->IsEnabled())
            return pItem;
    }
}

void CXTPTabManager::EnsureVisible(CXTPTabManagerItem* pItem)
{
    if (pItem)
        GetPaintManager()->EnsureItemVisible(this, pItem);
}

// The offset is never positive, and an unchanged value costs no layout.
void CXTPTabManager::SetScrollOffset(int nOffset)
{
    nOffset = std::min(nOffset, 0);
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    Reposition();
}

void CXTPTabManager::SetActive(BOOL bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    Reposition();
}

// The rotated layout counts every item, hidden ones too, at one row height. Example: 3 items of
// height 24 give 72. Other layouts add the lengths of visible items only.
int CXTPTabManager::GetItemsLength() const
{
    if (GetLayout() == xtpTabLayoutRotated)
        return GetItemCount() * GetPaintManager()->GetAppearanceSet()->GetItemHeight(const_cast<CXTPTabManager*>(this));
    int nLength = 0;
    for (CXTPTabManagerItem* pItem : m_arrItems)
        nLength += pItem->IsVisible() ? pItem->GetLength() : 0;
    return nLength;
}

// Only the cx parts are used. They are written into the paint manager, not kept per strip.
void CXTPTabManager::SetItemMetrics(CSize szNormal, CSize szMin, CSize szMax)
{
    CXTPTabPaintManager* pPaintManager = GetPaintManager();
    pPaintManager->m_nFixedItemLength = szNormal.cx;
    pPaintManager->m_nMinItemLength = szMin.cx;
    pPaintManager->m_nMaxItemLength = szMax.cx;
    Reposition();
}

BOOL CXTPTabManager::IsHorizontalPosition() const
{
    const int nPosition = GetPosition();
    return nPosition == xtpTabPositionTop || nPosition == xtpTabPositionBottom;
}

int CXTPTabManager::GetLayout() const
{
    return GetPaintManager()->GetLayout();
}

BOOL CXTPTabManager::PerformClick(HWND hWnd, CPoint pt, BOOL bNoItemClick)
{
    if (CXTPTabNavigateButton* pButton = HitTestNavigateButton(pt, FALSE))
    {
        pButton->PerformClick(hWnd, pt);
        return TRUE;
    }
    if (bNoItemClick)
        return FALSE;
    CXTPTabManagerItem* pItem = HitTest(pt);
    if (!pItem || !CanSelectItem(pItem))
        return FALSE;
    // Reordering comes before select-on-button-down, and tracking is used only when neither
    // applies.
    if (IsAllowReorder())
        ReOrder(hWnd, pt, pItem);
    else if (GetPaintManager()->m_bSelectOnButtonDown)
        OnItemClick(pItem);
    else
        TrackClick(hWnd, pt, pItem);
    return TRUE;
}

void CXTPTabManager::TrackClick(HWND hWnd, CPoint pt, CXTPTabManagerItem* pItem)
{
    // The guard keeps pItem alive even if it is deleted while dispatched messages run.
    CXTPReferenceGuard hold(pItem);
    if (IsHotTracking())
        m_pHighlighted = pItem;
    m_pPressed = pItem;
    Reposition();
    ::SetCapture(hWnd);

    BOOL bInside = TRUE;
    BOOL bClicked = FALSE;
    MSG msg;
    // The loop ends when capture is lost, on cancel mode, a right button press, Escape or the left
    // button going up. Other key presses are swallowed so they cannot act during the click.
    while (::GetCapture() == hWnd && XTPGetTrackingMessage(hWnd, msg))
    {
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            pt = XTPMessagePoint(msg);
            // bInside goes false if the item left the strip, so a release after a deletion is not
            // a click.
            bInside = HasItem(pItem) && pItem->GetRect().PtInRect(pt);
            CXTPTabManagerItem* pHot = bInside ? pItem : nullptr;
            if (IsHotTracking() && pHot != m_pHighlighted)
            {
                m_pHighlighted = pHot;
                CRect rc = pItem->GetRect();
                RedrawControl(&rc, TRUE);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            bClicked = TRUE;
            break;
        }
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // The pressed state is cleared before PerformMouseMove recomputes the hot item at the last
    // point and the whole strip is redrawn.
    m_pPressed = nullptr;
    PerformMouseMove(hWnd, pt);
    RedrawControl(nullptr, FALSE);
    // The item may have been deleted while messages were dispatched.
    if (bClicked && bInside && HasItem(pItem))
        OnItemClick(pItem);
}

void CXTPTabManager::SwapItems(int nFirst, int nSecond)
{
    std::swap(m_arrItems[static_cast<size_t>(nFirst)], m_arrItems[static_cast<size_t>(nSecond)]);
}

void CXTPTabManager::ReOrder(HWND hWnd, CPoint pt, CXTPTabManagerItem* pItem)
{
    // During the drag, the dragged item is drawn as selected by setting the pointer directly,
    // without SetSelectedItem's scrolling.
    CXTPTabManagerItem* pSaved = m_pSelected;
    CXTPReferenceGuard holdDragged(pItem);
    CXTPReferenceGuard holdSaved(pSaved);
    m_pSelected = pItem;
    if (IsHotTracking())
        m_pHighlighted = pItem;
    Reposition();

    // Rectangles are taken once, so a swap is judged against where the slots were at the start,
    // not against items that are moving.
    std::vector<CRect> snapshot;
    snapshot.reserve(m_arrItems.size());
    for (CXTPTabManagerItem* pEach : m_arrItems)
        snapshot.push_back(pEach->GetRect());

    ::SetCapture(hWnd);
    MSG msg;
    while (::GetCapture() == hWnd && XTPGetTrackingMessage(hWnd, msg))
    {
        if (msg.message == WM_CANCELMODE || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            continue;
        }
        if (msg.message != WM_MOUSEMOVE)
        {
            ::DispatchMessageA(&msg);
            continue;
        }
        pt = XTPMessagePoint(msg);
        if (!HasItem(pItem))
            continue;
        const int nIndex = pItem->GetIndex();
        // The count is bounded by both sizes because items may have been deleted during dispatch.
        // Example: dragging index 0 over slot 2's old rectangle swaps items 0 and 2, and the
        // dragged item becomes index 2 after renumbering.
        const int nPlaces = std::min(static_cast<int>(snapshot.size()), GetItemCount());
        for (int i = 0; i < nPlaces; i++)
        {
            if (i != nIndex && snapshot[static_cast<size_t>(i)].PtInRect(pt))
            {
                std::swap(m_arrItems[static_cast<size_t>(i)], m_arrItems[static_cast<size_t>(nIndex)]);
                OnItemsChanged();
                break;
            }
        }
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // The loop ends the same way on button release, Escape or cancel; the dragged item is clicked
    // afterwards in every case.
    PerformMouseMove(hWnd, pt);
    // A saved selection deleted meanwhile is not put back: the deletion
    // already chose the selection.
    if (!pSaved || HasItem(pSaved))
        m_pSelected = pSaved;
    if (HasItem(pItem))
        OnItemClick(pItem);
}

void CXTPTabManager::PerformMouseMove(HWND hWnd, CPoint pt)
{
    CXTPTabAppearanceSet* pAppearance = GetPaintManager()->GetAppearanceSet();
    // In an inactive top-level window, or while the mouse is locked, only the hot item is cleared;
    // button highlight is left as it is.
    if (!IsTopLevelOwnerActive(hWnd) || IsMouseLocked())
    {
        if (m_pHighlighted)
        {
            CRect rc = pAppearance->GetItemDrawRect(m_pHighlighted);
            m_pHighlighted = nullptr;
            RedrawControl(&rc, TRUE);
        }
        return;
    }
    if (IsHotTracking())
    {
        CXTPTabManagerItem* pHot = HitTest(pt);
        // The old hot rectangle is redrawn with animation and the new one without. A leave
        // notification is asked for so that leaving the window can clear the highlight.
        if (pHot != m_pHighlighted)
        {
            if (m_pHighlighted)
            {
                CRect rc = pAppearance->GetItemDrawRect(m_pHighlighted);
                RedrawControl(&rc, TRUE);
            }
            m_pHighlighted = pHot;
            if (pHot)
            {
                CRect rc = pAppearance->GetItemDrawRect(pHot);
                RedrawControl(&rc, FALSE);
                RequestLeaveNotification(hWnd);
            }
        }
    }
    // Button highlight is tracked even when hot tracking of items is off.
    CXTPTabNavigateButton* pButton = HitTestNavigateButton(pt, FALSE);
    if (pButton != m_pHighlightedButton)
    {
        if (m_pHighlightedButton)
        {
            CRect rc = m_pHighlightedButton->GetRect();
            RedrawControl(&rc, TRUE);
        }
        m_pHighlightedButton = pButton;
        if (pButton)
        {
            CRect rc = pButton->GetRect();
            RedrawControl(&rc, FALSE);
            RequestLeaveNotification(hWnd);
        }
    }
}

void CXTPTabManager::RequestLeaveNotification(HWND hWnd)
{
    // TME_LEAVE is one-shot, so it is requested again each time a new hot target appears.
    TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, hWnd, 0};
    ::TrackMouseEvent(&tme);
}

BOOL CXTPTabManager::HasItem(const CXTPTabManagerItem* pItem) const
{
    // The check uses the stored index instead of searching the array. It holds because
    // OnItemsChanged keeps every m_nIndex current.
    return pItem && pItem->m_pOwner == this && pItem->m_nIndex >= 0 && pItem->m_nIndex < GetItemCount() &&
           m_arrItems[static_cast<size_t>(pItem->m_nIndex)] == pItem;
}

BOOL CXTPTabManager::IsHotTracking() const
{
    return GetPaintManager()->m_bHotTracking;
}

CString CXTPTabManager::GetItemCaption(const CXTPTabManagerItem* pItem) const
{
    return pItem->m_strCaption;
}

UINT_PTR CXTPTabManager::GetItemIcon(const CXTPTabManagerItem* pItem) const
{
    return pItem->m_nImage;
}

// Values outside the tint range are returned as they are.
COLORREF CXTPTabManager::GetItemColor(const CXTPTabManagerItem* pItem) const
{
    const COLORREF clr = pItem->m_clrItem;
    if (clr >= kFirstTint && clr <= kLastTint)
        return GetPaintManager()->GetTintColor(clr);
    return clr;
}

CString CXTPTabManager::GetItemTooltip(const CXTPTabManagerItem* pItem) const
{
    return pItem->m_strToolTip;
}

void CXTPTabManager::OnItemsChanged()
{
    // Renumbering must come before Reposition, because layout and HasItem read m_nIndex.
    for (size_t i = 0; i < m_arrItems.size(); i++)
        m_arrItems[i]->m_nIndex = static_cast<int>(i);
    Reposition();
}

void CXTPTabManager::SetSelectedItem(CXTPTabManagerItem* pItem)
{
    // Selecting the same item again costs no layout; a new item is also scrolled into view.
    if (pItem == m_pSelected)
        return;
    m_pSelected = pItem;
    Reposition();
    if (pItem)
        GetPaintManager()->EnsureItemVisible(this, pItem);
}

void CXTPTabManager::ClickItem(CXTPTabManagerItem* pItem)
{
    if (pItem && CanSelectItem(pItem))
        OnItemClick(pItem);
}

void CXTPTabManager::GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const
{
    const CXTPTabPaintManager* pPaintManager = GetPaintManager();
    if (pszNormal)
        *pszNormal = CSize(pPaintManager->m_nFixedItemLength, 0);
    if (pszMin)
        *pszMin = CSize(pPaintManager->m_nMinItemLength, 0);
    if (pszMax)
        *pszMax = CSize(pPaintManager->m_nMaxItemLength, 0);
}

BOOL CXTPTabManager::IsDrawStaticFrame() const
{
    return GetPaintManager()->m_bStaticFrame;
}

int CXTPTabManager::GetPosition() const
{
    return GetPaintManager()->GetPosition();
}

void CXTPTabManager::Scroll(BOOL bNext)
{
    // A next step moves the offset negative. Example: offset 0 with step 20 gives -20, and a
    // previous step from -10 gives min(10,0)=0, so it never passes zero.
    const int nOffset = bNext ? std::min(m_nScrollOffset - m_nScrollStep, 0)
                              : std::min(m_nScrollOffset + m_nScrollStep, 0);
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    Reposition();
}

INT_PTR CXTPTabManager::PerformToolHitTest(HWND hWnd, CPoint pt, TTTOOLINFOA* pToolInfo)
{
    if (IsMouseLocked())
        return -1;
    // A navigate button uses its array position as the tool id, and an item uses its item index.
    int nIndex = -1;
    if (CXTPTabNavigateButton* pButton = HitTestNavigateButton(pt, FALSE, &nIndex))
    {
        const CString strTip = pButton->GetTooltip();
        if (strTip.IsEmpty())
            return -1;
        FillToolInfo(pToolInfo, hWnd, pButton->GetRect(), static_cast<UINT_PTR>(nIndex), strTip);
        return nIndex;
    }
    CXTPTabManagerItem* pItem = HitTest(pt);
    if (!pItem)
        return -1;
    const int nMode = GetPaintManager()->m_nToolTipMode;
    if (nMode == xtpTabToolTipNever)
        return -1;
    // In truncated-only mode, a tip appears only when the item is drawn shorter than its content.
    if (nMode == xtpTabToolTipTruncatedOnly && pItem->GetLength() >= pItem->GetContentLength())
        return -1;
    const CString strText = GetItemTooltip(pItem);
    if (strText.IsEmpty())
        return -1;
    const CString strCaption = pItem->GetCaption();
    FillToolInfoEx(pToolInfo, hWnd, pItem->GetRect(), static_cast<UINT_PTR>(pItem->GetIndex()), strText,
                   strCaption, strText, nullptr);
    return pItem->GetIndex();
}

BOOL CXTPTabManager::PerformKeyDown(HWND hWnd, UINT nKey)
{
    if (m_arrItems.empty())
        return FALSE;
    // A right-to-left window swaps Left and Right, so the arrows follow what the user sees.
    if (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
    {
        if (nKey == VK_LEFT)
            nKey = VK_RIGHT;
        else if (nKey == VK_RIGHT)
            nKey = VK_LEFT;
    }
    const BOOL bHorizontal = IsHorizontalPosition();
    const int nSelected = GetCurSel();
    switch (nKey)
    {
    case VK_HOME:
        ClickItem(FindNextFocusable(-1, +1));
        return TRUE;
    case VK_END:
        ClickItem(FindNextFocusable(GetItemCount(), -1));
        return TRUE;
    case VK_LEFT:
    case VK_UP:
        // Only the arrow along the strip moves: Left in a horizontal strip, Up in a vertical one.
        // The other arrow is still consumed and returns TRUE. Example: Up in a horizontal strip
        // compares false with true and does not move.
        if ((nKey == VK_LEFT) == (bHorizontal != FALSE) && m_pSelected && nSelected > 0)
            ClickItem(FindNextFocusable(nSelected, -1));
        return TRUE;
    case VK_RIGHT:
    case VK_DOWN:
        // Moves only when something is selected and it is not already last. FindNextFocusable may
        // find nothing, and ClickItem then ignores the null.
        if ((nKey == VK_RIGHT) == (bHorizontal != FALSE) && m_pSelected && nSelected < GetItemCount() - 1)
            ClickItem(FindNextFocusable(nSelected, +1));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CXTPTabManager::FillHostBackground(CDC*, CRect)
{
    return FALSE;
}

// Only the strip close button depends on the selected item; every other id counts as visible.
BOOL CXTPTabManager::IsNavigateButtonVisible(CXTPTabNavigateButton* pButton)
{
    if (pButton->GetId() != xtpTabNavigateButtonClose)
        return TRUE;
    return m_pSelected ? m_pSelected->IsClosable() : FALSE;
}

void CXTPTabManager::OnItemClick(CXTPTabManagerItem* pItem)
{
    SetSelectedItem(pItem);
}

BOOL CXTPTabManager::CanSelectItem(CXTPTabManagerItem*) const
{
    return TRUE;
}

// ExecuteNavigateButton routes here by button id, and the base does nothing.
void CXTPTabManager::OnNavigateButtonClick(UINT)
{
}

void CXTPTabManager::ExecuteNavigateButton(CXTPTabNavigateButton* pButton)
{
    OnNavigateButtonClick(pButton->GetId());
}

// The base never locks the mouse, so hot tracking and tooltips stay on unless a host overrides
// this.
BOOL CXTPTabManager::IsMouseLocked() const
{
    return FALSE;
}

BOOL CXTPTabManager::HasFocus() const
{
    return FALSE;
}
