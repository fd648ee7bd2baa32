/*
 * Attaches tab strips to a frame's MDI client. CXTPTabClientWnd subclasses the client window and
 * keeps one tab for each visible MDI child, held in one or more CXTPTabClientWorkspace groups.
 * SynchronizeTabs is run after each MDI message that can change the children: it walks the child
 * windows, adds, renames and removes tabs, drops empty groups and marks the active one. Without
 * groups, a single CXTPTabClientWorkspaceWnd window draws the strip and the MDI client is shrunk
 * to the page area. In group mode, the client paints every strip and splitter itself and sizes
 * groups by the shares kept in m_dHeight. The flags m_bLockUpdate, m_bLockReposition and
 * m_bUpdateContents defer redraw and layout while work is in progress. Captions, icons, colors and
 * tooltips are asked of each child through XTPM_ messages before falling back to the document or
 * the window.
 */
#include "CXTPTabClientWnd.h"

#include "AfxWindowMessages.h"
#include "CDocument.h"
#include "CException.h"
#include "CFrameWnd.h"
#include "CImageList.h"
#include "CMDIFrameWnd.h"
#include "CModuleState.h"
#include "CWinThread.h"
#include "COleDropTarget.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPControlRecentFileList.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPImageManager.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPResourceLoader.h"
#include "CXTPStateImage.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabPaintManager.h"
#include "CXTPToolTipController.h"
#include "XTPTabTracking.h"

IMPLEMENT_DYNAMIC(CXTPTabClientWnd, CWnd)

namespace
{

// Resource ids passed to the resource loader for cursors, command images and a tooltip string.
const UINT kCursorNewGroup = 9108;
const UINT kCursorNoDrop = 9109;
const UINT kCursorSplitSideBySide = 9970;
const UINT kCursorSplitStacked = 9971;
const UINT kCommandImages = 9104;
const UINT kActiveFilesTooltip = 9185;
// The window class for the strip windows used without groups, registered when such a window is
// created.
const char kWorkspaceClass[] = "XTPTabClientWorkspace";

// A function-local static, so one installed tracking function applies to every client window in
// the process. When it is empty, the real popup loop runs.
CXTPTabClientWnd::TrackPopupBarFunc& TrackPopupBarSeam()
{
    static CXTPTabClientWnd::TrackPopupBarFunc func;
    return func;
}

// Returns null for a null item, so the document queries below can simply test the handle.
HWND ItemWindow(const CXTPTabManagerItem* pItem)
{
    return pItem ? pItem->GetHandle() : nullptr;
}

} // namespace

// The OLE drop target of the tab area: dragging data over a tab may select
// its document, nothing can be dropped.
class CXTPTabClientDropTarget : public COleDropTarget
{
public:
    // The client pointer is not owned. The target lives in m_pDropTarget and is revoked in the
    // client's destructor.
    explicit CXTPTabClientDropTarget(CXTPTabClientWnd* pClient) : m_pClient(pClient) {}

    DWORD OnDragEnter(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point) override
    {
        return OnDragOver(pWnd, pDataObject, dwKeyState, point);
    }
    DWORD OnDragOver(CWnd*, IDataObject*, DWORD, CPoint point) override
    {
        // Selecting on drag-over is opt-in. Every path returns DROPEFFECT_NONE, so the tab area
        // never accepts data.
        if (!m_pClient->GetPaintManager()->m_bSelectOnDragOver)
            return DROPEFFECT_NONE;
        CXTPTabManagerItem* pItem = m_pClient->HitTest(point);
        // Hovering dragged data over an unselected tab activates that tab's child through the
        // frame's MDI client.
        if (pItem && !pItem->IsSelected() && m_pClient->GetParentFrame())
            ::SendMessageA(m_pClient->GetParentFrame()->m_hWndMDIClient, WM_MDIACTIVATE,
                           reinterpret_cast<WPARAM>(pItem->GetHandle()), 0);
        return DROPEFFECT_NONE;
    }

private:
    CXTPTabClientWnd* m_pClient;
};

// ---------------------------------------------------------------------------
// CXTPTabClientWorkspace

CWnd* CXTPTabClientWorkspace::GetHostWindow() const
{
    return m_pTabClientWnd;
}

// A linear search by child handle that returns the first tab that matches.
CXTPTabManagerItem* CXTPTabClientWorkspace::FindItem(HWND hWnd) const
{
    for (CXTPTabManagerItem* pItem : GetItems())
    {
        if (pItem->GetHandle() == hWnd)
            return pItem;
    }
    return nullptr;
}

// Only windows with WS_EX_MDICHILD get tabs. Other children of the client are passed over.
CXTPTabManagerItem* CXTPTabClientWorkspace::AddDocumentTab(CWnd* pChildWnd)
{
    if (!pChildWnd || !(::GetWindowLongA(pChildWnd->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD))
        return nullptr;
    int nIndex = GetItemCount();
    // Without a client window, or for any other setting, the new tab is appended after the last
    // one.
    switch (m_pTabClientWnd ? m_pTabClientWnd->GetNewTabPosition() : xtpWorkspaceNewTabRight)
    {
    case xtpWorkspaceNewTabLeftMost:
        nIndex = 0;
        break;
    case xtpWorkspaceNewTabNextToActive:
        nIndex = GetCurSel() + 1;  // 0 when nothing is selected
        break;
    default:
        break;
    }
    CXTPTabManagerItem* pItem = AddItem(nIndex);
    // The caption comes from the child window, because SynchronizeTabs attaches the handle to the
    // item only after this returns.
    if (m_pTabClientWnd)
        pItem->SetCaption(m_pTabClientWnd->GetDocumentCaption(pChildWnd));
    return pItem;
}

// While updates are locked, layout is only marked as pending in m_bUpdateContents. SynchronizeTabs
// or MoveItemToWorkspace applies it later.
void CXTPTabClientWorkspace::Reposition()
{
    if (!m_pTabClientWnd)
        return;
    if (m_pTabClientWnd->m_bLockUpdate)
        m_pTabClientWnd->m_bUpdateContents = TRUE;
    else
        m_pTabClientWnd->Reposition();
}

UINT_PTR CXTPTabClientWorkspace::GetItemIcon(const CXTPTabManagerItem* pItem) const
{
    return m_pTabClientWnd ? reinterpret_cast<UINT_PTR>(m_pTabClientWnd->GetDocumentIcon(pItem)) : 0;
}

COLORREF CXTPTabClientWorkspace::GetItemColor(const CXTPTabManagerItem* pItem) const
{
    // -1 stands for no document color and falls back to the base class. A document's own color is
    // tinted by the paint manager when there is one.
    const COLORREF clr = m_pTabClientWnd ? m_pTabClientWnd->GetDocumentColor(pItem) : static_cast<COLORREF>(-1);
    if (clr == static_cast<COLORREF>(-1))
        return CXTPTabManager::GetItemColor(pItem);
    CXTPTabPaintManager* pPaintManager = GetPaintManager();
    return pPaintManager ? pPaintManager->GetTintColor(clr) : clr;
}

CString CXTPTabClientWorkspace::GetItemTooltip(const CXTPTabManagerItem* pItem) const
{
    return m_pTabClientWnd ? m_pTabClientWnd->GetDocumentTooltip(pItem) : CXTPTabManager::GetItemTooltip(pItem);
}

CXTPTabPaintManager* CXTPTabClientWorkspace::GetPaintManager() const
{
    return m_pTabClientWnd ? m_pTabClientWnd->GetPaintManager() : nullptr;
}

// Invalidates without erasing, and does nothing while the client has updates locked.
void CXTPTabClientWorkspace::RedrawControl(const RECT* lpRect, BOOL)
{
    if (!m_pTabClientWnd || m_pTabClientWnd->m_bLockUpdate)
        return;
    CWnd* pHost = GetHostWindow();
    if (pHost && pHost->m_hWnd)
        ::InvalidateRect(pHost->m_hWnd, lpRect, FALSE);
}

BOOL CXTPTabClientWorkspace::IsAllowReorder() const
{
    // The reorder setting lives on the client, so every group shares it.
    return m_pTabClientWnd ? m_pTabClientWnd->m_bAllowReorder : CXTPTabManager::IsAllowReorder();
}

void CXTPTabClientWorkspace::SetAllowReorder(BOOL bAllow)
{
    if (m_pTabClientWnd)
        m_pTabClientWnd->m_bAllowReorder = bAllow;
    else
        CXTPTabManager::SetAllowReorder(bAllow);
}

// A static frame is drawn only without groups. In group mode the client draws its own frame.
BOOL CXTPTabClientWorkspace::IsDrawStaticFrame() const
{
    if (!m_pTabClientWnd || m_pTabClientWnd->IsGroupsEnabled())
        return FALSE;
    return GetPaintManager()->m_bStaticFrame;
}

// Returns whether icons take up space. A measuring call with bDraw FALSE gets TRUE without
// drawing, and szIcon is used as given.
BOOL CXTPTabClientWorkspace::DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon)
{
    CXTPTabPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager || !pPaintManager->m_bShowIcons)
        return FALSE;
    if (!bDraw || !pItem)
        return TRUE;
    HICON hIcon = reinterpret_cast<HICON>(GetItemIcon(pItem));
    if (hIcon)
        ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
    return TRUE;
}

