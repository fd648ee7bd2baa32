#pragma once

#include "CXTPDockingPaneElement.h"

class CArchive;
class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneSplitterContainer;
class CXTPDockingPaneSplitterWnd;
class CXTPDockingPaneTabbedContainer;

// Where a pane came from: the tabbed containers it last sat in while
// floating and while docked, and the container it sat in most recently.
struct DockingPaneInfo
{
    CXTPDockingPane* pPane = nullptr;
    CXTPDockingPaneElement* pFloatingHolder = nullptr;
    CXTPDockingPaneElement* pDockingHolder = nullptr;
    CXTPDockingPaneElement* pLastHolder = nullptr;
};

// One complete arrangement: the pane tree under its top splitter, the pane
// list with the holders, every element it created (one reference each), the
// four auto-hide panels and the client-margin bars. A windowless layout
// (for loading and saving) creates no windows.
class CXTPDockingPaneLayout : public CCmdTarget
{
public:
    explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager);
    ~CXTPDockingPaneLayout() override;

    void Clear();
    BOOL IsLayoutValid() const;
    int GetPaneDirection(const CXTPDockingPaneElement* pElement) const;
    void HidePane(CXTPDockingPaneElement* pElement);
    void Compact();
    void OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout);
    // Loading builds into this layout, which must be a fresh one; FALSE for
    // damaged or inconsistent content (this layout is then of no use).
    BOOL DoPropExchange(CXTPPropExchange* pPX);
    void Serialize(CArchive& ar);

    CXTPDockingPaneManager* GetManager() const { return m_pManager; }
    CXTPDockingPaneSplitterContainer* GetTopContainer() const { return m_pTopContainer; }
    CXTPDockingPaneElement* GetClientContainer() const { return m_pClient; }
    std::vector<DockingPaneInfo>& GetPaneList() { return m_arrPanes; }
    const std::vector<CXTPDockingPaneElement*>& GetElementList() const { return m_arrElements; }
    CXTPDockingPaneAutoHidePanel* GetAutoHidePanel(int nSide) const;
    void SetAutoHidePanel(int nSide, CXTPDockingPaneAutoHidePanel* pPanel);
    BOOL IsWindowless() const { return m_bWindowless; }
    // A live layout creates the windows its containers need.
    void SetWindowless(BOOL bWindowless) { m_bWindowless = bWindowless; }
    DockingPaneInfo* FindPaneInfo(const CXTPDockingPane* pPane);
    void AddElement(CXTPDockingPaneElement* pElement) { m_arrElements.push_back(pElement); }
    // Windows of a layout turned live after loading: containers with panes
    // get theirs, splitters their bars.
    void CreateWindows();
    // Attached pane windows are parked under the manager window, so that
    // the containers' windows can go without them.
    void ParkPaneWindows();

private:
    friend class CXTPDockingPaneManager;
    BOOL Load(CXTPPropExchange* pPX);
    BOOL Save(CXTPPropExchange* pPX);
    void ReleaseElement(CXTPDockingPaneElement* pElement);
    BOOL IsNeeded(const CXTPDockingPaneElement* pElement) const;

    CXTPDockingPaneSplitterContainer* m_pTopContainer = nullptr;
    CXTPDockingPaneElement* m_pClient = nullptr;
    std::vector<DockingPaneInfo> m_arrPanes;
    std::vector<CXTPDockingPaneElement*> m_arrElements;
    CXTPDockingPaneAutoHidePanel* m_arrPanels[4] = {};
    std::unique_ptr<CXTPDockingPaneSplitterWnd> m_arrMarginBars[4];
    BOOL m_bWindowless = TRUE;
    CXTPDockingPaneManager* m_pManager;
};
