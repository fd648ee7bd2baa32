/*
 * Runs a system tab control whose pages are child windows, showing only the selected page inside
 * the area left over by the tabs. CXTTabCtrlBase keeps one record per page in m_items, in tab
 * order, and talks to the window only through m_pTabCtrl. CXTTabCtrl is that window: it forwards
 * creation, subclassing, resizing, keys, commands, paint and selection notifications into the
 * base. A selection change runs in two steps: the changing notification saves the old index and
 * stops redraw, and the change notification swaps the pages, updates the frame's active view and
 * redraws. Tooltip ids, captions and page sizes are recomputed after every add, delete or resize.
 */
#include "CXTTabCtrl.h"

#include "AfxMessageMap.h"
#include "AfxWindowMessages.h"
#include "CDocument.h"
#include "CException.h"
#include "CFrameWnd.h"
#include "CMenu.h"
#include "CMiniFrameWnd.h"
#include "CToolTipCtrl.h"
#include "CView.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPLookData.h"
#include "CXTTabBaseTheme.h"
#include "CXTTabCtrlButtons.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTTabCtrl, CTabCtrl)

namespace
{

const UINT kFirstViewId = 0xE900;
// Gap in pixels kept between the tab area's edge and each page, on every side.
const int kPageMargin = 4;
const int kCaptionPadding = 12;
const int kImageWidth = 22;
const CString kEllipsis("...");

// Measures with whatever font is currently selected into the DC, so callers select the font they
// want first.
int TextWidth(CDC* pDC, const CString& str)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(pDC->m_hDC, str, str.GetLength(), &size);
    return size.cx;
}

} // namespace

// ---------------------------------------------------------------------------
// CXTTabCtrlBase

CXTTabCtrlBase::CXTTabCtrlBase()
{
    SetFactoryClass(RUNTIME_CLASS(CXTTabBaseThemeFactory));
}

CXTTabCtrlBase::~CXTTabCtrlBase() = default;

// Must run before any other member, since every method reaches the window through m_pTabCtrl; a
// second call replaces the navigation buttons.
void CXTTabCtrlBase::ImplAttach(CTabCtrl* pTabCtrl)
{
    m_pTabCtrl = pTabCtrl;
    m_pNavBtns.reset(new CXTTabCtrlButtons);
    m_pNavBtns->SetOwner(this);
}

// Answers null for any index outside the record list, so the by-index methods can take -1 from
// FindIndex without checking it themselves.
CXTTabCtrlItem* CXTTabCtrlBase::GetItemRecord(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return nullptr;
    return m_items[static_cast<size_t>(nIndex)].get();
}

void CXTTabCtrlBase::OnThemeChanged()
{
    // Only the classic look restyles the pages; with any other style the theme change is ignored.
    CXTTabClassicLook* pLook = dynamic_cast<CXTTabClassicLook*>(GetStyle());
    if (!pLook)
        return;
    for (const auto& pItem : m_items)
        pLook->UpdateChildStyle(pItem.get());
    if (m_pTabCtrl && m_pTabCtrl->m_hWnd)
        ::InvalidateRect(m_pTabCtrl->m_hWnd, nullptr, TRUE);
}

// Fails until the window exists, so it is called again from OnCreate or at subclass time.
BOOL CXTTabCtrlBase::InitControl()
{
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd))
        return FALSE;
    if (m_bAutoInitialUpdate)
        m_pTabCtrl->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    UpdateFont();
    m_pParentWnd = m_pTabCtrl->GetParent();
    m_pParentFrame = m_pTabCtrl->GetParentFrame();
    // A page inside a mini frame works with the frame that owns the mini frame, not with the mini
    // frame itself.
    if (CMiniFrameWnd* pMini = dynamic_cast<CMiniFrameWnd*>(m_pParentFrame))
        m_pParentFrame = pMini->GetParentFrame();
    ResizeChildren();
    if (m_bShortenCaptions)
        ShortenCaptions();
    // Clipping siblings and children keeps the tabs' own painting off the pages, and the pages'
    // painting off the tabs.
    m_pTabCtrl->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return TRUE;
}

