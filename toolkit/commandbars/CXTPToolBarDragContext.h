#pragma once

#include "CRect.h"

class CXTPToolBar;

// Moves a toolbar with the mouse (docking it at a frame edge or floating
// it), resizes a floating toolbar by an edge, and switches between docked
// and floating on a double click. Moving and resizing are modal: the
// toolbar captures the mouse and a message loop runs until the left button
// comes up or Escape is pressed (the toolbar stays where it is then).
class CXTPToolBarDragContext
{
public:
    explicit CXTPToolBarDragContext(CXTPToolBar* pBar);
    virtual ~CXTPToolBarDragContext() = default;
    CXTPToolBarDragContext(const CXTPToolBarDragContext&) = delete;
    CXTPToolBarDragContext& operator=(const CXTPToolBarDragContext&) = delete;

    // Moves the toolbar from the screen point until the button comes up.
    virtual void Move(CPoint point);
    // Resizes the floating toolbar by the edge of the sizing hit code.
    virtual void Resize(int nHitCode, CPoint point);
    // Docks a floating toolbar where it was docked last, or floats a docked
    // one; FALSE when the flags or the options forbid it.
    virtual BOOL ToggleDocking();
    // The capture loop of Move and Resize.
    virtual void Track();

    // One step of the loop for the mouse at the screen point.
    void MoveStep(CPoint point);
    void ResizeStep(CPoint point);
    // The resize step of a dialog bar: every named edge follows the mouse.
    void ResizeDialogBarStep(CPoint point);
    // The rectangle moved so that at least 10 pixels of it stay inside the
    // work area on each side.
    static CRect KeepOnScreen(CRect rc, const CRect& rcWork);

    // Written by the container when it docks the toolbar: the dock bar's
    // edge and the toolbar's rectangle in that dock bar's client area.
    void SetDocked(int nPosition, const CRect& rcDocked)
    {
        m_nDockPosition = nPosition;
        m_rcDocked = rcDocked;
    }
    int GetDockPosition() const { return m_nDockPosition; }
    const CRect& GetDockedRect() const { return m_rcDocked; }
    // The floating window's screen position; (0, 0) until the bar floated.
    CPoint GetFloatingPosition() const { return m_ptFloating; }
    void SetFloatingPosition(CPoint point) { m_ptFloating = point; }
    int GetMode() const { return m_nMode; }

protected:
    CXTPToolBar* m_pBar;
    int m_nMode = 0;  // 1 moving, 10 to 17 resizing by that hit code
    CPoint m_ptLast;
    int m_nDockPosition = 0;
    CRect m_rcDocked;
    CPoint m_ptFloating;
    CRect m_rcDocking;
    CRect m_rcFloating;
};
