/*
 * Keeps the solution tree's items and the project records in step. Each item owns a TreeItemData
 * naming its kind and project, and an item's place among its siblings is the index of its record.
 * A record is found by counting siblings, then confirming that the record there still carries the
 * item's label. AddProjectItems builds a project's items from its records, and the add and delete
 * functions change a record and its item together, touching neither when the two disagree.
 */
#include "DesignTree.h"

#include "ProtocolCodes.h"
#include "RecordLookup.h"

using Item = DesignTree::Item;

const char kRootLabel[] = "'Lantrove': Project(s)";

namespace {

// The data records the item's kind, its project and that project's location, so later commands can
// reach the records from the item alone.
std::unique_ptr<TreeItemData> ItemData(int kind, ProjectRecord* project, const std::string& location)
{
    auto data = std::make_unique<TreeItemData>();
    data->kind = kind;
    data->project = project;
    data->location = location;
    return data;
}

Item AppendItem(DesignTree& tree, Item parent, const std::string& label, int kind, ProjectRecord& project)
{
    return tree.Append(parent, label, ItemData(kind, &project, project.location), TreeImage(kind));
}

void AddFieldItems(DesignTree& tree, Item parent, const std::vector<FieldRecord>& fields, int kind,
                   ProjectRecord& project)
{
    for (const FieldRecord& field : fields)
        AppendItem(tree, parent, field.name.str(), kind, project);
}

} // namespace

// Head fields, packet fields and any unknown kind share image 5.
int TreeImage(int kind)
{
    switch (kind)
    {
    case TREE_ROOT: return 0;
    case TREE_PROJECT: return 1;
    case TREE_HEAD_FOLDER: return 2;
    case TREE_PACKET_FOLDER: return 3;
    case TREE_PACKET: return 4;
    default: return 5;
    }
}

// Counts the siblings before item, starting at its parent's first child: the third child gives 2.
// An item missing from its parent's children gives the number of children.
int SiblingPosition(const DesignTree& tree, Item item)
{
    int position = 0;
    for (Item sibling = tree.FirstChild(tree.Parent(item)); sibling && sibling != item;
         sibling = tree.NextSibling(sibling))
        ++position;
    return position;
}

ItemRecord LocateRecord(const DesignTree& tree, Item item)
{
    ItemRecord where;
    const TreeItemData* data = item ? tree.Data(item) : nullptr;
    if (!data)
        return where;
    where.kind = data->kind;
    where.project = data->project;
    switch (data->kind)
    {
    // A packet's index is its place under the Packet folder, and PacketAt must confirm the label
    // there before found is set.
    case TREE_PACKET:
        where.packetIndex = SiblingPosition(tree, item);
        where.found = data->project && PacketAt(*data->project, where.packetIndex, tree.Label(item));
        return where;
    case TREE_HEAD_FIELD:
    case TREE_PACKET_FIELD:
    {
        if (!data->project)
            return where;
        std::vector<FieldRecord>* list = &data->project->head;
        // A packet field's list belongs to its parent packet, located like a packet item by
        // position and label; a null list leaves found false.
        if (data->kind == TREE_PACKET_FIELD)
        {
            Item packet = tree.Parent(item);
            where.packetIndex = SiblingPosition(tree, packet);
            list = FieldListAt(*data->project, where.packetIndex, tree.Label(packet));
        }
        where.fieldIndex = SiblingPosition(tree, item);
        where.found = list && FieldAt(*list, where.fieldIndex, tree.Label(item));
        return where;
    }
    // The root needs no project; project and folder items count as found while they point at one.
    default:
        where.found = data->kind == TREE_ROOT || data->project;
        return where;
    }
}

Item AddProjectItems(DesignTree& tree, Item root, ProjectRecord& project)
{
    Item projectItem = AppendItem(tree, root, project.name.str(), TREE_PROJECT, project);
    Item head = AppendItem(tree, projectItem, "Head", TREE_HEAD_FOLDER, project);
    AddFieldItems(tree, head, project.head, TREE_HEAD_FIELD, project);
    Item packets = AppendItem(tree, projectItem, "Packet", TREE_PACKET_FOLDER, project);
    // The packets first, then their fields: a tree control that looks a
    // parent up among the items made before it finds each packet early.
    std::vector<Item> packetItems;
    packetItems.reserve(project.packets.size());
    for (const PacketRecord& packet : project.packets)
        packetItems.push_back(AppendItem(tree, packets, packet.name.str(), TREE_PACKET, project));
    // The indexes line up because one item was pushed per packet; a packet whose item came back
    // null gets no field items.
    for (std::size_t i = 0; i < packetItems.size(); ++i)
        if (packetItems[i])
            AddFieldItems(tree, packetItems[i], project.packets[i].fields, TREE_PACKET_FIELD, project);
    return projectItem;
}

Item AddPacketItem(DesignTree& tree, Item packetFolder, const PacketRecord& packet)
{
    const TreeItemData* data = packetFolder ? tree.Data(packetFolder) : nullptr;
    if (!data || data->kind != TREE_PACKET_FOLDER || !data->project)
        return nullptr;
    // The record goes in before the item, so the new item's sibling position equals its index,
    // packets.size() - 1.
    data->project->packets.push_back(packet);
    return tree.Append(packetFolder, packet.name.str(), ItemData(TREE_PACKET, data->project, data->location),
                       TreeImage(TREE_PACKET));
}

Item AddFieldItem(DesignTree& tree, Item parent, const FieldRecord& field)
{
    const TreeItemData* data = parent ? tree.Data(parent) : nullptr;
    if (!data || !data->project)
        return nullptr;
    std::vector<FieldRecord>* list = nullptr;
    int kind = TREE_HEAD_FIELD;
    // The Head folder takes header fields, and a packet item takes fields of the packet its
    // position and label confirm; any other parent gives a null list and nothing is added.
    if (data->kind == TREE_HEAD_FOLDER)
    {
        list = &data->project->head;
    }
    else if (data->kind == TREE_PACKET)
    {
        list = FieldListAt(*data->project, SiblingPosition(tree, parent), tree.Label(parent));
        kind = TREE_PACKET_FIELD;
    }
    if (!list)
        return nullptr;
    list->push_back(field);
    return tree.Append(parent, field.name.str(), ItemData(kind, data->project, data->location), TreeImage(kind));
}

bool DeletePacketItem(DesignTree& tree, Item packet)
{
    ItemRecord where = LocateRecord(tree, packet);
    if (!where.found || where.kind != TREE_PACKET)
        return false;
    where.project->packets.erase(where.project->packets.begin() + where.packetIndex);
    tree.Delete(packet);
    return true;
}

bool DeleteFieldItem(DesignTree& tree, Item field)
{
    ItemRecord where = LocateRecord(tree, field);
    if (!where.found || (where.kind != TREE_HEAD_FIELD && where.kind != TREE_PACKET_FIELD))
        return false;
    std::vector<FieldRecord>& list = where.kind == TREE_HEAD_FIELD
                                         ? where.project->head
                                         : where.project->packets[static_cast<std::size_t>(where.packetIndex)].fields;
    list.erase(list.begin() + where.fieldIndex);
    tree.Delete(field);
    return true;
}