// Page area = client area minus the tab rows, then minus kPageMargin on each side. For example,
// with top tabs 20 high (22 after the inflate) in 2 rows, the top moves down by 44 before the
// 4-pixel margin is taken. The result is empty when nothing is selected.
void CXTTabCtrlBase::GetChildRect(CRect* pRect) const
{
    pRect->SetRectEmpty();
    const int nSel = m_pTabCtrl->GetCurSel();
    if (nSel < 0)
        return;
    CRect rcClient;
    ::GetClientRect(m_pTabCtrl->m_hWnd, &rcClient);
    CRect rcItem;
    m_pTabCtrl->GetItemRect(nSel, &rcItem);
    rcItem.InflateRect(1, 1);
    const int nRows = static_cast<int>(m_pTabCtrl->SendMessage(TCM_GETROWCOUNT));
    const DWORD dwStyle = m_pTabCtrl->GetStyle();
    if (dwStyle & TCS_VERTICAL)
    {
        const int nExtent = rcItem.Width() * nRows;
        if (dwStyle & TCS_RIGHT)
            rcClient.right -= nExtent;
        else
            rcClient.left += nExtent;
    }
    else
    {
        const int nExtent = rcItem.Height() * nRows;
        if (dwStyle & TCS_BOTTOM)
            rcClient.bottom -= nExtent;
        else
            rcClient.top += nExtent;
    }
    rcClient.DeflateRect(kPageMargin, kPageMargin);
    *pRect = rcClient;
}

// Adds spaces alternately in front of and behind the caption until its regular width is no less
// than its bold width, so the tab does not change size when the caption turns bold on selection.
void CXTTabCtrlBase::PadCaption(CString& strCaption)
{
    CXTPLookData* pLook = GetLookData();
    const BOOL bVertical = (m_pTabCtrl->GetStyle() & TCS_VERTICAL) != 0;
    CFont* pRegular = bVertical ? &pLook->fontVert : &pLook->fontRegular;
    CFont* pBold = bVertical ? &pLook->fontVertBold : &pLook->fontBold;
    CClientDC dc(m_pTabCtrl);
    auto width = [&](CFont* pFont) {
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, static_cast<HFONT>(*pFont));
        const int n = TextWidth(&dc, strCaption);
        ::SelectObject(dc.m_hDC, hOld);
        return n;
    };
    for (BOOL bFront = TRUE; width(pRegular) < width(pBold); bFront = !bFront)
        strCaption = bFront ? " " + strCaption : strCaption + " ";
}

// m_bInitPending is still TRUE only when the window was not made through PreCreateWindow, i.e. an
// existing control being subclassed. Created windows are initialized in OnCreate instead.
void CXTTabCtrlBase::OnPreSubclass()
{
    if (m_bInitPending)
        InitControl();
}

BOOL CXTTabCtrlBase::OnPreCreate(CREATESTRUCTA*)
{
    m_bInitPending = FALSE;
    return TRUE;
}

// A vertical style needs the vertical font. If the look has no font yet, the control keeps its
// current one.
void CXTTabCtrlBase::UpdateFont()
{
    if (!m_pTabCtrl || !m_pTabCtrl->m_hWnd)
        return;
    CXTPLookData* pLook = GetLookData();
    CFont* pFont = (m_pTabCtrl->GetStyle() & TCS_VERTICAL) ? &pLook->fontVert : &pLook->fontRegular;
    if (pFont->m_hObject)
        m_pTabCtrl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*pFont)), TRUE);
}

CToolTipCtrl* CXTTabCtrlBase::GetToolTips() const
{
    HWND hTip = reinterpret_cast<HWND>(m_pTabCtrl->SendMessage(TCM_GETTOOLTIPS));
    return hTip ? static_cast<CToolTipCtrl*>(CWnd::FromHandle(hTip)) : nullptr;
}

void CXTTabCtrlBase::SetToolTips(CToolTipCtrl* pWndTip)
{
    m_pTabCtrl->SendMessage(TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(CWnd::SafeHwnd(pWndTip)));
}

