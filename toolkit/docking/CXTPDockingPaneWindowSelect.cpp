/*
 * A popup that lists the enabled docking panes and the open windows and lets the keyboard or mouse
 * pick one to activate. BuildEntries collects the targets in order (panes, then visible MDI
 * children from the active one down the z-order, or else the site window alone), passes their
 * counts to XTPBuildSwitcherLayout, and pairs each placed rectangle with the target at the same
 * index. DoModal creates the window, builds the entries, takes focus and capture, disables the
 * site and runs the modal loop. The key, focus, capture and mouse handlers end that loop with 1 to
 * activate m_pSelected or 2 to cancel. After the loop, DoModal shows the pane, activates the MDI
 * child or restores the earlier focus, and then destroys the window while keeping the object.
 */
#include "CXTPDockingPaneWindowSelect.h"

#include "CDocTemplate.h"
#include "CDocument.h"
#include "CMDIFrameWnd.h"
#include "CXTPColorTable.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPResourceLoader.h"
#include "CXTPTabPaintManager.h"
#include "XTPResourceIds.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPDockingPaneWindowSelect, CMiniFrameWnd)

namespace
{
const char kSwitcherClass[] = "XTPDockingPaneWindowSelect";

CString LoadHeading(UINT nID, const char* lpszBuiltIn)
{
    CString strText;
    // A failed load and an empty resource string both fall back to the built-in text.
    if (!GetResourceLoader()->LoadString(strText, nID) || strText.IsEmpty())
        strText = lpszBuiltIn;
    return strText;
}

// The frame's active document, when the window is a frame that has one.
CDocument* ActiveDocumentOf(HWND hWnd)
{
    // FromHandlePermanent finds only windows that have a permanent MFC object, and the cast gives
    // null for any window that is not a frame, so plain windows have no document.
    auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
    return pFrame ? pFrame->GetActiveDocument() : nullptr;
}

HICON WindowIcon(HWND hWnd)
{
    // Tries the small icon, then the big one, then the class's small icon; the result may still be
    // null, and Paint then draws no icon.
    auto hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
    if (!hIcon)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0));
    if (!hIcon)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM));
    return hIcon;
}

const UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
}  // namespace

BEGIN_MESSAGE_MAP(CXTPDockingPaneWindowSelect, CMiniFrameWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
    ON_MESSAGE(WM_SYSKEYDOWN, OnKeyDownMessage)
    ON_MESSAGE(WM_KEYUP, OnKeyUpMessage)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChangedMessage)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMessage)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
END_MESSAGE_MAP()

CXTPDockingPaneWindowSelect::CXTPDockingPaneWindowSelect()
{
    // Uses the system hand cursor when it loads, otherwise the toolkit's resource cursor.
    m_hHandCursor = ::LoadCursor(nullptr, IDC_HAND);
    if (!m_hHandCursor)
        m_hHandCursor = GetResourceLoader()->LoadCursor(XTP_IDC_HAND);
    m_hArrowCursor = ::LoadCursor(nullptr, IDC_ARROW);
    m_strPanesHeading = LoadHeading(XTP_IDS_DOCKINGPANE_ACTIVE_TOOLWINDOWS, "Active Tool Windows");
    m_strDocumentsHeading = LoadHeading(XTP_IDS_DOCKINGPANE_ACTIVE_FILES, "Active Files");
    // Both fonts come from the icon-title font and differ only in weight.
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    lf.lfWeight = FW_NORMAL;
    m_fntNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntBold.CreateFontIndirect(&lf);
}

CXTPDockingPaneWindowSelect::~CXTPDockingPaneWindowSelect()
{
    // The window is normally destroyed at the end of DoModal; this only covers an object deleted
    // while its window still exists.
    if (m_hWnd)
        DestroyWindow();
}

// Entries.

