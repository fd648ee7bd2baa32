#pragma once

#include "CList.h"
#include "CTabCtrl.h"
#include "CXTThemeManager.h"

#include <memory>
#include <vector>

class CDocument;
class CFrameWnd;
class CToolTipCtrl;
class CView;
class CXTTabCtrlButtons;
struct CCreateContext;

// Messages the control sends its owner: wParam the control's id, lParam the
// control's CTabCtrl object.
enum
{
    TabCtrlSelChangeMessage = 0x2740,
    TabCtrlSelChangingMessage = 0x2741
};

// One tab and its page.
struct CXTTabCtrlItem
{
    int nTabIndex = 0;
    CWnd* pWnd = nullptr;  // the page
    CString strLabel;
    CString strToolTip;
    CString strCaption;    // shown: the label or its shortened form
    DWORD dwStyle = 0;     // the page's styles when it was added
    DWORD dwExStyle = 0;
    int nImage[4] = {-1, -1, -1, -1};
};

// The window-independent behaviour of the XT tab control: pages per tab
// (views made from a run-time class, or any child window), one shown at a
// time in the page area, tooltips per tab, keyboard switching, shortened
// captions and cooperation with a frame's active view. The look comes from
// the XT theme manager.
class CXTTabCtrlBase : public CXTThemeManagerClient
{
public:
    CXTTabCtrlBase();
    ~CXTTabCtrlBase() override;

    void OnThemeChanged() override;

    virtual BOOL InitControl();
    virtual void GetChildRect(CRect* pRect) const;
    virtual void PadCaption(CString& strCaption);
    virtual void OnPreSubclass();
    virtual BOOL OnPreCreate(CREATESTRUCTA* pcs);
    virtual void UpdateFont();
    virtual CToolTipCtrl* GetToolTips() const;
    virtual void SetToolTips(CToolTipCtrl* pWndTip);
    virtual BOOL AddToolTip(int nTabIndex, LPCTSTR lpszText);
    virtual BOOL UpdateTipText(CRuntimeClass* pViewClass, LPCTSTR lpszText);
    virtual BOOL UpdateTipText(int nIndex, LPCTSTR lpszText);
    virtual BOOL ResetToolTips();
    virtual BOOL EnableToolTipsImpl(BOOL bEnable);
    virtual BOOL AddView(LPCTSTR lpszLabel, CRuntimeClass* pViewClass, CDocument* pDoc = nullptr,
                         CCreateContext* pContext = nullptr, int nIndex = -1, int nIconIndex = -1);
    // The insert fails for no valid position: the record is dropped and the
    // answer is FALSE.
    virtual BOOL AddControl(LPCTSTR lpszLabel, CWnd* pWnd, int nIndex = -1, int nIconIndex = -1);
    virtual CWnd* GetView(CRuntimeClass* pViewClass) const;
    virtual CWnd* GetView(int nIndex) const;
    virtual CWnd* GetActiveView() const;
    virtual void ActivateView(CWnd* pWnd);
    virtual void SetActiveView(CRuntimeClass* pViewClass);
    virtual void SetActiveView(CWnd* pWnd);
    virtual void SetActiveView(int nIndex);
    virtual void DeleteView(CRuntimeClass* pViewClass, BOOL bDestroyWnd = TRUE);
    virtual void DeleteView(CWnd* pWnd, BOOL bDestroyWnd = TRUE);
    virtual void DeleteView(int nIndex, BOOL bDestroyWnd = TRUE);
    virtual CString GetViewName(CRuntimeClass* pViewClass) const;
    virtual CString GetViewName(int nIndex) const;
    virtual void ResizeChildren();
    virtual BOOL ResizeChild(HDWP* phDWP, CWnd* pWnd);
    virtual void ResizeChild(CWnd* pWnd);
    virtual void RemoveListItem(int nIndex, BOOL bDestroyWnd = TRUE);
    virtual BOOL DeleteAllViews(BOOL bDestroyWnd = TRUE);
    // (0, 0) stands for the cursor position.
    virtual int HitTest(CPoint pt) const;
    virtual BOOL IsChildView(CWnd* pWnd) const;
    virtual BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    virtual void SetContextMenu(UINT nMenuID, int nIndex = 0);
    virtual UINT GetContextMenuId() const { return m_nMenuID; }
    int GetContextMenuIndex() const { return m_nMenuIndex; }
    virtual void SetAutoInitialUpdate(BOOL bAuto) { m_bAutoInitialUpdate = bAuto; }
    virtual void OnSelChanging();
    virtual void OnSelChange();
    virtual CWnd* CreateView(CRuntimeClass* pViewClass, CDocument* pDocument, CCreateContext* pContext);
    virtual void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    virtual void UpdateCaptions();
    // The system control paints itself into the DC.
    virtual void PaintDefault(CDC* pDC) = 0;

    // Turns caption shortening on or off (off restores the labels).
    void EnableCaptionShortening(BOOL bEnable);
    void ShortenCaptions();
    void NextTab();
    void PreviousTab();
    // Keyboard switching: Ctrl+Tab, Ctrl+Shift+Tab, F6; TRUE when consumed.
    BOOL TranslateTabKeys(MSG* pMsg);
    // Offers a command to the active page first.
    BOOL RouteCommandToPage(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    CTabCtrl* GetTabCtrl() const { return m_pTabCtrl; }
    CXTTabCtrlButtons* GetNavigateButtons() const { return m_pNavBtns.get(); }
    int GetPageCount() const { return static_cast<int>(m_items.size()); }
    CXTTabCtrlItem* GetItemRecord(int nIndex) const;
    BOOL IsCaptionShortening() const { return m_bShortenCaptions; }

    BOOL m_bBoldFont = FALSE;       // the selected caption bold
    BOOL m_bXPBorder = TRUE;        // the look frames the page area

protected:
    // Binds the part to its window and makes the navigation buttons.
    void ImplAttach(CTabCtrl* pTabCtrl);
    CFrameWnd* GetFrame() const { return m_pParentFrame; }
    // The frame's active view goes back to the one saved, when it is still
    // a window and not a page, else to none.
    void RestoreSavedActiveView(BOOL bOnlyWhenActiveIsPage);

    BOOL m_bInitPending = TRUE;

private:
    int FindIndex(const CWnd* pWnd) const;
    int FindIndex(const CRuntimeClass* pViewClass) const;

    BOOL m_bShortenCaptions = FALSE;
    CTabCtrl* m_pTabCtrl = nullptr;
    std::unique_ptr<CXTTabCtrlButtons> m_pNavBtns;
    std::vector<std::unique_ptr<CXTTabCtrlItem>> m_items;
    int m_nMenuIndex = 0;
    UINT m_nMenuID = 0;
    BOOL m_bAutoInitialUpdate = FALSE;
    CWnd* m_pParentWnd = nullptr;
    CView* m_pLastActiveView = nullptr;
    CFrameWnd* m_pParentFrame = nullptr;
    int m_nPrevSelection = -1;
};

// The XT tab control: the system tab control driven by CXTTabCtrlBase and
// painted by the look of the XT theme in force.
class CXTTabCtrl : public CTabCtrl, public CXTTabCtrlBase
{
    DECLARE_DYNAMIC(CXTTabCtrl)

public:
    CXTTabCtrl();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual BOOL EnableToolTips(BOOL bEnable) { return EnableToolTipsImpl(bEnable); }
    void PaintDefault(CDC* pDC) override;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnDestroy();
    void OnWindowPosChangedMsg(WINDOWPOS* lpwndpos);
    BOOL OnSelChangingReflect(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnSelChangeReflect(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
