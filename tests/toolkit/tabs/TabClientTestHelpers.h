#pragma once

#include "CMDIFrameWnd.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPTabClientWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A document frame that may answer the tab caption message and counts the
// WM_CLOSE it receives.
class CTabTestChild : public CMDIChildWnd
{
public:
    CString m_strTabCaption;  // answered to XTPM_TABCAPTION when not empty

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The application's main frame as far as the tab client sees it: command
// bars, and the tab client attached as the application attaches it. A
// handler of XTPM_TABCLICK may run the test's action when the MDI client
// is pressed.
class CTabTestFrame : public CXTPMDIFrameWnd
{
public:
    CXTPTabClientWnd m_wndTabClient;
    std::function<void()> m_onTabClick;
    LRESULT m_nTabClickAnswer = 0;        // non-zero consumes the click
    std::vector<HWND> m_createdTabs;      // the children of XTPM_TABCREATED's items
    std::vector<UINT> m_commands;  // WM_COMMAND ids that reached the frame's own map

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// One popup bar the tab client showed: the flags and the ids of the visible
// controls after the bar's layout preparation.
struct ShownPopup
{
    UINT nFlags = 0;
    std::vector<int> ids;
    std::vector<std::string> captions;
};

// A visible frame at the top left of the display with theme 4 command bars
// and the tab client attached with groups, tooltip mode 1, icons off, new
// tabs first and flags 0xB. Popup bars go to a fake tracker that records
// them and answers m_nPopupChoice.
class TabClientTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CTabTestChild* AddChild(LPCTSTR lpszTitle);
    CXTPTabClientWnd& Client() { return m_pFrame->m_wndTabClient; }
    HWND MDIClient() const { return m_pFrame->m_hWndMDIClient; }
    // Captions of all tabs in overall order, joined by "|".
    std::string Captions() const;
    // The tab's centre in screen coordinates.
    CPoint TabCentre(CXTPTabManagerItem* pItem) const;
    CPoint ClientToScreenPoint(CPoint pt) const;
    // Pumps until cond holds or a generous bound passes; the cond's result.
    bool PumpUntil(const std::function<bool()>& cond);
    // A real left-button drag from one screen point to another, with a
    // step in between; the final release is sent unless bRelease is FALSE.
    void Drag(CPoint ptFrom, CPoint ptTo, BOOL bRelease = TRUE);
    // Waits for the press that SendInput made to arrive at the MDI client.
    bool TakeButtonDown(MSG& msg);

    CTabTestFrame* m_pFrame = nullptr;
    std::vector<ShownPopup> m_popups;
    UINT m_nPopupChoice = 0;
};

void SendMouseInput(DWORD dwFlags, CPoint ptScreen = CPoint(0, 0));