// Activates the tab's child through the MDI client, then moves focus into it unless focus already
// belongs to it.
void CXTPTabClientWorkspace::OnItemClick(CXTPTabManagerItem* pItem)
{
    if (!m_pTabClientWnd || !m_pTabClientWnd->GetParentFrame() || !pItem)
        return;
    HWND hChild = pItem->GetHandle();
    ::SendMessageA(m_pTabClientWnd->GetParentFrame()->m_hWndMDIClient, WM_MDIACTIVATE,
                   reinterpret_cast<WPARAM>(hChild), 0);
    // Activation handlers may have destroyed the child, so its handle is checked again before
    // focus is touched.
    if (!::IsWindow(hChild))
        return;
    // Focus inside the child, or in a window owned from inside it, stays.
    HWND hFocus = ::GetFocus();
    if (hFocus == hChild || ::IsChild(hChild, hFocus))
        return;
    // A focused popup whose owner is the child, or a window inside it, also counts as belonging to
    // the child.
    HWND hOwner = hFocus ? ::GetWindow(hFocus, GW_OWNER) : nullptr;
    if (hOwner && (hOwner == hChild || ::IsChild(hChild, hOwner)))
        return;
    ::SetFocus(hChild);
}

BOOL CXTPTabClientWorkspace::CanSelectItem(CXTPTabManagerItem* pItem) const
{
    return m_pTabClientWnd ? m_pTabClientWnd->CanSelectDocument(pItem) : TRUE;
}

void CXTPTabClientWorkspace::ReOrder(HWND hWnd, CPoint pt, CXTPTabManagerItem* pItem)
{
    // Without groups the base class reorders within the strip. With groups, DragItem handles both
    // reordering and moving between groups.
    if (!m_pTabClientWnd || !m_pTabClientWnd->IsGroupsEnabled())
    {
        CXTPTabManager::ReOrder(hWnd, pt, pItem);
        return;
    }
    m_pTabClientWnd->DragItem(this, pt, pItem);
}

// Only the close button is acted on here. It closes the button's own tab, or the selected tab when
// the button has none.
void CXTPTabClientWorkspace::ExecuteNavigateButton(CXTPTabNavigateButton* pButton)
{
    if (pButton->GetId() != xtpTabNavigateButtonClose)
        return;
    CXTPTabManagerItem* pItem = pButton->GetItem() ? pButton->GetItem() : GetSelectedItem();
    // The idle update is posted first and is handled after the synchronous WM_CLOSE, so command UI
    // is refreshed once the child has gone.
    if (!pItem || !m_pTabClientWnd || !m_pTabClientWnd->GetParentFrame())
        return;
    ::PostMessageA(m_pTabClientWnd->GetParentFrame()->m_hWndMDIClient, WM_IDLEUPDATECMDUI, 0, 0);
    ::SendMessageA(pItem->GetHandle(), WM_CLOSE, 0, 0);
}

BOOL CXTPTabClientWorkspace::IsMouseLocked() const
{
    return GetMouseTracker()->IsMouseBlocked(nullptr);
}

// ---------------------------------------------------------------------------
// CXTPTabClientWorkspaceWnd

BOOL CXTPTabClientWorkspaceWnd::CreateWorkspaceWindow(CWnd* pFrame)
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kWorkspaceClass;
    AfxRegisterClass(&wc);
    // The strip window copies the frame's right-to-left layout, so tabs mirror along with it.
    const DWORD dwExStyle = (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) ? WS_EX_LAYOUTRTL : 0;
    return CreateEx(dwExStyle, kWorkspaceClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), pFrame, 0);
}

void CXTPTabClientWorkspaceWnd::RedrawControl(const RECT* lpRect, BOOL)
{
    // Follows the same update lock as group workspaces, and also draws when the window has no
    // client.
    if (m_hWnd && (!m_pTabClientWnd || !m_pTabClientWnd->m_bLockUpdate))
        ::InvalidateRect(m_hWnd, lpRect, FALSE);
}

INT_PTR CXTPTabClientWorkspaceWnd::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // The hit test is const but PerformToolHitTest is not, hence the const_cast.
    return const_cast<CXTPTabClientWorkspaceWnd*>(this)->PerformToolHitTest(m_hWnd, point, pTI);
}

// Mouse presses are first offered to the parent as XTPM_TABCLICK. A nonzero reply consumes the
// message.
BOOL CXTPTabClientWorkspaceWnd::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
        if (HWND hParent = ::GetParent(m_hWnd))
            if (::SendMessageA(hParent, XTPM_TABCLICK, pMsg->message, pMsg->lParam))
                return TRUE;
        break;
    default:
        break;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CXTPTabClientWorkspaceWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Tooltips see every message before it is handled.
    if (m_pTabClientWnd && m_pTabClientWnd->m_pToolTipContext)
        m_pTabClientWnd->m_pToolTipContext->FilterToolTipMessage(this, message, wParam, lParam);
    // The short casts keep negative coordinates, such as points on a monitor to the left.
    // Non-mouse messages ignore pt.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (m_pTabClientWnd)
        {
            // The same lock pair that OnGroupButtonDown sets. Tab synchronization waits until the
            // next WM_IDLEUPDATECMDUI clears it.
            m_pTabClientWnd->m_bLockReposition = TRUE;
            m_pTabClientWnd->m_bRefreshClickLock = TRUE;
        }
        PerformClick(m_hWnd, pt, FALSE);
        *pResult = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        PerformMouseMove(m_hWnd, pt);
        *pResult = 0;
        return TRUE;
    case WM_MOUSELEAVE:
        PerformMouseMove(m_hWnd, CPoint(-1, -1));
        *pResult = 0;
        return TRUE;
    // Erasing is skipped because WM_PAINT fills the whole strip through a double buffer.
    case WM_ERASEBKGND:
        *pResult = TRUE;
        return TRUE;
    // Right-button presses are swallowed after PreTranslateMessage has offered them to the parent.
    case WM_RBUTTONDOWN:
        *pResult = 0;
        return TRUE;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rc;
        ::GetClientRect(m_hWnd, &rc);
        CXTPDoubleBufferDC dc(dcPaint.m_hDC, rc);
        if (CXTPTabPaintManager* pPaintManager = GetPaintManager())
            pPaintManager->PaintTabStrip(this, &dc, rc);
        *pResult = 0;
        return TRUE;
    }
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
}

