/*
 * Implements a gallery control that shows a reference-counted item collection as a scrollable
 * grid, and a combo-box drop-down whose list is such a gallery. Relayout copies each item's label
 * flag, size and caption into m_layout and has CXTPGalleryLayout place them, so it must rerun
 * after any change to the items, rectangle, borders, margin or labels; drawing, hit testing, key
 * moves and FindItem all read that copy, offset by m_nScrollPos. Mouse, keyboard and accessibility
 * calls move one hot item (m_nHotItem), and m_bKeyboardOff hides it without clearing it. Preview
 * notifications go to the site as START once, then CHANGE, and end in CANCEL or APPLY. The combo
 * drop-down answers list requests through its first control, with the hot item as the selection.
 */
#include "CXTPControlGallery.h"

#include "CArchive.h"
#include "CDC.h"
#include "CXTPCommandBar.h"
#include "CXTPControlGalleryPaintManager.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPPaintManager.h"
#include "CXTPPropExchange.h"

#include <algorithm>
#include <string>

// Registers the gallery for serialization with a versionable schema and the combo drop-down for
// dynamic creation.
IMPLEMENT_SERIAL(CXTPControlGallery, CXTPControlPopup, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_DYNCREATE(CXTPControlComboBoxGalleryPopupBar, CXTPControlComboBoxPopupBar)

namespace
{

// Holds a reference on a control for a loop that may see it removed.
class CGalleryReference
{
public:
    // The constructor adds a reference and the destructor releases it, so the control stays alive
    // for the whole scope even if it is removed from its bar meanwhile.
    explicit CGalleryReference(CXTPControl* pControl) : m_pControl(pControl) { m_pControl->InternalAddRef(); }
    ~CGalleryReference() { m_pControl->InternalRelease(); }
    // Copying is deleted so that each object releases exactly the one reference it added.
    CGalleryReference(const CGalleryReference&) = delete;
    CGalleryReference& operator=(const CGalleryReference&) = delete;

private:
    CXTPControl* m_pControl;
};

// Converts an ANSI CString to a new BSTR through the ANSI code page; the first call, with length
// -1, measures the text including its terminator. A null out-pointer gives E_INVALIDARG and a
// failed allocation E_OUTOFMEMORY.
HRESULT ReturnText(const CString& str, BSTR* pbstr)
{
    if (!pbstr)
        return E_INVALIDARG;
    const int nLength = ::MultiByteToWideChar(CP_ACP, 0, str, -1, nullptr, 0);
    // At least one character is allocated so &wide[0] is valid even when measuring fails and
    // returns 0, which leaves an empty string.
    std::wstring wide(static_cast<size_t>(nLength > 0 ? nLength : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, str, -1, &wide[0], nLength);
    *pbstr = ::SysAllocString(wide.c_str());
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}

// Case-insensitive comparison of the first nLength characters of both strings, passed to
// CXTPGalleryLayout::FindItem as its predicate; with -1, CompareStringA compares up to the
// terminators.
BOOL CompareIgnoringCase(const CString& strCaption, const CString& strText, int nLength)
{
    return ::CompareStringA(LANG_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, nLength, strText, nLength) ==
           CSTR_EQUAL;
}

}  // namespace

// Items -------------------------------------------------------------------------

CSize CXTPControlGalleryItem::GetSize()
{
    // Any nonzero dimension makes the item's own size win whole: (0, 30) is returned as it is, not
    // merged with the collection's width.
    if (m_szItem.cx != 0 || m_szItem.cy != 0)
        return m_szItem;
    // An item with no collection, such as one left by RemoveAll, falls back to 20x20, the same as
    // a new collection's default.
    return m_pItems ? m_pItems->GetItemSize() : CSize(20, 20);
}

// The default drawing frames the rectangle as a normal popup-bar control in the given states, then
// writes the caption in that state's text colour on one centred line, cut with an ellipsis and
// with '&' shown literally.
void CXTPControlGalleryItem::Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled,
                                  BOOL bSelected, BOOL bPressed, BOOL bChecked)
{
    CXTPPaintManager* pPaintManager = pGallery->GetPaintManager();
    pPaintManager->DrawRectangle(pDC, rcItem, bSelected, bPressed, bEnabled, bChecked, FALSE, xtpBarTypeNormal,
                                 xtpBarPopup);
    const COLORREF clrText = pPaintManager->GetRectangleTextColor(bSelected, bPressed, bEnabled, bChecked, FALSE,
                                                                  xtpBarTypeNormal, xtpBarPopup);
    CXTPFontGuard font(pDC, &pPaintManager->regularFont, clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strCaption, rcItem, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

CXTPControlGalleryItems::~CXTPControlGalleryItems()
{
    // Releases the collection's reference on every item.
    RemoveAll();
}

// Takes over the caller's reference and adds none; the back pointer lets the item's GetSize fall
// back on this collection's item size.
CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(CXTPControlGalleryItem* pItem)
{
    pItem->m_pItems = this;
    m_items.push_back(pItem);
    return pItem;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(int nId, LPCTSTR lpszCaption)
{
    // The new item's initial reference becomes the one the collection holds.
    CXTPControlGalleryItem* pItem = new CXTPControlGalleryItem;
    pItem->SetID(nId);
    pItem->SetCaption(lpszCaption);
    return AddItem(pItem);
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddLabel(LPCTSTR lpszCaption)
{
    // A label gets id 0; Relayout copies its label flag, so hit testing never returns it and Draw
    // paints it as a heading.
    CXTPControlGalleryItem* pItem = AddItem(0, lpszCaption);
    pItem->SetLabel(TRUE);
    return pItem;
}

void CXTPControlGalleryItems::RemoveAll()
{
    for (CXTPControlGalleryItem* pItem : m_items)
    {
        // The back pointer is cleared before the release so an item still referenced elsewhere no
        // longer reaches this collection and sizes itself at 20x20.
        pItem->m_pItems = nullptr;
        pItem->InternalRelease();
    }
    m_items.clear();
}

CXTPControlGalleryItem* CXTPControlGalleryItems::GetItem(int nIndex) const
{
    // An index out of range gives null instead of failing; the -1 from HitTestItem relies on this
    // in GetTooltip.
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)] : nullptr;
}

// The gallery ---------------------------------------------------------------------

CXTPControlGallery::CXTPControlGallery()
{
    // 120x60 is the size GetSize reports for gallery style.
    m_controlType = xtpControlGallery;
    m_nWidth = 120;
    m_nHeight = 60;
    m_dwFlags |= 0x40;
}

CXTPControlGallery::~CXTPControlGallery()
{
    // Drops the reference taken in SetItems.
    if (m_pItems)
        m_pItems->InternalRelease();
}

void CXTPControlGallery::SetItems(CXTPControlGalleryItems* pItems)
{
    // The new collection is referenced before the old one is released, so passing the current
    // collection does not free it on the way. The hot index is reset because it belonged to the
    // old items.
    if (pItems)
        pItems->InternalAddRef();
    if (m_pItems)
        m_pItems->InternalRelease();
    m_pItems = pItems;
    m_nHotItem = -1;
    Relayout();
}

int CXTPControlGallery::GetItemCount() const
{
    // No collection counts as zero items, which leaves the layout empty.
    return m_pItems ? m_pItems->GetItemCount() : 0;
}

CXTPControlGalleryItem* CXTPControlGallery::GetItem(int nIndex) const
{
    return m_pItems ? m_pItems->GetItem(nIndex) : nullptr;
}

void CXTPControlGallery::ShowLabels(BOOL bShow)
{
    m_bShowLabels = bShow;
    Relayout();
}

BOOL CXTPControlGallery::HasSeparatorBelow() const
{
    // Only a borderless gallery inside a popup bar gets the separator; the scan then looks for any
    // visible control after this one in the same collection.
    if (m_bShowBorders || !m_pParent || m_pParent->GetType() != xtpBarTypePopup || !m_pControls)
        return FALSE;
    for (int i = m_nIndex + 1; i < m_pControls->GetCount(); i++)
    {
        if (m_pControls->GetAt(i)->IsVisible())
            return TRUE;
    }
    return FALSE;
}

// Sums the 1-pixel border, the scroll-bar column, the 2-pixel separator and the margin: borders
// on, own popup, margin 2 on each side and no separator give (3, 3, 19, 3).
CRect CXTPControlGallery::GetBorders() const
{
    CRect rc;
    if (m_bShowBorders)
        rc.SetRect(1, 1, 1, 1);
    if (m_bShowScrollBar)
    {
        CXTPControlGalleryPaintManager* pPaintManager = GetScrollBarPaintManager();
        // The column is 16 wide for the own-popup buttons; otherwise it is the paint manager's
        // scroll width, or the system's when there is none. GetScrollBarRect uses the same width.
        rc.right += HasOwnPopup() ? 16 : (pPaintManager ? pPaintManager->vScrollWidth : ::GetSystemMetrics(SM_CXVSCROLL));
    }
    if (HasSeparatorBelow())
        rc.bottom += 2;
    rc.left += m_rcMargin.left;
    rc.top += m_rcMargin.top;
    rc.right += m_rcMargin.right;
    rc.bottom += m_rcMargin.bottom;
    return rc;
}

// Control (0,0,120,60) with borders (3,3,19,3) gives items in (3,3,101,57).
CRect CXTPControlGallery::GetItemsRect() const
{
    const CRect rcBorders = GetBorders();
    return CRect(m_rcControl.left + rcBorders.left, m_rcControl.top + rcBorders.top, m_rcControl.right - rcBorders.right,
                 m_rcControl.bottom - rcBorders.bottom);
}

void CXTPControlGallery::Relayout()
{
    const int nCount = GetItemCount();
    // assign rebuilds every entry, so no rectangle from an earlier layout survives a change in
    // item count.
    m_layout.assign(static_cast<size_t>(nCount), XTPGalleryLayoutItem());
    for (int i = 0; i < nCount; i++)
    {
        // i is below the count, so the item is never null here.
        CXTPControlGalleryItem* pItem = GetItem(i);
        XTPGalleryLayoutItem& item = m_layout[static_cast<size_t>(i)];
        item.bLabel = pItem->IsLabel();
        item.szItem = pItem->GetSize();
        item.strCaption = pItem->GetCaption();
    }
    const CRect rcItems = GetItemsRect();
    // The layout places the items and returns the content height that the scroll range and
    // clamping use.
    m_nContentHeight = CXTPGalleryLayout::Layout(m_layout, rcItems, m_bShowLabels);
    // The old position is clamped against the new content and view heights, so shrinking content
    // cannot leave the view scrolled past its end.
    m_nScrollPos = CXTPGalleryLayout::ClampScrollPos(m_nScrollPos, m_nContentHeight, rcItems.Height());
    // A hot index beyond the new count is dropped so it never reaches GetItem as a stale index.
    if (m_nHotItem >= nCount)
        m_nHotItem = -1;
    UpdateScrollBar();
}

void CXTPControlGallery::UpdateScrollBar()
{
    // Calls the scroll-bar base's no-argument overload, brought in by the using declaration, which
    // ends in the override below.
    CalcScrollBarInfo();
}

CRect CXTPControlGallery::GetScrollBarRect()
{
    // With the scroll bar hidden an empty rectangle is returned.
    if (!m_bShowScrollBar)
        return CRect();
    CRect rc = m_rcControl;
    if (m_bShowBorders)
        rc.DeflateRect(1, 1);
    CXTPControlGalleryPaintManager* pPaintManager = GetScrollBarPaintManager();
    const int nWidth = HasOwnPopup() ? 16 : (pPaintManager ? pPaintManager->vScrollWidth : ::GetSystemMetrics(SM_CXVSCROLL));
    // std::max keeps the strip inside the control: a control 10 wide with a 16-wide bar gets a
    // strip covering all of it.
    rc.left = std::max(rc.left, rc.right - nWidth);
    return rc;
}

void CXTPControlGallery::GetScrollInfo(XTPScrollRange& range)
{
    range.nMin = 0;
    // The range is in pixels: 200 of content in a 54-high view gives 0..199 with a page of 54, and
    // empty content gives 0..0.
    range.nMax = std::max(0, m_nContentHeight - 1);
    range.nPage = std::max(0, GetItemsRect().Height());
    range.nPos = m_nScrollPos;
}

void CXTPControlGallery::CalcScrollBarInfo(const CRect& rc, XTPScrollBarInfo& info, const XTPScrollRange& range)
{
    // With its own popup the column holds buttons whose height comes from the paint manager, or 19
    // without one; otherwise the standard scroll-bar geometry is used.
    if (HasOwnPopup())
    {
        CXTPControlGalleryPaintManager* pPaintManager = GetScrollBarPaintManager();
        CXTPScrollBarGeometry::CalcButtonsInfo(rc, range, pPaintManager ? pPaintManager->buttonHeight : 19, info);
        return;
    }
    CXTPGalleryScrollBar::CalcScrollBarInfo(rc, info, range);
}

CXTPControlGalleryPaintManager* CXTPControlGallery::GetScrollBarPaintManager() const
{
    CXTPPaintManager* pPaintManager = GetPaintManager();
    // Null when the control has no paint manager.
    return pPaintManager ? pPaintManager->gallery : nullptr;
}

void CXTPControlGallery::DoScroll(int nCode, int nPos)
{
    // A line is the collection's item height, at least 1 pixel, or 20 with no collection; a page
    // is the visible height.
    const int nLine = m_pItems ? std::max(1, static_cast<int>(m_pItems->GetItemSize().cy)) : 20;
    const int nPage = std::max(1, GetItemsRect().Height());
    switch (nCode)
    {
    case xtpScrollLineUp: SetScrollPos(m_nScrollPos - nLine); break;
    case xtpScrollLineDown: SetScrollPos(m_nScrollPos + nLine); break;
    case xtpScrollPageUp: SetScrollPos(m_nScrollPos - nPage); break;
    case xtpScrollPageDown: SetScrollPos(m_nScrollPos + nPage); break;
    case xtpScrollThumbTrack: SetScrollPos(nPos); break;
    case xtpScrollTop: SetScrollPos(0); break;
    // Passes the full content height and relies on SetScrollPos to clamp it to the last page;
    // unknown codes change nothing.
    case xtpScrollBottom: SetScrollPos(m_nContentHeight); break;
    default: break;
    }
}

void CXTPControlGallery::SetScrollPos(int nPos)
{
    nPos = CXTPGalleryLayout::ClampScrollPos(nPos, m_nContentHeight, GetItemsRect().Height());
    // An unchanged position returns early, skipping the scroll-bar update and the redraw.
    if (nPos == m_nScrollPos)
        return;
    m_nScrollPos = nPos;
    UpdateScrollBar();
    RedrawParent(FALSE);
}

void CXTPControlGallery::SetRect(CRect rcControl)
{
    // An unchanged rectangle skips the relayout.
    if (rcControl == m_rcControl)
        return;
    CXTPControl::SetRect(rcControl);
    Relayout();
}

void CXTPControlGallery::SetAction(CXTPControlAction* pAction)
{
    CXTPControlPopup::SetAction(pAction);
    // Relayout runs after the base has applied the action.
    Relayout();
}

CSize CXTPControlGallery::GetSize(CDC* pDC)
{
    // Any style other than 0 behaves as a plain popup control, here and in the other overrides
    // that test IsGalleryStyle.
    if (!IsGalleryStyle())
        return CXTPControlPopup::GetSize(pDC);
    // A width or height of zero or less falls back to 120 or 60.
    return CSize(m_nWidth > 0 ? m_nWidth : 120, m_nHeight > 0 ? m_nHeight : 60);
}

CRect CXTPControlGallery::GetItemRect(int nIndex) const
{
    // Layout rectangles are in unscrolled bar coordinates: an item with top 100 at scroll 40 is
    // returned with top 60.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_layout.size()))
        return CRect();
    CRect rc = m_layout[static_cast<size_t>(nIndex)].rcItem;
    // An empty rectangle, for an item the layout did not place, is kept empty so it never appears
    // scrolled into view.
    if (!rc.IsRectEmpty())
        rc.OffsetRect(0, -m_nScrollPos);
    return rc;
}

int CXTPControlGallery::HitTestItem(CPoint point) const
{
    // Points outside the items area are rejected first, so an item scrolled under the border or
    // scroll bar cannot be hit.
    if (!GetItemsRect().PtInRect(point))
        return -1;
    for (int i = 0; i < static_cast<int>(m_layout.size()); i++)
    {
        // Labels are skipped, so only selectable items are ever returned.
        if (!m_layout[static_cast<size_t>(i)].bLabel && GetItemRect(i).PtInRect(point))
            return i;
    }
    return -1;
}

void CXTPControlGallery::Draw(CDC* pDC)
{
    if (!IsGalleryStyle())
    {
        CXTPControlPopup::Draw(pDC);
        return;
    }
    CXTPControlGalleryPaintManager* pPaint = GetScrollBarPaintManager();
    // Draw uses the gallery paint manager without checking it for null.
    pPaint->FillControl(pDC, this, m_rcControl);
    const CRect rcItems = GetItemsRect();
    // SaveDC and RestoreDC bracket the clip, so items partly scrolled out do not paint over the
    // borders or the scroll bar and the caller's clip region comes back afterwards.
    const int nSaved = ::SaveDC(pDC->GetSafeHdc());
    ::IntersectClipRect(pDC->GetSafeHdc(), rcItems.left, rcItems.top, rcItems.right, rcItems.bottom);
    const BOOL bEnabled = GetEnabled();
    for (int i = 0; i < static_cast<int>(m_layout.size()); i++)
    {
        const CRect rc = GetItemRect(i);
        if (rc.IsRectEmpty() || rc.bottom <= rcItems.top)
            continue;
        // Stopping at the first item below the view relies on m_layout being in top-to-bottom
        // order.
        if (rc.top >= rcItems.bottom)
            break;
        CXTPControlGalleryItem* pItem = GetItem(i);
        if (pItem->IsLabel())
        {
            pPaint->DrawLabel(pDC, pItem, rc);
            continue;
        }
        // The hot highlight shows only while the keyboard-off flag is clear, and pressing only on
        // that hot item. The checked item is the one whose ID equals m_nSelectedItemId; 0 checks
        // none.
        const BOOL bHot = i == m_nHotItem && !m_bKeyboardOff;
        pItem->Draw(pDC, this, rc, bEnabled, bHot, bHot && m_bPressedItem,
                    m_nSelectedItemId != 0 && pItem->GetID() == m_nSelectedItemId);
    }
    ::RestoreDC(pDC->GetSafeHdc(), nSaved);
    if (!m_bShowScrollBar)
        return;
    // The scroll info is recomputed before painting so the thumb matches the current scroll
    // position.
    UpdateScrollBar();
    if (HasOwnPopup())
        pPaint->DrawScrollButtons(pDC, this);
    else
        pPaint->DrawScrollBar(pDC, this);
}

CString CXTPControlGallery::GetTooltip(LPPOINT pPoint, LPRECT lpRectTip, INT_PTR* nHit) const
{
    if (!IsGalleryStyle() || !pPoint)
        return CXTPControlPopup::GetTooltip(pPoint, lpRectTip, nHit);
    // A miss gives -1, GetItem returns null and the tooltip is empty.
    const int nItem = HitTestItem(*pPoint);
    CXTPControlGalleryItem* pItem = GetItem(nItem);
    if (!pItem)
        return CString();
    if (lpRectTip)
        *lpRectTip = GetItemRect(nItem);
    // The hit code is the index plus one, so item 0 still gives a nonzero code.
    if (nHit)
        *nHit = nItem + 1;
    // An empty tooltip falls back to the caption.
    return pItem->GetToolTip().IsEmpty() ? pItem->GetCaption() : pItem->GetToolTip();
}

// Hot item and previews ----------------------------------------------------------

void CXTPControlGallery::RedrawItem(int nIndex)
{
    // -1, the value for no hot item, is ignored, as is a parent without a window.
    if (!m_pParent || !m_pParent->GetSafeHwnd() || nIndex < 0)
        return;
    // With m_bClipItems only the item's rectangle is repainted; otherwise the whole bar is.
    if (m_pItems && m_pItems->m_bClipItems)
        m_pParent->Redraw(GetItemRect(nIndex), FALSE);
    else
        RedrawParent(FALSE);
}

void CXTPControlGallery::StartPreview()
{
    // START goes out only when a preview session begins, CHANGE on every call including the first.
    if (!m_bPreview)
    {
        m_bPreview = TRUE;
        NotifySite(XTP_GN_PREVIEWSTART);
    }
    NotifySite(XTP_GN_PREVIEWCHANGE);
}

void CXTPControlGallery::CancelPreview()
{
    // Only an active preview is cancelled, so the site gets at most one CANCEL for each START.
    if (!m_bPreview)
        return;
    m_bPreview = FALSE;
    NotifySite(XTP_GN_PREVIEWCANCEL);
}

void CXTPControlGallery::SetHot(int nIndex, BOOL bKeyboard)
{
    // Making an item hot clears the keyboard-off and pressed flags; both the old and new
    // rectangles are redrawn.
    const int nOld = m_nHotItem;
    m_bKeyboardOff = FALSE;
    m_bPressedItem = FALSE;
    m_nHotItem = nIndex;
    RedrawItem(nOld);
    RedrawItem(nIndex);
    if (bKeyboard)
        EnsureVisible(nIndex);
    // The focus event uses the accessibility child id, the index plus one, so -1 reports the
    // control itself.
    if (m_pParent && m_pParent->GetSafeHwnd())
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_CLIENT, nIndex + 1);
}

void CXTPControlGallery::SetHotItem(int nIndex)
{
    // Always the keyboard path, so the item is scrolled into view; -1 ends any preview.
    SetHot(nIndex, TRUE);
    if (nIndex != -1)
        StartPreview();
    else
        CancelPreview();
}

void CXTPControlGallery::EnsureVisible(int nIndex)
{
    SetScrollPos(CXTPGalleryLayout::EnsureVisiblePos(m_layout, nIndex, m_nScrollPos, GetItemsRect().Height(),
                                                     GetItemsRect().top));
}

int CXTPControlGallery::FindItem(int nStart, LPCTSTR lpszText, BOOL bExact) const
{
    // Null text searches for the empty string. The search reads the captions copied by the last
    // Relayout, not the live items.
    return CXTPGalleryLayout::FindItem(m_layout, nStart, lpszText ? lpszText : "", bExact, &CompareIgnoringCase);
}

void CXTPControlGallery::OnExecute()
{
    // A running preview becomes APPLY and is cleared before the base executes, so no CANCEL
    // follows for it.
    if (m_bPreview)
    {
        m_bPreview = FALSE;
        NotifySite(XTP_GN_PREVIEWAPPLY);
    }
    CXTPControlPopup::OnExecute();
}

BOOL CXTPControlGallery::SetPopup(BOOL bPopup)
{
    // Any change of popup state ends a preview first.
    CancelPreview();
    return CXTPControlPopup::SetPopup(bPopup);
}

BOOL CXTPControlGallery::SetSelected(int bSelected)
{
    const BOOL bChanged = CXTPControlPopup::SetSelected(bSelected);
    if (!IsGalleryStyle())
        return bChanged;
    // Losing the selection hides the hot highlight without forgetting the index, ends any preview
    // and repaints.
    if (bSelected == 0)
    {
        m_bKeyboardOff = TRUE;
        CancelPreview();
        RedrawParent(FALSE);
    }
    else if ((bSelected == 2 || bSelected == 3) && (m_nHotItem == -1 || m_bKeyboardOff))
    {
        // Values 2 and 3 pick a start item through NextSelectable, forward from -1 or backward
        // from 0, but only when no item is visibly hot; other nonzero values keep the current hot
        // item.
        const int nItem = bSelected == 2 ? CXTPGalleryLayout::NextSelectable(m_layout, -1, +1, TRUE)
                                         : CXTPGalleryLayout::NextSelectable(m_layout, 0, -1, TRUE);
        if (nItem != -1)
            SetHotItem(nItem);
    }
    return bChanged;
}

// Mouse and keys ------------------------------------------------------------------

void CXTPControlGallery::OnMouseMove(CPoint point)
{
    if (!IsGalleryStyle())
    {
        CXTPControlPopup::OnMouseMove(point);
        return;
    }
    // The scroll bar's hot part follows the mouse before the items are tested.
    if (m_bShowScrollBar)
        SetHotPart(HitTestScrollBar(point));
    const int nItem = HitTestItem(point);
    if (nItem == -1)
    {
        // Leaving the items hides the highlight through m_bKeyboardOff while keeping m_nHotItem,
        // so GetCurSel of a combo still sees it.
        if (!m_bKeyboardOff && m_nHotItem != -1)
        {
            m_bKeyboardOff = TRUE;
            RedrawItem(m_nHotItem);
        }
        CancelPreview();
        return;
    }
    // Staying on the visible hot item does nothing.
    if (nItem == m_nHotItem && !m_bKeyboardOff)
        return;
    // Mouse moves never scroll; a preview is only updated here, since hovering starts it.
    SetHot(nItem, FALSE);
    if (m_bPreview)
        NotifySite(XTP_GN_PREVIEWCHANGE);
}

void CXTPControlGallery::OnMouseHover()
{
    if (!IsGalleryStyle())
    {
        CXTPControlPopup::OnMouseHover();
        return;
    }
    // Hovering starts a preview only for a visible hot item while the gallery is selected.
    if (m_nHotItem != -1 && !m_bKeyboardOff && GetSelected() && !m_bPreview)
        StartPreview();
}

void CXTPControlGallery::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (!IsGalleryStyle())
    {
        CXTPControlPopup::OnClick(bKeyboard, pt);
        return;
    }
    if (IsCustomizeMode())
    {
        StartCustomizeDrag(pt);
        return;
    }
    // Keyboard clicks, disabled galleries and galleries without a parent bar do nothing here;
    // Enter executes through OnFocusedKeyDown.
    if (!GetEnabled() || bKeyboard || !m_pParent)
        return;
    // The hot item is first brought under the click point.
    OnMouseMove(pt);
    const int nHit = m_bShowScrollBar ? HitTestScrollBar(pt) : 0;
    if (nHit == xtpScrollHitPopup)
    {
        // The popup button of the button column opens the gallery's own popup through its parent
        // bar.
        m_pParent->SetPopuped(m_nIndex);
        return;
    }
    if (nHit != 0)
    {
        // Scroll-bar tracking runs with a reference held so the gallery survives the loop; a held
        // Shift is passed to it.
        CGalleryReference reference(this);
        PerformTrackInit(m_pParent->GetSafeHwnd(), pt, ::GetKeyState(VK_SHIFT) < 0);
        return;
    }
    if (m_pParent->GetPopupedIndex() != -1)
        m_pParent->SetPopuped(-1);
    // Clicking an item only marks it pressed; execution waits for the button release.
    if (m_nHotItem != -1 && !m_bKeyboardOff)
    {
        m_bPressedItem = TRUE;
        RedrawItem(m_nHotItem);
    }
}

void CXTPControlGallery::OnLButtonUp(CPoint point)
{
    if (!IsGalleryStyle())
    {
        CXTPControlPopup::OnLButtonUp(point);
        return;
    }
    // A release with no pressed item, for example after a scroll-bar drag, does nothing.
    if (!m_bPressedItem)
        return;
    m_bPressedItem = FALSE;
    RedrawItem(m_nHotItem);
    // In a combo's drop-down the combo executes, not the gallery.
    CXTPControlComboBoxGalleryPopupBar* pDropDown = dynamic_cast<CXTPControlComboBoxGalleryPopupBar*>(m_pParent);
    // A combo drop-down with a control popup executes the combo instead of the gallery.
    if (pDropDown && pDropDown->GetControlPopup())
        pDropDown->ExecuteCombo();
    else
        OnExecute();
}

BOOL CXTPControlGallery::OnFocusedKeyDown(UINT nChar, UINT nFlags)
{
    // Keys reach the gallery only while it is selected in gallery style.
    if (!IsGalleryStyle() || !GetSelected())
        return CXTPControlPopup::OnFocusedKeyDown(nChar, nFlags);
    XTPGalleryKey key;
    switch (nChar)
    {
    case VK_TAB: key = ::GetKeyState(VK_SHIFT) < 0 ? xtpGalleryKeyShiftTab : xtpGalleryKeyTab; break;
    case VK_PRIOR: key = xtpGalleryKeyPageUp; break;
    case VK_NEXT: key = xtpGalleryKeyPageDown; break;
    case VK_HOME: key = xtpGalleryKeyHome; break;
    case VK_END: key = xtpGalleryKeyEnd; break;
    case VK_LEFT: key = xtpGalleryKeyLeft; break;
    case VK_RIGHT: key = xtpGalleryKeyRight; break;
    case VK_UP: key = xtpGalleryKeyUp; break;
    case VK_DOWN: key = xtpGalleryKeyDown; break;
    // Enter executes but still returns FALSE, and unmapped keys return FALSE, so the caller treats
    // them as not taken.
    case VK_RETURN:
        OnExecute();
        return FALSE;
    default:
        return FALSE;
    }
    // Right-to-left layout is read from the parent window's extended style and passed to
    // MoveByKey.
    const BOOL bRightToLeft =
        m_pParent && m_pParent->GetSafeHwnd() && (::GetWindowLongA(m_pParent->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    const CRect rcItems = GetItemsRect();
    // While the highlight is hidden the move starts from -1 instead of the remembered hot item.
    const int nItem = CXTPGalleryLayout::MoveByKey(m_layout, m_bKeyboardOff ? -1 : m_nHotItem, key, rcItems.Height(),
                                                   rcItems.Width(), bRightToLeft);
    if (nItem == -1)
        return FALSE;
    SetHotItem(nItem);
    return TRUE;
}

BOOL CXTPControlGallery::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt, LRESULT& lResult)
{
    if (!IsGalleryStyle())
        return CXTPControlPopup::OnMouseWheel(nFlags, zDelta, pt, lResult);
    const int nLine = m_pItems ? std::max(1, static_cast<int>(m_pItems->GetItemSize().cy)) : 20;
    // Each notch scrolls three lines: zDelta 120 with 20-pixel items moves 60 pixels up and -240
    // moves 120 down. Integer division turns deltas below 120, such as 60, into no movement.
    SetScrollPos(m_nScrollPos - zDelta / WHEEL_DELTA * 3 * nLine);
    lResult = 0;
    return TRUE;
}

void CXTPControlGallery::AdjustExcludeRect(CRect& rc, BOOL)
{
    // The rectangle collapses to zero width and height just left of its own left edge, whatever
    // the orientation.
    rc = CRect(rc.left - 1, rc.top, rc.left - 1, rc.top);
}

// Persistence and copies ------------------------------------------------------------

void CXTPControlGallery::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControlPopup::DoPropExchange(pPX);
    PX_Bool(pPX, "ShowLabels", m_bShowLabels, TRUE);
    PX_Bool(pPX, "ShowBorders", m_bShowBorders, TRUE);
    PX_Bool(pPX, "ShowScrollBar", m_bShowScrollBar, TRUE);
    PX_Rect(pPX, "GalleryMargin", m_rcMargin, CRect(0, 0, 0, 0));
    // Relayout after loading because the layout depends on the loaded labels, borders, scroll bar
    // and margin.
    if (pPX->IsLoading())
        Relayout();
}

void CXTPControlGallery::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlPopup::Copy(pControl, bRecursive);
    // A source that is not a gallery gets only the base copy.
    CXTPControlGallery* pGallery = dynamic_cast<CXTPControlGallery*>(pControl);
    if (!pGallery)
        return;
    m_bShowLabels = pGallery->m_bShowLabels;
    m_bShowBorders = pGallery->m_bShowBorders;
    m_bShowScrollBar = pGallery->m_bShowScrollBar;
    m_rcMargin = pGallery->m_rcMargin;
    // The item collection is shared, not duplicated: SetItems adds a reference to the source's
    // collection.
    SetItems(pGallery->m_pItems);
}

