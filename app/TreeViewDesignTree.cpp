/*
 * Implements the design tree over a tree-view control by sending tree-view messages to m_hWndTree.
 * Items are HTREEITEM handles carried in the abstract Item type, and each item's TreeItemData
 * pointer sits in the item's lParam. Append hands the data to the control only when the insert
 * succeeds. Delete takes the data back for the whole subtree before the items themselves go. The
 * two confirmation helpers ask the user first and run the deletion only after OK.
 */
#include "TreeViewDesignTree.h"

#include "AppMessageBox.h"
#include "DialogChecks.h"

#include <commctrl.h>

namespace {

// The conversion is a plain cast, so a null Item gives a null handle.
HTREEITEM Handle(DesignTree::Item item) { return static_cast<HTREEITEM>(item); }

bool AskWarning(HWND hWndOwner, const std::string& question)
{
    // True only when the box returns IDOK; any other answer gives false.
    return AppMessageBox(hWndOwner, question, "WARNING!", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

} // namespace

DesignTree::Item CTreeViewDesignTree::Parent(Item item) const
{
    return TreeView_GetParent(m_hWndTree, Handle(item));
}

DesignTree::Item CTreeViewDesignTree::FirstChild(Item item) const
{
    // A null item stands for the tree itself, so its first child is the control's root item and a
    // walk can start from nullptr.
    return item ? TreeView_GetChild(m_hWndTree, Handle(item)) : TreeView_GetRoot(m_hWndTree);
}

DesignTree::Item CTreeViewDesignTree::NextSibling(Item item) const
{
    return TreeView_GetNextSibling(m_hWndTree, Handle(item));
}

std::string CTreeViewDesignTree::Label(Item item) const
{
    // The buffer size goes to cchTextMax, so a longer label comes back cut and still terminated. A
    // failed get leaves the empty string.
    char text[260] = "";  // names hold at most 255 characters
    TVITEMA tvi = {};
    tvi.mask = TVIF_TEXT | TVIF_HANDLE;
    tvi.hItem = Handle(item);
    tvi.pszText = text;
    tvi.cchTextMax = sizeof(text);
    ::SendMessageA(m_hWndTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return text;
}

int CTreeViewDesignTree::Image(Item item) const
{
    TVITEMA tvi = {};
    tvi.mask = TVIF_IMAGE | TVIF_HANDLE;
    tvi.hItem = Handle(item);
    ::SendMessageA(m_hWndTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    // If the get fails, the zeroed struct gives image 0.
    return tvi.iImage;
}

TreeItemData* CTreeViewDesignTree::Data(Item item) const
{
    TVITEMA tvi = {};
    tvi.mask = TVIF_PARAM | TVIF_HANDLE;
    tvi.hItem = Handle(item);
    // A failed get gives nullptr.
    if (!::SendMessageA(m_hWndTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)))
        return nullptr;
    return reinterpret_cast<TreeItemData*>(tvi.lParam);
}

DesignTree::Item CTreeViewDesignTree::Append(Item parent, const std::string& label, std::unique_ptr<TreeItemData> data,
                                             int image)
{
    TVINSERTSTRUCTA insert = {};
    // A null parent appends at the top level, after the existing root items.
    insert.hParent = parent ? Handle(parent) : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(label.c_str());
    insert.item.iImage = insert.item.iSelectedImage = image;
    // The control keeps only the raw pointer, and the unique_ptr still owns the data until the
    // insert is known to have worked.
    insert.item.lParam = reinterpret_cast<LPARAM>(data.get());
    auto item = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(m_hWndTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    // On a failed insert the data is not released, so the unique_ptr frees it on return and a null
    // item comes back.
    if (item)
        data.release();  // the item owns it now
    return item;
}

void CTreeViewDesignTree::ReleaseData(HTREEITEM item)
{
    // Children go first, recursively, so every item of the subtree has its data freed.
    for (HTREEITEM child = TreeView_GetChild(m_hWndTree, item); child;
         child = TreeView_GetNextSibling(m_hWndTree, child))
        ReleaseData(child);
    // The unique_ptr deletes the data when the function returns, which is after the lParam below
    // has been set to 0. A later Data call then finds nullptr and not a dangling pointer.
    std::unique_ptr<TreeItemData> data(Data(item));
    TVITEMA tvi = {};
    tvi.mask = TVIF_PARAM | TVIF_HANDLE;
    tvi.hItem = item;
    tvi.lParam = 0;
    ::SendMessageA(m_hWndTree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

void CTreeViewDesignTree::Delete(Item item)
{
    // The data first: the deletion moves the selection, and the selection
    // change that runs then must find no released data.
    ReleaseData(Handle(item));
    // Deleting the item also removes its children, whose data ReleaseData has already freed.
    TreeView_DeleteItem(m_hWndTree, Handle(item));
}

void CTreeViewDesignTree::SetLabel(Item item, const std::string& label)
{
    TVITEMA tvi = {};
    tvi.mask = TVIF_TEXT | TVIF_HANDLE;
    tvi.hItem = Handle(item);
    tvi.pszText = const_cast<char*>(label.c_str());
    ::SendMessageA(m_hWndTree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

void CTreeViewDesignTree::SetImage(Item item, int image)
{
    TVITEMA tvi = {};
    tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    tvi.hItem = Handle(item);
    tvi.iImage = tvi.iSelectedImage = image;
    ::SendMessageA(m_hWndTree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

bool ConfirmDeletePacket(HWND hWndOwner, DesignTree& tree, DesignTree::Item packet)
{
    // The question is asked before anything changes, and && keeps the deletion from running unless
    // the answer was OK.
    return AskWarning(hWndOwner, DeletePacketQuestion(tree.Label(packet))) && DeletePacketItem(tree, packet);
}

bool ConfirmDeleteField(HWND hWndOwner, DesignTree& tree, DesignTree::Item field)
{
    return AskWarning(hWndOwner, DeleteFieldQuestion(tree.Label(field))) && DeleteFieldItem(tree, field);
}