// ---------------------------------------------------------------------------
// CXTPTabNavigateActiveFiles

CXTPTabNavigateActiveFiles::CXTPTabNavigateActiveFiles(CXTPTabManager* pOwner, CXTPTabClientWnd* pClient)
    : CXTPTabNavigateButton(pOwner, xtpTabNavigateButtonActiveFiles, ButtonHidden), m_pTabClientWnd(pClient)
{
    CString strTooltip;
    // The button's default tooltip stays when the string cannot be loaded.
    if (GetResourceLoader()->LoadString(strTooltip, kActiveFilesTooltip))
        m_strToolTip = strTooltip;
}

// Marks overflow when the tabs do not fit beside the button. With a header 300 wide, margins 2 and
// 2 and a button 14 wide, 282 remain, so a total tab length of 290 overflows.
void CXTPTabNavigateActiveFiles::Reposition(CRect& rcHeader)
{
    CXTPTabPaintManager* pPaintManager = m_pOwner->GetPaintManager();
    if (pPaintManager)
    {
        const CRect rcMargin = pPaintManager->GetAppearanceSet()->GetHeaderMargin();
        const int nStrip = m_pOwner->IsHorizontalPosition() ? rcHeader.Width() : rcHeader.Height();
        m_bOverflow = m_pOwner->GetItemsLength() > nStrip - rcMargin.left - rcMargin.right - GetSize().cx;
    }
    CXTPTabNavigateButton::Reposition(rcHeader);
}

void CXTPTabNavigateActiveFiles::DrawEntry(CDC* pDC, CRect rc)
{
    // Draws a small four-point polygon at the centre, plus a bar above it when tabs overflow.
    const CPoint c = rc.CenterPoint();
    const POINT pts[] = {{c.x - 4, c.y}, {c.x - 1, c.y + 3}, {c.x, c.y + 3}, {c.x + 3, c.y}};
    ::Polygon(pDC->m_hDC, pts, 4);
    if (m_bOverflow)
        ::Rectangle(pDC->m_hDC, c.x - 4, c.y - 4, c.x + 4, c.y - 2);
}

// Shows a menu of every tab in the owning group and activates the one chosen. Nothing happens in
// customize mode or without command bars.
void CXTPTabNavigateActiveFiles::PerformClick(HWND, CPoint)
{
    CXTPCommandBars* pCommandBars = m_pTabClientWnd->GetCommandBars();
    if (!pCommandBars || pCommandBars->IsCustomizeMode())
        return;
    // The pressed look is kept while the popup is open and cleared once it returns.
    m_bPressed = TRUE;
    m_pOwner->RedrawControl(&m_rc, FALSE);
    // The popup is anchored at the button's bottom-left corner. The button's screen rectangle is
    // excluded so the menu does not cover it.
    CPoint pt(m_rc.left, m_rc.bottom);
    CRect rcExclude = m_rc;
    m_pTabClientWnd->ClientToScreen(&pt);
    m_pTabClientWnd->ClientToScreen(reinterpret_cast<LPPOINT>(&rcExclude.left));
    m_pTabClientWnd->ClientToScreen(reinterpret_cast<LPPOINT>(&rcExclude.right));

    CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(pCommandBars);
    CXTPImageManager* pImages = new CXTPImageManager;
    pPopup->SetImageManager(pImages);
    HICON hPrevious = nullptr;
    int nImage = 0;
    const int nCount = m_pOwner->GetItemCount();
    for (int i = 0; i < nCount; ++i)
    {
        CXTPTabManagerItem* pItem = m_pOwner->GetItem(i);
        // Command ids are the tab index plus one, so 0 from TPM_RETURNCMD means nothing was
        // chosen.
        CXTPControl* pControl = pPopup->GetControls()->Add(xtpControlButton, i + 1);
        if (!pControl)
            continue;
        HICON hIcon = m_pTabClientWnd->GetDocumentIcon(pItem);
        // Neighbouring tabs with the same icon share one image id. Icons A, A, B, A get ids 1, 1,
        // 2, 3.
        if (hIcon != hPrevious)
        {
            ++nImage;
            pImages->AddImage(CXTPStateImage(hIcon), static_cast<UINT>(nImage));
            hPrevious = hIcon;
        }
        pControl->SetIconId(nImage);
        pControl->SetCaption(FormatNumberedCaption(pItem->GetCaption(), 0));
        pControl->SetDescription("");
    }
    // TPM_RETURNCMD makes the tracking return the chosen id instead of sending it as a command.
    const UINT nID = CXTPTabClientWnd::TrackPopupBar(pCommandBars, pPopup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                      pt.x, pt.y, m_pTabClientWnd->GetParentFrame(), &rcExclude);
    pPopup->InternalRelease();

    m_bPressed = FALSE;
    // The mouse left the strip while the popup was open, so the hover state is reset.
    m_pOwner->PerformMouseMove(m_pTabClientWnd->m_hWnd, CPoint(-1, -1));
    m_pOwner->RedrawControl(nullptr, FALSE);
    // The id is turned back into a tab index. Choosing the tab that is already selected does
    // nothing.
    CXTPTabManagerItem* pChosen = nID >= 1 ? m_pOwner->GetItem(static_cast<int>(nID) - 1) : nullptr;
    if (pChosen && !pChosen->IsSelected() && m_pTabClientWnd->GetParentFrame())
        ::SendMessageA(m_pTabClientWnd->GetParentFrame()->m_hWndMDIClient, WM_MDIACTIVATE,
                       reinterpret_cast<WPARAM>(pChosen->GetHandle()), 0);
}

// ---------------------------------------------------------------------------
// CXTPTabClientWnd: construction and attaching

CXTPTabClientWnd::CXTPTabClientWnd()
{
    // The client owns the paint manager and releases it in the destructor.
    m_pPaintManager = new CXTPTabPaintManager;
    m_pPaintManager->m_bBoldSelected = TRUE;
    CXTPResourceLoader* pLoader = GetResourceLoader();
    m_hCursorHoriz = pLoader->LoadCursor(kCursorSplitSideBySide);
    m_hCursorVert = pLoader->LoadCursor(kCursorSplitStacked);
    m_hCursorNew = pLoader->LoadCursor(kCursorNewGroup);
    m_hCursorDelete = pLoader->LoadCursor(kCursorNoDrop);
    // Messages registered for the skin framework. The query message is answered in
    // OnClientMessage.
    m_nMsgUpdateSkinState = ::RegisterWindowMessageA("WM_SKINFRAMEWORK_UPDATESTATE");
    m_nMsgQuerySkinState = ::RegisterWindowMessageA("WM_SKINFRAMEWORK_QUERYSTATE");
    m_pToolTipContext = new CXTPToolTipController;
    LoadCommandImages();
    // The drop target is created here but registered only when AddWorkspace makes a host window.
    m_pDropTarget.reset(new CXTPTabClientDropTarget(this));
}

// The control workspace is not owned: it is detached and emptied, never deleted. All other groups
// are destroyed with their windows.
CXTPTabClientWnd::~CXTPTabClientWnd()
{
    if (m_pDropTarget)
        m_pDropTarget->Revoke();
    if (m_pControlWorkspace)
    {
        m_pControlWorkspace->m_pTabClientWnd = nullptr;
        m_pControlWorkspace->DeleteAllItems();
    }
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (pWorkspace == m_pControlWorkspace)
            continue;
        if (CXTPTabClientWorkspaceWnd* pWnd = dynamic_cast<CXTPTabClientWorkspaceWnd*>(pWorkspace))
            if (pWnd->m_hWnd)
                pWnd->DestroyWindow();
        delete pWorkspace;
    }
    m_arrWorkspace.clear();
    // Unsubclassing gives the MDI client back its own window procedure before the object goes
    // away.
    if (m_hWnd)
        UnsubclassWindow();
    m_pPaintManager->InternalRelease();
    m_pToolTipContext->InternalRelease();
}