// Accessibility: the items are children 1..n ----------------------------------------

HRESULT CXTPControlGallery::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_INVALIDARG;
    *pcountChildren = IsGalleryStyle() ? GetItemCount() : 0;
    return S_OK;
}

HRESULT CXTPControlGallery::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    // Items have no dispatch object of their own: a valid child id gives S_FALSE with null, and a
    // non-positive id gives E_INVALIDARG.
    return GetAccessibleChildId(&varChild) > 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT CXTPControlGallery::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild <= 0)
        return CXTPControlPopup::GetAccessibleName(varChild, pszName);
    CXTPControlGalleryItem* pItem = GetItem(nChild - 1);
    if (!pItem)
        return E_INVALIDARG;
    // Child n is item n-1; an empty caption falls back to the tooltip.
    return ReturnText(pItem->GetCaption().IsEmpty() ? pItem->GetToolTip() : pItem->GetCaption(), pszName);
}

HRESULT CXTPControlGallery::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_INVALIDARG;
    const long nChild = GetAccessibleChildId(&varChild);
    // Id 0 is the list itself; negative ids and ids past the last item are rejected.
    if (nChild < 0 || (nChild > 0 && !GetItem(nChild - 1)))
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = nChild == 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    return S_OK;
}

HRESULT CXTPControlGallery::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild <= 0)
        return CXTPControlPopup::GetAccessibleState(varChild, pvarState);
    CXTPControlGalleryItem* pItem = GetItem(nChild - 1);
    if (!pItem || !pvarState)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    pvarState->lVal = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    // Focused only for the visible hot item, selected for the item whose ID is the checked one.
    if (nChild - 1 == m_nHotItem && !m_bKeyboardOff)
        pvarState->lVal |= STATE_SYSTEM_FOCUSED;
    if (m_nSelectedItemId != 0 && pItem->GetID() == m_nSelectedItemId)
        pvarState->lVal |= STATE_SYSTEM_SELECTED;
    return S_OK;
}

