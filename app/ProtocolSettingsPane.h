#pragma once

// The toolkit's layout modes come before the framework's macros of the same names.
#include "XTPControlLayout.h"

#include "CXTPPropertyGrid.h"
#include "CXTPToolBar.h"

// The window of pane 702: toolbar 4001 over four property grids (project,
// packet, field, empty) of which one is shown. Filling and editing them is
// Application II's.
class CProtocolSettingsPane : public CWnd
{
    DECLARE_DYNAMIC(CProtocolSettingsPane)

public:
    enum Grid { GridProject, GridPacket, GridField, GridEmpty, GridCount };

    // Shows one grid and hides the other three.
    void ShowGrid(Grid grid);
    CXTPPropertyGrid& GetGrid(Grid grid) { return m_grids[grid]; }
    CXTPToolBar& GetToolBar() { return m_wndToolBar; }

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateGrids();
    void FillProjectGrid();
    void FillPacketGrid();
    void FillFieldGrid();

    CXTPPropertyGrid m_grids[GridCount];
    CXTPToolBar m_wndToolBar;
};
