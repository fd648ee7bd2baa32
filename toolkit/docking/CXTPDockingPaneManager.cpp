/*
 * Implements the docking-pane manager: a hidden child window of the site that owns the current
 * layout, the theme, the images, the drag context and the tooltip controller. It turns pane
 * operations into changes of the layout tree. DockPane, FloatPane, AttachPane, HidePane and
 * ToggleDocking restructure elements, then call UpdateHolders to record each pane's holders and
 * RecalcFrameLayout to have the site laid out again. That layout pass comes back as WM_SIZEPARENT
 * and is forwarded to the layout. LoadState fills a separate layout and swaps it in only when it
 * is valid. The manager also handles system commands posted by the keyboard hook, checks focus on
 * idle, and exposes an IAccessible object whose children are the panes.
 */
#include "CXTPDockingPaneManager.h"

#include "CFrameWnd.h"
#include "CImageList.h"
#include "CMenu.h"
#include "CModuleState.h"
#include "CWinThread.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneContext.h"
#include "CXTPDockingPaneKeyboardHook.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDockingPaneTheme.h"
#include "CXTPDockingPaneWindowSelect.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManager.h"
#include "CXTPPropExchange.h"
#include "CXTPToolTipController.h"
#include "XTPDockingHelpers.h"

#include <ole2.h>

#include <algorithm>

namespace
{
// Registered by the constructor and used by InstallDockingPanes to create the manager window.
const char kManagerClass[] = "XTPDockingPaneManager";

BOOL IsFloatingSite(CWnd* pSite)
{
    // A docking site counts as floating exactly when it is a floating docking frame.
    return pSite && dynamic_cast<CXTPDockingPaneMiniWnd*>(pSite) != nullptr;
}
}  // namespace

BEGIN_MESSAGE_MAP(CXTPDockingPaneManager, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMessage)
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChangeMessage)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommandMessage)
    ON_MESSAGE(WM_DESTROY, OnDestroyMessage)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

CXTPDockingPaneManager::CXTPDockingPaneManager()
{
    m_pPaintManager = CreateDockingPaneTheme(0);
    m_pPaintManager->RefreshMetrics();
    m_pImageManager = new CXTPImageManager();
    m_pDockingContext = new CXTPDockingPaneContext();
    m_pDockingContext->SetManager(this);
    m_pWindowSelectClass = RUNTIME_CLASS(CXTPDockingPaneWindowSelect);
    m_pToolTipController = new CXTPToolTipController();
    // The function is looked up at run time; the pointer stays null where USER32 does not export
    // it.
    if (HMODULE hUser = ::GetModuleHandleA("USER32"))
        m_pfnSetLayeredWindowAttributes = reinterpret_cast<PFNSETLAYEREDWINDOWATTRIBUTES>(
            reinterpret_cast<void*>(::GetProcAddress(hUser, "SetLayeredWindowAttributes")));
    const struct
    {
        const char* lpszName;
        UINT nStyle;
    } classes[] = {{"XTPDockingPaneSplitter", 0},
                   {"XTPDockingPaneTabbedContainer", CS_DBLCLKS},
                   {kManagerClass, 0},
                   {"XTPDockingPaneAutoHidePanel", 0},
                   {"XTPDockingPaneMiniWnd", CS_DBLCLKS}};
    // The tabbed-container and floating-frame classes get CS_DBLCLKS so that their windows receive
    // double-clicks.
    for (const auto& windowClass : classes)
        CXTPDrawKit::RegisterToolkitWindowClass(nullptr, windowClass.lpszName, windowClass.nStyle, nullptr);
    // Only a successful OleInitialize is balanced by OleUninitialize in the destructor.
    m_bOleInitialized = SUCCEEDED(::OleInitialize(nullptr));
}

CXTPDockingPaneManager::~CXTPDockingPaneManager()
{
    if (m_pLayout)
    {
        // Pane windows are parked before the layout goes, so that releasing the layout's container
        // windows leaves them intact.
        m_pLayout->ParkPaneWindows();
        m_pLayout->InternalRelease();
        m_pLayout = nullptr;
    }
    // The active pane holds the reference taken in SetActivePane.
    if (m_pActivePane)
        m_pActivePane->Release();
    m_pPaintManager->InternalRelease();
    m_pImageManager->InternalRelease();
    m_pToolTipController->InternalRelease();
    delete m_pDockingContext;
    if (m_hWnd)
        DestroyWindow();
    if (m_bOleInitialized)
        ::OleUninitialize();
}

BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL bClipChildren)
{
    // A manager installs once: a second call, or a site without a window, fails.
    if (!pSite || !pSite->GetSafeHwnd() || m_pSite)
        return FALSE;
    // The clip styles are added unless both are already set.
    if (bClipChildren && (pSite->GetStyle() & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) != (WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
        pSite->ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // The manager window is a zero-size child of the site. It receives WM_SIZEPARENT and the
    // messages posted by the keyboard hook.
    if (!CreateEx(0, kManagerClass, "", WS_CHILD, CRect(0, 0, 0, 0), pSite, 0))
        return FALSE;
    m_pSite = pSite;
    m_pLayout = CreateLayout();
    // The layout made here is switched to live before its windows are created.
    m_pLayout->SetWindowless(FALSE);
    m_pLayout->CreateWindows();
    m_strMove.Empty();
    // The Move text comes from the site's system menu for ShowPaneMenu; an empty or missing entry
    // falls back to "&Move".
    if (HMENU hMenu = ::GetSystemMenu(pSite->GetSafeHwnd(), FALSE))
    {
        char szText[128] = {};
        ::GetMenuStringA(hMenu, SC_MOVE, szText, sizeof(szText), MF_BYCOMMAND);
        m_strMove = szText[0] ? szText : "&Move";
    }
    return TRUE;
}

CXTPDockingPaneLayout* CXTPDockingPaneManager::CreateLayout()
{
    return new CXTPDockingPaneLayout(this);
}

CXTPDockingPaneElement* CXTPDockingPaneManager::CreateElement(int nType, CXTPDockingPaneLayout* pLayout)
{
    // Maps each element type to its class. Any other value returns null, which Load treats as
    // damage.
    switch (nType)
    {
    case ElementPane:
        return new CXTPDockingPane(pLayout);
    case ElementTabbed:
        return new CXTPDockingPaneTabbedContainer(pLayout);
    case ElementSplitter:
        return new CXTPDockingPaneSplitterContainer(pLayout);
    case ElementClient:
        return new CXTPDockingPaneClientContainer(pLayout);
    case ElementAutoHide:
        return new CXTPDockingPaneAutoHidePanel(pLayout);
    case ElementFloating:
        return new CXTPDockingPaneMiniWnd(pLayout);
    default:
        return nullptr;
    }
}

void CXTPDockingPaneManager::SetTheme(int nTheme)
{
    // The old theme is released before the new one is made. Theme number 9 also sets
    // m_bThemedStickers, and no theme clears it here.
    m_pPaintManager->InternalRelease();
    m_pPaintManager = CreateDockingPaneTheme(nTheme);
    m_pPaintManager->m_nThemeNumber = nTheme;
    m_pPaintManager->RefreshMetrics();
    if (nTheme == 9)
        m_bThemedStickers = TRUE;
    RedrawPanes();
}

BOOL CXTPDockingPaneManager::SetIcons(UINT nIDBitmap, const int* pIDs, int nCount, COLORREF clrMask)
{
    // Icons are set all or nothing: the bitmap is cut into 16-by-16 images, and icons are set only
    // if their number equals nCount. Example: a strip 48 pixels wide gives three images, so nCount
    // must be 3. Entries of pIDs that are 0 or less skip their image.
    if (nCount <= 0 || !pIDs)
        return FALSE;
    HIMAGELIST hList = ::ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, nCount, 1);
    if (!hList)
        return FALSE;
    HBITMAP hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDBitmap));
    if (hBitmap)
    {
        ::ImageList_AddMasked(hList, hBitmap, clrMask);
        ::DeleteObject(hBitmap);
    }
    const BOOL bResult = ::ImageList_GetImageCount(hList) == nCount;
    if (bResult)
    {
        for (int i = 0; i < nCount; i++)
        {
            if (pIDs[i] <= 0)
                continue;
            // SetIcon keeps its own copy, so the extracted icon is destroyed here.
            HICON hIcon = ::ImageList_ExtractIcon(nullptr, hList, i);
            SetIcon(pIDs[i], hIcon);
            ::DestroyIcon(hIcon);
        }
    }
    ::ImageList_Destroy(hList);
    return bResult;
}

void CXTPDockingPaneManager::SetIcon(int nID, HICON hIcon)
{
    if (!hIcon)
        return;
    // The image manager receives a copy, so the caller still owns and destroys hIcon.
    CXTPStateImage image(::CopyIcon(hIcon));
    m_pImageManager->AddImage(image, static_cast<UINT>(nID), CSize(16, 16));
}

CXTPImageManagerIcon* CXTPDockingPaneManager::GetIcon(int nID, int nWidth) const
{
    return m_pImageManager->GetImage(static_cast<UINT>(nID), nWidth);
}

CXTPDockingPaneElement* CXTPDockingPaneManager::GetClientContainer() const
{
    return m_pLayout ? m_pLayout->GetClientContainer() : nullptr;
}

CXTPDockingPaneElement* CXTPDockingPaneManager::GetTopContainer() const
{
    return m_pLayout ? m_pLayout->GetTopContainer() : nullptr;
}

const std::vector<DockingPaneInfo>& CXTPDockingPaneManager::GetPaneList() const
{
    // A static empty list keeps the returned reference valid while there is no layout.
    static const std::vector<DockingPaneInfo> s_none;
    return m_pLayout ? m_pLayout->GetPaneList() : s_none;
}

const std::vector<CXTPDockingPaneElement*>& CXTPDockingPaneManager::GetElementList() const
{
    static const std::vector<CXTPDockingPaneElement*> s_none;
    return m_pLayout ? m_pLayout->GetElementList() : s_none;
}

CXTPDockingPane* CXTPDockingPaneManager::CreatePane(int nID, CRect rc, int direction,
                                                    CXTPDockingPaneElement* pNeighbour)
{
    if (!m_pLayout)
        return nullptr;
    auto* pPane = dynamic_cast<CXTPDockingPane*>(CreateElement(ElementPane, m_pLayout));
    if (!pPane)
        return nullptr;
    // The rectangle's size becomes the pane's docking size, which GetDockingRect uses later.
    pPane->SetID(nID);
    pPane->SetElementRect(rc);
    pPane->m_szDocking = CSize(rc.Width(), rc.Height());
    DockingPaneInfo info;
    info.pPane = pPane;
    // The pane record is added before docking, so the UpdateHolders call after DockPane finds it.
    m_pLayout->GetPaneList().push_back(info);
    DockPane(pPane, direction, pNeighbour);
    UpdateHolders();
    return pPane;
}

