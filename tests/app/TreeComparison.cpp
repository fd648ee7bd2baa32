/*
 * Compares a DesignTree with the project records it should show, returning an empty string on a
 * match and otherwise the first difference, prefixed by where it was found. The walk follows the
 * tree and the records side by side: the root, then for each project its item, a Head folder with
 * a leaf per head field and a Packet folder with an item per packet whose children are its fields.
 * Comparison holds the tree and the last failure text; every check records a failure through Fail
 * and returns false, so the first difference ends the walk and later items are not examined.
 */
#include "TreeComparison.h"

#include "ProtocolCodes.h"

using Item = DesignTree::Item;

namespace {

struct Comparison
{
    // Held by reference, so the tree must outlive the Comparison.
    const DesignTree& tree;
    std::string difference;

    // Checks run in order: presence, label, data and kind, owning project, then the image
    // TreeImage gives for the kind; the first that fails names the difference.
    bool Matches(Item item, const std::string& label, int kind, const ProjectRecord* project, const std::string& where)
    {
        if (!item)
            return Fail(where + ": no item for " + label);
        if (tree.Label(item) != label)
            return Fail(where + ": label " + tree.Label(item) + " for " + label);
        const TreeItemData* data = tree.Data(item);
        if (!data || data->kind != kind)
            return Fail(where + ": kind of " + label);
        if (data->project != project)
            return Fail(where + ": project of " + label);
        if (tree.Image(item) != TreeImage(kind))
            return Fail(where + ": image of " + label);
        return true;
    }
    // Passes only when the sibling chain has ended, catching items beyond the records.
    bool NoMore(Item item, const std::string& where)
    {
        return item ? Fail(where + ": an item too many, " + tree.Label(item)) : true;
    }
    // Field items are leaves: any child under one is a difference, as are items left over after
    // the last field.
    bool Fields(Item parent, const std::vector<FieldRecord>& fields, int kind, const ProjectRecord* project,
                const std::string& where)
    {
        Item item = tree.FirstChild(parent);
        for (const FieldRecord& field : fields)
        {
            if (!Matches(item, field.name.str(), kind, project, where))
                return false;
            if (tree.FirstChild(item))
                return Fail(where + ": children under field " + field.name.str());
            item = tree.NextSibling(item);
        }
        return NoMore(item, where);
    }
    // Each failure overwrites the text, but every caller stops at the first false, so the first
    // difference is kept.
    bool Fail(std::string text)
    {
        difference = std::move(text);
        return false;
    }
};

} // namespace

std::string CompareTreeWithRecords(const DesignTree& tree, Item root, const std::vector<const ProjectRecord*>& projects)
{
    Comparison c{tree, {}};
    if (!c.Matches(root, kRootLabel, TREE_ROOT, nullptr, "root"))
        return c.difference;
    Item projectItem = tree.FirstChild(root);
    for (const ProjectRecord* project : projects)
    {
        std::string where = "project " + project->name.str();
        if (!c.Matches(projectItem, project->name.str(), TREE_PROJECT, project, where))
            return c.difference;
        Item head = tree.FirstChild(projectItem);
        if (!c.Matches(head, "Head", TREE_HEAD_FOLDER, project, where) ||
            !c.Fields(head, project->head, TREE_HEAD_FIELD, project, where + " header"))
            return c.difference;
        // The Packet folder must directly follow the Head folder.
        Item packets = tree.NextSibling(head);
        if (!c.Matches(packets, "Packet", TREE_PACKET_FOLDER, project, where))
            return c.difference;
        Item packetItem = tree.FirstChild(packets);
        for (const PacketRecord& packet : project->packets)
        {
            std::string packetWhere = where + " packet " + packet.name.str();
            if (!c.Matches(packetItem, packet.name.str(), TREE_PACKET, project, packetWhere) ||
                !c.Fields(packetItem, packet.fields, TREE_PACKET_FIELD, project, packetWhere))
                return c.difference;
            packetItem = tree.NextSibling(packetItem);
        }
        // After the packets no packet item may remain, and nothing may follow the Packet folder.
        if (!c.NoMore(packetItem, where + " packets") || !c.NoMore(tree.NextSibling(packets), where))
            return c.difference;
        projectItem = tree.NextSibling(projectItem);
    }
    // Its result is not needed: the difference stays empty when every item matched.
    c.NoMore(projectItem, "root");
    return c.difference;
}