BOOL CXTTabCtrlBase::AddToolTip(int nTabIndex, LPCTSTR lpszText)
{
    HWND hTip = reinterpret_cast<HWND>(m_pTabCtrl->SendMessage(TCM_GETTOOLTIPS));
    if (!hTip)
        return FALSE;
    TTTOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_pTabCtrl->m_hWnd;
    ti.uId = static_cast<UINT_PTR>(nTabIndex);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(::SendMessageA(hTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CXTTabCtrlBase::UpdateTipText(CRuntimeClass* pViewClass, LPCTSTR lpszText)
{
    return UpdateTipText(FindIndex(pViewClass), lpszText);
}

// The text is stored even when there is no tooltip control (the answer is then FALSE), and the
// tool is given a pointer into the stored string so the text stays valid after this call.
BOOL CXTTabCtrlBase::UpdateTipText(int nIndex, LPCTSTR lpszText)
{
    CXTTabCtrlItem* pItem = GetItemRecord(nIndex);
    if (!pItem)
        return FALSE;
    pItem->strToolTip = lpszText;
    HWND hTip = reinterpret_cast<HWND>(m_pTabCtrl->SendMessage(TCM_GETTOOLTIPS));
    if (!hTip)
        return FALSE;
    TTTOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_pTabCtrl->m_hWnd;
    ti.uId = static_cast<UINT_PTR>(pItem->nTabIndex);
    ti.lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(pItem->strToolTip));
    ::SendMessageA(hTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    return TRUE;
}

// Renumbers each record's tool id to its current position after an insert or a delete, then pushes
// every stored tip again. Any single failure makes the result FALSE, but every record is still
// processed.
BOOL CXTTabCtrlBase::ResetToolTips()
{
    BOOL bResult = TRUE;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        m_items[static_cast<size_t>(i)]->nTabIndex = i;
        bResult = UpdateTipText(i, m_items[static_cast<size_t>(i)]->strToolTip) && bResult;
    }
    return bResult;
}

BOOL CXTTabCtrlBase::EnableToolTipsImpl(BOOL bEnable)
{
    HWND hTip = reinterpret_cast<HWND>(m_pTabCtrl->SendMessage(TCM_GETTOOLTIPS));
    if (!hTip)
        return FALSE;
    ::SendMessageA(hTip, TTM_ACTIVATE, bEnable, 0);
    return TRUE;
}

BOOL CXTTabCtrlBase::AddView(LPCTSTR lpszLabel, CRuntimeClass* pViewClass, CDocument* pDoc, CCreateContext* pContext,
                             int nIndex, int nIconIndex)
{
    CWnd* pWnd = CreateView(pViewClass, pDoc, pContext);
    if (!pWnd)
        return FALSE;
    return AddControl(lpszLabel, pWnd, nIndex, nIconIndex);
}

// Reparents the window to the tab control and records its own styles. The old parent is kept so a
// failed tab insert can hand the window back.
BOOL CXTTabCtrlBase::AddControl(LPCTSTR lpszLabel, CWnd* pWnd, int nIndex, int nIconIndex)
{
    if (!pWnd || !pWnd->m_hWnd || !m_pTabCtrl->m_hWnd)
        return FALSE;
    HWND hOldParent = ::GetParent(pWnd->m_hWnd);
    pWnd->SetParent(m_pTabCtrl);
    std::unique_ptr<CXTTabCtrlItem> pItem(new CXTTabCtrlItem);
    pItem->pWnd = pWnd;
    pItem->strLabel = lpszLabel;
    pItem->strToolTip = lpszLabel;
    pItem->strCaption = lpszLabel;
    pItem->nTabIndex = m_pTabCtrl->GetItemCount();
    pItem->dwStyle = pWnd->GetStyle();
    pItem->dwExStyle = pWnd->GetExStyle();
    // -1 and positions past the end mean the end, for the list and the tab.
    if (nIndex < 0 || nIndex > GetPageCount())
        nIndex = GetPageCount();
    // The record goes into the list before the tab is inserted, so the look can restyle it and the
    // list and tabs stay at the same positions.
    CXTTabCtrlItem* pRecord = pItem.get();
    m_items.insert(m_items.begin() + nIndex, std::move(pItem));
    if (CXTTabClassicLook* pLook = dynamic_cast<CXTTabClassicLook*>(GetStyle()))
        pLook->UpdateChildStyle(pRecord);

    TCITEMA tci = {};
    tci.mask = TCIF_TEXT | TCIF_IMAGE;
    tci.pszText = const_cast<LPSTR>(lpszLabel);
    // With no icon given, the image index is the tab's position.
    tci.iImage = nIconIndex == -1 ? nIndex : nIconIndex;
    if (m_pTabCtrl->InsertItem(nIndex, &tci) < 0)
    {
        m_items.erase(m_items.begin() + nIndex);
        ::SetParent(pWnd->m_hWnd, hOldParent);
        return FALSE;
    }
    AddToolTip(pRecord->nTabIndex, lpszLabel);
    // Renumbers every tool id, since the insert shifts later tabs; the new page is then selected
    // and shown.
    ResetToolTips();
    SetActiveView(nIndex);
    return TRUE;
}

int CXTTabCtrlBase::FindIndex(const CWnd* pWnd) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_items[static_cast<size_t>(i)]->pWnd == pWnd)
            return i;
    return -1;
}

// Matches derived classes too, so the first page of that class or any subclass wins.
int CXTTabCtrlBase::FindIndex(const CRuntimeClass* pViewClass) const
{
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CWnd* pWnd = m_items[static_cast<size_t>(i)]->pWnd;
        if (pWnd && pWnd->IsKindOf(pViewClass))
            return i;
    }
    return -1;
}

CWnd* CXTTabCtrlBase::GetView(CRuntimeClass* pViewClass) const
{
    const int nIndex = FindIndex(pViewClass);
    CWnd* pWnd = nIndex >= 0 ? m_items[static_cast<size_t>(nIndex)]->pWnd : nullptr;
    return pWnd && ::IsWindow(pWnd->m_hWnd) ? pWnd : nullptr;
}

