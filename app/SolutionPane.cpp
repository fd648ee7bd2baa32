#include "SolutionPane.h"

#include "AfxWindowMessages.h"
#include "AppResourceIds.h"
#include "CGdiObject.h"
#include "CModuleState.h"
#include "ProtocolCodes.h"
#include "ProtocolSettingsPane.h"
#include "SolutionSelection.h"
#include "TreeViewDesignTree.h"
#include "XTPBitmapFunctions.h"

#include <commctrl.h>

namespace {

// The tabs of a tree not connected to the frame's tab client yet: none to
// show, and no file is opened.
class NoProjectTabs : public ProjectTabs
{
public:
    int GetItemCount() const override { return 0; }
    std::string GetItemCaption(int) const override { return {}; }
    void ShowItem(int, bool) override {}
    void SelectItem(int) override {}
    void OpenGeneratedFile(const std::string&) override {}
};

} // namespace

IMPLEMENT_DYNCREATE(COfficeTreeCtrl, CTreeCtrl)
IMPLEMENT_DYNAMIC(CSolutionPane, CWnd)

BEGIN_MESSAGE_MAP(COfficeTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelChanged)
    ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnKillFocusReflect)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMA, OnDeleteItemReflect)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

HTREEITEM COfficeTreeCtrl::InsertItemWithData(LPCTSTR lpszLabel, int nImage, HTREEITEM hParent,
                                              const TreeItemData& data)
{
    CTreeViewDesignTree tree(GetSafeHwnd());
    return static_cast<HTREEITEM>(tree.Append(hParent == TVI_ROOT ? nullptr : hParent, lpszLabel,
                                              std::make_unique<TreeItemData>(data), nImage));
}

TreeItemData* COfficeTreeCtrl::GetData(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<TreeItemData*>(GetItemData(hItem)) : nullptr;
}

void COfficeTreeCtrl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem;
    if (m_bIgnoreSelection || !GetData(hItem))
        return;
    // An edit still open in the grid belongs to the record shown so far.
    if (m_pSettingsPane)
        m_pSettingsPane->CommitPendingEdit();
    // Without a pane or tabs (not connected yet) the steps run on stand-ins.
    ProtocolSettingsModel unshown;
    NoProjectTabs noTabs;
    CTreeViewDesignTree tree(GetSafeHwnd());
    SolutionSelection selection{m_pCurrentProject, m_hSelectedItem};
    OnTreeSelectionChanged(tree, hItem, selection, m_pSettingsPane ? m_pSettingsPane->GetModel() : unshown,
                           m_pProjectTabs ? *m_pProjectTabs : noTabs);
    m_pCurrentProject = selection.currentProject;
    m_hSelectedItem = hItem;
    if (m_pSettingsPane)
        m_pSettingsPane->ShowModel(this, hItem);
    Invalidate(TRUE);
}

// Losing the focus changes nothing; the result 1 is the tree's answer.
void COfficeTreeCtrl::OnKillFocusReflect(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 1;
}

// The handles kept of a deleted item are forgotten; data the item still
// carries (an item deleted other than through the design tree) is released.
void COfficeTreeCtrl::OnDeleteItemReflect(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const TVITEMA& item = reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemOld;
    if (item.hItem == m_hSelectedItem)
        m_hSelectedItem = nullptr;
    if (m_pSettingsPane)
        m_pSettingsPane->OnTreeItemDeleted(item.hItem);
    delete reinterpret_cast<TreeItemData*>(item.lParam);
}

// The control deletes its items as it goes, each with its TVN_DELETEITEM,
// which releases the item's data: walking the items first would ask the
// control about each one, and under Wine every question searches all items.
void COfficeTreeCtrl::OnDestroy()
{
    m_hSelectedItem = nullptr;
    m_pCurrentProject = nullptr;
    Default();
}

BEGIN_MESSAGE_MAP(CSolutionPane, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

int CSolutionPane::OnCreate(LPCREATESTRUCTA lpcs)
{
    (void)lpcs;
    if (Default() == -1)
        return -1;
    if (m_wndTree.GetSafeHwnd())
        return 0;
    const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (!m_wndTree.Create(style, CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    m_wndTree.ModifyStyleEx(0, WS_EX_STATICEDGE);
    m_wndTree.ModifyStyle(0, TVS_NOTOOLTIPS);

    CBitmap bitmap;
    if (bitmap.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_TREE_LIST))) &&
        m_imlTree.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1))
    {
        m_imlTree.Add(&bitmap, GetBitmapPixel(&bitmap, 0, 0));
        m_wndTree.SetImageList(m_imlTree.GetSafeHandle(), TVSIL_NORMAL);
    }
    TreeItemData root;
    root.kind = TREE_ROOT;
    m_hRoot = m_wndTree.InsertItemWithData(kRootLabel, 0, TVI_ROOT, root);
    return 0;
}

void CSolutionPane::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    if (m_wndTree.GetSafeHwnd())
        m_wndTree.MoveWindow(CRect(0, 0, cx, cy));
}

void CSolutionPane::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    if (m_wndTree.GetSafeHwnd())
        m_wndTree.SetFocus();
}
