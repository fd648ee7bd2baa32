/*
 * Implements the dockable pane leaf, which holds the application's child window and reparents,
 * moves, shows and enables it as its container and manager direct. Layout reaches the pane through
 * SetParentContainer and OnSizeParent. Close, Hide and the accessible default action go through
 * the manager rather than acting directly. DoPropExchange exchanges settings and holder links, and
 * a successful load appends the pane to its layout's pane list. The accessibility overrides
 * present the pane as a page tab whose single child is the attached window.
 */
#include "CXTPDockingPane.h"

#include "CFrameWnd.h"
#include "CModuleState.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPPropExchange.h"
#include "CXTPTabManagerItem.h"

CXTPDockingPane::CXTPDockingPane(CXTPDockingPaneLayout* pLayout) : CXTPDockingPaneElement(ElementPane, pLayout) {}

void CXTPDockingPane::SetID(int nID)
{
    m_nID = nID;
    CString strTitle;
    // LoadString succeeds only when the string exists, so id 0 or below, or a missing string,
    // keeps the current title.
    if (nID > 0 && strTitle.LoadString(AfxGetResourceHandle(), static_cast<UINT>(nID)))
        m_strTitle = strTitle;
}

void CXTPDockingPane::Attach(CWnd* pWnd)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    // Only a window with a live handle is taken. If the container has no window yet, the child is
    // reparented later by SetParentContainer.
    m_hwndChild = pWnd->GetSafeHwnd();
    CXTPDockingPaneManager* pManager = GetManager();
    if (pManager)
        pManager->RedrawPanes();
    if (m_pContainer && m_pContainer->GetWindowHandle())
        ::SetParent(m_hwndChild, m_pContainer->GetWindowHandle());
    // A window attached after the manager's initial update gets WM_INITIALUPDATE sent to its
    // descendants (deeply, permanent windows only).
    if (pManager && pManager->IsInitialUpdateDone())
        CWnd::SendMessageToDescendants(m_hwndChild, WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
}

void CXTPDockingPane::ShowWindow(BOOL bShow)
{
    if (bShow)
    {
        // The owner is notified before m_hwndChild is read, so a window the owner attaches in
        // response is shown too.
        if (CXTPDockingPaneManager* pManager = GetManager())
            pManager->NotifyOwner(PaneNotifyShow, reinterpret_cast<LPARAM>(this));
    }
    if (m_hwndChild)
        ::ShowWindow(m_hwndChild, bShow ? SW_SHOW : SW_HIDE);
}

void CXTPDockingPane::Close()
{
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->ClosePane(this);
}

void CXTPDockingPane::Hide()
{
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->HidePane(this);
}

BOOL CXTPDockingPane::IsSelected() const
{
    return m_pContainer && CXTPDockingPanePaintManager::GetSelectedPane(m_pContainer) == this;
}

BOOL CXTPDockingPane::IsFocus() const
{
    HWND hWndFocus = ::GetFocus();
    // True when focus is on the child window itself or on any window nested inside it.
    return m_hwndChild && hWndFocus && (hWndFocus == m_hwndChild || ::IsChild(m_hwndChild, hWndFocus));
}

DWORD CXTPDockingPane::GetOptions() const
{
    CXTPDockingPaneManager* pManager = GetManager();
    // The manager's default options are ORed in, so SetOptions on one pane cannot clear a default
    // flag.
    return m_dwOptions | (pManager ? pManager->m_dwDefaultPaneOptions : 0);
}

void CXTPDockingPane::SetFocus()
{
    if (m_hwndChild && !IsFocus())
        ::SetFocus(m_hwndChild);
}

CString CXTPDockingPane::GetTitle() const
{
    // m_strTitle may hold "title\ncaption". Example: "Output\nOut" gives title "Output" and tab
    // caption "Out"; without a newline both return the whole string.
    const int nBreak = m_strTitle.Find('\n');
    return nBreak < 0 ? m_strTitle : m_strTitle.Left(nBreak);
}