void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus)
{
    if (!pPane || !m_pLayout)
        return;
    // The hold keeps the pane alive while selecting or re-adding it changes its containers.
    CXTPDockingElementHold hold(pPane);
    if (auto* pContainer = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane->GetContainer()))
    {
        pContainer->SelectPane(pPane, bSetFocus, TRUE);
        pContainer->ShowContainer(bSetFocus);
    }
    else if (pPane->IsClosed())
    {
        // A closed pane returns to the tab group it last sat in, if that group is still a tabbed
        // container.
        DockingPaneInfo* pInfo = m_pLayout->FindPaneInfo(pPane);
        if (auto* pHolder = pInfo ? dynamic_cast<CXTPDockingPaneTabbedContainer*>(pInfo->pLastHolder) : nullptr)
            pHolder->AddPane(pPane, bSetFocus);
    }
    // Windows are shown only after the first WM_SIZEPARENT pass.
    if (m_bLayoutReady)
    {
        pPane->ShowWindow(TRUE);
        if (bSetFocus)
            pPane->SetFocus();
    }
}

void CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pPane)
{
    if (!pPane)
        return;
    CXTPDockingElementHold hold(pPane);
    // The owner can veto the close by answering PaneNotifyClose with -1.
    if (NotifyOwner(PaneNotifyClose, reinterpret_cast<LPARAM>(pPane)) == -1)
        return;
    if (CXTPDockingPaneElement* pContainer = pPane->GetContainer())
        pContainer->RemovePane(pPane);
}

void CXTPDockingPaneManager::HidePane(CXTPDockingPaneElement* pElement)
{
    if (!pElement || !m_pLayout)
        return;
    // With m_bHideGroupOnButtonClick, hiding a pane hides its whole container.
    if (m_bHideGroupOnButtonClick && pElement->GetType() == ElementPane && pElement->GetContainer())
        pElement = pElement->GetContainer();
    CXTPDockingPaneElement* pContainer = pElement->GetContainer();
    if (!pContainer)
        return;
    // An element already in an auto-hide panel only has its sliding window closed.
    if (pContainer->GetType() == ElementAutoHide)
    {
        static_cast<CXTPDockingPaneAutoHidePanel*>(pContainer)->CloseSlidingWindow(FALSE);
        return;
    }
    CXTPDockingElementHold hold(pElement);
    m_pLayout->HidePane(pElement);
    RecalcFrameLayout(nullptr, TRUE);
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPaneElement* pElement, int direction,
                                      CXTPDockingPaneElement* pNeighbour)
{
    if (!m_pLayout || !pElement)
        return;
    CXTPDockingPaneSplitterContainer* pTop = m_pLayout->GetTopContainer();
    // A missing neighbour, or a neighbour pane that is hidden or closed, is replaced by the top
    // container.
    if (!pNeighbour || (pNeighbour->GetType() == ElementPane &&
                        (pNeighbour->IsHidden() || static_cast<CXTPDockingPane*>(pNeighbour)->IsClosed())))
        pNeighbour = pTop;
    if (!pNeighbour)
        return;
    // Left and right split along a horizontal axis, and right and bottom place the element after
    // the neighbour. Example: DockBottom is vertical and after.
    const BOOL bHorizontal = direction == DockLeft || direction == DockRight;
    const BOOL bAfter = direction == DockRight || direction == DockBottom;
    CWnd* pSite = pNeighbour->GetDockingSite();
    // A bare pane is first wrapped in a new tabbed container.
    if (pElement->GetType() == ElementPane)
    {
        auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(CreateElement(ElementTabbed, m_pLayout));
        if (!pTabbed)
            return;
        pTabbed->Init(static_cast<CXTPDockingPane*>(pElement), pSite);
        pElement = pTabbed;
    }
    if (pNeighbour == pTop)
    {
        if (pTop->IsHorizontal() == bHorizontal)
        {
            // On the top's own axis, the element goes before the first child or after the last, at
            // the outer edge.
            pTop->AddChild(pElement, bAfter ? pTop->GetLastChild() : pTop->GetFirstChild(), bAfter);
        }
        else
        {
            auto* pSplitter =
                dynamic_cast<CXTPDockingPaneSplitterContainer*>(CreateElement(ElementSplitter, m_pLayout));
            if (!pSplitter)
                return;
            // On the other axis, a new splitter wraps the old top and becomes the top. Example: a
            // horizontal top docked at the bottom gets a vertical splitter above it, holding the
            // old top followed by the element.
            pSplitter->Init(pTop, bHorizontal, pSite);
            pSplitter->AddChild(pElement, pTop, bAfter);
            m_pLayout->m_pTopContainer = pSplitter;
        }
    }
    else
    {
        // A pane neighbour stands for its tab group, which is what sits in a splitter.
        if (pNeighbour->GetContainer() && pNeighbour->GetContainer()->GetType() == ElementTabbed)
            pNeighbour = pNeighbour->GetContainer();
        auto* pContainer = dynamic_cast<CXTPDockingPaneSplitterContainer*>(pNeighbour->GetContainer());
        if (!pContainer)
            return;
        if (pContainer->IsHorizontal() == bHorizontal)
        {
            pContainer->AddChild(pElement, pNeighbour, bAfter);
        }
        else
        {
            auto* pSplitter =
                dynamic_cast<CXTPDockingPaneSplitterContainer*>(CreateElement(ElementSplitter, m_pLayout));
            if (!pSplitter)
                return;
            // The new splitter takes the neighbour's place in its container, then holds the
            // neighbour and the element.
            pContainer->ReplaceChild(pNeighbour, pSplitter);
            pSplitter->Init(pNeighbour, bHorizontal, pSite);
            pSplitter->AddChild(pElement, pNeighbour, bAfter);
            pSplitter->OnParentContainerChanged(pContainer);
        }
    }
    RecalcFrameLayout(pNeighbour, TRUE);
}

