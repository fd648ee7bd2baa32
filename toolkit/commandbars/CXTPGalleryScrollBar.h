#pragma once

#include "CRect.h"
#include "XTPScrollBarGeometry.h"

class CXTPCommandBar;
class CXTPControlGalleryPaintManager;

// Looks of a gallery scroll bar.
enum XTPScrollBarLook
{
    xtpScrollLookDefault = 0,   // chosen by the theme
    xtpScrollLookClassic = 1,
    xtpScrollLookFlat = 2,
    xtpScrollLookThemed = 3,
    xtpScrollLookButtons = 4,   // up, down and popup buttons of a gallery with its own popup
    xtpScrollLookSkinned = 5
};

// A window-less scroll bar drawn inside a control. The owner tells where it
// lies, what it scrolls and how to redraw it, and carries out the scroll
// codes; the bar keeps its calculated parts, the part under the mouse, and
// tracks a press on one of its parts under the owner window's capture.
class CXTPGalleryScrollBar
{
public:
    enum
    {
        kTimerRepeat = 23345
    };

    CXTPGalleryScrollBar() = default;
    virtual ~CXTPGalleryScrollBar() = default;
    CXTPGalleryScrollBar(const CXTPGalleryScrollBar&) = delete;
    CXTPGalleryScrollBar& operator=(const CXTPGalleryScrollBar&) = delete;

    // The owner operations, in slot order.
    virtual BOOL IsScrollBarEnabled() const = 0;
    virtual CXTPCommandBar* GetParentCommandBar() const = 0;
    virtual CRect GetScrollBarRect() = 0;
    virtual void GetScrollInfo(XTPScrollRange& range) = 0;
    virtual void DoScroll(int nCode, int nPos) = 0;
    virtual void RedrawScrollBar() = 0;
    virtual void CalcScrollBarInfo(const CRect& rc, XTPScrollBarInfo& info, const XTPScrollRange& range);
    virtual CXTPControlGalleryPaintManager* GetScrollBarPaintManager() const = 0;

    // Recalculates the parts from the owner's rectangle and range.
    void CalcScrollBarInfo();
    const XTPScrollBarInfo& GetScrollBarInfo() const { return m_info; }
    // The part under a point of the owner window (an XTPScrollHit).
    int HitTestScrollBar(CPoint point) const;
    // Follows the mouse over the bar for its hot part; redraws on a change.
    void SetHotPart(int nHit);
    int GetHotPart() const { return m_info.nHotPart; }
    int GetPressedPart() const { return m_info.nPressedPart; }
    BOOL IsVertical() const { return m_bVertical; }
    int GetLook() const { return m_nLook; }
    void SetLook(int nLook) { m_nLook = nLook; }

    // The press on a part at the point of hWnd's client area: arrows and page
    // areas repeat on timer 23345 while the cursor stays on them; the thumb
    // (or, with Shift, a page area) follows the cursor. Ends on the button's
    // release, the capture's loss or a quit, which is posted again.
    void PerformTrackInit(HWND hWnd, CPoint point, BOOL bShift);

    // The rectangle within which a dragged thumb follows the cursor.
    CRect GetThumbDragRect() const;

protected:
    void TrackPart(HWND hWnd, int nHit);
    void TrackThumb(HWND hWnd, CPoint point, BOOL bCentre);
    // One message of a tracking loop; FALSE ends the loop.
    BOOL NextTrackMessage(HWND hWnd, MSG& msg);

    XTPScrollBarInfo m_info;
    BOOL m_bVertical = TRUE;
    int m_nLook = xtpScrollLookDefault;
    BOOL m_bTracking = FALSE;
};