CString CXTPDockingPaneWindowSelect::GetEntryCaption(WindowSelectEntry* pEntry)
{
    if (!pEntry)
        return CString();
    // A pane entry's target is the pane object, and any other kind holds an HWND.
    if (pEntry->nKind == SwitcherEntryPane)
        return static_cast<CXTPDockingPane*>(pEntry->pTarget)->GetTitle();
    const HWND hWnd = static_cast<HWND>(pEntry->pTarget);
    // A frame's document title is preferred; otherwise the window text is used, cut to 255
    // characters by the buffer.
    if (CDocument* pDocument = ActiveDocumentOf(hWnd))
        return pDocument->GetTitle();
    char szText[256] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    return CString(szText);
}

CString CXTPDockingPaneWindowSelect::GetEntryDescription(WindowSelectEntry* pEntry)
{
    if (!pEntry || pEntry->nKind == SwitcherEntryPane)
        return CString();
    CDocument* pDocument = ActiveDocumentOf(static_cast<HWND>(pEntry->pTarget));
    CString strType;
    // The description is the template's file-type name, empty when there is no document or
    // template.
    if (pDocument && pDocument->GetDocTemplate())
        pDocument->GetDocTemplate()->GetDocString(strType, CDocTemplate::regFileTypeName);
    return strType;
}

CString CXTPDockingPaneWindowSelect::GetEntryPath(WindowSelectEntry* pEntry)
{
    if (!pEntry || pEntry->nKind == SwitcherEntryPane)
        return CString();
    CDocument* pDocument = ActiveDocumentOf(static_cast<HWND>(pEntry->pTarget));
    return pDocument ? pDocument->GetPathName() : CString();
}

int CXTPDockingPaneWindowSelect::GetEntryHeight(CDC* pDC)
{
    CXTPFontGuard font(pDC, &m_fntNormal);
    // The row is the taller of a text line and an icon, each with 4 pixels of padding: 13-pixel
    // text gives 17 and a 16-pixel icon gives 20, so 20 is returned.
    const int nText = pDC->GetTextExtent(CString(" ")).cy + 4;
    int nIcon = 16 + 4;
    if (m_pManager && m_pManager->GetPaintManager())
        nIcon = m_pManager->GetPaintManager()->GetTabPaintManager()->m_szIcon.cy + 4;
    return std::max(nText, nIcon);
}

WindowSelectEntry* CXTPDockingPaneWindowSelect::EntryFromPoint(CPoint pt) const
{
    for (const auto& pEntry : m_arrEntries)
    {
        // Returns the first row that contains the point; rows are in client coordinates, so points
        // outside the list give null.
        if (::PtInRect(&pEntry->rect, pt))
            return pEntry.get();
    }
    return nullptr;
}

void CXTPDockingPaneWindowSelect::SelectEntry(int nIndex)
{
    // Any index out of range, such as -1, clears the selection.
    WindowSelectEntry* pEntry = nIndex >= 0 && nIndex < static_cast<int>(m_arrEntries.size())
                                    ? m_arrEntries[static_cast<size_t>(nIndex)].get()
                                    : nullptr;
    if (pEntry == m_pSelected)
        return;
    m_pSelected = pEntry;
    // Repaints only when a window exists; FALSE skips erasing because the paint covers the whole
    // client.
    if (m_hWnd)
        Invalidate(FALSE);
}

HWND CXTPDockingPaneWindowSelect::GetMDIClient() const
{
    // Only an MDI frame site has an MDI client; null means the single-window layout.
    auto* pFrame = m_pManager ? dynamic_cast<CMDIFrameWnd*>(m_pManager->GetSite()) : nullptr;
    return pFrame ? pFrame->m_hWndMDIClient : nullptr;
}