void CXTPDockingPaneManager::DockElement(CXTPDockingPaneElement* pElement, int direction,
                                         CXTPDockingPaneElement* pNeighbour)
{
    if (!pElement || !m_pLayout)
        return;
    // A splitter that holds a single tab group is docked as that group.
    if (pElement->GetType() == ElementSplitter)
    {
        std::vector<CXTPDockingPaneElement*> tabbed;
        pElement->FindElements(ElementTabbed, tabbed);
        if (tabbed.size() == 1)
            pElement = tabbed.front();
    }
    if (pElement->GetType() == ElementPane)
    {
        if (CXTPDockingPaneElement* pContainer = pElement->GetContainer())
            pContainer->RemovePane(pElement);
    }
    else
    {
        // Containers are docked as clones; Compact then removes the emptied original.
        pElement = pElement->Clone(m_pLayout, nullptr, 0);
        if (!pElement)
            return;
    }
    DockPane(pElement, direction, pNeighbour);
    m_pLayout->Compact();
    // Clearing the last focus makes the next CheckFocus run again.
    m_hwndLastFocus = nullptr;
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPaneElement* pElement, CXTPDockingPaneElement* pTarget)
{
    if (!pTarget || !pElement)
        return;
    // A pane target stands for its tab group; any target that is not a tabbed container is
    // ignored.
    if (pTarget->GetType() == ElementPane)
        pTarget = pTarget->GetContainer();
    auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pTarget);
    if (!pTabbed)
        return;
    std::vector<CXTPDockingPaneElement*> panes;
    pElement->FindElements(ElementPane, panes);
    for (CXTPDockingPaneElement* pPane : panes)
    {
        // Panes already in the target are skipped rather than removed and added again.
        if (pPane->GetContainer() == pTabbed)
            continue;
        if (CXTPDockingPaneElement* pContainer = pPane->GetContainer())
            pContainer->RemovePane(pPane);
        pTabbed->AddPane(static_cast<CXTPDockingPane*>(pPane), TRUE);
    }
    m_hwndLastFocus = nullptr;
    UpdateHolders();
}

CXTPDockingPaneElement* CXTPDockingPaneManager::FloatPane(CXTPDockingPaneElement* pElement, CRect rc)
{
    if (!pElement || !m_pLayout)
        return nullptr;
    CXTPDockingElementHold hold(pElement);
    if (pElement->GetType() == ElementPane)
    {
        if (CXTPDockingPaneElement* pContainer = pElement->GetContainer())
            pContainer->RemovePane(pElement);
    }
    else
    {
        // A container gives its non-empty content to a copy; the original
        // empties and is compacted away.
        CXTPDockingPaneElement* pClone = pElement->Clone(m_pLayout, nullptr);
        if (!pClone)
            return nullptr;
        pElement = pClone;
    }
    auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(CreateElement(ElementFloating, m_pLayout));
    if (!pFrame)
        return nullptr;
    // The frame wraps the pane or the clone at rc, which is empty when the caller gives no
    // rectangle.
    pFrame->Init(pElement, rc);
    UpdateHolders();
    m_hwndLastFocus = nullptr;
    return pFrame;
}

BOOL CXTPDockingPaneManager::TogglePaneDocking(CXTPDockingPane* pPane, CXTPDockingPaneElement* pHolder)
{
    if (!pPane)
        return FALSE;
    const BOOL bFloating = IsFloatingSite(pPane->GetDockingSite());
    const BOOL bHidden = pPane->IsHidden();
    // A floating pane with PaneOptionNoDock, or a visible docked pane with PaneOptionNoFloat,
    // cannot toggle. Hidden docked panes are not checked for PaneOptionNoFloat.
    if ((bFloating && (pPane->GetOptions() & PaneOptionNoDock)) ||
        (!bFloating && !bHidden && (pPane->GetOptions() & PaneOptionNoFloat)))
        return FALSE;
    // Hidden panes are restored, floating panes are docked, and any other pane floats. The
    // matching Restored, Docked or Floated action is sent afterwards.
    const int nBefore = bHidden ? ActionRestoring : (bFloating ? ActionDocking : ActionFloating);
    if (NotifyAction(nBefore, pPane, pHolder))
        return FALSE;
    // With a holder, the pane rejoins that tab group; without one, it floats at its container's
    // screen rectangle.
    if (pHolder)
    {
        m_bAttaching = TRUE;
        AttachPane(pPane, pHolder);
        UpdateHolders();
        m_bAttaching = FALSE;
    }
    else if (!FloatPane(pPane, pPane->GetContainer() ? pPane->GetContainer()->GetScreenRect() : CRect()))
    {
        return FALSE;
    }
    NotifyAction(bHidden ? ActionRestored : (bFloating ? ActionDocked : ActionFloated), pPane, pHolder);
    return TRUE;
}