// Drops the reference to the control workspace and deletes every other group, leaving no active
// group.
void CXTPTabClientWnd::ForgetControlWorkspace()
{
    CXTPTabClientWorkspace* pControlWorkspace = m_pControlWorkspace;
    m_pControlWorkspace = nullptr;
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (pWorkspace != pControlWorkspace)
            delete pWorkspace;
    }
    m_arrWorkspace.clear();
    m_pActiveWorkspace = nullptr;
}

// Loads the command bitmap as a 16x16 image list masked on pure green. Its first two images become
// the icons of the two new-group commands.
void CXTPTabClientWnd::LoadCommandImages()
{
    CBitmap bitmap;
    if (!GetResourceLoader()->LoadBitmap(&bitmap, kCommandImages))
        return;
    CImageList images;
    if (!images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0))
        return;
    images.Add(&bitmap, RGB(0, 0xFF, 0));
    const UINT ids[] = {XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_NEWVERTICAL};
    GetImageManager()->AddImagesFromImageList(&images, ids, 2);
}

void CXTPTabClientWnd::SetTrackPopupBar(TrackPopupBarFunc func)
{
    // The function is stored process-wide and affects every instance.
    TrackPopupBarSeam() = std::move(func);
}

UINT CXTPTabClientWnd::TrackPopupBar(CXTPCommandBars* pCommandBars, CXTPPopupBar* pPopupBar, UINT nFlags, int x, int y,
                                     CWnd* pOwner, LPCRECT lpExclude)
{
    const TrackPopupBarFunc& func = TrackPopupBarSeam();
    // The installed function, when there is one, replaces the command bars' popup loop and must
    // return the command id itself.
    if (func)
        return func(pCommandBars, pPopupBar, nFlags, x, y, pOwner, lpExclude);
    return static_cast<UINT>(CXTPCommandBars::TrackPopupBar(pPopupBar, nFlags, x, y, pOwner, lpExclude));
}

// Subclasses the MDI client of a CMDIFrameWnd. It fails if already attached, or if the frame has
// no MDI client. m_bEnableGroups is set even when attaching fails.
BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups)
{
    m_bEnableGroups = bEnableGroups;
    if (m_pParentFrame || !pFrame || !pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) || !pFrame->m_hWndMDIClient)
        return FALSE;
    if (!SubclassWindow(pFrame->m_hWndMDIClient))
        return FALSE;
    ::SendMessageA(m_hWnd, m_nMsgUpdateSkinState, 0, 0);
    m_pParentFrame = pFrame;
    ApplyThemeTabStyle();
    m_pPaintManager->RefreshMetrics();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    Reposition();
    // Double-clicks in group mode need CS_DBLCLKS. The bit is set on the MDI client's window
    // class, so it applies to every window of that class.
    if (m_bEnableGroups)
        ::SetClassLongPtrA(m_hWnd, GCL_STYLE, ::GetClassLongPtrA(m_hWnd, GCL_STYLE) | CS_DBLCLKS);
    SynchronizeTabs();
    return TRUE;
}

// New flags are applied to every existing group, and AddWorkspace applies them to groups made
// later.
void CXTPTabClientWnd::SetFlags(DWORD dwFlags)
{
    m_dwFlags = dwFlags;
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
        ApplyFlags(pWorkspace);
    Reposition();
}

void CXTPTabClientWnd::SetToolTipMode(int nMode)
{
    m_pPaintManager->m_nToolTipMode = nMode;
}

// Counts tabs across all groups.
int CXTPTabClientWnd::GetItemCount() const
{
    int nCount = 0;
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
        nCount += pWorkspace->GetItemCount();
    return nCount;
}

// Indexes tabs across the groups in order. With groups of 3 and 2 tabs, index 4 is the second tab
// of the second group. Indexes out of range return null.
CXTPTabManagerItem* CXTPTabClientWnd::GetItem(int nIndex) const
{
    if (nIndex < 0)
        return nullptr;
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (nIndex < pWorkspace->GetItemCount())
            return pWorkspace->GetItem(nIndex);
        nIndex -= pWorkspace->GetItemCount();
    }
    return nullptr;
}

CXTPTabManagerItem* CXTPTabClientWnd::FindItem(HWND hWnd) const
{
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (CXTPTabManagerItem* pItem = pWorkspace->FindItem(hWnd))
            return pItem;
    }
    return nullptr;
}

// Throws for an index outside the array instead of returning null.
CXTPTabClientWorkspace* CXTPTabClientWnd::GetWorkspace(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetWorkspaceCount())
        AfxThrowInvalidArgException();
    return m_arrWorkspace[static_cast<size_t>(nIndex)];
}

int CXTPTabClientWnd::FindWorkspaceIndex(const CXTPTabManager* pWorkspace) const
{
    for (int i = 0; i < GetWorkspaceCount(); ++i)
    {
        if (m_arrWorkspace[static_cast<size_t>(i)] == pWorkspace)
            return i;
    }
    return -1;
}

CXTPTabManagerItem* CXTPTabClientWnd::HitTest(CPoint pt) const
{
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (CXTPTabManagerItem* pItem = pWorkspace->HitTest(pt))
            return pItem;
    }
    return nullptr;
}

// In group mode, points are relative to the MDI client. Otherwise they are relative to the first
// group's strip window. With no groups the point is left unchanged.
void CXTPTabClientWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (m_bEnableGroups)
        ::ClientToScreen(m_hWnd, lpPoint);
    else if (!m_arrWorkspace.empty() && m_arrWorkspace[0]->GetHostWindow())
        ::ClientToScreen(m_arrWorkspace[0]->GetHostWindow()->m_hWnd, lpPoint);
}

void CXTPTabClientWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (m_bEnableGroups)
        ::ScreenToClient(m_hWnd, lpPoint);
    else if (!m_arrWorkspace.empty() && m_arrWorkspace[0]->GetHostWindow())
        ::ScreenToClient(m_arrWorkspace[0]->GetHostWindow()->m_hWnd, lpPoint);
}

// ---------------------------------------------------------------------------
// Keeping the tabs in line with the children

