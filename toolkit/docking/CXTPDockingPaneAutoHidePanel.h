#pragma once

#include "CMiniFrameWnd.h"
#include "COleDropTarget.h"
#include "CXTPDockingPaneElement.h"
#include "CXTPTabManager.h"

class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneAutoHideWnd;
class CXTPDockingPaneTabbedContainer;

// One tab group of an auto-hide panel: a tab strip over one hidden
// container's panes, laid out and drawn by the panel.
class CXTPDockingPaneAutoHideGroup : public CXTPTabManager
{
public:
    explicit CXTPDockingPaneAutoHideGroup(CXTPDockingPaneAutoHidePanel* pPanel);

    void Reposition() override {}
    CXTPTabPaintManager* GetPaintManager() const override;
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    BOOL DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) override;
    int GetPosition() const override;

private:
    CXTPDockingPaneAutoHidePanel* m_pPanel;
};

// The row of tabs along one edge of the frame into which docked groups are
// hidden. Its children are hidden tabbed containers; pointing at a tab,
// clicking it or an OLE drag over it slides the container out in a sliding
// window. At most one sliding window is open in a layout.
class CXTPDockingPaneAutoHidePanel : public CWnd, public CXTPDockingPaneElement
{
public:
    explicit CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* pLayout);
    ~CXTPDockingPaneAutoHidePanel() override;

    virtual void RepositionPanel(CWnd* pParent, CRect* pRect, AFX_SIZEPARENTPARAMS* lpLayout);
    virtual void AddContainer(CXTPDockingPaneElement* pElement);
    virtual BOOL Create(CWnd* pParent);

    void ExpandPane(CXTPDockingPane* pPane, BOOL bActivate);
    void CloseSlidingWindow(BOOL bDelayed);
    void CloseAllSlidingWindows();
    CXTPDockingPane* HitTestPane(CPoint pt) const;
    void LayoutGroups(CDC* pDC, CRect rc);
    void PaintGroups(CDC* pDC);
    int GetStripThickness() const;
    DockingDirection GetSide() const { return m_side; }
    void SetSide(DockingDirection side) { m_side = side; }
    CXTPDockingPaneAutoHideWnd* GetSlidingWindow() const { return m_pSlidingWindow; }
    void ClearSlidingWindow(const CXTPDockingPaneAutoHideWnd* pWnd);
    const std::vector<std::unique_ptr<CXTPDockingPaneAutoHideGroup>>& GetGroups() const { return m_arrGroups; }
    void CopyFrom(CXTPDockingPaneAutoHidePanel* pSource, CXTPDockingPaneCloneMap* pMap);

    BOOL ContainsPane(const CXTPDockingPaneElement* pElement) const override;
    void FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list) override;
    BOOL IsEmpty() const override { return ChildrenEmpty(); }
    HWND GetWindowHandle() const override { return m_hWnd; }
    void OnChildContainerChanged(CXTPDockingPaneElement* pChild) override;
    void InvalidatePane(BOOL bRelayout) override;
    BOOL DoPropExchange(CXTPPropExchange* pPX) override;
    CXTPDockingPaneElement* Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                  DWORD dwIgnoredOptions = 0) override;
    void RemovePane(CXTPDockingPaneElement* pElement) override;
    void Release() override { InternalRelease(); }
    void AddRef() override { InternalAddRef(); }

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnMouseLeaveMessage(WPARAM, LPARAM);
    LRESULT OnMouseHoverMessage(WPARAM, LPARAM);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnRButtonDownMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
    void PostNcDestroy() override {}

private:
    class CDropTarget : public COleDropTarget
    {
    public:
        explicit CDropTarget(CXTPDockingPaneAutoHidePanel* pOwner) : m_pOwner(pOwner) {}
        DWORD OnDragOver(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

    private:
        CXTPDockingPaneAutoHidePanel* m_pOwner;
    };

    CXTPDockingPaneAutoHideWnd* m_pSlidingWindow = nullptr;
    DockingDirection m_side = DockLeft;
    std::vector<std::unique_ptr<CXTPDockingPaneAutoHideGroup>> m_arrGroups;
    std::unique_ptr<CDropTarget> m_pDropTarget;
    CRect m_rcLast;
};

// The window in which a hidden container slides out of its panel. Its inner
// edge is a 4-pixel splitter. Timers: 1 watch (100 ms), 2 slide-out and
// 3 slide-back steps (the animation interval), 4 delayed close (50 ms).
// Deletes itself once its window is gone and no reference is left.
class CXTPDockingPaneAutoHideWnd : public CMiniFrameWnd
{
public:
    CXTPDockingPaneAutoHideWnd(CXTPDockingPaneAutoHidePanel* pPanel, CXTPDockingPaneTabbedContainer* pContainer);

    enum TimerId
    {
        timerWatch = 1,
        timerSlideOut = 2,
        timerSlideBack = 3,
        timerClose = 4
    };
    static const int kLeaveTicks = 6;
    static int s_nAnimationIntervalMs;
    static int s_nAnimationDurationMs;

    void CloseWindow();
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void GetPaneMinMaxInfo(MINMAXINFO* pInfo, BOOL bAddSplitter) const;
    BOOL GetSplitterTrackBounds(CRect* pBounds, CRect* pSplitter) const;
    void ApplySplitterPosition(CRect rcSplitter, CRect rcArea);
    void AnimateStep();
    // Forgets the container and panel (the panel goes).
    void Detach();
    CXTPDockingPaneTabbedContainer* GetContainer() const { return m_pContainer; }
    BOOL IsCollapsing() const { return m_bCollapsing; }
    int GetStep() const { return m_nStep; }
    int GetLeaveCountdown() const { return m_nLeaveCountdown; }
    CRect GetFinalRect() const { return m_rcFinal; }

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnTimerMessage(WPARAM, LPARAM);
    LRESULT OnMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
    void PostNcDestroy() override;

private:
    void OnWatchTick();
    CXTPDockingPane* GetSelectedPane() const;
    CXTPDockingPaneManager* GetManager() const;

    CXTPDockingPaneTabbedContainer* m_pContainer;
    CXTPDockingPaneAutoHidePanel* m_pPanel;
    CXTPDockingPaneManager* m_pManager;
    DockingDirection m_side;
    BOOL m_bVertical;
    int m_nStep = 0;
    int m_nStepCount = 1;
    BOOL m_bCollapsing = FALSE;
    CRect m_rcFinal;
    int m_nLeaveCountdown = kLeaveTicks;
    BOOL m_bTracking = FALSE;
};
