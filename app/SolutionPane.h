#pragma once

#include "CImageList.h"
#include "CTreeCtrl.h"
#include "ProtocolRecords.h"

#include <memory>
#include <vector>

// The solution tree: its items carry TreeItemData; it keeps the current
// project and the item selected last. Selecting items is Application II's.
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

private:
    std::vector<std::unique_ptr<TreeItemData>> m_itemData;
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
