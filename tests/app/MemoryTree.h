/*
 * Implements DesignTree with nodes held in memory under a hidden root, m_top, that is never handed
 * out as an item. Items are Node pointers cast back by Of, so every Item passed in must come from
 * this tree. Each node owns its children and its data through unique_ptr, which makes a deletion
 * free the whole subtree. Navigation reads the parent's child vector directly.
 */
#pragma once

#include "DesignTree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A tree in memory with the tree control's rules: items appended at the end
// of their parent, a deletion takes the children and their data.
class MemoryTree : public DesignTree
{
public:
    struct Node
    {
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        std::string label;
        int image = -1;
        std::unique_ptr<TreeItemData> data;
    };

    // Top-level nodes point to m_top but report nullptr, matching the null parent that FirstChild
    // and Append accept for the top level.
    Item Parent(Item item) const override { return Of(item)->parent == &m_top ? nullptr : Of(item)->parent; }
    Item FirstChild(Item item) const override
    {
        const Node* node = item ? Of(item) : &m_top;
        return node->children.empty() ? nullptr : node->children.front().get();
    }
    Item NextSibling(Item item) const override
    {
        // Finds this item among its parent's children by a linear search and returns the next one,
        // or nullptr for the last child.
        const auto& siblings = Of(item)->parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [item](const auto& n) { return n.get() == item; });
        return ++it == siblings.end() ? nullptr : it->get();
    }
    std::string Label(Item item) const override { return Of(item)->label; }
    int Image(Item item) const override { return Of(item)->image; }
    TreeItemData* Data(Item item) const override { return Of(item)->data.get(); }
    Item Append(Item parent, const std::string& label, std::unique_ptr<TreeItemData> data, int image) override
    {
        Node* owner = parent ? Of(parent) : &m_top;
        auto node = std::make_unique<Node>();
        node->parent = owner;
        node->label = label;
        node->image = image;
        node->data = std::move(data);
        owner->children.push_back(std::move(node));
        // The returned address stays valid after later appends because the vector holds
        // unique_ptrs, not the nodes themselves.
        return owner->children.back().get();
    }
    void Delete(Item item) override
    {
        auto& siblings = Of(item)->parent->children;
        // Erasing the unique_ptr destroys the node, its children and all their data recursively.
        siblings.erase(std::find_if(siblings.begin(), siblings.end(), [item](const auto& n) { return n.get() == item; }));
    }
    void SetLabel(Item item, const std::string& label) override { Of(item)->label = label; }
    void SetImage(Item item, int image) override { Of(item)->image = image; }

private:
    static Node* Of(Item item) { return static_cast<Node*>(item); }
    Node m_top;
};