BOOL CXTPDockingPaneWindowSelect::BuildEntries()
{
    if (!m_pManager || !m_pManager->GetLayout())
        return FALSE;
    CClientDC dc(this);
    XTPSwitcherSource source;
    source.nEntryHeight = GetEntryHeight(&dc);
    source.bPanesFirst = m_bPanesFirst != FALSE;
    source.bShift = ::GetKeyState(VK_SHIFT) < 0;

    std::vector<void*> targets;
    for (const DockingPaneInfo& info : m_pManager->GetPaneList())
    {
        // Panes without PaneEnableWindow are left out. nActivePane counts only listed panes, so
        // with A disabled and C active among A, B, C it is 1.
        if (!(info.pPane->GetEnableFlags() & PaneEnableWindow))
            continue;
        if (info.pPane == m_pManager->GetActivePane())
            source.nActivePane = source.nPanes;
        targets.push_back(info.pPane);
        source.nPanes++;
    }

    const HWND hClient = GetMDIClient();
    source.bMDI = hClient != nullptr;
    if (hClient)
    {
        // The walk starts at the active child and goes down the z-order, skipping hidden or
        // disabled windows; bActiveChildFirst is set only if the active child itself passes.
        const auto hActive = reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0));
        for (HWND hChild = hActive; hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            const LONG nStyle = ::GetWindowLongA(hChild, GWL_STYLE);
            if (!(nStyle & WS_VISIBLE) || (nStyle & WS_DISABLED))
                continue;
            if (hChild == hActive)
                source.bActiveChildFirst = true;
            targets.push_back(hChild);
            source.nChildren++;
        }
    }
    else
    {
        // Without an MDI client the site window is the only document target.
        targets.push_back(m_pManager->GetSite() ? m_pManager->GetSite()->GetSafeHwnd() : nullptr);
    }

    const XTPSwitcherLayout layout = XTPBuildSwitcherLayout(source);
    m_arrEntries.clear();
    for (size_t i = 0; i < layout.entries.size(); i++)
    {
        const XTPSwitcherEntry& placed = layout.entries[i];
        auto pEntry = std::make_unique<WindowSelectEntry>();
        pEntry->rect = {placed.left, placed.top, placed.right, placed.bottom};
        // Entry i takes targets[i], so the layout's entries are expected to follow the order in
        // which targets were pushed.
        pEntry->pTarget = targets[i];
        pEntry->nIndex = static_cast<int>(i);
        pEntry->nColumn = placed.column;
        pEntry->nRow = placed.row;
        pEntry->nKind = placed.kind;
        m_arrEntries.push_back(std::move(pEntry));
    }
    m_arrColumns = layout.columns;
    m_nFirstDocument = layout.nFirstDocument;
    m_nPaneCount = layout.nPaneCount;
    // A negative nSelected means nothing is selected at first.
    m_pSelected = layout.nSelected >= 0 ? m_arrEntries[static_cast<size_t>(layout.nSelected)].get() : nullptr;

    // Centred on the site, topmost, not activated.
    CRect rcSite;
    if (m_pManager->GetSite())
        m_pManager->GetSite()->GetWindowRect(&rcSite);
    // Centres the layout on the site: a centre of (500,400) and a 360x300 layout give a top-left
    // of (320,250).
    const CPoint ptCentre = rcSite.CenterPoint();
    SetWindowPos(CWnd::FromHandle(HWND_TOPMOST), ptCentre.x - layout.nWidth / 2, ptCentre.y - layout.nHeight / 2,
                 layout.nWidth, layout.nHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return TRUE;
}

// The modal loop.

