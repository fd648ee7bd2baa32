#pragma once

#include "CString.h"

class CXTPCommandBarList;

// Limits a stored layout must keep to; a layout beyond them is refused.
namespace XTPLayoutLimits
{
// Popup bars opened one from another, counted from a bar of the list.
const int kMaxPopupDepth = 16;
// Icon and button sizes.
const int kMaxIconExtent = 256;
// Widths, heights and borders.
const int kMaxExtent = 32767;
// Rows a combo box's list shows.
const int kMaxDropDownItems = 1000;
} // namespace XTPLayoutLimits

// Checks a loaded layout whole before it is restored: every bar's type
// fits its class, toolbars sit at an edge or float, toolbar ids and popup
// ids are unique, every control's type fits its class, sizes are in range,
// every "CommandBarId" names a loaded popup bar, and no popup bar opens
// itself again or lies deeper than kMaxPopupDepth. FALSE with the reason.
BOOL XTPValidateLoadedLayout(CXTPCommandBarList* pList, CString& strReason);
