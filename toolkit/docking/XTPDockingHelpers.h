#pragma once

#include "CRect.h"
#include "CXTPDockingPaneElement.h"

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