void CXTPTabClientWnd::SynchronizeTabs()
{
    // Returns at once while a click or a move holds m_bLockReposition, and when called again
    // during a sync.
    if (!m_pParentFrame || !m_hWnd || m_bLockReposition || m_bSynchronizing)
        return;
    m_bSynchronizing = TRUE;
    ApplyThemeTabStyle();
    // Under this lock, workspace repaint and reposition calls only mark work as pending, so the
    // whole pass lays out once at its end.
    m_bLockUpdate = TRUE;

    HWND hActive = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    // Mark and sweep: every tab is cleared, the child walk marks the tabs it finds, and unmarked
    // tabs are deleted afterwards.
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
        for (CXTPTabManagerItem* pItem : pWorkspace->GetItems())
            pItem->SetFound(FALSE);

    CXTPTabManagerItem* pActiveItem = nullptr;
    CXTPTabManagerItem* pLastMade = nullptr;
    // The walk follows the MDI client's children in z-order, from the top down.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        const BOOL bVisible = (::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) != 0;
        CXTPTabManagerItem* pItem = FindItem(hChild);
        CWnd* pChild = CWnd::FromHandle(hChild);
        if (pItem)
        {
            // A hidden child loses its tab but stays a child window. If it is shown again, it gets
            // a new tab on a later pass.
            if (!bVisible)
            {
                pItem->Remove();
                continue;
            }
            pItem->SetCaption(GetDocumentCaption(pChild));
        }
        else
        {
            if (!bVisible)
                continue;
            // New tabs go into the active group, or into the last group when none is active.
            pItem = AddDocumentTab(pChild);
            if (!pItem)
                continue;
            pItem->SetHandle(hChild);
            ::SendMessageA(m_pParentFrame->m_hWnd, XTPM_TABCREATED, reinterpret_cast<WPARAM>(pItem), 0);
            if (CXTPTabManager* pOwner = pItem->GetTabManager())
                pOwner->SetSelectedItem(pItem);
            pLastMade = pItem;
        }
        pItem->SetFound(TRUE);
        if (hChild == hActive)
            pActiveItem = pItem;
    }

    // The sweep runs backwards, so deleting tabs and groups does not shift the indexes still to be
    // visited. A group left empty is removed.
    for (int i = GetWorkspaceCount() - 1; i >= 0; --i)
    {
        CXTPTabClientWorkspace* pWorkspace = m_arrWorkspace[static_cast<size_t>(i)];
        for (int j = pWorkspace->GetItemCount() - 1; j >= 0; --j)
        {
            if (!pWorkspace->GetItem(j)->IsFound())
                pWorkspace->DeleteItem(j);
        }
        if (pWorkspace->GetItemCount() == 0)
            RemoveWorkspace(i);
    }

    // The active child's tab is selected and its group made active, so the strips follow MDI
    // activation.
    if (pActiveItem && pActiveItem->GetTabManager())
    {
        CXTPTabClientWorkspace* pWorkspace = static_cast<CXTPTabClientWorkspace*>(pActiveItem->GetTabManager());
        if (!pActiveItem->IsSelected())
            pWorkspace->SetSelectedItem(pActiveItem);
        SetActiveWorkspace(pWorkspace);
    }

    m_bLockUpdate = FALSE;
    // Deferred layout runs once here. The newest tab is then scrolled into view.
    if (m_bUpdateContents)
    {
        if (::IsWindow(m_pParentFrame->m_hWnd))
            Reposition();
        if (pLastMade && pLastMade->GetTabManager())
            pLastMade->GetTabManager()->EnsureVisible(pLastMade);
        m_bUpdateContents = FALSE;
    }
    m_bSynchronizing = FALSE;
}

// Removes a group, clears it as the active group if needed, and hands the shares worked out by
// XTPRemoveGroupShare to the remaining groups in order.
void CXTPTabClientWnd::RemoveWorkspace(int nIndex)
{
    CXTPTabClientWorkspace* pWorkspace = m_arrWorkspace[static_cast<size_t>(nIndex)];
    if (pWorkspace == m_pActiveWorkspace)
        m_pActiveWorkspace = nullptr;
    std::vector<double> shares;
    for (CXTPTabClientWorkspace* pEach : m_arrWorkspace)
        shares.push_back(pEach->m_dHeight);
    // The only group has nobody to hand its share to.
    XTPRemoveGroupShare(shares, nIndex, m_nSplitterSize);
    m_arrWorkspace.erase(m_arrWorkspace.begin() + nIndex);
    for (size_t i = 0; i < m_arrWorkspace.size(); ++i)
        m_arrWorkspace[i]->m_dHeight = shares[i];
    // The control workspace is taken out of the array but not deleted, because the client does not
    // own it.
    if (pWorkspace != m_pControlWorkspace)
    {
        if (CXTPTabClientWorkspaceWnd* pWnd = dynamic_cast<CXTPTabClientWorkspaceWnd*>(pWorkspace))
            if (pWnd->m_hWnd)
                pWnd->DestroyWindow();
        delete pWorkspace;
    }
    m_bUpdateContents = TRUE;
    // In group mode the client paints the strips itself, so the whole client is invalidated.
    if (m_bEnableGroups)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CXTPTabClientWnd::SetActiveWorkspace(CXTPTabClientWorkspace* pWorkspace)
{
    // Activating the group that is already active changes nothing. Otherwise the old group is
    // deactivated before the new one is activated.
    if (pWorkspace == m_pActiveWorkspace)
        return;
    if (m_pActiveWorkspace)
        m_pActiveWorkspace->SetActive(FALSE);
    m_pActiveWorkspace = pWorkspace;
    if (pWorkspace)
        pWorkspace->SetActive(TRUE);
}

// Reuses the control workspace when one is set. Otherwise group mode makes windowless groups and
// plain mode makes a group with its own strip window.
CXTPTabClientWorkspace* CXTPTabClientWnd::CreateWorkspace()
{
    if (m_pControlWorkspace)
        return m_pControlWorkspace;
    if (m_bEnableGroups)
        return new CXTPTabClientWorkspace;
    return new CXTPTabClientWorkspaceWnd;
}

CXTPTabClientWorkspace* CXTPTabClientWnd::AddWorkspace(int nIndex)
{
    // The drop target is revoked first, so it ends up registered only on the newest host window.
    m_pDropTarget->Revoke();
    CXTPTabClientWorkspace* pWorkspace = CreateWorkspace();
    if (!pWorkspace)
        return nullptr;
    if (m_bEnableGroups)
        m_pDropTarget->Register(this);
    else if (CXTPTabClientWorkspaceWnd* pWnd = dynamic_cast<CXTPTabClientWorkspaceWnd*>(pWorkspace))
    {
        if (pWnd->CreateWorkspaceWindow(m_pParentFrame))
            m_pDropTarget->Register(pWnd);
    }
    // -1 or any index past the end appends the group.
    if (nIndex < 0 || nIndex > GetWorkspaceCount())
        nIndex = GetWorkspaceCount();
    m_arrWorkspace.insert(m_arrWorkspace.begin() + nIndex, pWorkspace);
    pWorkspace->m_pTabClientWnd = this;
    pWorkspace->SetActive(FALSE);
    pWorkspace->SetItemMetrics(CSize(70, 18), CSize(0, 0), CSize(220, 0));
    // The active-files button is added only when the group lacks one, because a reused control
    // workspace may already have it.
    if (!pWorkspace->FindNavigateButton(xtpTabNavigateButtonActiveFiles))
        pWorkspace->InsertNavigateButton(2, new CXTPTabNavigateActiveFiles(pWorkspace, this));
    ApplyFlags(pWorkspace);
    m_bUpdateContents = TRUE;
    return pWorkspace;
}

CXTPTabManagerItem* CXTPTabClientWnd::AddDocumentTab(CWnd* pChildWnd)
{
    if (m_arrWorkspace.empty())
        AddWorkspace(-1);
    if (m_arrWorkspace.empty())
        return nullptr;
    // The active group receives the tab, falling back to the last group.
    CXTPTabClientWorkspace* pWorkspace = m_pActiveWorkspace ? m_pActiveWorkspace : m_arrWorkspace.back();
    return pWorkspace->AddDocumentTab(pChildWnd);
}

void CXTPTabClientWnd::ApplyFlags(CXTPTabClientWorkspace* pWorkspace)
{
    // Arrow visibility from the flags: none set shows arrows always, HideArrows alone shows them
    // automatically, and adding HideArrowsAlways hides them.
    TabButtonVisibility scroll = ButtonAlways;
    if (m_dwFlags & xtpWorkspaceHideArrows)
        scroll = (m_dwFlags & xtpWorkspaceHideArrowsAlways) ? ButtonHidden : ButtonAutomatic;
    const struct
    {
        UINT nID;
        TabButtonVisibility mode;
    } modes[] = {
        {xtpTabNavigateButtonLeft, scroll},
        {xtpTabNavigateButtonRight, scroll},
        {xtpTabNavigateButtonClose, (m_dwFlags & xtpWorkspaceHideClose) ? ButtonHidden : ButtonAutomatic},
        {xtpTabNavigateButtonActiveFiles, (m_dwFlags & xtpWorkspaceShowActiveFiles) ? ButtonAlways : ButtonHidden},
    };
    for (const auto& entry : modes)
        if (CXTPTabNavigateButton* pButton = pWorkspace->FindNavigateButton(entry.nID))
            pButton->SetMode(entry.mode);
    // Per-tab close buttons change only when one of the two flags is set. When both are set,
    // showing on the selected tab only wins.
    if (m_dwFlags & (xtpWorkspaceShowCloseTab | xtpWorkspaceShowCloseSelectedTab))
        pWorkspace->SetItemCloseButtonMode((m_dwFlags & xtpWorkspaceShowCloseSelectedTab) ? ButtonAutomatic
                                                                                         : ButtonAlways);
}

BOOL CXTPTabClientWnd::CanSelectDocument(CXTPTabManagerItem*) const
{
    // Called for each tab selection. Here every document may be selected.
    return TRUE;
}

CXTPCommandBars* CXTPTabClientWnd::GetCommandBars() const
{
    // Command bars are reachable only when the parent is a CXTPMDIFrameWnd.
    CXTPMDIFrameWnd* pFrame = dynamic_cast<CXTPMDIFrameWnd*>(m_pParentFrame);
    return pFrame ? pFrame->GetCommandBars() : nullptr;
}

void CXTPTabClientWnd::ApplyThemeTabStyle()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Auto theming needs command bars to read the workspace tab style from.
    if (!m_bAutoTheme || !pCommandBars)
        return;
    const int nStyle = pCommandBars->GetPaintManager()->GetWorkspaceTabStyle();
    // SynchronizeTabs calls this on each pass, so an unchanged style returns here without any
    // work.
    if (nStyle == m_nLastThemeTabStyle)
        return;
    CXTPTabPaintManager* pm = m_pPaintManager;
    // Shared fields are reset first, so each style below starts from the same defaults.
    pm->m_bStaticFrame = FALSE;
    pm->m_nClientFrame = 0;
    pm->m_bUseItemColors = FALSE;
    pm->m_bHotTracking = FALSE;
    pm->m_rcButtonMargin = CRect(0, 0, 0, 0);
    switch (nStyle)
    {
    case 1:
        pm->SetAppearance(xtpTabAppearanceFlat);
        pm->m_bStaticFrame = TRUE;
        pm->m_nClientFrame = 1;
        break;
    case 2:
        pm->m_bDisableLunaColors = FALSE;
        pm->m_bUseItemColors = TRUE;
        pm->m_bHotTracking = TRUE;
        pm->SetAppearance(xtpTabAppearanceSlanted);
        break;
    case 3:
        pm->SetAppearance(xtpTabAppearance3D);
        pm->SetColor(8);
        pm->m_bHotTracking = TRUE;
        break;
    case 4:
        pm->m_bStaticFrame = TRUE;
        pm->m_nClientFrame = 1;
        pm->m_bDisableLunaColors = TRUE;
        pm->SetAppearance(xtpTabAppearanceSlanted);
        pm->SetColor(xtpTabColorStyle16);
        break;
    case 5:
        pm->m_bDisableLunaColors = FALSE;
        pm->m_bUseItemColors = TRUE;
        pm->m_bHotTracking = TRUE;
        pm->SetAppearance(xtpTabAppearanceSlanted);
        pm->SetColor(xtpTabColorOffice2007);
        break;
    case 6:
        pm->m_bDisableLunaColors = FALSE;
        pm->m_bUseItemColors = FALSE;
        pm->m_bHotTracking = TRUE;
        pm->SetAppearance(xtpTabAppearanceOffice2007);
        pm->m_rcButtonMargin = CRect(3, 2, 3, 1);
        break;
    default:
        pm->SetAppearance(xtpTabAppearance3D);
        break;
    }
    // The style is stored before Refresh. Refresh runs SynchronizeTabs, which calls back here and
    // now stops at the equality check.
    m_nLastThemeTabStyle = nStyle;
    Refresh(TRUE);
}

