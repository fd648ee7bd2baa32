#pragma once

#include "ProtocolSettingsModel.h"

class CXTPPropertyGridItem;

// Puts what the model says of a grid into the grid's items (found by id
// under the category): each value, read-only state and, for list items,
// the choices. Values are stored without a change notification.
void SyncGridItems(CXTPPropertyGridItem& category, const ProtocolSettingsModel& model, SettingsGrid grid);
