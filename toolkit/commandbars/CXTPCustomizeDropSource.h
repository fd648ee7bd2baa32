#pragma once

#include "CCmdTarget.h"
#include "CRect.h"

#include <vector>

class CWnd;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;
class CXTPPopupBar;

// Runs the customize-mode drag of a control from one bar to another: one
// modal call that holds the mouse capture, follows the bar under the
// cursor, shows the copy, move or no-drop cursor and lets the bar under the
// cursor take the drop. Every bar window of the container registers here.
class CXTPCustomizeDropSource : public CCmdTarget
{
public:
    // Drag results.
    enum
    {
        dropNone = 0,    // released over no accepting bar
        dropCopy = 1,
        dropMove = 2,
        dropCancel = 5   // Esc, right button, lost capture, quit, or no move
    };
    // The cursors' resource ids.
    enum
    {
        IDC_COPY = 9105,
        IDC_MOVE = 9106,
        IDC_NODROP = 9107
    };

    explicit CXTPCustomizeDropSource(CXTPCommandBars* pCommandBars);
    ~CXTPCustomizeDropSource() override;

    void Register(CXTPCommandBar* pBar);
    void Unregister(CXTPCommandBar* pBar);
    BOOL IsRegistered(const CXTPCommandBar* pBar) const;

    // The drag of the control from the current cursor position; the result
    // above. A quit seen meanwhile is posted again and ends the drag; every
    // way out releases the capture and puts the arrow back.
    int DoDragDrop(CXTPControl* pControl, BOOL bCopyCursorAlways = FALSE);
    void UpdateCursor();

    // The window holding the capture (null: the command bars' site).
    void SetCaptureWindow(CWnd* pWnd) { m_pExplicitCapture = pWnd; }
    // The customize window, told of selection changes; set while it is open.
    CWnd* GetNotifyWindow() const { return m_pNotifyWindow; }
    void SetNotifyWindow(CWnd* pWnd) { m_pNotifyWindow = pWnd; }

    // The customize window's context popup (a reference is held; null
    // for none), shown by a right press on a control in customize mode.
    void SetContextMenu(CXTPPopupBar* pPopup);
    CXTPPopupBar* GetContextMenu() const { return m_pContextMenu; }
    // Shows the context popup at the screen point over the open popups,
    // for the customize window; nothing without a popup.
    void ShowContextMenu(CPoint ptScreen);

    CXTPCommandBar* GetTarget() const { return m_pTarget; }
    HCURSOR GetCopyCursor() const { return m_hCursorCopy; }
    HCURSOR GetMoveCursor() const { return m_hCursorMove; }
    HCURSOR GetNoDropCursor() const { return m_hCursorNoDrop; }

private:
    // bHeld: the button was down when the drag began.
    int RunLoop(bool bHeld);
    int Drop(int nResult);
    void TrackBarAt(CPoint ptScreen);
    void LeaveTarget();

    HWND m_hWndCapture = nullptr;
    CXTPControl* m_pControl = nullptr;
    BOOL m_bMove = FALSE;
    BOOL m_bCopyCursorAlways = FALSE;
    CXTPCommandBar* m_pTarget = nullptr;
    CWnd* m_pExplicitCapture = nullptr;
    CPoint m_ptStart;
    std::vector<CXTPCommandBar*> m_arrBars;  // in registration order, not owned
    CXTPCommandBars* m_pCommandBars;
    HCURSOR m_hCursorNoDrop = nullptr;
    HCURSOR m_hCursorMove = nullptr;
    HCURSOR m_hCursorCopy = nullptr;
    CWnd* m_pNotifyWindow = nullptr;
    CXTPPopupBar* m_pContextMenu = nullptr;  // reference held
};