// The index must also be valid for the system control, whose tab count can differ from the record
// count.
CWnd* CXTTabCtrlBase::GetView(int nIndex) const
{
    CXTTabCtrlItem* pItem = GetItemRecord(nIndex);
    if (!pItem || nIndex >= m_pTabCtrl->GetItemCount())
        return nullptr;
    return pItem->pWnd && ::IsWindow(pItem->pWnd->m_hWnd) ? pItem->pWnd : nullptr;
}

CWnd* CXTTabCtrlBase::GetActiveView() const
{
    return GetView(m_pTabCtrl->GetCurSel());
}

// Hides and disables every page first, so exactly the given one is visible and enabled afterwards.
void CXTTabCtrlBase::ActivateView(CWnd* pWnd)
{
    for (const auto& pItem : m_items)
    {
        if (pItem->pWnd && pItem->pWnd->m_hWnd)
        {
            pItem->pWnd->ShowWindow(SW_HIDE);
            pItem->pWnd->EnableWindow(FALSE);
        }
    }
    if (!pWnd || !pWnd->m_hWnd)
        return;
    if (m_pParentFrame)
    {
        CView* pActive = m_pParentFrame->GetActiveView();
        CView* pView = dynamic_cast<CView*>(pWnd);
        // The frame's active view is moved only when it is currently another page of this control
        // and the new page is a view inside the frame. A non-page active view is left as it is.
        if (pActive && pView && pActive != pView && ::GetParent(pActive->m_hWnd) == m_pTabCtrl->m_hWnd &&
            ::IsChild(m_pParentFrame->m_hWnd, pWnd->m_hWnd))
            m_pParentFrame->SetActiveView(pView, TRUE);
    }
    pWnd->ShowWindow(SW_SHOW);
    pWnd->EnableWindow(TRUE);
    pWnd->SetFocus();
    // Sizes the page on every activation, because hidden pages can miss a resize.
    ResizeChild(pWnd);
}

void CXTTabCtrlBase::SetActiveView(CRuntimeClass* pViewClass)
{
    SetActiveView(FindIndex(pViewClass));
}

void CXTTabCtrlBase::SetActiveView(CWnd* pWnd)
{
    SetActiveView(FindIndex(pWnd));
}

void CXTTabCtrlBase::SetActiveView(int nIndex)
{
    CXTTabCtrlItem* pItem = GetItemRecord(nIndex);
    if (!pItem || !pItem->pWnd)
        return;
    m_pTabCtrl->SetCurSel(nIndex);
    ActivateView(pItem->pWnd);
}

void CXTTabCtrlBase::DeleteView(CRuntimeClass* pViewClass, BOOL bDestroyWnd)
{
    DeleteView(FindIndex(pViewClass), bDestroyWnd);
}

void CXTTabCtrlBase::DeleteView(CWnd* pWnd, BOOL bDestroyWnd)
{
    DeleteView(FindIndex(pWnd), bDestroyWnd);
}

void CXTTabCtrlBase::RestoreSavedActiveView(BOOL bOnlyWhenActiveIsPage)
{
    if (!m_pParentFrame)
        return;
    CView* pActive = m_pParentFrame->GetActiveView();
    if (bOnlyWhenActiveIsPage && (!pActive || !IsChildView(pActive)))
        return;
    CView* pSaved = m_pLastActiveView;
    // A saved view that has become a page of this control, or whose window is gone, is not
    // restored.
    if (pSaved && (!::IsWindow(pSaved->m_hWnd) || IsChildView(pSaved)))
        pSaved = nullptr;
    m_pParentFrame->SetActiveView(pSaved, TRUE);
    m_pLastActiveView = nullptr;
}

// If the page being deleted is the frame's active view, the frame gets its saved view back first,
// so it never keeps a pointer to a destroyed view.
void CXTTabCtrlBase::DeleteView(int nIndex, BOOL bDestroyWnd)
{
    CXTTabCtrlItem* pItem = GetItemRecord(nIndex);
    if (!pItem)
        return;
    if (m_pParentFrame && pItem->pWnd && m_pParentFrame->GetActiveView() == pItem->pWnd)
        RestoreSavedActiveView(FALSE);
    RemoveListItem(nIndex, bDestroyWnd);
    m_pTabCtrl->DeleteItem(nIndex);
    const int nCount = m_pTabCtrl->GetItemCount();
    // Picks the tab before the deleted one, or the first tab when the first was deleted. For
    // example, deleting index 2 of 4 leaves 3 tabs and selects index 1.
    if (nCount > 0)
    {
        int nNext = nCount - 1;
        if (nIndex == 0)
            nNext = 0;
        else if (nIndex - 1 < nCount)
            nNext = nIndex - 1;
        SetActiveView(nNext);
    }
    ResetToolTips();
}