HRESULT CXTPControlGallery::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild <= 0)
        return CXTPControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
    // Every existing item offers the same default action text.
    return GetItem(nChild - 1) ? ReturnText("Click", pszDefaultAction) : E_INVALIDARG;
}

HRESULT CXTPControlGallery::AccessibleSelect(long flagsSelect, VARIANT varChild)
{
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild <= 0)
        return CXTPControlPopup::AccessibleSelect(flagsSelect, varChild);
    if (!GetItem(nChild - 1))
        return E_INVALIDARG;
    // Selection moves the hot item, which scrolls it into view and starts a preview; the flags are
    // not read.
    SetHotItem(nChild - 1);
    return S_OK;
}

HRESULT CXTPControlGallery::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                               VARIANT varChild)
{
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild <= 0)
        return CXTPControlPopup::AccessibleLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
    if (!GetItem(nChild - 1))
        return E_INVALIDARG;
    // The item's scrolled rectangle is converted to screen coordinates against the parent window.
    return XTPAccessibleScreenLocation(m_pParent ? m_pParent->GetSafeHwnd() : nullptr, GetItemRect(nChild - 1),
                                       pxLeft, pyTop, pcxWidth, pcyHeight);
}

HRESULT CXTPControlGallery::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_INVALIDARG;
    if (!m_pParent || !m_pParent->GetSafeHwnd())
        return CXTPControlPopup::AccessibleHitTest(xLeft, yTop, pvarChild);
    // The screen point is converted into the parent's client coordinates, where item rectangles
    // live; a miss falls back to the base.
    POINT pt = {xLeft, yTop};
    ::ScreenToClient(m_pParent->GetSafeHwnd(), &pt);
    const int nItem = HitTestItem(pt);
    if (nItem == -1)
        return CXTPControlPopup::AccessibleHitTest(xLeft, yTop, pvarChild);
    pvarChild->vt = VT_I4;
    // Items are reported with id index plus one.
    pvarChild->lVal = nItem + 1;
    return S_OK;
}

