#pragma once

#include "CMiniFrameWnd.h"
#include "CGdiObject.h"
#include "XTPDockingSwitcherLayout.h"

#include <memory>
#include <vector>

class CDC;
class CXTPDockingPaneManager;


// One line of the switcher: a pane or a window, with its row.
struct WindowSelectEntry
{
    RECT rect = {};          // the row in client coordinates
    void* pTarget = nullptr; // kind 0: the CXTPDockingPane; kinds 1 and 2: the HWND
    int nIndex = 0;
    int nColumn = 0;
    int nRow = 0;
    int nKind = SwitcherEntryPane;
};

// The window switcher: a popup listing the enabled panes and the open
// documents (MDI children in z-order, or the frame itself). Opened by the
// keyboard hook for Ctrl+Tab or Alt+F7, it stays while Ctrl is held; Tab
// and the arrows move the selection and releasing Ctrl activates it. The
// window is made and destroyed inside DoModal; the hook deletes the object.
class CXTPDockingPaneWindowSelect : public CMiniFrameWnd
{
    DECLARE_DYNCREATE(CXTPDockingPaneWindowSelect)

public:
    CXTPDockingPaneWindowSelect();
    ~CXTPDockingPaneWindowSelect() override;

    virtual CString GetEntryCaption(WindowSelectEntry* pEntry);
    virtual CString GetEntryDescription(WindowSelectEntry* pEntry);
    virtual CString GetEntryPath(WindowSelectEntry* pEntry);
    virtual BOOL BuildEntries();

    // FALSE when the window or its entries cannot be made (the key then
    // passes on); TRUE otherwise, whatever the user chose.
    BOOL DoModal();
    int GetEntryHeight(CDC* pDC);
    WindowSelectEntry* EntryFromPoint(CPoint pt) const;
    void SelectEntry(int nIndex);
    HWND GetMDIClient() const;
    // The key handling of WM_KEYDOWN and WM_SYSKEYDOWN; the hook routes Tab
    // here while the switcher is open.
    void OnSwitcherKey(UINT nChar);

    const std::vector<std::unique_ptr<WindowSelectEntry>>& GetEntries() const { return m_arrEntries; }
    WindowSelectEntry* GetSelected() const { return m_pSelected; }
    int GetFirstDocumentIndex() const { return m_nFirstDocument; }

    CXTPDockingPaneManager* m_pManager = nullptr;
    BOOL m_bPanesFirst = FALSE;  // opened by Alt+F7

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnKeyDownMessage(WPARAM, LPARAM);
    LRESULT OnKeyUpMessage(WPARAM, LPARAM);
    LRESULT OnKillFocusMessage(WPARAM, LPARAM);
    LRESULT OnCaptureChangedMessage(WPARAM, LPARAM);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnLButtonUpMessage(WPARAM, LPARAM);
    LRESULT OnMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
    // Keys sent to the switcher are its own: they do not go on to the
    // frames around it (an MDI frame would take Ctrl+Tab as its own).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    DECLARE_MESSAGE_MAP()
    // The object outlives its window.
    void PostNcDestroy() override {}

private:
    void Paint(CDC* pDC);
    XTPSwitcherLayout CurrentLayout() const;
    static BOOL IsNavigationKey(UINT nChar);
    BOOL IsModalLoopRunning() const { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

    std::vector<std::unique_ptr<WindowSelectEntry>> m_arrEntries;
    std::vector<std::pair<int, int>> m_arrColumns;
    WindowSelectEntry* m_pSelected = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    HCURSOR m_hArrowCursor = nullptr;
    int m_nFirstDocument = 0;
    int m_nPaneCount = 0;
    CString m_strPanesHeading;
    CString m_strDocumentsHeading;
    CFont m_fntNormal;
    CFont m_fntBold;
};