CString CXTTabCtrlBase::GetViewName(CRuntimeClass* pViewClass) const
{
    return GetViewName(FindIndex(pViewClass));
}

CString CXTTabCtrlBase::GetViewName(int nIndex) const
{
    CXTTabCtrlItem* pItem = GetItemRecord(nIndex);
    return pItem ? pItem->strLabel : CString();
}

void CXTTabCtrlBase::ResizeChildren()
{
    if (m_items.empty())
        return;
    // All pages move in one deferred batch. If a DeferWindowPos fails, the handle becomes null,
    // the remaining pages are skipped and EndDeferWindowPos is not called.
    HDWP hDWP = ::BeginDeferWindowPos(GetPageCount());
    for (const auto& pItem : m_items)
        ResizeChild(&hDWP, pItem->pWnd);
    if (hDWP)
        ::EndDeferWindowPos(hDWP);
}

// Compares the page's current rectangle, mapped into the tab control's client coordinates, with
// the page area. It queues no move when they match and returns FALSE.
BOOL CXTTabCtrlBase::ResizeChild(HDWP* phDWP, CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd || !*phDWP)
        return FALSE;
    CRect rcPage;
    GetChildRect(&rcPage);
    CRect rcWnd;
    ::GetWindowRect(pWnd->m_hWnd, &rcWnd);
    ::MapWindowPoints(nullptr, m_pTabCtrl->m_hWnd, reinterpret_cast<LPPOINT>(&rcWnd), 2);
    if (rcWnd == rcPage)
        return FALSE;
    UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // Only the part that changed is passed on: same corner means size only, same size means move
    // only. When both change, old bits are not copied, since the whole page will be repainted.
    if (rcWnd.TopLeft() == rcPage.TopLeft())
        nFlags |= SWP_NOMOVE;
    else if (rcWnd.Size() == rcPage.Size())
        nFlags |= SWP_NOSIZE;
    else
        nFlags |= SWP_NOCOPYBITS;
    *phDWP = ::DeferWindowPos(*phDWP, pWnd->m_hWnd, nullptr, rcPage.left, rcPage.top, rcPage.Width(),
                              rcPage.Height(), nFlags);
    return TRUE;
}

void CXTTabCtrlBase::ResizeChild(CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd)
        return;
    CRect rcPage;
    GetChildRect(&rcPage);
    pWnd->MoveWindow(rcPage, TRUE);
}

// Removes only the record; the caller deletes the matching tab. A page that is kept is hidden
// rather than left visible.
void CXTTabCtrlBase::RemoveListItem(int nIndex, BOOL bDestroyWnd)
{
    CXTTabCtrlItem* pItem = GetItemRecord(nIndex);
    if (!pItem)
        return;
    if (pItem->pWnd && ::IsWindow(pItem->pWnd->m_hWnd))
    {
        if (bDestroyWnd)
            pItem->pWnd->DestroyWindow();
        else
            pItem->pWnd->ShowWindow(SW_HIDE);
    }
    m_items.erase(m_items.begin() + nIndex);
}

BOOL CXTTabCtrlBase::DeleteAllViews(BOOL bDestroyWnd)
{
    // The frame's active view is moved off the pages before they go away. The saved view and the
    // previous selection are then cleared, since no page survives.
    RestoreSavedActiveView(TRUE);
    m_pLastActiveView = nullptr;
    m_nPrevSelection = -1;
    while (!m_items.empty())
        RemoveListItem(GetPageCount() - 1, bDestroyWnd);
    if (m_pTabCtrl->m_hWnd)
        m_pTabCtrl->DeleteAllItems();
    return TRUE;
}

int CXTTabCtrlBase::HitTest(CPoint pt) const
{
    if (pt == CPoint(0, 0))
    {
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_pTabCtrl->m_hWnd, &pt);
    }
    TCHITTESTINFO info = {};
    info.pt = pt;
    return m_pTabCtrl->HitTest(&info);
}

BOOL CXTTabCtrlBase::IsChildView(CWnd* pWnd) const
{
    return pWnd && FindIndex(pWnd) >= 0;
}

BOOL CXTTabCtrlBase::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    if (!m_pTabCtrl->ModifyStyle(dwRemove, dwAdd, nFlags))
        return FALSE;
    UpdateFont();
    return TRUE;
}

void CXTTabCtrlBase::SetContextMenu(UINT nMenuID, int nIndex)
{
    m_nMenuID = nMenuID;
    m_nMenuIndex = nIndex;
}