void CXTPTabClientWnd::Refresh(BOOL bRecalcLayout)
{
    // The flag stops SynchronizeTabs and the layout below from starting another refresh.
    if (!m_pParentFrame || m_bRefreshing)
        return;
    m_bRefreshing = TRUE;
    SynchronizeTabs();
    if (!m_arrWorkspace.empty())
    {
        // Hover state is recomputed at the current cursor, because the style or the tabs may have
        // changed under it.
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_bEnableGroups)
        {
            for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
                pWorkspace->PerformMouseMove(m_hWnd, pt);
        }
        else if (CWnd* pHost = m_arrWorkspace[0]->GetHostWindow())
            m_arrWorkspace[0]->PerformMouseMove(pHost->m_hWnd, pt);
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (bRecalcLayout)
    {
        if (m_bEnableGroups)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
        // With command bars, the frame layout goes through them. Otherwise the frame recalculates
        // its own layout.
        if (CXTPCommandBars* pCommandBars = GetCommandBars())
            pCommandBars->RecalcFrameLayout(FALSE);
        else
            m_pParentFrame->RecalcLayout(TRUE);
    }
    m_bRefreshing = FALSE;
}

void CXTPTabClientWnd::Reposition()
{
    // Clears the pending flag first, since the layout below performs the deferred work.
    m_bUpdateContents = FALSE;
    // A control workspace lays itself out. Otherwise the frame's layout reaches CalcWindowRect
    // below.
    if (m_pControlWorkspace)
        m_pControlWorkspace->OnLayoutChanged();
    else if (m_pParentFrame && m_pParentFrame->m_hWnd)
        m_pParentFrame->RecalcLayout(TRUE);
}

// ---------------------------------------------------------------------------
// Document queries

CString CXTPTabClientWnd::GetDocumentCaption(CWnd* pChildWnd) const
{
    CString strCaption;
    // Falls back in order: the child's XTPM_TABCAPTION reply, then its active document's title,
    // then its window text. A missing child gives an empty caption.
    if (!pChildWnd || !pChildWnd->m_hWnd)
        return strCaption;
    // A nonzero reply is read as a string pointer and copied at once.
    if (LPCTSTR lpsz = reinterpret_cast<LPCTSTR>(::SendMessageA(pChildWnd->m_hWnd, XTPM_TABCAPTION, 0, 0)))
        strCaption = lpsz;
    if (strCaption.IsEmpty())
        if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(pChildWnd->m_hWnd)))
            if (CDocument* pDocument = pFrame->GetActiveDocument())
                strCaption = pDocument->GetTitle();
    if (strCaption.IsEmpty())
        pChildWnd->GetWindowText(strCaption);
    return strCaption;
}

CString CXTPTabClientWnd::GetDocumentTooltip(const CXTPTabManagerItem* pItem) const
{
    // A tooltip set on the item wins. Without a permanent CMDIChildWnd, the caption is used.
    // Otherwise the XTPM_TABTOOLTIP reply comes first, then the document path.
    CString strTooltip = pItem->GetTooltip();
    if (!strTooltip.IsEmpty())
        return strTooltip;
    CMDIChildWnd* pChild = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(pItem->GetHandle()));
    if (!pChild)
        return pItem->GetCaption();
    if (LPCTSTR lpsz = reinterpret_cast<LPCTSTR>(
            ::SendMessageA(pChild->m_hWnd, XTPM_TABTOOLTIP, reinterpret_cast<WPARAM>(pItem), 0)))
        strTooltip = lpsz;
    if (strTooltip.IsEmpty())
        if (CDocument* pDocument = pChild->GetActiveDocument())
            strTooltip = pDocument->GetPathName();
    return strTooltip;
}

HICON CXTPTabClientWnd::GetDocumentIcon(const CXTPTabManagerItem* pItem) const
{
    // Tries the child's XTPM_TABICON reply, then its small and big icons, then its class icons.
    // The stock application icon is the last fallback, so any tab with a window gets an icon.
    HWND hWnd = ItemWindow(pItem);
    if (!hWnd)
        return nullptr;
    if (HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, XTPM_TABICON, 0, 0)))
        return hIcon;
    if (HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0)))
        return hIcon;
    if (HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0)))
        return hIcon;
    if (HICON hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM)))
        return hIcon;
    if (HICON hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICON)))
        return hIcon;
    return ::LoadIconA(nullptr, IDI_WINLOGO);
}

