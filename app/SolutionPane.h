#pragma once

#include "CImageList.h"
#include "CTreeCtrl.h"
#include "ProtocolRecords.h"

class CProtocolSettingsPane;
class ProjectTabs;

// The solution tree: each item owns the TreeItemData in its item data
// (released with the item, also when the tree goes); the tree keeps the
// current project and the item selected last. A selection change makes the
// item's project current, brings its tabs to the front and shows its record
// in the settings pane.
class COfficeTreeCtrl : public CTreeCtrl
{
    DECLARE_DYNCREATE(COfficeTreeCtrl)

public:
    // Inserts an item at the end of its parent, with the data it stands for.
    HTREEITEM InsertItemWithData(LPCTSTR lpszLabel, int nImage, HTREEITEM hParent, const TreeItemData& data);
    // The data of an item; nullptr when it carries none.
    TreeItemData* GetData(HTREEITEM hItem) const;

    ProjectRecord* m_pCurrentProject = nullptr;  // not owned
    HTREEITEM m_hSelectedItem = nullptr;
    // Where a selection change shows the record and the project's tabs;
    // not owned, set by the frame. Nothing is shown while they are unset.
    CProtocolSettingsPane* m_pSettingsPane = nullptr;
    ProjectTabs* m_pProjectTabs = nullptr;
    // While set, selection changes are not handled (the frame removes
    // projects and selects once afterwards).
    BOOL m_bIgnoreSelection = FALSE;

protected:
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKillFocusReflect(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItemReflect(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The window of pane 701: the tree filling it, its image list from bitmap
// 131 and the root item.
class CSolutionPane : public CWnd
{
    DECLARE_DYNAMIC(CSolutionPane)

public:
    static constexpr UINT kTreeId = 255;
    static constexpr const char* kRootLabel = "'Lantrove': Project(s)";

    COfficeTreeCtrl m_wndTree;
    CImageList m_imlTree;
    HTREEITEM m_hRoot = nullptr;

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};