BOOL CXTPDockingPaneWindowSelect::DoModal()
{
    CWnd* pSite = m_pManager ? m_pManager->GetSite() : nullptr;
    const HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    const HWND hFocus = ::GetFocus();
    // The shadow style is added only on XP or later.
    UINT nClassStyle = CS_SAVEBITS | CS_OWNDC;
    if (GetOSVersionInfo()->IsWinXPOrLater())
        nClassStyle |= CS_DROPSHADOW;
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kSwitcherClass, nClassStyle, nullptr);
    // The window is created empty and hidden; BuildEntries sizes and shows it.
    if (!Create(kSwitcherClass, "", WS_POPUP | MFS_SYNCACTIVE, CRect(0, 0, 0, 0), pSite, 0))
        return FALSE;
    if (!BuildEntries())
    {
        DestroyWindow();
        return FALSE;
    }

    // Focus and capture route keys and clicks here. Losing either ends the loop, but only once
    // WF_CONTINUEMODAL is set below, so anything before that is ignored.
    SetFocus();
    SetCapture();
    // The site is disabled only if it was enabled, so only in that case is it enabled again
    // afterwards.
    BOOL bEnableSite = FALSE;
    if (hSite && ::IsWindowEnabled(hSite))
    {
        ::EnableWindow(hSite, FALSE);
        bEnableSite = TRUE;
    }
    // A WM_QUIT met here is posted again by the loop, which then ends.
    m_nFlags |= WF_CONTINUEMODAL;
    // The result is the code passed to EndModalLoop: 1 to activate the selection, 2 to cancel.
    const int nResult = RunModalLoop(MLF_SHOWONIDLE);

    // The window is hidden before capture is released and the site re-enabled, so it cannot be
    // repainted or clicked during the teardown.
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (bEnableSite)
        ::EnableWindow(hSite, TRUE);
    // Activation goes back to the site only if the switcher still holds it.
    if (hSite && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hSite);

    WindowSelectEntry* pSelected = m_pSelected;
    // Only result 1 with a selection activates anything; otherwise the focus saved before opening
    // is restored if that window still exists.
    if (nResult == 1 && pSelected)
    {
        if (pSelected->nKind == SwitcherEntryPane)
        {
            m_pManager->ShowPane(static_cast<CXTPDockingPane*>(pSelected->pTarget), TRUE);
        }
        else if (pSelected->nKind == SwitcherEntryChild)
        {
            // After WM_MDIACTIVATE, focus moves to the child only if it is not already in the
            // child, in one of its descendants, or in a window owned by either.
            const HWND hChild = static_cast<HWND>(pSelected->pTarget);
            ::SendMessageA(GetMDIClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
            const HWND hNow = ::GetFocus();
            const HWND hOwner = hNow ? ::GetWindow(hNow, GW_OWNER) : nullptr;
            const BOOL bInside = hNow && (hNow == hChild || ::IsChild(hChild, hNow) ||
                                          (hOwner && (hOwner == hChild || ::IsChild(hChild, hOwner))));
            if (!bInside)
                ::SetFocus(hChild);
        }
    }
    else if (::IsWindow(hFocus))
    {
        ::SetFocus(hFocus);
    }
    // The object survives because PostNcDestroy is empty; its entries and selection stay readable
    // until it is deleted.
    if (m_hWnd)
        DestroyWindow();
    return TRUE;
}

XTPSwitcherLayout CXTPDockingPaneWindowSelect::CurrentLayout() const
{
    // Rebuilds only the fields XTPSwitcherNextIndex needs (column, row, kind, columns and counts);
    // the rectangles are not copied.
    XTPSwitcherLayout layout;
    for (const auto& pEntry : m_arrEntries)
    {
        XTPSwitcherEntry placed;
        placed.column = pEntry->nColumn;
        placed.row = pEntry->nRow;
        placed.kind = pEntry->nKind;
        layout.entries.push_back(placed);
    }
    layout.columns = m_arrColumns;
    layout.nFirstDocument = m_nFirstDocument;
    layout.nPaneCount = m_nPaneCount;
    layout.nSelected = m_pSelected ? m_pSelected->nIndex : -1;
    return layout;
}

void CXTPDockingPaneWindowSelect::OnSwitcherKey(UINT nChar)
{
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    int nKey = -1;
    switch (nChar)
    {
    case VK_TAB:
        nKey = bShift ? SwitcherKeyShiftTab : SwitcherKeyTab;
        break;
    case VK_DOWN:
        nKey = SwitcherKeyDown;
        break;
    case VK_UP:
        nKey = SwitcherKeyUp;
        break;
    case VK_LEFT:
        nKey = SwitcherKeyLeft;
        break;
    case VK_RIGHT:
        nKey = SwitcherKeyRight;
        break;
    // A bare modifier press neither moves the selection nor closes the switcher.
    case VK_SHIFT:
    // The modifier that keeps the switcher open repeats while held.
    case VK_CONTROL:
    case VK_MENU:
        return;
    default:
        // Enter, Esc and every other key activate the selection.
        EndModalLoop(1);
        return;
    }
    const XTPSwitcherLayout layout = CurrentLayout();
    // Left and Right do nothing with fewer than two columns or with no selection.
    if ((nKey == SwitcherKeyLeft || nKey == SwitcherKeyRight) && (layout.columns.size() < 2 || !m_pSelected))
        return;
    // An index the layout rejects clears the selection through SelectEntry.
    SelectEntry(XTPSwitcherNextIndex(layout, nKey));
}

