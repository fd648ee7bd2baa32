#pragma once

#include "COleDropTarget.h"
#include "CXTPAccessibilityBase.h"
#include "CXTPDockingPaneElement.h"
#include "CXTPTabManager.h"

// Caption buttons, by id (their tooltips are the string resources).
enum XTPDockingPaneCaptionButtonId
{
    CaptionButtonAutoHide = 9456,
    CaptionButtonClose = 9457,
    CaptionButtonMaximize = 9458,
    CaptionButtonRestore = 9459,
    CaptionButtonMenu = 9460
};

// The window that shows a group of panes: a caption band with the selected
// pane's title and caption buttons, the selected pane's window below it and
// a tab strip when the group has more than one pane. It turns clicks into
// docking operations and makes the manager's active pane follow the focus.
// Windowless until its first pane arrives in a live layout; the window goes
// with the last pane, the object with its last reference.
class CXTPDockingPaneTabbedContainer : public CWnd,
                                       public CXTPDockingPaneElement,
                                       public CXTPTabManager,
                                       public CXTPAccessibilityBase
{
public:
    explicit CXTPDockingPaneTabbedContainer(CXTPDockingPaneLayout* pLayout);
    ~CXTPDockingPaneTabbedContainer() override;

    void Init(CXTPDockingPane* pPane, CWnd* pSite);
    void AddPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE);
    CXTPDockingPane* GetSelected() const { return m_pSelectedPane; }
    BOOL IsActive() const { return m_bActive; }
    BOOL IsCaptionVisible() const;
    void SetCaptionVisible(BOOL bShow);
    int HitTestTab(CPoint pt) const;
    CXTPDockingPane* GetPaneAt(int nIndex) const;
    void ShowContainer(BOOL bSetFocus);
    void Maximize();
    void Restore();
    BOOL IsMaximizable() const;
    BOOL IsOtherMaximized() const;
    // Creates the window under the site when a live layout needs it.
    BOOL EnsureWindow();
    void SwapPanes(CXTPDockingPane* pFirst, CXTPDockingPane* pSecond);

    virtual void SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE, BOOL bNotify = TRUE);
    virtual BOOL IsCaptionVertical() const;
    virtual BOOL IsTabsVisible() const;
    virtual void OnCaptionLButtonDown(CPoint ptScreen);
    virtual BOOL IsPointInDragArea(CRect rect, CPoint pt) const;
    virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
    virtual void CopyFrom(CXTPDockingPaneTabbedContainer* pSource, CXTPDockingPaneCloneMap* pMap,
                          DWORD dwIgnoredOptions);
    virtual void UpdateTabs();
    // Tooltips: a caption button's string resource, else the tab's title.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;

    // Element.
    BOOL ContainsPane(const CXTPDockingPaneElement* pElement) const override;
    void FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list) override;
    void GetMinMaxInfo(MINMAXINFO* pInfo) const override;
    BOOL IsEmpty() const override { return m_arrChildren.empty(); }
    BOOL IsHidden() const override;
    HWND GetWindowHandle() const override { return m_hWnd; }
    void OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout) override;
    void OnFocusChanged() override;
    void SetDockingSite(CWnd* pSite) override;
    void InvalidatePane(BOOL bRelayout) override;
    void OnParentContainerChanged(CXTPDockingPaneElement* pContainer) override;
    BOOL DoPropExchange(CXTPPropExchange* pPX) override;
    CXTPDockingPaneElement* Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                  DWORD dwIgnoredOptions = 0) override;
    void RemovePane(CXTPDockingPaneElement* pElement) override;
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) override;
    void Release() override { InternalRelease(); }
    void AddRef() override { InternalAddRef(); }

    // Tab manager.
    void Reposition() override;
    CXTPTabPaintManager* GetPaintManager() const override;
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    BOOL DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) override;

    // The caption button under a client point, or null.
    CXTPDockingPaneCaptionButton* HitTestCaptionButton(CPoint pt) const;
    CXTPDockingPaneCaptionButton* FindCaptionButton(int nID) const;

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnLButtonUpMessage(WPARAM, LPARAM);
    LRESULT OnLButtonDblClkMessage(WPARAM, LPARAM);
    LRESULT OnRButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnMouseLeaveMessage(WPARAM, LPARAM);
    LRESULT OnCaptureChangedMessage(WPARAM, LPARAM);
    LRESULT OnSetCursorMessage(WPARAM, LPARAM);
    LRESULT OnHelpHitTest(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
    // Every message is offered to the manager's tooltip controller first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Accessibility: a page tab list whose first child is the selected
    // pane's window and whose further children are the panes.
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_INTERFACE_MAP()
    void PostNcDestroy() override {}

private:
    // Switches tabs while an OLE drag hovers over them.
    class CDropTarget : public COleDropTarget
    {
    public:
        explicit CDropTarget(CXTPDockingPaneTabbedContainer* pOwner) : m_pOwner(pOwner) {}
        DWORD OnDragOver(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

    private:
        CXTPDockingPaneTabbedContainer* m_pOwner;
    };

    void FocusSelectedPane();
    void EndTabDrag();
    void FreezeSizes();
    // The client rectangle without the caption band and tab strip.
    CRect GetPaneClientRect(CRect rc, BOOL bApply);
    void LayoutPanes(const CRect& rcClient, BOOL bWithParams);

    BOOL m_bActive = FALSE;
    BOOL m_bShowCaption = TRUE;
    int m_nLock = 0;
    BOOL m_bReposition = FALSE;
    CXTPDockingPane* m_pSelectedPane = nullptr;
    CXTPDockingPane* m_pDraggedPane = nullptr;
    std::vector<CRect> m_arrTabRects;
    std::unique_ptr<CDropTarget> m_pDropTarget;
    BOOL m_bMaximized = FALSE;
    BOOL m_bTrackingLeave = FALSE;
};
