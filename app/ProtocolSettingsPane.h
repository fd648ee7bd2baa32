#pragma once

// The toolkit's layout modes come before the framework's macros of the same names.
#include "XTPControlLayout.h"

#include "CXTPPropertyGrid.h"
#include "CXTPToolBar.h"
#include "ProtocolSettingsModel.h"

class CTreeCtrl;
class CXTPPropertyGridItem;

// The window of pane 702: toolbar 4001 over four property grids (project,
// packet, field, empty) of which one is shown. What they show, and what an
// edit writes into the records, is the settings model's; the pane puts the
// model's items into the visible grid, reports refusals and relabels the
// tree item of the record it shows.
class CProtocolSettingsPane : public CWnd
{
    DECLARE_DYNAMIC(CProtocolSettingsPane)

public:
    enum Grid { GridProject, GridPacket, GridField, GridEmpty, GridCount };

    // Shows one grid and hides the other three.
    void ShowGrid(Grid grid);
    CXTPPropertyGrid& GetGrid(Grid grid) { return m_grids[grid]; }
    CXTPToolBar& GetToolBar() { return m_wndToolBar; }

    // The model the tree's selection change shows records in.
    ProtocolSettingsModel& GetModel() { return m_model; }
    // Shows the model's grid with its values, states and choices; the tree
    // item is the one whose record it shows (relabelled by renames).
    void ShowModel(CTreeCtrl* pTree, HTREEITEM hItem);
    // A project changed by a dialog shows its new values when it is shown.
    void RefreshProject(ProjectRecord& project);
    // The empty grid, for a project that closes while it is shown.
    void ForgetProject(const ProjectRecord* pProject);
    // Ends an edit still open in a grid: its value goes to the record shown.
    void CommitPendingEdit();
    // The tree deleted an item: a shown item is no longer relabelled.
    void OnTreeItemDeleted(HTREEITEM hItem);

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateGrids();
    void FillProjectGrid();
    void FillPacketGrid();
    void FillFieldGrid();
    // Puts the model's visible grid on screen.
    void SyncVisibleGrid();

    CXTPPropertyGrid m_grids[GridCount];
    CXTPToolBar m_wndToolBar;
    CXTPPropertyGridItem* m_categories[GridCount] = {};
    ProtocolSettingsModel m_model;
    CTreeCtrl* m_pTree = nullptr;  // not owned
    HTREEITEM m_hShownItem = nullptr;
};
