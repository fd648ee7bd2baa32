#pragma once

#include "DesignTree.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

// The design tree over a tree-view control: items are HTREEITEMs, each
// item's TreeItemData lives in its lParam and is owned by it (released when
// the item is deleted through Delete).
class CTreeViewDesignTree : public DesignTree
{
public:
    explicit CTreeViewDesignTree(HWND hWndTree) : m_hWndTree(hWndTree) {}

    Item Parent(Item item) const override;
    Item FirstChild(Item item) const override;
    Item NextSibling(Item item) const override;
    std::string Label(Item item) const override;
    int Image(Item item) const override;
    TreeItemData* Data(Item item) const override;
    Item Append(Item parent, const std::string& label, std::unique_ptr<TreeItemData> data, int image) override;
    void Delete(Item item) override;
    void SetLabel(Item item, const std::string& label) override;
    void SetImage(Item item, int image) override;

private:
    void ReleaseData(HTREEITEM item);

    HWND m_hWndTree = nullptr;
};

// The delete commands' questions ("WARNING!", OK and Cancel); on OK the
// item's record and the item go. False when the user declined or the item
// does not match its record.
bool ConfirmDeletePacket(HWND hWndOwner, DesignTree& tree, DesignTree::Item packet);
bool ConfirmDeleteField(HWND hWndOwner, DesignTree& tree, DesignTree::Item field);