void CXTPDockingPaneManager::ToggleDocking(CXTPDockingPaneElement* pElement)
{
    if (!pElement || !m_pLayout)
        return;
    CXTPDockingElementHold hold(pElement);
    // A docked, visible element asks for the floating holders, and any other asks for the docking
    // holders, so each pane goes back to where it was on the other side.
    const BOOL bDocked = !IsFloatingSite(pElement->GetDockingSite()) && !pElement->IsHidden();
    if (pElement->GetType() == ElementPane)
    {
        auto* pPane = static_cast<CXTPDockingPane*>(pElement);
        TogglePaneDocking(pPane, GetPaneHolder(pPane, bDocked));
    }
    else if (pElement->GetType() == ElementTabbed || pElement->GetType() == ElementSplitter)
    {
        std::vector<CXTPDockingPaneElement*> panes;
        pElement->FindElements(ElementPane, panes);
        int nFocusID = 0;
        int nSelectedID = 0;
        for (CXTPDockingPaneElement* p : panes)
        {
            auto* pPane = static_cast<CXTPDockingPane*>(p);
            if (pPane->IsFocus())
                nFocusID = pPane->GetID();
            if (pPane->IsSelected())
                nSelectedID = pPane->GetID();
        }
        CXTPDockingPaneElement* pPrevious = nullptr;
        for (CXTPDockingPaneElement* p : panes)
        {
            auto* pPane = static_cast<CXTPDockingPane*>(p);
            CXTPDockingPaneElement* pHolder = GetPaneHolder(pPane, bDocked);
            if (!pHolder)
                pHolder = pPrevious;
            if (!TogglePaneDocking(pPane, pHolder))
            {
                // A pane that fails to toggle cannot take focus or selection at the end.
                if (nFocusID == pPane->GetID())
                    nFocusID = 0;
                if (nSelectedID == pPane->GetID())
                    nSelectedID = 0;
                continue;
            }
            pPrevious = pPane->GetContainer();
        }
        if (CXTPDockingPane* pShow = FindPane(nFocusID ? nFocusID : nSelectedID))
            ShowPane(pShow, TRUE);
    }
    m_pLayout->Compact();
    m_hwndLastFocus = nullptr;
}

BOOL CXTPDockingPaneManager::NotifyAction(int nAction, CXTPDockingPane* pPane, CXTPDockingPaneElement* pContainer,
                                          CXTPDockingPaneElement* pTarget)
{
    DockingPaneAction action = {nAction, FALSE, pPane, pContainer, pTarget};
    // bCancel starts TRUE when the pane has actions disabled. The owner can change it through the
    // pointer it receives, and the result is TRUE when the action is cancelled.
    action.bCancel = pPane && !(pPane->GetEnableFlags() & PaneEnableActions);
    NotifyOwner(PaneNotifyAction, reinterpret_cast<LPARAM>(&action));
    return action.bCancel;
}