// The combo box's gallery drop-down ----------------------------------------------------

CXTPControlGallery* CXTPControlComboBoxGalleryPopupBar::GetGallery() const
{
    // Only the first control counts, and only when it is a gallery.
    return GetControlCount() > 0 ? dynamic_cast<CXTPControlGallery*>(GetControl(0)) : nullptr;
}

int CXTPControlComboBoxGalleryPopupBar::GetCurSel() const
{
    CXTPControlGallery* pGallery = GetGallery();
    // The combo's selection is the hot item, even while its highlight is hidden.
    return pGallery ? pGallery->GetHotItem() : -1;
}

int CXTPControlComboBoxGalleryPopupBar::FindString(int nStart, LPCTSTR lpszText) const
{
    CXTPControlGallery* pGallery = GetGallery();
    return pGallery ? pGallery->FindItem(nStart, lpszText, FALSE) : -1;
}

int CXTPControlComboBoxGalleryPopupBar::FindStringExact(int nStart, LPCTSTR lpszText) const
{
    CXTPControlGallery* pGallery = GetGallery();
    return pGallery ? pGallery->FindItem(nStart, lpszText, TRUE) : -1;
}

int CXTPControlComboBoxGalleryPopupBar::SetTopIndex(int nIndex)
{
    CXTPControlGallery* pGallery = GetGallery();
    if (!pGallery || nIndex < 0 || nIndex >= pGallery->GetItemCount())
        return -1;
    const CRect rcItem = pGallery->GetItemRect(nIndex);
    // Layout top = rect top + scroll position; subtracting the items top aligns the item with the
    // view: rect top 70 at scroll 40 with items top 3 gives 107 before clamping.
    pGallery->SetScrollPos(rcItem.top + pGallery->GetScrollPos() - pGallery->GetItemsRect().top);
    return 0;
}