void CXTTabCtrlBase::OnSelChanging()
{
    // The index saved here is what OnSelChange later hides. With no current selection, the owner
    // is not told.
    m_nPrevSelection = m_pTabCtrl->GetCurSel();
    if (m_nPrevSelection < 0)
        return;
    if (CWnd* pOwner = m_pTabCtrl->GetOwner())
        pOwner->SendMessage(TabCtrlSelChangingMessage, static_cast<WPARAM>(m_pTabCtrl->GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(m_pTabCtrl));
}

void CXTTabCtrlBase::OnSelChange()
{
    const int nSel = m_pTabCtrl->GetCurSel();
    if (nSel < 0)
        return;
    // GetItemRecord answers null for a -1 saved index, so no page is hidden in that case.
    if (CXTTabCtrlItem* pPrevious = GetItemRecord(m_nPrevSelection))
    {
        if (pPrevious->pWnd && pPrevious->pWnd->m_hWnd)
        {
            pPrevious->pWnd->ShowWindow(SW_HIDE);
            pPrevious->pWnd->EnableWindow(FALSE);
            if (m_pParentFrame && m_pParentFrame->GetActiveView() == pPrevious->pWnd)
                RestoreSavedActiveView(FALSE);
        }
    }
    CXTTabCtrlItem* pItem = GetItemRecord(nSel);
    CWnd* pWnd = pItem ? pItem->pWnd : nullptr;
    CView* pView = dynamic_cast<CView*>(pWnd);
    if (pView && m_pParentFrame && ::IsChild(m_pParentFrame->m_hWnd, pView->m_hWnd))
    {
        CView* pActive = m_pParentFrame->GetActiveView();
        // The frame's active view is saved only when it is not a page, so switching between pages
        // keeps the view that was active before any page was.
        if (pActive && !IsChildView(pActive))
            m_pLastActiveView = pActive;
        m_pParentFrame->SetActiveView(pView, TRUE);
    }
    ActivateView(pWnd);
    if (CWnd* pOwner = m_pTabCtrl->GetOwner())
        pOwner->SendMessage(TabCtrlSelChangeMessage, static_cast<WPARAM>(m_pTabCtrl->GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(m_pTabCtrl));
}

// Without a caller context, one is built from the class, the document and the document's template.
// Construction exceptions thrown as CException are caught and deleted, and give null.
CWnd* CXTTabCtrlBase::CreateView(CRuntimeClass* pViewClass, CDocument* pDocument, CCreateContext* pContext)
{
    if (!pViewClass || !m_pTabCtrl->m_hWnd)
        return nullptr;
    CCreateContext context;
    if (!pContext)
    {
        context.m_pNewViewClass = pViewClass;
        context.m_pCurrentDoc = pDocument;
        context.m_pNewDocTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
        pContext = &context;
    }
    CWnd* pWnd = nullptr;
    try
    {
        pWnd = dynamic_cast<CWnd*>(pViewClass->CreateObject());
    }
    catch (CException* e)
    {
        e->Delete();
        pWnd = nullptr;
    }
    if (!pWnd)
        return nullptr;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE;
    CXTTabClassicLook* pLook = dynamic_cast<CXTTabClassicLook*>(GetStyle());
    // Pages get a border only when the classic look reports look 0.
    if (pLook && pLook->GetLook() == 0)
        dwStyle |= WS_BORDER;
    if (!pWnd->Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), m_pTabCtrl,
                      kFirstViewId + static_cast<UINT>(GetPageCount()), pContext))
        return nullptr;  // a failed view is deleted with its window
    if (m_bAutoInitialUpdate)
        pWnd->SendMessage(WM_INITIALUPDATE);
    pWnd->SetOwner(m_pParentWnd);
    return pWnd;
}

void CXTTabCtrlBase::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // When the tab control is hidden, the frame's active view is taken back from the pages if it
    // was one of them; nothing is resized then.
    if (lpwndpos && (lpwndpos->flags & SWP_HIDEWINDOW))
    {
        RestoreSavedActiveView(TRUE);
        return;
    }
    ResizeChildren();
}

void CXTTabCtrlBase::UpdateCaptions()
{
    if (m_bShortenCaptions)
        ShortenCaptions();
}

void CXTTabCtrlBase::EnableCaptionShortening(BOOL bEnable)
{
    m_bShortenCaptions = bEnable;
    ShortenCaptions();
}