LRESULT CXTPDockingPaneManager::NotifyOwner(int nCode, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    // m_hWndOwner overrides the site as the receiver; without a manager window, nothing is sent
    // and 0 is returned.
    HWND hWndOwner = m_hWndOwner ? m_hWndOwner : (m_pSite ? m_pSite->GetSafeHwnd() : nullptr);
    return hWndOwner ? ::SendMessageA(hWndOwner, DockingPaneNotify, static_cast<WPARAM>(nCode), lParam) : 0;
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(int nID) const
{
    if (!m_pLayout)
        return nullptr;
    for (const DockingPaneInfo& info : m_pLayout->GetPaneList())
    {
        if (info.pPane && info.pPane->GetID() == nID)
            return info.pPane;
    }
    return nullptr;
}

CXTPDockingPaneElement* CXTPDockingPaneManager::GetPaneHolder(CXTPDockingPane* pPane, BOOL bFloating) const
{
    DockingPaneInfo* pInfo = m_pLayout ? m_pLayout->FindPaneInfo(pPane) : nullptr;
    if (!pInfo)
        return nullptr;
    // bFloating TRUE returns the tab group last used while floating; FALSE returns the one last
    // used while docked.
    return bFloating ? pInfo->pFloatingHolder : pInfo->pDockingHolder;
}

void CXTPDockingPaneManager::RedrawPanes()
{
    if (!m_hWnd || !m_pLayout)
        return;
    for (const DockingPaneInfo& info : m_pLayout->GetPaneList())
    {
        // Each pane's site gets a delayed relayout, and its container window is repainted.
        RecalcFrameLayout(info.pPane, TRUE);
        CXTPDockingPaneElement* pContainer = info.pPane ? info.pPane->GetContainer() : nullptr;
        if (pContainer && pContainer->GetWindowHandle())
            ::InvalidateRect(pContainer->GetWindowHandle(), nullptr, FALSE);
    }
}

void CXTPDockingPaneManager::RecalcFrameLayout(CXTPDockingPaneElement* pElement, BOOL bDelay)
{
    CWnd* pWnd = pElement ? pElement->GetDockingSite() : m_pSite;
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    // A frame window is marked for layout and sent an idle update, so several calls lead to one
    // RecalcLayout; without bDelay it lays out at once.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(pWnd->GetSafeHwnd())))
    {
        if (bDelay)
        {
            pFrame->m_nIdleFlags |= CFrameWnd::idleLayout;
            pFrame->PostMessage(WM_IDLEUPDATECMDUI);
        }
        else
        {
            pFrame->RecalcLayout();
        }
        return;
    }
    CRect rc;
    pWnd->GetClientRect(&rc);
    const LPARAM lSize = MAKELPARAM(rc.Width(), rc.Height());
    if (!bDelay)
    {
        pWnd->SendMessage(WM_SIZE, SIZE_RESTORED, lSize);
        return;
    }
    MSG msg;
    // Any other window gets WM_SIZE with its current client size; a delayed WM_SIZE is posted only
    // if none is pending.
    if (!::PeekMessageA(&msg, pWnd->GetSafeHwnd(), WM_SIZE, WM_SIZE, PM_NOREMOVE))
        pWnd->PostMessage(WM_SIZE, SIZE_RESTORED, lSize);
}

void CXTPDockingPaneManager::UpdateHolders()
{
    if (!m_pLayout)
        return;
    for (DockingPaneInfo& info : m_pLayout->GetPaneList())
    {
        CXTPDockingPane* pPane = info.pPane;
        CXTPDockingPaneElement* pContainer = pPane ? pPane->GetContainer() : nullptr;
        // Panes without a container or site, and panes whose container is hidden, keep their
        // previous holders.
        if (!pContainer || !pPane->GetDockingSite() || pContainer->IsHidden())
            continue;
        info.pLastHolder = pContainer;
        // The kind of site decides which holder is updated; pLastHolder follows every visible
        // container.
        if (IsFloatingSite(pPane->GetDockingSite()))
            info.pFloatingHolder = pContainer;
        else
            info.pDockingHolder = pContainer;
    }
}

void CXTPDockingPaneManager::CheckFocus()
{
    const HWND hWndFocus = ::GetFocus();
    // Work is done only when focus has moved since the last check.
    if (hWndFocus == m_hwndLastFocus || !m_pLayout)
        return;
    m_hwndLastFocus = hWndFocus;
    // A copy is iterated so that OnFocusChanged may change the element list.
    const std::vector<CXTPDockingPaneElement*> elements = m_pLayout->GetElementList();
    for (CXTPDockingPaneElement* pElement : elements)
    {
        if (pElement->GetType() == ElementTabbed || pElement->GetType() == ElementFloating)
            pElement->OnFocusChanged();
    }
}

void CXTPDockingPaneManager::SetActivePane(BOOL bActive, CXTPDockingPane* pPane)
{
    // The manager holds one reference to the active pane. The field is cleared before the
    // Deactivated notice, so the owner sees no active pane during it.
    if (bActive && pPane != m_pActivePane)
    {
        if (CXTPDockingPane* pOld = m_pActivePane)
        {
            m_pActivePane = nullptr;
            NotifyAction(ActionDeactivated, pOld);
            pOld->Release();
        }
        // Activating null only deactivates the current pane.
        if (pPane)
        {
            pPane->AddRef();
            m_pActivePane = pPane;
            NotifyAction(ActionActivated, pPane);
        }
    }
    else if (!bActive && pPane && pPane == m_pActivePane)
    {
        m_pActivePane = nullptr;
        NotifyAction(ActionDeactivated, pPane);
        pPane->Release();
    }
}

int CXTPDockingPaneManager::GetPaneDirection(const CXTPDockingPaneElement* pElement) const
{
    return m_pLayout ? m_pLayout->GetPaneDirection(pElement) : -1;
}

BOOL CXTPDockingPaneManager::IsLayoutRTL() const
{
    return m_pSite && m_pSite->GetSafeHwnd() && (m_pSite->GetExStyle() & WS_EX_LAYOUTRTL);
}

int CXTPDockingPaneManager::MirrorDirection(int direction) const
{
    // Left and right swap only when the site has a right-to-left layout; other directions pass
    // through.
    if (!IsLayoutRTL())
        return direction;
    if (direction == DockLeft)
        return DockRight;
    if (direction == DockRight)
        return DockLeft;
    return direction;
}

// Returns the screen rectangle an element would take if docked at direction beside pNeighbour, or
// an empty rectangle when there is none.
CRect CXTPDockingPaneManager::GetDockingRect(CXTPDockingPaneElement* pElement, int direction,
                                             CXTPDockingPaneElement* pNeighbour)
{
    CXTPDockingPaneSplitterContainer* pTop = m_pLayout ? m_pLayout->GetTopContainer() : nullptr;
    if (!pNeighbour)
        pNeighbour = pTop;
    if (!pNeighbour || !pElement)
        return CRect();
    const BOOL bHorizontal = direction == DockLeft || direction == DockRight;
    const BOOL bAfter = direction == DockRight || direction == DockBottom;
    auto shareWith = [&](CXTPDockingPaneElement* pOther) {
        // A two-child split of the other's rectangle by the sharing rule.
        const CRect rcOther = pOther->GetScreenRect();
        const int nSplitter = m_pPaintManager->m_nSplitterSize;
        // Example: width 400, splitter 4, own docking width 100. A neighbour holding the client
        // takes the remaining 296, so the element gets 396*100/396 = 100. A neighbour with docking
        // width 300 gives 396*100/400 = 99. The product is computed in 64 bits.
        const int nLength = bHorizontal ? rcOther.Width() : rcOther.Height();
        int nOwn = bHorizontal ? pElement->m_szDocking.cx : pElement->m_szDocking.cy;
        int nTheirs = bHorizontal ? pOther->m_szDocking.cx : pOther->m_szDocking.cy;
        if (pOther->ContainsPane(GetClientContainer()))
            nTheirs = std::max(nLength - nSplitter - nOwn, 0);
        const int nTotal = std::max(nOwn + nTheirs, 1);
        nOwn = static_cast<int>(static_cast<long long>(nLength - nSplitter) * nOwn / nTotal);
        CRect rc = rcOther;
        if (bHorizontal)
        {
            if (bAfter)
                rc.left = rc.right - nOwn;
            else
                rc.right = rc.left + nOwn;
        }
        else
        {
            if (bAfter)
                rc.top = rc.bottom - nOwn;
            else
                rc.bottom = rc.top + nOwn;
        }
        return rc;
    };
    if (pNeighbour == pTop)
        return shareWith(pTop);
    if (pNeighbour->GetType() == ElementPane)
        pNeighbour = pNeighbour->GetContainer();
    auto* pContainer = pNeighbour ? dynamic_cast<CXTPDockingPaneSplitterContainer*>(pNeighbour->GetContainer()) : nullptr;
    if (!pContainer)
        return CRect();
    // On the container's own axis, the container computes the child's place; the direction is
    // mirrored for right-to-left sites, and the result is mapped from site to screen coordinates.
    if (pContainer->IsHorizontal() == bHorizontal)
    {
        const int nMirrored = MirrorDirection(direction);
        CRect rc = pContainer->GetChildPlace(pElement, pNeighbour, nMirrored == DockRight || nMirrored == DockBottom,
                                             pContainer->GetElementRect());
        if (m_pSite)
            m_pSite->ClientToScreen(&rc);
        return rc;
    }
    return shareWith(pNeighbour);
}

BOOL CXTPDockingPaneManager::ActivateNextPane(CXTPDockingPane* pFrom, BOOL bForward)
{
    if (!m_pLayout || m_pLayout->GetPaneList().empty())
        return FALSE;
    std::vector<CXTPDockingPane*> panes;
    for (const DockingPaneInfo& info : m_pLayout->GetPaneList())
        panes.push_back(info.pPane);
    if (!bForward)
        std::reverse(panes.begin(), panes.end());
    const auto itFrom = std::find(panes.begin(), panes.end(), pFrom);
    // The search starts just after pFrom and wraps around. When pFrom is in the list, one extra
    // step lets it be chosen last. Example: with A, B, C and pFrom B going forward, the order is
    // C, A, B.
    size_t nStart = (pFrom && itFrom != panes.end()) ? static_cast<size_t>(itFrom - panes.begin()) + 1 : 0;
    const size_t nCount = panes.size() + ((pFrom && itFrom != panes.end()) ? 1 : 0);
    for (size_t n = 0; n < nCount; n++)
    {
        CXTPDockingPane* pPane = panes[(nStart + n) % panes.size()];
        // Only panes with PaneEnableWindow can be activated; FALSE if none has it.
        if (pPane->GetEnableFlags() & PaneEnableWindow)
        {
            ShowPane(pPane, TRUE);
            return TRUE;
        }
    }
    return FALSE;
}

void CXTPDockingPaneManager::BringContainerToFront(CXTPDockingPaneElement* pElement)
{
    if (pElement && pElement->GetType() == ElementPane)
    {
        // A pane is selected in its tab group, without focus, before its group and frame are
        // raised.
        ShowPane(static_cast<CXTPDockingPane*>(pElement), FALSE);
        pElement = pElement->GetContainer();
    }
    if (!pElement)
        return;
    if (auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pElement))
        pTabbed->ShowContainer(FALSE);
    if (auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(pElement->GetDockingSite()))
        pFrame->SetWindowPos(CWnd::FromHandle(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CXTPDockingPaneManager::ShowPaneMenu(CXTPDockingPane* pPane)
{
    auto* pContainer = pPane ? dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane->GetContainer()) : nullptr;
    if (!pContainer || !pContainer->GetSafeHwnd() || !m_pSite)
        return;
    // A floating pane moves its whole frame: the menu sits on the frame's
    // client area; a docked one moves its container, below its caption.
    CXTPDockingPaneElement* pMove = pContainer;
    CPoint pt;
    // For a floating pane, pt stays (0,0) and becomes the frame's client origin in screen
    // coordinates, and the whole frame content is dragged.
    if (auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(pContainer->GetDockingSite());
        pFrame && pFrame->GetTopContainer())
    {
        pFrame->ClientToScreen(&pt);
        pMove = pFrame->GetTopContainer();
    }
    else
    {
        CRect rc;
        pContainer->GetWindowRect(&rc);
        m_pPaintManager->AdjustCaptionRect(pContainer, rc);
        pt = rc.TopLeft();
    }
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, SC_MOVE, m_strMove);
    // TPM_RETURNCMD returns the chosen command instead of posting it; SC_MOVE starts a drag, with
    // -1 passed for both of Drag's last arguments.
    const UINT nCommand =
        ::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_LEFTALIGN, pt.x, pt.y, 0, m_pSite->GetSafeHwnd(), nullptr);
    ::DestroyMenu(hMenu);
    if (nCommand == SC_MOVE)
        m_pDockingContext->Drag(pMove, -1, -1);
}