CString CXTPDockingPane::GetTabCaption() const
{
    const int nBreak = m_strTitle.Find('\n');
    return nBreak < 0 ? m_strTitle : m_strTitle.Mid(nBreak + 1);
}

CXTPImageManagerIcon* CXTPDockingPane::GetPaneIcon(int nWidth) const
{
    CXTPDockingPaneManager* pManager = GetManager();
    // An icon id of -1 means the pane id is used to look up the icon.
    return pManager ? pManager->GetIcon(m_nIconID == -1 ? m_nID : m_nIconID, nWidth) : nullptr;
}

COLORREF CXTPDockingPane::GetTabColor() const
{
    // The colour is chosen in order: an explicit SetTabColor value, then a nonzero reply from the
    // child to XTP_DPM_GETTABCOLOR, then 0x1000000 plus m_nID % 8 (e.g. id 10 gives 0x1000002).
    if (m_clrTab != static_cast<COLORREF>(-1))
        return m_clrTab;
    if (m_hwndChild)
    {
        const LRESULT lColor = ::SendMessageA(m_hwndChild, XTP_DPM_GETTABCOLOR, 0, 0);
        if (lColor != 0)
            return static_cast<COLORREF>(lColor);
    }
    return 0x1000000 + static_cast<COLORREF>(m_nID % 8);
}

void CXTPDockingPane::CopyFrom(const CXTPDockingPane& source)
{
    m_szDocking = source.m_szDocking;
    m_strTitle = source.m_strTitle;
    m_nIconID = source.m_nIconID;
    m_dwOptions = source.m_dwOptions;
    m_nTag = source.m_nTag;
    m_nID = source.m_nID;
    m_dwEnabled = source.m_dwEnabled;
    m_ptMinTrackSize = source.m_ptMinTrackSize;
    m_ptMaxTrackSize = source.m_ptMaxTrackSize;
    // A copy starts without a child window. The tab colour and help id are not among the copied
    // fields.
    m_hwndChild = nullptr;
}

void CXTPDockingPane::GetMinMaxInfo(MINMAXINFO* pInfo) const
{
    *pInfo = MINMAXINFO{};
    // The whole record is zeroed first, so only the two track sizes carry values afterwards.
    pInfo->ptMinTrackSize = m_ptMinTrackSize;
    pInfo->ptMaxTrackSize = m_ptMaxTrackSize;
}

CWnd* CXTPDockingPane::GetDockingSite() const
{
    return m_pContainer ? m_pContainer->GetDockingSite() : nullptr;
}

BOOL CXTPDockingPane::IsHidden() const
{
    return m_pContainer && m_pContainer->IsHidden();
}