// Measures every label, then, while shortening is on and the total is wider than the client
// extent, repeatedly shortens the widest unfinished caption. Tabs whose text did not change keep
// their current text; with shortening off, each caption whose text differs from its label gets the
// label back.
void CXTTabCtrlBase::ShortenCaptions()
{
    if (!m_pTabCtrl || !m_pTabCtrl->m_hWnd || m_items.empty())
        return;
    CClientDC dc(m_pTabCtrl);
    HGDIOBJ hOldFont =
        ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(m_pTabCtrl->SendMessage(WM_GETFONT)));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.m_hDC, &tm);
    // No caption is shortened below about six average characters plus padding. For example, an
    // average width of 7 gives 6*7+12 = 54 pixels.
    const int nMinWidth = 6 * tm.tmAveCharWidth + kCaptionPadding;
    const BOOL bImages = m_pTabCtrl->SendMessage(TCM_GETIMAGELIST) != 0;
    const DWORD dwStyle = m_pTabCtrl->GetStyle();

    std::vector<CString> texts;
    std::vector<int> widths;
    int nTotal = 0;
    auto measure = [&](int i, const CString& strText) {
        TCITEMA tci = {};
        tci.mask = TCIF_IMAGE;
        m_pTabCtrl->GetItem(i, &tci);
        int nWidth = TextWidth(&dc, strText) + kCaptionPadding;
        // A one-character caption gets one extra pixel.
        if (strText.GetLength() == 1)
            nWidth += 1;
        if (bImages && tci.iImage >= 0)
            nWidth += kImageWidth;
        return nWidth;
    };
    for (int i = 0; i < GetPageCount(); ++i)
    {
        texts.push_back(m_items[static_cast<size_t>(i)]->strLabel);
        widths.push_back(measure(i, texts.back()));
        nTotal += widths.back();
    }
    CRect rcClient;
    ::GetClientRect(m_pTabCtrl->m_hWnd, &rcClient);
    const int nAvailable = (dwStyle & TCS_VERTICAL) ? rcClient.Height() : rcClient.Width();
    // A control with no width yet (for example before its first layout) is left untouched.
    if (nAvailable == 0)
    {
        ::SelectObject(dc.m_hDC, hOldFont);
        return;
    }
    if (m_bShortenCaptions)
    {
        // Adds a few pixels of slack to the total before comparing it with the space available.
        nTotal += (dwStyle & (TCS_VERTICAL | TCS_MULTILINE)) ? 5 : 4;
        std::vector<bool> finished(texts.size(), false);
        while (nTotal > nAvailable)
        {
            int nWidest = -1;
            for (size_t i = 0; i < texts.size(); ++i)
                if (!finished[i] && (nWidest < 0 || widths[i] > widths[static_cast<size_t>(nWidest)]))
                    nWidest = static_cast<int>(i);
            if (nWidest < 0)
                break;
            const size_t w = static_cast<size_t>(nWidest);
            CString& strText = texts[w];
            // A caption already down to the ellipsis, or at the minimum width, is marked finished
            // and never chosen again, which lets the loop end even when nothing more fits.
            if (strText == kEllipsis || widths[w] <= nMinWidth)
            {
                finished[w] = true;
                continue;
            }
            if (strText.GetLength() < 3 || strText.Right(3) != kEllipsis)
                strText += kEllipsis;
            const int nBefore = widths[w];
            int nWidth = measure(nWidest, strText);
            // Each step drops one character in front of the ellipsis. For example, "Documents..."
            // becomes "Document..." and then "Documen..." until it is narrower than before.
            while (nWidth >= nBefore && strText.GetLength() > 3)
            {
                strText = strText.Left(strText.GetLength() - 4) + kEllipsis;
                nWidth = measure(nWidest, strText);
            }
            // Once a caption cannot get narrower, it is finished; the total drops by whatever
            // width was saved.
            if (strText == kEllipsis || nWidth >= nBefore)
                finished[w] = true;
            nTotal -= nBefore - nWidth;
            widths[w] = nWidth;
        }
    }
    ::SelectObject(dc.m_hDC, hOldFont);
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CXTTabCtrlItem* pItem = m_items[static_cast<size_t>(i)].get();
        const CString& strText = texts[static_cast<size_t>(i)];
        if (strText == pItem->strCaption)
            continue;
        TCITEMA tci = {};
        tci.mask = TCIF_TEXT;
        tci.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(strText));
        m_pTabCtrl->SetItem(i, &tci);
        pItem->strCaption = strText;
    }
}

// Wraps from the last tab to the first. With no selection (-1), the first tab is chosen.
void CXTTabCtrlBase::NextTab()
{
    const int nCount = m_pTabCtrl->GetItemCount();
    if (nCount == 0)
        return;
    const int nSel = m_pTabCtrl->GetCurSel();
    SetActiveView(nSel + 1 >= nCount ? 0 : nSel + 1);
}

void CXTTabCtrlBase::PreviousTab()
{
    const int nCount = m_pTabCtrl->GetItemCount();
    if (nCount == 0)
        return;
    const int nSel = m_pTabCtrl->GetCurSel();
    // Wraps from the first tab to the last, and also goes to the last when nothing is selected.
    SetActiveView(nSel <= 0 ? nCount - 1 : nSel - 1);
}

BOOL CXTTabCtrlBase::TranslateTabKeys(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return FALSE;
    // GetKeyState is negative while the key is held down.
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    if (!((pMsg->wParam == VK_TAB && bCtrl) || pMsg->wParam == VK_F6))
        return FALSE;
    if (::GetKeyState(VK_SHIFT) < 0)
        PreviousTab();
    else
        NextTab();
    m_pTabCtrl->SetFocus();
    return TRUE;
}