// Messages.

BOOL CXTPDockingPaneWindowSelect::IsNavigationKey(UINT nChar)
{
    // The key-up of these keys never activates; Shift is included so that releasing it after
    // Shift+Tab keeps the switcher open.
    switch (nChar)
    {
    case VK_TAB:
    case VK_SHIFT:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CXTPDockingPaneWindowSelect::PreTranslateMessage(MSG* pMsg)
{
    // Key messages for this window are dispatched directly, and returning TRUE skips any further
    // translation; every other message takes the normal path.
    if (pMsg->hwnd != m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return CMiniFrameWnd::PreTranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
    return TRUE;
}

LRESULT CXTPDockingPaneWindowSelect::OnKeyDownMessage(WPARAM wParam, LPARAM)
{
    // WM_SYSKEYDOWN arrives here too, so keys pressed while Alt is held also move the selection.
    OnSwitcherKey(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CXTPDockingPaneWindowSelect::OnKeyUpMessage(WPARAM wParam, LPARAM)
{
    // Releasing Ctrl (or Alt, for Alt+F7) activates the selection. The
    // release of a key the switcher moves by is no such release, even where
    // the key state of Ctrl was lost on the way (Wine takes the modifier
    // state from the X server when a window takes the focus).
    if (!IsNavigationKey(static_cast<UINT>(wParam)) && ::GetKeyState(VK_CONTROL) >= 0 && IsModalLoopRunning())
        EndModalLoop(1);
    return Default();
}

LRESULT CXTPDockingPaneWindowSelect::OnKillFocusMessage(WPARAM, LPARAM)
{
    // Default runs first, and then a loss of focus cancels.
    const LRESULT lResult = Default();
    if (IsModalLoopRunning())
        EndModalLoop(2);
    return lResult;
}

LRESULT CXTPDockingPaneWindowSelect::OnCaptureChangedMessage(WPARAM, LPARAM)
{
    // Losing the mouse capture to any window cancels the switcher.
    if (IsModalLoopRunning())
        EndModalLoop(2);
    return Default();
}

LRESULT CXTPDockingPaneWindowSelect::OnLButtonDownMessage(WPARAM, LPARAM lParam)
{
    // The short casts keep coordinates signed; under capture, points left of or above the client
    // are negative.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CRect rcClient;
    GetClientRect(&rcClient);
    // A press outside the client cancels the switcher.
    if (!rcClient.PtInRect(pt) && IsModalLoopRunning())
        EndModalLoop(2);
    WindowSelectEntry* pEntry = EntryFromPoint(pt);
    // A press only moves the highlight; the release over a row activates it.
    if (pEntry && pEntry != m_pSelected)
    {
        m_pSelected = pEntry;
        Invalidate(FALSE);
    }
    return Default();
}

LRESULT CXTPDockingPaneWindowSelect::OnLButtonUpMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    // A release outside every row leaves the switcher open and the selection unchanged.
    if (WindowSelectEntry* pEntry = EntryFromPoint(pt))
    {
        m_pSelected = pEntry;
        if (IsModalLoopRunning())
            EndModalLoop(1);
    }
    return Default();
}

LRESULT CXTPDockingPaneWindowSelect::OnMouseMoveMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    ::SetCursor(EntryFromPoint(pt) ? m_hHandCursor : m_hArrowCursor);
    return 0;
}

LRESULT CXTPDockingPaneWindowSelect::OnPaintMessage(WPARAM, LPARAM)
{
    CPaintDC paintDC(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Painting goes through an off-screen buffer the size of the client, which matches erasing
    // being skipped.
    CXTPDoubleBufferDC dc(paintDC.m_hDC, rcClient);
    Paint(&dc);
    return 0;
}

void CXTPDockingPaneWindowSelect::Paint(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const COLORREF clrFrame = GetColorTable()->GetColor(32);
    pDC->FillSolidRect(rcClient, ::GetSysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(rcClient, clrFrame, clrFrame);

    CClientDC measureDC(this);
    // The heading band is h + 12 pixels tall, with h measured on a client DC using the normal
    // font.
    const int h = GetEntryHeight(&measureDC);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(18, 0, 0));
    {
        CXTPFontGuard font(pDC, &m_fntBold);
        // With panes there are two fixed heading columns starting at x = 9 and x = 185; otherwise
        // the documents heading spans both.
        if (m_nPaneCount > 0)
        {
            pDC->DrawText(m_strPanesHeading, CRect(9, 0, 172, h + 12), kTextFlags);
            pDC->DrawText(m_strDocumentsHeading, CRect(185, 0, 348, h + 12), kTextFlags);
        }
        else
        {
            pDC->DrawText(m_strDocumentsHeading, CRect(9, 0, 335, h + 12), kTextFlags);
        }
    }

    CXTPFontGuard font(pDC, &m_fntNormal);
    CSize szIcon(16, 16);
    if (m_pManager && m_pManager->GetPaintManager())
        szIcon = m_pManager->GetPaintManager()->GetTabPaintManager()->m_szIcon;
    for (const auto& pEntry : m_arrEntries)
    {
        CRect rc(pEntry->rect);
        if (pEntry.get() == m_pSelected)
        {
            pDC->FillSolidRect(rc, GetColorTable()->GetColor(31));
            pDC->Draw3dRect(rc, clrFrame, clrFrame);
        }
        const int x = rc.left + 2;
        // The icon sits 2 pixels in and is centred: a row from 40 to 60 with a 16-pixel icon gives
        // y = 42.
        const int y = (rc.top + rc.bottom) / 2 - szIcon.cy / 2;
        if (pEntry->nKind == SwitcherEntryPane)
        {
            if (CXTPImageManagerIcon* pIcon = static_cast<CXTPDockingPane*>(pEntry->pTarget)->GetPaneIcon(szIcon.cx))
                pIcon->DrawNormal(pDC, x, y, static_cast<UINT>(szIcon.cx), static_cast<UINT>(szIcon.cy));
        }
        else if (HICON hIcon = WindowIcon(static_cast<HWND>(pEntry->pTarget)))
        {
            ::DrawIconEx(pDC->GetSafeHdc(), x, y, hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
        }
        // The text starts 5 pixels past the icon.
        rc.left += szIcon.cx + 5;
        pDC->DrawText(GetEntryCaption(pEntry.get()), rc, kTextFlags | DT_END_ELLIPSIS);
    }

    // The description panel: caption, document type and path.
    CRect rcPanel(11, rcClient.bottom - 100, rcClient.right - 11, rcClient.bottom - 10);
    pDC->Draw3dRect(rcPanel, clrFrame, clrFrame);
    if (!m_pSelected)
        return;
    rcPanel.DeflateRect(15, 13);
    // After the inset the 90 pixels become 64, split into lines of 21 pixels; the last line
    // reaches the panel bottom and so gets 22.
    const int nLine = rcPanel.Height() / 3;
    CRect rcLine(rcPanel.left, rcPanel.top, rcPanel.right, rcPanel.top + nLine);
    {
        CXTPFontGuard bold(pDC, &m_fntBold);
        pDC->DrawText(GetEntryCaption(m_pSelected), rcLine, kTextFlags | DT_END_ELLIPSIS);
    }
    rcLine.OffsetRect(0, nLine);
    pDC->DrawText(GetEntryDescription(m_pSelected), rcLine, kTextFlags | DT_END_ELLIPSIS);
    rcLine.OffsetRect(0, nLine);
    rcLine.bottom = rcPanel.bottom;
    // Path ellipsis shortens the middle of the path so that its end stays visible.
    pDC->DrawText(GetEntryPath(m_pSelected), rcLine, kTextFlags | DT_PATH_ELLIPSIS);
}