void CXTPDockingPane::OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout)
{
    // The docking site is recorded on every call. A layout record with a null hDWP ends the call
    // here, while a null lpLayout goes on to move the window.
    m_pDockingSite = pParent;
    if (lpLayout && !lpLayout->hDWP)
        return;
    m_rcWindow = rect;
    // rect arrives in pParent's coordinates and is mapped into the container's, because the
    // container is the child's parent. The enabled state follows PaneEnableWindow on every
    // positioning pass.
    if (!m_hwndChild || !pParent || !m_pContainer || !m_pContainer->GetWindowHandle())
        return;
    ::MapWindowPoints(pParent->GetSafeHwnd(), m_pContainer->GetWindowHandle(), reinterpret_cast<POINT*>(&rect), 2);
    ::MoveWindow(m_hwndChild, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    ::EnableWindow(m_hwndChild, (m_dwEnabled & PaneEnableWindow) != 0);
}

void CXTPDockingPane::SetParentContainer(CXTPDockingPaneElement* pContainer)
{
    m_pContainer = pContainer;
    if (!m_hwndChild)
        return;
    // With a container, the child is only reparented, and only if the container has a window.
    if (pContainer)
    {
        if (pContainer->GetWindowHandle())
            ::SetParent(m_hwndChild, pContainer->GetWindowHandle());
        return;
    }
    ::ShowWindow(m_hwndChild, SW_HIDE);
    // A null container closes the pane: the child is hidden, moved under the manager's window and
    // loses its docking site.
    if (CXTPDockingPaneManager* pManager = GetManager())
        ::SetParent(m_hwndChild, pManager->GetSafeHwnd());
    m_pDockingSite = nullptr;
}

BOOL CXTPDockingPane::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPDockingPaneElement::DoPropExchange(pPX);
    // Members are copied into LONG locals for PX_Long; when loading, they are assigned back only
    // at the end.
    LONG nID = m_nID;
    LONG nIconID = m_nIconID;
    LONG nOptions = static_cast<LONG>(m_dwOptions);
    PX_String(pPX, "Title", m_strTitle);
    PX_Long(pPX, "ID", nID, 0);
    PX_Long(pPX, "IconID", nIconID, -1);
    PX_Long(pPX, "Options", nOptions, 0);

    DockingPaneInfo info;
    // When storing, the holder links come from the layout's record for this pane. When loading,
    // info starts empty and PX_DockingElement fills it.
    if (pPX->IsStoring() && m_pLayout)
    {
        if (DockingPaneInfo* pInfo = m_pLayout->FindPaneInfo(this))
            info = *pInfo;
    }
    PX_DockingElement(this, pPX, "DockingHolder", info.pDockingHolder, TRUE);
    PX_DockingElement(this, pPX, "FloatingHolder", info.pFloatingHolder, TRUE);
    PX_DockingElement(this, pPX, "LastHolder", info.pLastHolder, TRUE);

    LONG nMinX = m_ptMinTrackSize.x, nMinY = m_ptMinTrackSize.y;
    LONG nMaxX = m_ptMaxTrackSize.x, nMaxY = m_ptMaxTrackSize.y;
    PX_Long(pPX, "MinTrackX", nMinX, 0);
    PX_Long(pPX, "MinTrackY", nMinY, 0);
    PX_Long(pPX, "MaxTrackX", nMaxX, 32000);
    PX_Long(pPX, "MaxTrackY", nMaxY, 32000);
    LONG nTabColor = static_cast<LONG>(m_clrTab);
    LONG nHelpId = m_nHelpId;
    // Tab colour, help id and tag are exchanged only for schemas above 9, so older data leaves
    // these members unchanged.
    if (pPX->GetSchema() > 9)
    {
        PX_Long(pPX, "TabColor", nTabColor, -1);
        PX_Long(pPX, "HelpId", nHelpId, 0);
        PX_Long(pPX, "Tag", m_nTag, 0);
    }
    if (!pPX->IsLoading())
        return TRUE;

    m_nID = nID;
    m_nIconID = nIconID;
    m_dwOptions = static_cast<DWORD>(nOptions);
    m_ptMinTrackSize = CPoint(nMinX, nMinY);
    m_ptMaxTrackSize = CPoint(nMaxX, nMaxY);
    m_clrTab = static_cast<COLORREF>(nTabColor);
    m_nHelpId = nHelpId;
    // Holders are tabbed containers; anything else named there is damage.
    for (CXTPDockingPaneElement* pHolder : {info.pDockingHolder, info.pFloatingHolder, info.pLastHolder})
    {
        if (pHolder && pHolder->GetType() != ElementTabbed)
            return FALSE;
    }
    // A loaded pane is added to the layout's pane list with its holder links; the result is then
    // TRUE only for a positive id.
    if (m_pLayout)
    {
        info.pPane = this;
        m_pLayout->GetPaneList().push_back(info);
    }
    return m_nID > 0;
}

CXTPDockingPaneElement* CXTPDockingPane::Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap, DWORD)
{
    CXTPDockingPaneManager* pManager = GetManager();
    // The copy is made through the manager's element factory. dynamic_cast gives null if the
    // factory returns anything other than a pane.
    auto* pClone = pManager ? dynamic_cast<CXTPDockingPane*>(pManager->CreateElement(ElementPane, pLayout)) : nullptr;
    if (!pClone)
        return nullptr;
    pClone->CopyFrom(*this);
    // The map records this pane against its copy.
    if (pMap)
        (*pMap)[this] = pClone;
    return pClone;
}

