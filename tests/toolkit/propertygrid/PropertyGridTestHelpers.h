#pragma once

#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridItem.h"

#include <functional>
#include <vector>

// The window that holds the grids, as the application's settings pane
// does: it receives the grid notifications and records them. The owner's
// answers to the edit notifications can be set per test.
class CTestGridHost : public CWnd
{
public:
    struct Notification
    {
        WPARAM nCode;
        LPARAM lParam;
        CXTPPropertyGridItem* pItem;  // the item the notification is about, when any
        CString strValue;             // the edit record's text (11, 12, 13)
    };

    BOOL CreateHost(int x, int y, int cx, int cy);
    // The codes received, optionally only those of the list.
    std::vector<WPARAM> Codes(std::initializer_list<WPARAM> filter = {}) const;
    void Clear() { m_notifications.clear(); }

    std::vector<Notification> m_notifications;
    BOOL m_bRefuseRequest = FALSE;   // cancel code 11
    BOOL m_bRefuseCommit = FALSE;    // cancel code 12
    CString m_strReplaceCommit;      // text put into code 12's record when not empty
    std::function<void(const Notification&)> m_onValueChanged;  // on code 3

protected:
    LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The grids the application's settings pane builds, item by item.
void BuildProjectGrid(CXTPPropertyGrid& grid);
void BuildFieldGrid(CXTPPropertyGrid& grid);

// Real input through SendInput; each step pumps the test thread's messages.
void MoveCursorTo(CPoint ptScreen);
void ClickAt(CPoint ptScreen);
void DoubleClickAt(CPoint ptScreen);
// Press, the moves and the release queued at once, then pumped: for
// presses that run a modal loop of their own (buttons, the splitter).
// bEscape presses Escape before the release.
void DragQueued(CPoint ptFrom, std::initializer_list<CPoint> moves, BOOL bEscape = FALSE);
// A click at ptClick and a move on to ptAway, queued at once and then
// pumped: the press is handled with the pointer already away.
void ClickThenMoveAwayQueued(CPoint ptClick, CPoint ptAway);
void PressKey(WORD vk, BOOL bShift = FALSE, BOOL bAlt = FALSE);
// Characters as the keyboard types them (letters, digits, some punctuation).
void TypeText(const char* lpszText);
void Pump();

// The screen point at the middle of a part of the item's row: the name
// column, or the value column left of any buttons.
CPoint NamePoint(CXTPPropertyGridItem* pItem);
CPoint ValuePoint(CXTPPropertyGridItem* pItem);

// The screen's pixel.
COLORREF ScreenPixel(CPoint ptScreen);
// Writes the window's screen area as a PNG; FALSE on failure.
BOOL SaveWindowPng(HWND hWnd, const char* lpszFileName);
