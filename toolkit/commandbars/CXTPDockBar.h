#pragma once

// The control layout names its modes before the framework defines the same
// values as macros.
#include "XTPControlLayout.h"
#include "CControlBar.h"
#include "XTPDockRowLayout.h"

#include <vector>

class CXTPCommandBars;
class CXTPToolBar;

// One edge of the frame that holds docked toolbars in rows. Laid out by the
// frame (WM_SIZEPARENT): each bar of a row sits where it was dropped as far
// as the row allows, overlapping bars are pushed apart, and a row too long
// squeezes its bars from the last one back (a squeezed bar hides what no
// longer fits behind its expand button); bars that do not fit even then go
// to a further line. Every bar of a line is as thick as the line.
class CXTPDockBar : public CControlBar
{
    DECLARE_DYNAMIC(CXTPDockBar)

public:
    explicit CXTPDockBar(CXTPCommandBars* pCommandBars);

    // A child window of the frame named by its side ("xtpBarTop" ...),
    // the bar style (side and border bits) among its window style.
    BOOL Create(CWnd* pParent, DWORD dwBarStyle, UINT nID);

    BOOL IsVerticalDock() const { return (m_dwStyle & CBRS_ORIENT_VERT) != 0; }
    // The edge: top, bottom, left or right (as the bar positions), from the
    // window style.
    int GetPosition() const;
    // The edge a bar style names: top for its top-alignment or bottom-border
    // bit, else bottom, left, and right last.
    static int SideOfStyle(DWORD dwStyle);

    // Adds the bar at the start of the row at the client point, or in a new
    // row on the edge between rows; a new last row when none, or when
    // lpPoint is null.
    void DockCommandBar(CXTPToolBar* pBar, const POINT* lpPoint = nullptr);
    // Takes the bar out; FALSE when it was not here.
    BOOL RemoveCommandBar(CXTPToolBar* pBar);
    BOOL Contains(const CXTPToolBar* pBar) const;
    // The index of the bar's row, -1 when absent.
    int FindRow(const CXTPToolBar* pBar) const;
    int GetRowCount() const { return static_cast<int>(m_arrRows.size()); }
    const std::vector<CXTPToolBar*>& GetRow(int nRow) const { return m_arrRows[static_cast<size_t>(nRow)]; }

    // The dock bar's size for nLength pixels along its edge; with bCommit
    // the toolbars take their places and lay out their controls.
    CSize CalcDockBarSize(int nLength, BOOL bCommit);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Every bar that claims a whole row (flag 0x40) stands alone in it.
    void NormalizeRows();

protected:
    // The layout mode a bar of a row is measured in.
    DWORD RowMode(const CXTPToolBar* pBar) const;
    int LayoutRow(std::vector<CXTPToolBar*> bars, int nOffset, int nLength, BOOL bCommit);
    void PlaceRow(const std::vector<CXTPToolBar*>& bars, const std::vector<XTPDockRowItem>& items, int nOffset,
                  int nLength, int nThickness);
    void InsertBar(CXTPToolBar* pBar, const POINT* lpPoint);
    LRESULT OnSizeParentDock(LPARAM lParam);
    void PaintDockBar(HDC hDC);
    void PrintDockBar(HDC hDC, DWORD dwFlags);
    // A top dock bar with the container's menu bar taking a whole row.
    BOOL HoldsWholeRowMenuBar() const;

    CXTPCommandBars* m_pCommandBars;
    std::vector<std::vector<CXTPToolBar*>> m_arrRows;
};
