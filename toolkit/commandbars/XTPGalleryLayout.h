#pragma once

#include "CRect.h"
#include "CString.h"

#include <functional>
#include <vector>

// The arithmetic of a gallery: rows of items with label rows between
// groups, the scroll range over them, keyboard moves between items and the
// search by caption. Portable; the gallery control feeds it its items and
// keeps the result.

// One item as the layout sees it.
struct XTPGalleryLayoutItem
{
    CSize szItem;           // cx 0: the full width of the view
    BOOL bLabel = FALSE;
    CString strCaption;
    // Results.
    CRect rcItem;           // unscrolled; empty for a hidden label
    BOOL bBeginRow = FALSE;
};

// Keys the gallery moves by.
enum XTPGalleryKey
{
    xtpGalleryKeyTab,
    xtpGalleryKeyShiftTab,
    xtpGalleryKeyPageUp,
    xtpGalleryKeyPageDown,
    xtpGalleryKeyHome,
    xtpGalleryKeyEnd,
    xtpGalleryKeyLeft,
    xtpGalleryKeyRight,
    xtpGalleryKeyUp,
    xtpGalleryKeyDown
};

class CXTPGalleryLayout
{
public:
    enum
    {
        kLabelHeight = 19,  // a label row, one blank pixel below it
        kLabelAdvance = 20
    };

    // Case-insensitive comparison of the first nLength characters (the
    // control passes the system's CompareString).
    typedef std::function<BOOL(const CString& strCaption, const CString& strText, int nLength)> CompareFunc;

    // Places the items in rcItems; returns the content height.
    static int Layout(std::vector<XTPGalleryLayoutItem>& items, const CRect& rcItems, BOOL bShowLabels);

    // The scroll position clamped to 0 .. content - view (0 when the content
    // is shorter than the view).
    static int ClampScrollPos(int nPos, int nContentHeight, int nViewHeight);

    // The scroll position that shows item i wholly, from the current one.
    static int EnsureVisiblePos(const std::vector<XTPGalleryLayoutItem>& items, int nItem, int nScrollPos,
                                int nViewHeight, int nTop);

    // The next selectable (non-label, laid out) item from nStart in the
    // direction, nStart itself excluded; -1 when none. bWrap goes once
    // around the collection.
    static int NextSelectable(const std::vector<XTPGalleryLayoutItem>& items, int nStart, int nDirection,
                              BOOL bWrap);

    // The item that a key moves the hot item to; -1 when the key leaves the
    // gallery (the bar handles it). bRightToLeft swaps Left and Right.
    static int MoveByKey(const std::vector<XTPGalleryLayoutItem>& items, int nHot, XTPGalleryKey key,
                         int nViewHeight, int nViewWidth, BOOL bRightToLeft);

    // The first item after nStart (from 0 when out of range), wrapping once,
    // whose caption equals the text (bExact) or begins with it; -1 when
    // none or the text is empty.
    static int FindItem(const std::vector<XTPGalleryLayoutItem>& items, int nStart, const CString& strText,
                        BOOL bExact, const CompareFunc& compare);
};
