#pragma once

#include "CMiniFrameWnd.h"
#include "CXTPDockingPaneElement.h"

class CXTPDockingPane;
class CXTPDockingPaneSplitterContainer;
class CXTPDockingPaneTabbedContainer;

// The small frame in which undocked panes float. It holds one splitter
// container (its top container) and keeps its title and its Close command
// in step with the panes inside. A collapsed frame shows only its caption
// and unrolls while the mouse is over it. The layout owns the object:
// destroying the window does not delete it.
class CXTPDockingPaneMiniWnd : public CMiniFrameWnd, public CXTPDockingPaneElement
{
public:
    explicit CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* pLayout);
    ~CXTPDockingPaneMiniWnd() override;

    // Fills a new frame with pElement (a bare pane gets a tabbed container).
    void Init(CXTPDockingPaneElement* pElement, CRect rc);
    virtual void CopyFrom(CXTPDockingPaneMiniWnd* pSource, CXTPDockingPaneCloneMap* pMap);
    // Creates the window on rc, pulled onto its monitor's work area first.
    virtual BOOL CreateFrame(CRect rc);
    virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
    virtual BOOL OnCaptionButtonDown(CXTPDockingPaneCaptionButton* pButton);
    virtual void UpdateTransparency();
    // Tooltips of a themed frame: the caption button's string resource.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;

    void RecalcLayout(BOOL bNotify = TRUE) override;
    void CloseFrame();
    void UpdateFrameStyle();
    CXTPDockingPane* GetSinglePane() const;
    // TRUE as soon as the owner vetoes nAction for one of the frame's panes.
    BOOL NotifyAllPanes(int nAction);
    void ToggleCollapse();
    void ExpandOnHover();
    BOOL IsCollapsed() const { return m_bCollapsed; }
    BOOL IsActive() const { return m_bActive; }
    BOOL IsCloseAllowed() const { return m_bCloseAllowed; }
    BOOL IsUnrolled() const { return m_bUnrolled; }
    BOOL IsRollingUp() const { return m_bRollingUp; }
    int GetCurrentStep() const { return m_nStep; }
    int GetAnimationSteps() const { return m_nSteps; }
    int GetExpandedHeight() const { return m_nExpandedHeight; }
    CXTPDockingPaneSplitterContainer* GetTopContainer() const { return m_pTopContainer; }
    void GetTabbedContainers(std::vector<CXTPDockingPaneTabbedContainer*>& list) const;

    // Element.
    void InvalidateElement() override;
    void FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list) override;
    HWND GetWindowHandle() const override { return m_hWnd; }
    BOOL IsEmpty() const override;
    void OnFocusChanged() override;
    void OnChildContainerChanged(CXTPDockingPaneElement* pChild) override;
    void InvalidatePane(BOOL bRelayout) override;
    BOOL DoPropExchange(CXTPPropExchange* pPX) override;
    CXTPDockingPaneElement* Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                  DWORD dwIgnoredOptions = 0) override;
    void RemovePane(CXTPDockingPaneElement* pElement) override;
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) override;
    void Release() override;
    void AddRef() override { InternalAddRef(); }

    enum
    {
        kTimerIdle = 1,
        kTimerHover = 2345,
        kTimerRoll = 3
    };

protected:
    LRESULT OnIdleUpdate(WPARAM, LPARAM);
    LRESULT OnTimerMessage(WPARAM, LPARAM);
    LRESULT OnCloseMessage(WPARAM, LPARAM);
    LRESULT OnSetFocusMessage(WPARAM, LPARAM);
    LRESULT OnGetMinMaxInfoMessage(WPARAM, LPARAM);
    LRESULT OnNcLButtonDblClkMessage(WPARAM, LPARAM);
    LRESULT OnNcRButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnNcLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnSizingMessage(WPARAM, LPARAM);
    LRESULT OnNcMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnSizeMessage(WPARAM, LPARAM);
    LRESULT OnDestroyMessage(WPARAM, LPARAM);
    LRESULT OnNcCalcSizeMessage(WPARAM, LPARAM);
    LRESULT OnNcPaintMessage(WPARAM, LPARAM);
    LRESULT OnNcActivateMessage(WPARAM, LPARAM);
    LRESULT OnNcHitTestMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
    // Every message is offered to the manager's tooltip controller first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}

public:
    // The themed frame's hit test of a screen point, given the default
    // result: sizing borders 3 pixels wide, the caption band, else nowhere.
    LRESULT ThemedHitTest(CPoint ptScreen, LRESULT nDefault) const;
    // The visible caption button under a screen point, or null.
    CXTPDockingPaneCaptionButton* CaptionButtonAt(CPoint ptScreen) const;

private:
    BOOL IsThemed() const;
    void Collapse();
    void SetAnimatedHeight(BOOL bRaise);
    void SetCloseItem(BOOL bEnable);

    BOOL m_bActive = FALSE;
    CXTPDockingPaneSplitterContainer* m_pTopContainer = nullptr;
    BOOL m_bCloseAllowed = FALSE;
    int m_nExpandedHeight = 0;
    int m_nSteps = 8;
    int m_nStep = 0;
    int m_nIdleCountdown = 0;
    BOOL m_bCollapsed = FALSE;
    BOOL m_bUnrolled = FALSE;
    BOOL m_bRollingUp = FALSE;
    BOOL m_bRelayoutPending = FALSE;
    BOOL m_bInRecalc = FALSE;
};