BOOL CXTPDockingPaneManager::SaveState(CXTPPropExchange* pPX)
{
    // Saving needs a layout and a storing exchange.
    return m_pLayout && pPX && pPX->IsStoring() && m_pLayout->DoPropExchange(pPX);
}

BOOL CXTPDockingPaneManager::LoadState(CXTPPropExchange* pPX)
{
    if (!m_pLayout || !pPX || !pPX->IsLoading())
        return FALSE;
    // A fresh windowless layout takes the load; the current one stays in
    // place unless everything was read and holds together.
    CXTPDockingPaneLayout* pLayout = CreateLayout();
    if (!pLayout->DoPropExchange(pPX) || !pLayout->IsLayoutValid())
    {
        pLayout->InternalRelease();
        return FALSE;
    }
    SwapLayout(pLayout);
    return TRUE;
}

// The active pane belongs to the old layout and is released before the swap.
void CXTPDockingPaneManager::SwapLayout(CXTPDockingPaneLayout* pLayout)
{
    CXTPDockingPaneLayout* pOld = m_pLayout;
    if (m_pActivePane)
    {
        m_pActivePane->Release();
        m_pActivePane = nullptr;
    }
    // Old pane windows are parked first. The new layout's windows are created before the old
    // layout is released, so panes never lose a parent window.
    pOld->ParkPaneWindows();
    m_pLayout = pLayout;
    m_pLayout->SetWindowless(FALSE);
    m_pLayout->CreateWindows();
    pOld->InternalRelease();
    m_hwndLastFocus = nullptr;
    UpdateHolders();
    // The new layout is laid out at once, not on idle.
    RecalcFrameLayout(nullptr, FALSE);
}