COLORREF CXTPTabClientWnd::GetDocumentColor(const CXTPTabManagerItem* pItem) const
{
    HWND hWnd = ItemWindow(pItem);
    // A reply of 0 means no color and becomes -1, so a document cannot pick RGB(0,0,0) this way.
    const COLORREF clr = hWnd ? static_cast<COLORREF>(::SendMessageA(hWnd, XTPM_TABCOLOR, 0, 0)) : 0;
    return clr == 0 ? static_cast<COLORREF>(-1) : clr;
}

// ---------------------------------------------------------------------------
// Layout and painting

void CXTPTabClientWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    // Group mode lays out all groups. Plain mode fits the single strip window. With a control
    // workspace, only the base calculation runs.
    if (m_bEnableGroups && !m_pControlWorkspace)
        LayoutGroups(lpClientRect);
    else if (!m_arrWorkspace.empty() && !m_pControlWorkspace)
        LayoutPlainWorkspace(lpClientRect);
    CWnd::CalcWindowRect(lpClientRect, nAdjustType);
}

void CXTPTabClientWnd::LayoutPlainWorkspace(LPRECT lpClientRect)
{
    // The strip window takes the whole rectangle. The paint manager lays out its tabs and shrinks
    // the rectangle to the page area, where the MDI client is placed.
    CXTPTabClientWorkspaceWnd* pWnd = dynamic_cast<CXTPTabClientWorkspaceWnd*>(m_arrWorkspace[0]);
    if (pWnd && pWnd->m_hWnd && (pWnd->GetStyle() & WS_VISIBLE))
    {
        CRect rc(lpClientRect);
        ::SetWindowPos(pWnd->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        CClientDC dc(pWnd);
        m_pPaintManager->LayoutTabStrip(pWnd, &dc, CRect(0, 0, rc.Width(), rc.Height()));
        CRect rcClient(lpClientRect);
        m_pPaintManager->AdjustClientArea(pWnd, &rcClient);
        // An inverted page area collapses to a zero-size rectangle at its top-left, so the client
        // never gets negative sizes.
        if (rcClient.right < rcClient.left || rcClient.bottom < rcClient.top)
            rcClient = CRect(rcClient.left, rcClient.top, rcClient.left, rcClient.top);
        *lpClientRect = rcClient;
        ::InvalidateRect(pWnd->m_hWnd, nullptr, FALSE);
        ::ShowWindow(pWnd->m_hWnd, SW_SHOWNA);
    }
    ::SetWindowPos(m_hWnd, nullptr, lpClientRect->left, lpClientRect->top, lpClientRect->right - lpClientRect->left,
                   lpClientRect->bottom - lpClientRect->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CXTPTabClientWnd::LayoutGroups(LPRECT lpClientRect)
{
    CRect rcFrame(2, 2, -2, -2);
    m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(nullptr, &rcFrame, 1);
    const CRect rc(lpClientRect);
    // The available size is the client size minus rcFrame's left and top, plus its right and
    // bottom. Insets of 2, 2, -2, -2 on a width of 400 give 396.
    const int nWidth = rc.Width() - rcFrame.left + rcFrame.right;
    const int nHeight = rc.Height() - rcFrame.top + rcFrame.bottom;

    std::vector<double> shares;
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
        shares.push_back(pWorkspace->m_dHeight);
    // XTPLayoutTabGroups turns the shares into one group rectangle and one splitter rectangle per
    // group, in the same order as m_arrWorkspace.
    const std::vector<XTPTabGroupPlace> places =
        XTPLayoutTabGroups(shares, nWidth, nHeight, m_nSplitterSize, m_bHorizSplitting != FALSE);

    CClientDC dc(this);
    for (size_t i = 0; i < m_arrWorkspace.size(); ++i)
    {
        CXTPTabClientWorkspace* pWorkspace = m_arrWorkspace[i];
        pWorkspace->m_rcSplitter = places[i].rcSplitter;
        // Every child of a group is moved to fill that group's page area. Z-order decides which
        // child shows.
        m_pPaintManager->LayoutTabStrip(pWorkspace, &dc, places[i].rcGroup);
        const CRect rcPage = pWorkspace->GetClientRect();
        for (CXTPTabManagerItem* pItem : pWorkspace->GetItems())
        {
            if (::IsWindow(pItem->GetHandle()))
                ::MoveWindow(pItem->GetHandle(), rcPage.left, rcPage.top, rcPage.Width(), rcPage.Height(), TRUE);
        }
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CXTPTabClientWnd::FillWorkspaceBackground(CDC* pDC, CRect rc)
{
    // Without command bars, the system workspace color is used. With themed backgrounds, the
    // command bars' color is used. Otherwise the MDI client's own painting is called.
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        pDC->FillSolidRect(rc, ::GetSysColor(COLOR_APPWORKSPACE));
    else if (m_bThemedBackground)
        pDC->FillSolidRect(rc, pCommandBars->GetPaintManager()->GetColor(COLOR_APPWORKSPACE));
    else
        CWnd::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
}

void CXTPTabClientWnd::PaintTabArea(CDC* pDC, CRect rc)
{
    // Group mode fills too: with no groups left nothing else would paint.
    FillWorkspaceBackground(pDC, rc);
    if (m_bEnableGroups)
        PaintGroups(pDC);
}

void CXTPTabClientWnd::PaintGroups(CDC* pDC)
{
    CRect rcClip;
    ::GetClipBox(pDC->m_hDC, &rcClip);
    // Strips are painted from the last group to the first, and only where they meet the clip box.
    // Splitters are drawn whenever they are not empty.
    for (int i = GetWorkspaceCount() - 1; i >= 0; --i)
    {
        CXTPTabClientWorkspace* pWorkspace = m_arrWorkspace[static_cast<size_t>(i)];
        CRect rcControl = pWorkspace->GetControlRect();
        CRect rcTest;
        if (rcTest.IntersectRect(&rcControl, &rcClip))
            m_pPaintManager->PaintTabStrip(pWorkspace, pDC, rcControl);
        if (!pWorkspace->m_rcSplitter.IsRectEmpty())
        {
            CRect rcSplitter = pWorkspace->m_rcSplitter;
            m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(pDC, &rcSplitter, m_bHorizSplitting ? 3 : 2);
        }
    }
}

void CXTPTabClientWnd::OnPaintClient()
{
    CPaintDC dcPaint(this);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // Double buffering keeps the background fill and the strips from flickering.
    CXTPDoubleBufferDC dc(dcPaint.m_hDC, rc);
    PaintTabArea(&dc, rc);
}

BOOL CXTPTabClientWnd::OnGroupNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The first member of NCCALCSIZE_PARAMS is also a RECT, so both forms of wParam can be shrunk
    // by the workspace frame before the default handling.
    RECT* pRect = reinterpret_cast<RECT*>(lParam);  // the first of NCCALCSIZE_PARAMS too
    CRect rc(pRect);
    m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(nullptr, &rc, 1);
    *pRect = rc;
    *pResult = CWnd::DefWindowProc(WM_NCCALCSIZE, wParam, lParam);
    return TRUE;
}

void CXTPTabClientWnd::OnGroupNcPaint()
{
    CWindowDC dc(this);
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // The window rectangle is moved to a zero origin, because a window DC measures from the
    // window's own corner.
    rc.OffsetRect(-rc.left, -rc.top);
    m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(&dc, &rc, 0);
}

INT_PTR CXTPTabClientWnd::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // No tooltips while the mouse tracker blocks the mouse, or while there are no groups.
    if (GetMouseTracker()->IsMouseBlocked(nullptr) || m_arrWorkspace.empty())
        return -1;
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (pWorkspace->GetControlRect().PtInRect(point))
            return pWorkspace->PerformToolHitTest(m_hWnd, point, pTI);
    }
    return -1;
}

BOOL CXTPTabClientWnd::PreTranslateMessage(MSG* pMsg)
{
    // In group mode, clicks on the client itself are offered to the frame as XTPM_TABCLICK first.
    // A nonzero reply consumes them.
    if (m_bEnableGroups && m_pParentFrame && pMsg->hwnd == m_hWnd)
    {
        switch (pMsg->message)
        {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            if (::SendMessageA(m_pParentFrame->m_hWnd, XTPM_TABCLICK, pMsg->message, pMsg->lParam))
                return TRUE;
            break;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Messages of the subclassed MDI client

BOOL CXTPTabClientWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    m_pToolTipContext->FilterToolTipMessage(this, message, wParam, lParam);
    if (OnClientMessage(message, wParam, lParam, pResult))
        return TRUE;
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CXTPTabClientWnd::OnClientMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    // A message id of 0 means registration failed, so that check keeps message 0 from matching.
    if (message == m_nMsgQuerySkinState && message != 0)
    {
        *pResult = (m_bEnableGroups && m_pParentFrame) ? 1 : 0;
        return TRUE;
    }
    switch (message)
    {
    // The default creation runs first. In group mode, frame style bits and the client edge are
    // then stripped, and the child is sized to nothing until the group layout places it.
    case WM_MDICREATE:
    {
        *pResult = CWnd::DefWindowProc(message, wParam, lParam);
        HWND hChild = reinterpret_cast<HWND>(*pResult);
        if (m_bEnableGroups && hChild)
        {
            ::SetWindowLongA(hChild, GWL_STYLE, ::GetWindowLongA(hChild, GWL_STYLE) & ~0xC70000L);
            ::SetWindowLongA(hChild, GWL_EXSTYLE, ::GetWindowLongA(hChild, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
            ::SetWindowPos(hChild, nullptr, 0, 0, 0, 0,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            ::MoveWindow(hChild, 0, 0, 0, 0, TRUE);
        }
        SynchronizeTabs();
        return TRUE;
    }
    case WM_MDIACTIVATE:
        // Without groups, redraw is suspended during activation and the client is repainted once
        // afterwards.
        if (!m_bEnableGroups)
        {
            ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
            *pResult = CWnd::DefWindowProc(message, wParam, lParam);
            ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        else
            *pResult = CWnd::DefWindowProc(message, wParam, lParam);
        SynchronizeTabs();
        return TRUE;
    case WM_MDIDESTROY:
        // Runs before the default destruction, so a neighbouring child is raised while the closing
        // one still exists.
        OnDestroyChild(reinterpret_cast<HWND>(wParam));
        *pResult = CWnd::DefWindowProc(message, wParam, lParam);
        SynchronizeTabs();
        return TRUE;
    case WM_MDINEXT:
        *pResult = CWnd::DefWindowProc(message, wParam, lParam);
        SynchronizeTabs();
        return TRUE;
    case WM_SIZE:
        *pResult = CWnd::DefWindowProc(message, wParam, lParam);
        // A size change marks layout as pending, and the sync below performs it.
        m_bUpdateContents = TRUE;
        SynchronizeTabs();
        return TRUE;
    case WM_IDLEUPDATECMDUI:
        // The first idle pass after a click removes the click's lock, so this sync really runs.
        if (m_bRefreshClickLock)
        {
            m_bRefreshClickLock = FALSE;
            m_bLockReposition = FALSE;
        }
        SynchronizeTabs();
        *pResult = 0;
        return TRUE;
    case WM_ERASEBKGND:
        // Returning FALSE lets the MDI client erase and paint normally when it has neither a
        // themed background nor groups.
        if (!m_bThemedBackground && !m_bEnableGroups)
            return FALSE;
        *pResult = TRUE;
        return TRUE;
    case WM_PAINT:
        if (!m_bThemedBackground && !m_bEnableGroups)
            return FALSE;
        OnPaintClient();
        *pResult = 0;
        return TRUE;
    case WM_SYSCOLORCHANGE:
        *pResult = CWnd::DefWindowProc(message, wParam, lParam);
        m_pPaintManager->RefreshMetrics();
        Refresh(TRUE);
        return TRUE;
    default:
        break;
    }
    // The messages below are handled only in group mode.
    if (!m_bEnableGroups)
        return FALSE;
    switch (message)
    {
    case WM_NCCALCSIZE:
        return OnGroupNcCalcSize(wParam, lParam, pResult);
    case WM_NCPAINT:
        OnGroupNcPaint();
        *pResult = 0;
        return TRUE;
    case WM_NCACTIVATE:
        *pResult = TRUE;
        return TRUE;
    case WM_SETCURSOR:
        // Only cursor requests over the client area are checked against the splitters.
        if (LOWORD(lParam) == HTCLIENT && OnGroupSetCursor(lParam))
        {
            *pResult = TRUE;
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnGroupButtonDown(pt);
        *pResult = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
            pWorkspace->PerformMouseMove(m_hWnd, pt);
        // Returns FALSE, so the default handling also sees the move after the groups update their
        // hover state.
        return FALSE;
    case WM_MOUSELEAVE:
        for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
            pWorkspace->PerformMouseMove(m_hWnd, CPoint(-1, -1));
        *pResult = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

void CXTPTabClientWnd::OnDestroyChild(HWND hWndChild)
{
    // When m_bDelayLock is set, no neighbour is raised.
    if (m_bDelayLock)
        return;
    CXTPTabManagerItem* pItem = FindItem(hWndChild);
    if (!pItem || !pItem->GetTabManager())
        return;
    CXTPTabManager* pOwner = pItem->GetTabManager();
    // The tab to the right is raised, or the one to the left when the closing tab is last, so MDI
    // shows a neighbour next.
    CXTPTabManagerItem* pNext = pOwner->GetItem(pItem->GetIndex() + 1);
    if (!pNext)
        pNext = pOwner->GetItem(pItem->GetIndex() - 1);
    if (pNext && ::IsWindow(pNext->GetHandle()))
        ::BringWindowToTop(pNext->GetHandle());
}

// Shows a split cursor over any splitter. The cursor chosen depends on whether the groups are
// stacked.
BOOL CXTPTabClientWnd::OnGroupSetCursor(LPARAM)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    for (CXTPTabClientWorkspace* pWorkspace : m_arrWorkspace)
    {
        if (pWorkspace->m_rcSplitter.PtInRect(pt))
        {
            ::SetCursor(m_bHorizSplitting ? m_hCursorVert : m_hCursorHoriz);
            return TRUE;
        }
    }
    return FALSE;
}

void CXTPTabClientWnd::OnGroupButtonDown(CPoint pt)
{
    // These locks hold SynchronizeTabs off until the next WM_IDLEUPDATECMDUI, so a tab click or
    // drag is not disturbed.
    m_bLockReposition = TRUE;
    m_bRefreshClickLock = TRUE;
    for (int i = 0; i < GetWorkspaceCount(); ++i)
    {
        CXTPTabClientWorkspace* pWorkspace = m_arrWorkspace[static_cast<size_t>(i)];
        // The last group's splitter rectangle is skipped, because TrackSplitter needs a group
        // after it.
        if (i < GetWorkspaceCount() - 1 && pWorkspace->m_rcSplitter.PtInRect(pt))
        {
            TrackSplitter(i, pt);
            return;
        }
        if (pWorkspace->GetControlRect().PtInRect(pt))
        {
            // A click in an inactive group first activates that group's selected tab, and then the
            // click goes to the strip.
            if (pWorkspace != m_pActiveWorkspace && pWorkspace->GetSelectedItem())
                pWorkspace->OnItemClick(pWorkspace->GetSelectedItem());
            pWorkspace->PerformClick(m_hWnd, pt, FALSE);
            return;
        }
    }
}
