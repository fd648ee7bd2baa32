/*
 * Copies a model's view of one grid into the property items under a category: it looks up each of
 * the grid's ids, then sets the value, read-only flag and list choices. Writes are skipped when
 * nothing differs, so unchanged items are left untouched.
 */
#include "SettingsGridSync.h"

#include "CXTPPropertyGridItem.h"

namespace {

bool SameChoices(const CXTPPropertyGridItemConstraints& constraints, const std::vector<std::string>& choices)
{
    // A different count means the lists differ; this also keeps the index loop below inside
    // `choices`.
    if (constraints.GetCount() != static_cast<int>(choices.size()))
        return false;
    // The order counts: {"a","b"} against {"b","a"} differs, and the list is rebuilt.
    for (int i = 0; i < constraints.GetCount(); ++i)
        if (choices[static_cast<std::size_t>(i)] != constraints.GetAt(i).GetString())
            return false;
    return true;
}

} // namespace

void SyncGridItems(CXTPPropertyGridItem& category, const ProtocolSettingsModel& model, SettingsGrid grid)
{
    CXTPPropertyGridItems* items = category.GetChilds();
    if (!items)
        return;
    for (int id : ProtocolSettingsModel::ItemIds(grid))
    {
        CXTPPropertyGridItem* item = items->FindItemById(static_cast<UINT>(id));
        // An id the category does not hold is skipped.
        if (!item)
            continue;
        const GridItemState& state = model.Item(id);
        if (item->GetValue().GetString() != state.value)
            item->SetValue(state.value.c_str());
        item->SetReadOnly(state.readOnly);
        CXTPPropertyGridItemConstraints* constraints = item->GetConstraints();
        // Items without a constraint list, and lists already equal, are not rebuilt.
        if (!constraints || SameChoices(*constraints, state.choices))
            continue;
        // The choices are rebuilt whole, in the model's order.
        constraints->RemoveAll();
        for (const std::string& choice : state.choices)
            constraints->AddConstraint(choice.c_str());
    }
}