LRESULT CXTPDockingPaneManager::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A layout without a top container ignores the pass; the first handled pass sets
    // m_bLayoutReady, which lets ShowPane show windows.
    if (m_pLayout && m_pLayout->GetTopContainer() && pLayout)
    {
        m_pLayout->OnSizeParent(m_pSite, CRect(pLayout->rect), pLayout);
        UpdateHolders();
        m_bLayoutReady = TRUE;
    }
    return 0;
}

LRESULT CXTPDockingPaneManager::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    CheckFocus();
    return 0;
}

LRESULT CXTPDockingPaneManager::OnInitialUpdate(WPARAM, LPARAM)
{
    // Any layout still pending on the site frame is done before focus is checked.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pSite))
    {
        if (pFrame->m_nIdleFlags & CFrameWnd::idleLayout)
            pFrame->RecalcLayout();
    }
    CheckFocus();
    // Floating frames are no descendants of the site: their views get the
    // initial update here.
    const std::vector<CXTPDockingPaneElement*> elements = GetElementList();
    for (CXTPDockingPaneElement* pElement : elements)
    {
        auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(pElement);
        if (!pFrame || !pFrame->GetSafeHwnd())
            continue;
        if (pFrame->m_nIdleFlags & CFrameWnd::idleLayout)
            pFrame->RecalcLayout();
        // Frames with pending layout are laid out before their views receive WM_INITIALUPDATE.
        pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    }
    m_bInitialUpdateDone = TRUE;
    return 0;
}

LRESULT CXTPDockingPaneManager::OnSysColorChangeMessage(WPARAM, LPARAM)
{
    // The color table is refreshed, then everything a setting change does.
    RefreshColorTable();
    return OnSettingChangeMessage(0, 0);
}

LRESULT CXTPDockingPaneManager::OnSettingChangeMessage(WPARAM, LPARAM)
{
    m_pPaintManager->RefreshMetrics();
    RedrawPanes();
    return 0;
}

LRESULT CXTPDockingPaneManager::OnSysCommandMessage(WPARAM wParam, LPARAM lParam)
{
    // The low four bits of the command are reserved by the system and masked off.
    const UINT nCommand = static_cast<UINT>(wParam & 0xFFF0);
    if (nCommand == SC_NEXTWINDOW || nCommand == SC_PREVWINDOW)
    {
        // Falls through to default processing when no pane could be activated.
        if (ActivateNextPane(m_pActivePane, nCommand == SC_NEXTWINDOW))
            return 0;
    }
    else if (nCommand == SC_KEYMENU && lParam == '-')
    {
        // Alt+'-' opens the pane menu only for a visible active pane in a container.
        if (m_pActivePane && m_pActivePane->GetContainer() && !m_pActivePane->IsHidden())
        {
            ShowPaneMenu(m_pActivePane);
            return 0;
        }
    }
    return ::DefWindowProcA(m_hWnd, WM_SYSCOMMAND, wParam, lParam);
}

LRESULT CXTPDockingPaneManager::OnDestroyMessage(WPARAM, LPARAM)
{
    // Flags are cleared and the site is unregistered from the thread's keyboard hook when the
    // window is destroyed.
    m_nKeyboardFlags = 0;
    CXTPDockingPaneKeyboardHook::GetThreadHook()->SetupKeyboardHook(this, FALSE);
    return 0;
}

void CXTPDockingPaneManager::SetKeyboardNavigation(int nFlags)
{
    // Nonzero flags register this manager with the hook and 0 unregisters it; the flags are stored
    // afterwards.
    CXTPDockingPaneKeyboardHook::GetThreadHook()->SetupKeyboardHook(this, nFlags != 0);
    m_nKeyboardFlags = nFlags;
}

// Accessibility.

BEGIN_INTERFACE_MAP(CXTPDockingPaneManager, CWnd)
    INTERFACE_PART(CXTPDockingPaneManager, IID_IAccessible, m_xAccessible)
    INTERFACE_PART(CXTPDockingPaneManager, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

LRESULT CXTPDockingPaneManager::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Only the client object is served here; all others go to default processing.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return Default();
    const LRESULT lResult = LresultFromObject(IID_IAccessible, wParam, &m_xAccessible);
    return SUCCEEDED(lResult) ? lResult : Default();
}

HRESULT CXTPDockingPaneManager::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

HRESULT CXTPDockingPaneManager::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = m_pLayout ? static_cast<long>(m_pLayout->GetPaneList().size()) : 0;
    return S_OK;
}

HRESULT CXTPDockingPaneManager::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    const long nChild = GetAccessibleChildId(&varChild);
    // Ids outside 1 to the pane count, including CHILDID_SELF, are rejected.
    if (!m_pLayout || nChild < 1 || nChild > static_cast<long>(m_pLayout->GetPaneList().size()))
        return E_INVALIDARG;
    CXTPDockingPane* pPane = m_pLayout->GetPaneList()[static_cast<size_t>(nChild - 1)].pPane;
    return pPane->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispChild));
}

HRESULT CXTPDockingPaneManager::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    // Name, role, state and location answer only for the manager itself.
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = XTPAllocAccessibleString("XTPDockingPaneManager");
    return S_OK;
}

HRESULT CXTPDockingPaneManager::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PROPERTYPAGE;
    return S_OK;
}

HRESULT CXTPDockingPaneManager::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    pvarState->lVal = 0;
    return S_OK;
}

HRESULT CXTPDockingPaneManager::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                   VARIANT varChild)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    // The location is taken from a fixed 10-by-10 rectangle at the origin, not from the window.
    return XTPDockingAccessibleLocation(RECT{0, 0, 10, 10}, pxLeft, pyTop, pcxWidth, pcyHeight);
}
