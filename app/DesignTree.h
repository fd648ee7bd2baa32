#pragma once

#include "ProtocolRecords.h"

#include <memory>
#include <string>
#include <vector>

// The solution tree as the design commands see it: items with a label, an
// image and the TreeItemData they own, each appended at the end of its
// parent, so that tree order is record order. The tree control implements
// it; tests use a tree in memory.
class DesignTree
{
public:
    using Item = void*;  // an item handle; nullptr for none

    virtual ~DesignTree() = default;

    virtual Item Parent(Item item) const = 0;
    virtual Item FirstChild(Item item) const = 0;
    virtual Item NextSibling(Item item) const = 0;
    virtual std::string Label(Item item) const = 0;
    virtual int Image(Item item) const = 0;
    virtual TreeItemData* Data(Item item) const = 0;
    // Appends the item as the last child of parent (nullptr: top level); it
    // owns the data; the image is its normal and selected image.
    virtual Item Append(Item parent, const std::string& label, std::unique_ptr<TreeItemData> data, int image) = 0;
    // Deletes the item with its children, releasing their data.
    virtual void Delete(Item item) = 0;
    virtual void SetLabel(Item item, const std::string& label) = 0;
    virtual void SetImage(Item item, int image) = 0;
};

// The image of each item kind in the tree's image list.
int TreeImage(int kind);
// The label of the root item.
extern const char kRootLabel[];

// The item's position among its parent's children, from 0.
int SiblingPosition(const DesignTree& tree, DesignTree::Item item);

// Where the record of an item is: its project, and for packets and fields
// their indexes (-1 for a header field's packet). `found` is false when the
// item's label no longer names the record at its place: nothing may change.
struct ItemRecord
{
    bool found = false;
    int kind = -1;
    ProjectRecord* project = nullptr;
    int packetIndex = -1;
    int fieldIndex = -1;
};
ItemRecord LocateRecord(const DesignTree& tree, DesignTree::Item item);

// The project's items under the root: the project, "Head" with the header
// fields, "Packet" with the packets and their fields. One item per record.
DesignTree::Item AddProjectItems(DesignTree& tree, DesignTree::Item root, ProjectRecord& project);

// The commands' changes of records and items together. Each changes both or
// neither: an item that does not match its record changes nothing.
// A packet appended to the project of the "Packet" folder item.
DesignTree::Item AddPacketItem(DesignTree& tree, DesignTree::Item packetFolder, const PacketRecord& packet);
// A field appended to the header ("Head" item) or to the packet of a packet item.
DesignTree::Item AddFieldItem(DesignTree& tree, DesignTree::Item parent, const FieldRecord& field);
// The one record of the item goes, then the item with its children.
[[nodiscard]] bool DeletePacketItem(DesignTree& tree, DesignTree::Item packet);
[[nodiscard]] bool DeleteFieldItem(DesignTree& tree, DesignTree::Item field);