// Accessibility.

BEGIN_INTERFACE_MAP(CXTPDockingPane, CCmdTarget)
    INTERFACE_PART(CXTPDockingPane, IID_IAccessible, m_xAccessible)
    INTERFACE_PART(CXTPDockingPane, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

HRESULT XTPDockingAccessibleLocation(const RECT& rc, long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight)
{
    // Converts corners to position and size; e.g. (10,20)-(110,70) gives 10, 20, 100 and 50.
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

HRESULT CXTPDockingPane::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    // Only a tabbed container is offered as the parent; any other case gives S_FALSE with a null
    // parent.
    auto* pContainer = dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pContainer);
    if (!pContainer)
        return S_FALSE;
    return pContainer->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
}

HRESULT CXTPDockingPane::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = m_hwndChild ? 1 : 0;
    return S_OK;
}

HRESULT CXTPDockingPane::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    // Child id 1 is the attached window. CHILDID_SELF, the tab itself, is refused here.
    if (GetAccessibleChildId(&varChild) != 1 || !m_hwndChild)
        return E_INVALIDARG;
    return AccessibleObjectFromWindow(m_hwndChild, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispChild));
}

// The name is the tab caption and the description is the title, so "Output\nOut" is named "Out"
// and described "Output".
HRESULT CXTPDockingPane::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = XTPAllocAccessibleString(GetTabCaption());
    return S_OK;
}

HRESULT CXTPDockingPane::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszDescription = XTPAllocAccessibleString(GetTitle());
    return S_OK;
}

HRESULT CXTPDockingPane::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PAGETAB;
    return S_OK;
}

HRESULT CXTPDockingPane::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    // A pane without a container reports invisible. Selection is decided by the paint manager's
    // selected pane of the container.
    pvarState->lVal = STATE_SYSTEM_SELECTABLE | (IsClosed() ? STATE_SYSTEM_INVISIBLE : 0) |
                      (IsSelected() ? STATE_SYSTEM_SELECTED : 0);
    return S_OK;
}

HRESULT CXTPDockingPane::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszDefaultAction = XTPAllocAccessibleString("Switch");
    return S_OK;
}

HRESULT CXTPDockingPane::AccessibleSelect(long, VARIANT varChild)
{
    // Whatever the selection flags, selecting shows the pane through the manager, exactly as the
    // default action does.
    return AccessibleDoDefaultAction(varChild);
}

HRESULT CXTPDockingPane::AccessibleDoDefaultAction(VARIANT varChild)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF || !pManager)
        return E_INVALIDARG;
    pManager->ShowPane(this, TRUE);
    return S_OK;
}

HRESULT CXTPDockingPane::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                            VARIANT varChild)
{
    const long nChild = GetAccessibleChildId(&varChild);
    CRect rc;
    // Child 1 reports the attached window's screen rectangle.
    if (nChild == 1 && m_hwndChild)
    {
        ::GetWindowRect(m_hwndChild, &rc);
        return XTPDockingAccessibleLocation(rc, pxLeft, pyTop, pcxWidth, pcyHeight);
    }
    auto* pContainer = dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pContainer);
    if (nChild != CHILDID_SELF || !pContainer || !pContainer->GetSafeHwnd())
        return E_INVALIDARG;
    // The tab when the container shows two or more, else the container.
    if (pContainer->GetItemCount() >= 2)
    {
        // The tab rectangle is converted from container client to screen coordinates. If this pane
        // is not among the items, the container's window rectangle is used.
        for (int i = 0; i < pContainer->GetItemCount(); i++)
        {
            if (pContainer->GetPaneAt(i) == this)
            {
                rc = pContainer->GetItem(i)->GetRect();
                pContainer->ClientToScreen(&rc);
                return XTPDockingAccessibleLocation(rc, pxLeft, pyTop, pcxWidth, pcyHeight);
            }
        }
    }
    pContainer->GetWindowRect(&rc);
    return XTPDockingAccessibleLocation(rc, pxLeft, pyTop, pcxWidth, pcyHeight);
}
