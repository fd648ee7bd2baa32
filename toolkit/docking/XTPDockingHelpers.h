#pragma once

#include "CRect.h"
#include "CXTPDockingPaneElement.h"

#include <functional>

// The client point of a mouse message (signed: left of or above the window
// the coordinates are negative).
inline CPoint XTPDockingPointFromLParam(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Holds a reference on a reference-counted node for a scope, so that an
// owner's answer to a notification cannot delete it meanwhile.
class CXTPDockingElementHold
{
public:
    explicit CXTPDockingElementHold(CXTPDockingPaneElement* pElement) : m_pElement(pElement)
    {
        if (m_pElement)
            m_pElement->AddRef();
    }
    ~CXTPDockingElementHold()
    {
        if (m_pElement)
            m_pElement->Release();
    }
    CXTPDockingElementHold(const CXTPDockingElementHold&) = delete;
    CXTPDockingElementHold& operator=(const CXTPDockingElementHold&) = delete;

private:
    CXTPDockingPaneElement* m_pElement;
};

// The live drag of a splitter bar that belongs to hWnd: with the mouse
// captured, every move puts the bar's start (left, or top when !bHorz) at
// the pointer less nOffset, kept within [nMin, nMax], and runs onMove when
// the bar moved. Pending paints go first on every pass; the button's
// release, Escape or a lost capture ends the drag, and what was applied
// stays. WM_QUIT is posted again and ends it too.
void XTPDockingTrackLive(HWND hWnd, BOOL bHorz, int nOffset, int nMin, int nMax, CRect& rcBar,
                         const std::function<void()>& onMove);
