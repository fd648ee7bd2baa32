#pragma once

#include "CArray.h"
#include "CProcessLocal.h"
#include "CRect.h"

// What the mouse tracker asks of a command bar: of the popup bars it tracks
// and of the bar that last selected a control. The command bars implement it.
class CXTPTrackedBar
{
public:
    CXTPTrackedBar() = default;
    virtual ~CXTPTrackedBar() = default;
    CXTPTrackedBar(const CXTPTrackedBar&) = delete;
    CXTPTrackedBar& operator=(const CXTPTrackedBar&) = delete;

    virtual HWND GetTrackedHwnd() const = 0;
    // -2: not this bar; 1: inside; any other value: inside only when the
    // window under the point is a child of the bar.
    virtual int PtInBar(POINT ptScreen) = 0;
    // A mouse move in the bar's client coordinates.
    virtual void OnMouseMove(UINT nFlags, CPoint point) = 0;
    // Closes the popup; it leaves the tracker's list.
    virtual void EndTracking() = 0;
    virtual void ClearSelected() = 0;

    // Above 0 the popup is locked: it stays open when the user clicks
    // elsewhere in the popup chain.
    int m_nLockCount = 0;
};

// The thread's popup tracking: a WH_MOUSE thread hook and the popup bars
// open now. A click outside every tracked popup and every safe window
// closes them; moves elsewhere reach the popups so they can clear their hot
// items. Also watches one window for the mouse leaving it.
class CXTPMouseTracker : public CNoTrackObject
{
public:
    CXTPMouseTracker();
    ~CXTPMouseTracker() override;

    void AddTrackedPopup(CXTPTrackedBar* pPopup);
    // When the last goes, the cursor is set where it is, so windows under it
    // refresh their hover state.
    void RemoveTrackedPopup(CXTPTrackedBar* pPopup);
    void CloseAllTrackedPopups();
    void LockTrackedPopups(BOOL bLock);
    // When the first popup is locked, closes those that are not.
    void CloseUnlockedPopups();
    void AddSafeWindow(HWND hWnd) { m_safeWindows.Add(hWnd); }
    void RemoveSafeWindow(HWND hWnd);
    // Bars ignore the mouse while this is TRUE: popups are tracked and the
    // bar is null, locked, or not one of them.
    BOOL IsMouseBlocked(CXTPTrackedBar* pBar) const;
    static BOOL IsTopParentActive(HWND hWnd);
    // Posts WM_MOUSELEAVE to the window once the cursor leaves it or its top
    // window loses activation (checked every 50 ms).
    void TrackMouseLeave(HWND hWnd);
    // The check of the mouse-leave timer.
    void OnMouseLeaveTimer();

    INT_PTR GetTrackedCount() const { return m_trackedPopups.GetSize(); }
    CXTPTrackedBar* GetTrackedPopup(INT_PTR nIndex) const { return m_trackedPopups[nIndex]; }
    BOOL IsTracked(CXTPTrackedBar* pPopup) const;

    int m_nLock = 0;
    CXTPTrackedBar* m_pSelectedBar = nullptr;
    HWND m_hwndMouseLeave = nullptr;
    BOOL m_bPopupState = FALSE;
    BOOL m_bSwallowButtonUp = FALSE;

    // The mouse-leave timer.
    static const UINT_PTR kMouseLeaveTimer = 113341;

private:
    static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);
    static void CALLBACK MouseLeaveTimerProc(HWND hWnd, UINT message, UINT_PTR nIDEvent, DWORD dwTime);
    void FilterMouse(UINT message, POINT pt);
    void StopMouseLeave();

    CArray<CXTPTrackedBar*, CXTPTrackedBar*> m_trackedPopups;
    HHOOK m_hMouseHook = nullptr;
    CArray<HWND, HWND> m_safeWindows;
};

// This thread's tracker, made on first use.
CXTPMouseTracker* GetMouseTracker();
