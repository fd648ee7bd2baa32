#pragma once

#include "CFrameWnd.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPPropExchange.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Named values in memory, by section path ("Summary\Panes"), for the
// named form of the property exchange.
class CDockingTestExchange : public CXTPPropExchange
{
public:
    typedef std::map<std::string, std::string> CValues;

    CDockingTestExchange(CValues* pValues, BOOL bLoading, const std::string& strPath = "");
    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override;

private:
    CValues* m_pValues;
    std::string m_strPath;
};

// A frame arranged as the application arranges its own: the output pane
// (703) at the bottom, the solution explorer (701) at the left and the
// properties pane (702) to its right, theme 9, menu buttons on every pane;
// it creates pane windows when they are first shown and hides panes
// instead of closing them. Owned by the test (the object does not delete
// itself).
class CDockingTestFrame : public CFrameWnd
{
public:
    // Creates the visible frame at rc (screen) with its client window.
    BOOL Build(const CRect& rc);
    CXTPDockingPaneTabbedContainer* ContainerOf(int nPaneID);
    // A rectangle of a child window in the frame's client coordinates.
    CRect ChildRect(HWND hWnd) const;

    CXTPDockingPaneManager m_paneManager;
    CWnd m_wndClient;
    std::map<int, std::unique_ptr<CWnd>> m_paneWindows;
    std::vector<int> m_actions;   // action codes in the order heard
    int m_nVetoAction = -1;       // an action code the frame vetoes
    int m_nVetoDirection = -1;    // ActionDocking is vetoed only for this direction
    BOOL m_bHideOnClose = TRUE;

protected:
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()
};

// Moves the pointer to a screen point and clicks the left button there.
void ClickAt(CPoint ptScreen);
// Moves the pointer without clicking.
void MovePointerTo(CPoint ptScreen);