BOOL CXTTabCtrlBase::RouteCommandToPage(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only MFC command codes of zero or below reach the page, so the page sees command execution
    // (CN_COMMAND, 0) and update-UI queries (CN_UPDATE_COMMAND_UI, -1), not control notifications.
    if (nCode >= 1)
        return FALSE;
    CWnd* pPage = GetActiveView();
    return pPage && pPage->m_hWnd && pPage->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// CXTTabCtrl

BEGIN_MESSAGE_MAP(CXTTabCtrl, CTabCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    // BOOL OnXxx(NMHDR*, LRESULT*)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChangingReflect)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChangeReflect)
END_MESSAGE_MAP()

CXTTabCtrl::CXTTabCtrl()
{
    ImplAttach(this);
}

// Tab-switching keys are consumed here, before the dialog or frame can treat Ctrl+Tab or F6 as
// navigation.
BOOL CXTTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (TranslateTabKeys(pMsg))
        return TRUE;
    return CTabCtrl::PreTranslateMessage(pMsg);
}

BOOL CXTTabCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteCommandToPage(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CTabCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CXTTabCtrl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    OnPreSubclass();
}

BOOL CXTTabCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CTabCtrl::PreCreateWindow(cs))
        return FALSE;
    return OnPreCreate(&cs);
}

BOOL CXTTabCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    // The system control first reacts to the settings change, then the look recomputes its metrics
    // from the new system values, and the whole control is repainted.
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        *pResult = Default();
        if (CXTThemeManagerStyle* pStyle = CXTThemeManagerClient::GetStyle())
            pStyle->UpdateMetrics();
        Invalidate();
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        // Handled here rather than through the message map, so the pages are resized before the
        // default handling and the captions are updated after it.
        OnWindowPosChangedMsg(reinterpret_cast<WINDOWPOS*>(lParam));
        *pResult = 0;
        return TRUE;
    default:
        return CTabCtrl::OnWndMsg(message, wParam, lParam, pResult);
    }
}

int CXTTabCtrl::OnCreate(LPCREATESTRUCTA)
{
    // Default returns -1 when the system control fails to create, and that failure is passed on.
    if (Default() == -1)
        return -1;
    InitControl();
    return 0;
}

void CXTTabCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // The look draws into an off-screen buffer that is copied to the screen when the buffer goes
    // out of scope, which is why background erasing is suppressed below.
    CXTPDoubleBufferDC dc(dcPaint.m_hDC, rc);
    if (CXTTabClassicLook* pLook = dynamic_cast<CXTTabClassicLook*>(CXTThemeManagerClient::GetStyle()))
        pLook->DrawTabCtrl(&dc, this);
}

void CXTTabCtrl::PaintDefault(CDC* pDC)
{
    // The system tab control paints into the DC passed as wParam, letting a look draw the standard
    // tabs into its buffer.
    CTabCtrl::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
}

BOOL CXTTabCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CXTTabCtrl::OnRButtonDown(UINT, CPoint point)
{
    if (GetContextMenuId() == 0)
        return;
    CMenu menu;
    if (!menu.LoadMenu(GetContextMenuId()))
        return;
    CMenu* pPopup = menu.GetSubMenu(GetContextMenuIndex());
    if (!pPopup)
        return;
    ::ClientToScreen(m_hWnd, &point);
    // Menu commands go to the parent frame when there is one, else to the parent window.
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, GetFrame() ? GetFrame() : GetParent());
}

void CXTTabCtrl::OnDestroy()
{
    // Pages are destroyed while the tab control and its frame pointers are still valid.
    DeleteAllViews(TRUE);
    Default();
}

void CXTTabCtrl::OnWindowPosChangedMsg(WINDOWPOS* lpwndpos)
{
    OnWindowPosChanged(lpwndpos);
    Default();
    UpdateCaptions();
}

BOOL CXTTabCtrl::OnSelChangingReflect(NMHDR*, LRESULT* pResult)
{
    // Redraw stays off from here until OnSelChangeReflect has swapped the pages, so the old page
    // never flashes over the new one. Returning FALSE lets the parent also receive the
    // notification.
    SendMessage(WM_SETREDRAW, FALSE);
    OnSelChanging();
    *pResult = 0;
    return FALSE;
}

BOOL CXTTabCtrl::OnSelChangeReflect(NMHDR*, LRESULT* pResult)
{
    OnSelChange();
    // Turns redraw back on and repaints at once, including children, after the new page is shown.
    SendMessage(WM_SETREDRAW, TRUE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *pResult = 0;
    return FALSE;
}
