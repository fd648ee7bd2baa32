#include "SolutionPane.h"

#include "AfxWindowMessages.h"
#include "AppResourceIds.h"
#include "CGdiObject.h"
#include "CModuleState.h"
#include "ProtocolCodes.h"
#include "XTPBitmapFunctions.h"

IMPLEMENT_DYNCREATE(COfficeTreeCtrl, CTreeCtrl)
IMPLEMENT_DYNAMIC(CSolutionPane, CWnd)

HTREEITEM COfficeTreeCtrl::InsertItemWithData(LPCTSTR lpszLabel, int nImage, HTREEITEM hParent,
                                              const TreeItemData& data)
{
    HTREEITEM hItem = InsertItem(lpszLabel, nImage, nImage, hParent, TVI_LAST);
    if (!hItem)
        return nullptr;
    m_itemData.push_back(std::make_unique<TreeItemData>(data));
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(m_itemData.back().get()));
    return hItem;
}

TreeItemData* COfficeTreeCtrl::GetData(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<TreeItemData*>(GetItemData(hItem)) : nullptr;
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
