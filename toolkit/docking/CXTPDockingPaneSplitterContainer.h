#pragma once

#include "CXTPDockingPaneElement.h"

class CXTPDockingPaneSplitterContainer;

// The bar between two neighbouring children of a splitter container, or one
// of the four client-margin bars (no container). Dragging it moves the
// docking sizes of the two children beside it.
class CXTPDockingPaneSplitterWnd : public CWnd
{
public:
    CXTPDockingPaneSplitterWnd() = default;

    BOOL Create(CXTPDockingPaneSplitterContainer* pContainer, CXTPDockingPaneElement* pFirst,
                CXTPDockingPaneElement* pSecond);
    BOOL Create(CXTPDockingPaneManager* pManager, BOOL bHorizontalBar);
    BOOL IsHorizontalBar() const { return m_bHorizontalBar; }
    // The range the bar's leading edge may take and the union of the two
    // neighbours (screen coordinates); FALSE when the range is empty.
    BOOL GetTrackLimits(CRect& rcLimit, CRect& rcUnion) const;
    // New docking sizes of the neighbours for a bar at rcBar (screen).
    void ApplyDrag(const CRect& rcBar, const CRect& rcUnion);
    CXTPDockingPaneSplitterContainer* GetContainer() const { return m_pContainer; }
    CXTPDockingPaneManager* GetManager() const { return m_pManager; }

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnSetCursorMessage(WPARAM, LPARAM);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateBarWindow(CWnd* pParent);
    // The drag with the bar following the mouse (tracker drag off).
    void TrackLive(CPoint ptScreen, const CRect& rcLimit, const CRect& rcUnion);

    CXTPDockingPaneSplitterContainer* m_pContainer = nullptr;
    CXTPDockingPaneElement* m_pFirst = nullptr;
    CXTPDockingPaneElement* m_pSecond = nullptr;
    CXTPDockingPaneManager* m_pManager = nullptr;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bHorizontalBar = FALSE;
};

// Lays its children out side by side (horizontal) or stacked, with a bar
// between every two neighbours that show something. The child holding the
// client area takes what the others leave.
class CXTPDockingPaneSplitterContainer : public CCmdTarget, public CXTPDockingPaneElement
{
public:
    explicit CXTPDockingPaneSplitterContainer(CXTPDockingPaneLayout* pLayout);
    ~CXTPDockingPaneSplitterContainer() override;

    void Init(CXTPDockingPaneElement* pChild, BOOL bHorizontal, CWnd* pSite);
    void AddChild(CXTPDockingPaneElement* pElement, CXTPDockingPaneElement* pNeighbour = nullptr, BOOL bAfter = TRUE);
    void ReplaceChild(CXTPDockingPaneElement* pOld, CXTPDockingPaneElement* pNew);
    void UpdateSplitters();
    void FreezeSizes();
    BOOL IsHorizontal() const { return m_bHorizontal; }
    void FindChildren(int nType, std::vector<CXTPDockingPaneElement*>& list) const;
    const std::vector<std::unique_ptr<CXTPDockingPaneSplitterWnd>>& GetSplitters() const { return m_arrSplitters; }
    // The rectangle pElement would take among the non-empty children,
    // placed beside pNeighbour, in rect.
    CRect GetChildPlace(CXTPDockingPaneElement* pElement, CXTPDockingPaneElement* pNeighbour, BOOL bAfter,
                        CRect rect) const;
    virtual CXTPDockingPaneSplitterWnd* CreateSplitterWindow() { return new CXTPDockingPaneSplitterWnd(); }

    BOOL ContainsPane(const CXTPDockingPaneElement* pElement) const override;
    void FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list) override;
    void GetMinMaxInfo(MINMAXINFO* pInfo) const override;
    BOOL IsEmpty() const override { return ChildrenEmpty(); }
    void OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout) override;
    void OnChildContainerChanged(CXTPDockingPaneElement* pChild) override;
    void OnParentContainerChanged(CXTPDockingPaneElement* pContainer) override;
    BOOL DoPropExchange(CXTPPropExchange* pPX) override;
    CXTPDockingPaneElement* Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                  DWORD dwIgnoredOptions = 0) override;
    void RemovePane(CXTPDockingPaneElement* pElement) override;
    void Release() override { InternalRelease(); }
    void AddRef() override { InternalAddRef(); }

private:
    void AttachChild(CXTPDockingPaneElement* pElement);
    // The rule of sharing rect's length among the listed children.
    static void ShareSizes(CXTPDockingPaneManager* pManager, const std::vector<CXTPDockingPaneElement*>& children,
                           CRect rect, BOOL bHorizontal, BOOL bUpdateDockingSize,
                           std::vector<struct XTPDockingSpan>& spans);

    std::vector<std::unique_ptr<CXTPDockingPaneSplitterWnd>> m_arrSplitters;
    BOOL m_bHorizontal = FALSE;
    BOOL m_bInLayout = FALSE;
};