void CXTPControlComboBoxGalleryPopupBar::SetCurSel(int nIndex)
{
    if (CXTPControlGallery* pGallery = GetGallery())
        pGallery->SetHotItem(nIndex);
}

void CXTPControlComboBoxGalleryPopupBar::GetText(int nIndex, CString& strText) const
{
    CXTPControlGallery* pGallery = GetGallery();
    CXTPControlGalleryItem* pItem = pGallery ? pGallery->GetItem(nIndex) : nullptr;
    // An index with no item yields an empty string.
    strText = pItem ? pItem->GetCaption() : CString();
}

BOOL CXTPControlComboBoxGalleryPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    CXTPControlComboBox* pCombo = GetCombo();
    // If the base refuses, no notification is sent.
    if (!CXTPControlComboBoxPopupBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard))
        return FALSE;
    if (!bMode)
    {
        if (pCombo)
            pCombo->NotifySite(XTP_CBN_CLOSEUP);
        return TRUE;
    }
    // Opening selects the gallery control in this bar, passing FALSE as the second argument, then
    // lets the combo sync its list with the edit text before DROPDOWN.
    if (CXTPControlGallery* pGallery = GetGallery())
        SetSelected(pGallery->GetIndex(), FALSE);
    if (pCombo)
    {
        pCombo->SyncListWithEdit();
        pCombo->NotifySite(XTP_CBN_DROPDOWN);
    }
    return TRUE;
}

BOOL CXTPControlComboBoxGalleryPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CXTPControlComboBox* pCombo = GetCombo();
    CXTPControlGallery* pGallery = GetGallery();
    // Esc, or a missing combo or gallery, goes to the combo drop-down's base handling.
    if (!pCombo || !pGallery || nChar == VK_ESCAPE)
        return CXTPControlComboBoxPopupBar::OnHookKeyDown(nChar, lParam);
    // Tab skips the combo handling and goes straight to the plain popup bar.
    if (nChar == VK_TAB)
        return CXTPPopupBar::OnHookKeyDown(nChar, lParam);
    if (nChar == VK_RETURN && GetCurSel() != -1)
    {
        ExecuteCombo();
        return TRUE;
    }
    const int nOld = GetCurSel();
    // The gallery is selected first because OnFocusedKeyDown defers to the base while it is not.
    if (!pGallery->GetSelected())
        SetSelected(pGallery->GetIndex(), TRUE);
    const BOOL bTaken = pGallery->OnFocusedKeyDown(nChar, static_cast<UINT>(lParam));
    // Only a key that moved the hot item tells the combo its selection changed.
    if (bTaken && GetCurSel() != nOld)
        pCombo->OnSelChanged();
    return bTaken;
}

void CXTPControlComboBoxGalleryPopupBar::ExecuteCombo()
{
    CXTPControlComboBox* pCombo = GetCombo();
    if (!pCombo)
        return;
    // The reference keeps the combo alive through OnExecute, which may close the drop-down.
    pCombo->InternalAddRef();
    // The field takes the list item first when its text differs.
    if (pCombo->GetEditTextNoHint() != pCombo->GetListText())
        pCombo->OnSelChanged();
    pCombo->OnExecute();
    pCombo->InternalRelease();
}
