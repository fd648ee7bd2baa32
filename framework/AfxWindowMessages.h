#pragma once

#include "AfxMessageMap.h"
#include "CDC.h"
#include "CMenu.h"
#include "CScrollBar.h"
#include "CWnd.h"

#include <shellapi.h>

// Message-map entries for window messages: each unpacks the message's
// parameters for a handler of the usual name and signature.

// The control-colour messages as one kind, for reflected colour entries.
#define WM_CTLCOLOR 0x0019

// The signed client or screen point packed into a mouse message's lParam.
inline CPoint AfxPointFromLParam(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

template <class T, int (T::*pfn)(LPCREATESTRUCTA)>
BOOL AfxCallCreate(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(CDC*)>
BOOL AfxCallDC(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return TRUE;
}

template <class T, LRESULT (T::*pfn)(CPoint)>
BOOL AfxCallPoint(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(AfxPointFromLParam(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, CPoint)>
BOOL AfxCallFlagsPoint(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), AfxPointFromLParam(lParam));
    return TRUE;
}

template <class T, int (T::*pfn)(CWnd*, UINT, UINT)>
BOOL AfxCallMouseActivate(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                                HIWORD(lParam));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(CWnd*, UINT, UINT)>
BOOL AfxCallSetCursor(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                                HIWORD(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT_PTR)>
BOOL AfxCallTimer(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT_PTR>(wParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, int, int)>
BOOL AfxCallSize(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                     static_cast<short>(HIWORD(lParam)));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, UINT, UINT)>
BOOL AfxCallKey(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(CWnd*)>
BOOL AfxCallWnd(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
    return TRUE;
}

// Reflected control colour: a null brush leaves the message to the parent.
template <class T, HBRUSH (T::*pfn)(CDC*, UINT)>
BOOL AfxCallCtlColorReflect(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    HBRUSH hBrush = (static_cast<T*>(pTarget)->*pfn)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                      static_cast<UINT>(lParam));
    if (!hBrush)
        return FALSE;
    *pResult = reinterpret_cast<LRESULT>(hBrush);
    return TRUE;
}

template <class T, void (T::*pfn)(NMHDR*, LRESULT*)>
BOOL AfxCallNotify(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    (static_cast<T*>(pTarget)->*pfn)(reinterpret_cast<NMHDR*>(lParam), pResult);
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, NMHDR*, LRESULT*)>
BOOL AfxCallNotifyRange(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), pResult);
    return TRUE;
}

template <class T, BOOL (T::*pfn)(UINT, NMHDR*, LRESULT*)>
BOOL AfxCallNotifyEx(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), pResult);
}

template <class T, void (T::*pfn)(UINT, CPoint)>
BOOL AfxCallHitPoint(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), AfxPointFromLParam(lParam));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(UINT, short, CPoint)>
BOOL AfxCallMouseWheel(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                                AfxPointFromLParam(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, UINT, CScrollBar*)>
BOOL AfxCallScroll(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(LOWORD(wParam), HIWORD(wParam),
                                     static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));
    return TRUE;
}

template <class T, void (T::*pfn)(CWnd*, CPoint)>
BOOL AfxCallWndPoint(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AfxPointFromLParam(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, CWnd*, BOOL)>
BOOL AfxCallActivate(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                     HIWORD(wParam) != 0);
    return TRUE;
}

template <class T, void (T::*pfn)(BOOL, DWORD)>
BOOL AfxCallActivateApp(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(BOOL)>
BOOL AfxCallNcActivate(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(static_cast<BOOL>(wParam));
    return TRUE;
}

template <class T, void (T::*pfn)(BOOL)>
BOOL AfxCallBool(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<BOOL>(wParam));
    return TRUE;
}

template <class T, void (T::*pfn)(BOOL, NCCALCSIZE_PARAMS*)>
BOOL AfxCallNcCalcSize(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(LPCREATESTRUCTA)>
BOOL AfxCallNcCreate(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, LPRECT)>
BOOL AfxCallSizing(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

template <class T, void (T::*pfn)(int, int)>
BOOL AfxCallMove(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return TRUE;
}

template <class T, class TParam, void (T::*pfn)(TParam*)>
BOOL AfxCallPointerParam(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(reinterpret_cast<TParam*>(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(BOOL, UINT)>
BOOL AfxCallShowWindow(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, LPCTSTR)>
BOOL AfxCallSettingChange(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    return TRUE;
}

// A handled system command must not reach the default handling: the map
// returns FALSE only for a handler that calls Default itself.
template <class T, void (T::*pfn)(UINT, LPARAM)>
BOOL AfxCallSysCommand(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam), lParam);
    return TRUE;
}

template <class T, void (T::*pfn)(CMenu*, UINT, BOOL)>
BOOL AfxCallInitMenuPopup(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                                     HIWORD(lParam) != 0);
    return TRUE;
}

template <class T, void (T::*pfn)(UINT, UINT, HMENU)>
BOOL AfxCallMenuSelect(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
    return TRUE;
}

template <class T, LRESULT (T::*pfn)(UINT, UINT, CMenu*)>
BOOL AfxCallMenuChar(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(LOWORD(wParam), HIWORD(wParam),
                                                CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
    return TRUE;
}

template <class T, UINT (T::*pfn)()>
BOOL AfxCallGetUint(CCmdTarget* pTarget, WPARAM, LPARAM, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)();
    return TRUE;
}

template <class T, class TStruct, void (T::*pfn)(int, TStruct*)>
BOOL AfxCallOwnerDraw(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<int>(wParam), reinterpret_cast<TStruct*>(lParam));
    *pResult = TRUE;
    return TRUE;
}

// Any of the control-colour messages; lParam of the entry call is the
// message's lParam, the kind (CTLCOLOR_) comes through the thread's message.
template <class T, HBRUSH (T::*pfn)(CDC*, CWnd*, UINT)>
BOOL AfxCallCtlColor(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nCtlColor = static_cast<UINT>(*pResult);
    *pResult = reinterpret_cast<LRESULT>((static_cast<T*>(pTarget)->*pfn)(
        CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), nCtlColor));
    return TRUE;
}

template <class T, void (T::*pfn)(CWnd*)>
BOOL AfxCallCaptureChanged(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    return TRUE;
}

template <class T, void (T::*pfn)(HDROP)>
BOOL AfxCallDropFiles(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(reinterpret_cast<HDROP>(wParam));
    return TRUE;
}

template <class T, void (T::*pfn)(int, LPSTYLESTRUCT)>
BOOL AfxCallStyle(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
    return TRUE;
}

template <class T, void (T::*pfn)(BOOL, CWnd*, CWnd*)>
BOOL AfxCallMDIActivate(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    T* pWnd = static_cast<T*>(pTarget);
    HWND hWndActivate = reinterpret_cast<HWND>(lParam);
    (pWnd->*pfn)(hWndActivate == pWnd->m_hWnd, CWnd::FromHandle(hWndActivate),
                 CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(NMHDR*, LRESULT*)>
BOOL AfxCallNotifyReflectEx(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    return (static_cast<T*>(pTarget)->*pfn)(reinterpret_cast<NMHDR*>(lParam), pResult);
}

#define AFX_WM_ENTRY(message, call, memberFxn) {(message), 0, 0, 0, nullptr, &call<ThisClass, &ThisClass::memberFxn>},

// int OnCreate(LPCREATESTRUCTA); -1 fails the creation
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, AfxCallCreate, OnCreate)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, AfxCallCommand, OnDestroy)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, AfxCallCommand, OnPaint)
// BOOL OnEraseBkgnd(CDC*)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, AfxCallDC, OnEraseBkgnd)
// LRESULT OnNcHitTest(CPoint screen)
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, AfxCallPoint, OnNcHitTest)
// int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
#define ON_WM_MOUSEACTIVATE() AFX_WM_ENTRY(WM_MOUSEACTIVATE, AfxCallMouseActivate, OnMouseActivate)
// BOOL OnSetCursor(CWnd*, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, AfxCallSetCursor, OnSetCursor)
// void OnXxx(UINT nFlags, CPoint client)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, AfxCallFlagsPoint, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, AfxCallFlagsPoint, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, AfxCallFlagsPoint, OnLButtonUp)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, AfxCallFlagsPoint, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, AfxCallFlagsPoint, OnRButtonUp)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, AfxCallTimer, OnTimer)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, AfxCallSize, OnSize)
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, AfxCallKey, OnKeyDown)
// void OnSetFocus(CWnd* pOldWnd), void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, AfxCallWnd, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, AfxCallWnd, OnKillFocus)
// HBRUSH CtlColor(CDC*, UINT nCtlColor): the control's own colours
#define ON_WM_CTLCOLOR_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, AfxCallCtlColorReflect, CtlColor)

#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, AfxCallCommand, OnNcDestroy)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, AfxCallCommand, OnClose)
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, AfxCallCommand, OnNcPaint)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, AfxCallCommand, OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, AfxCallCommand, OnSysColorChange)
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, AfxCallCommand, OnMouseLeave)
#define ON_WM_NCMOUSELEAVE() AFX_WM_ENTRY(WM_NCMOUSELEAVE, AfxCallCommand, OnNcMouseLeave)
#define ON_WM_CHILDACTIVATE() AFX_WM_ENTRY(WM_CHILDACTIVATE, AfxCallCommand, OnChildActivate)
#define ON_WM_ENTERSIZEMOVE() AFX_WM_ENTRY(WM_ENTERSIZEMOVE, AfxCallCommand, OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() AFX_WM_ENTRY(WM_EXITSIZEMOVE, AfxCallCommand, OnExitSizeMove)
#define ON_WM_FONTCHANGE() AFX_WM_ENTRY(WM_FONTCHANGE, AfxCallCommand, OnFontChange)
#define ON_WM_THEMECHANGED() AFX_WM_ENTRY(WM_THEMECHANGED, AfxCallCommand, OnThemeChanged)
// void OnXxx(UINT nFlags, CPoint client), continued
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, AfxCallFlagsPoint, OnLButtonDblClk)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_ENTRY(WM_RBUTTONDBLCLK, AfxCallFlagsPoint, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, AfxCallFlagsPoint, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_ENTRY(WM_MBUTTONUP, AfxCallFlagsPoint, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_WM_ENTRY(WM_MBUTTONDBLCLK, AfxCallFlagsPoint, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() AFX_WM_ENTRY(WM_MOUSEHOVER, AfxCallFlagsPoint, OnMouseHover)
// void OnNcXxx(UINT nHitTest, CPoint screen)
#define ON_WM_NCMOUSEMOVE() AFX_WM_ENTRY(WM_NCMOUSEMOVE, AfxCallHitPoint, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_WM_ENTRY(WM_NCLBUTTONDOWN, AfxCallHitPoint, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_WM_ENTRY(WM_NCLBUTTONUP, AfxCallHitPoint, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_WM_ENTRY(WM_NCLBUTTONDBLCLK, AfxCallHitPoint, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_WM_ENTRY(WM_NCRBUTTONDOWN, AfxCallHitPoint, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_WM_ENTRY(WM_NCRBUTTONUP, AfxCallHitPoint, OnNcRButtonUp)
#define ON_WM_NCMBUTTONDOWN() AFX_WM_ENTRY(WM_NCMBUTTONDOWN, AfxCallHitPoint, OnNcMButtonDown)
// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint screen)
#define ON_WM_MOUSEWHEEL() AFX_WM_ENTRY(WM_MOUSEWHEEL, AfxCallMouseWheel, OnMouseWheel)
// void OnXxx(UINT nChar, UINT nRepCnt, UINT nFlags), continued
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, AfxCallKey, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_WM_ENTRY(WM_SYSKEYDOWN, AfxCallKey, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM_ENTRY(WM_SYSKEYUP, AfxCallKey, OnSysKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, AfxCallKey, OnChar)
#define ON_WM_SYSCHAR() AFX_WM_ENTRY(WM_SYSCHAR, AfxCallKey, OnSysChar)
// void OnXScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar); null bar for the window's own
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, AfxCallScroll, OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, AfxCallScroll, OnVScroll)
// void OnContextMenu(CWnd* pWnd, CPoint screen)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, AfxCallWndPoint, OnContextMenu)
// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, AfxCallActivate, OnActivate)
// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, AfxCallActivateApp, OnActivateApp)
// BOOL OnNcActivate(BOOL bActive)
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, AfxCallNcActivate, OnNcActivate)
// void OnEnable(BOOL), void OnEnterMenuLoop(BOOL bIsTrackPopupMenu), void OnExitMenuLoop(BOOL)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, AfxCallBool, OnEnable)
#define ON_WM_ENTERMENULOOP() AFX_WM_ENTRY(WM_ENTERMENULOOP, AfxCallBool, OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() AFX_WM_ENTRY(WM_EXITMENULOOP, AfxCallBool, OnExitMenuLoop)
// void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS*)
#define ON_WM_NCCALCSIZE() AFX_WM_ENTRY(WM_NCCALCSIZE, AfxCallNcCalcSize, OnNcCalcSize)
// BOOL OnNcCreate(LPCREATESTRUCTA)
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, AfxCallNcCreate, OnNcCreate)
// void OnSizing(UINT nSide, LPRECT)
#define ON_WM_SIZING() AFX_WM_ENTRY(WM_SIZING, AfxCallSizing, OnSizing)
// void OnMove(int x, int y)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, AfxCallMove, OnMove)
// void OnWindowPosChanging(WINDOWPOS*), void OnWindowPosChanged(WINDOWPOS*)
#define ON_WM_WINDOWPOSCHANGING() \
    {WM_WINDOWPOSCHANGING, 0, 0, 0, nullptr, &AfxCallPointerParam<ThisClass, WINDOWPOS, &ThisClass::OnWindowPosChanging>},
#define ON_WM_WINDOWPOSCHANGED() \
    {WM_WINDOWPOSCHANGED, 0, 0, 0, nullptr, &AfxCallPointerParam<ThisClass, WINDOWPOS, &ThisClass::OnWindowPosChanged>},
// void OnGetMinMaxInfo(MINMAXINFO*)
#define ON_WM_GETMINMAXINFO() \
    {WM_GETMINMAXINFO, 0, 0, 0, nullptr, &AfxCallPointerParam<ThisClass, MINMAXINFO, &ThisClass::OnGetMinMaxInfo>},
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, AfxCallShowWindow, OnShowWindow)
// void OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
#define ON_WM_SETTINGCHANGE() AFX_WM_ENTRY(WM_SETTINGCHANGE, AfxCallSettingChange, OnSettingChange)
// void OnSysCommand(UINT nID, LPARAM)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, AfxCallSysCommand, OnSysCommand)
// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENUPOPUP() AFX_WM_ENTRY(WM_INITMENUPOPUP, AfxCallInitMenuPopup, OnInitMenuPopup)
// void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
#define ON_WM_MENUSELECT() AFX_WM_ENTRY(WM_MENUSELECT, AfxCallMenuSelect, OnMenuSelect)
// LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
#define ON_WM_MENUCHAR() AFX_WM_ENTRY(WM_MENUCHAR, AfxCallMenuChar, OnMenuChar)
// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, AfxCallGetUint, OnGetDlgCode)
// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT), void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM() \
    {WM_DRAWITEM, 0, 0, 0, nullptr, &AfxCallOwnerDraw<ThisClass, DRAWITEMSTRUCT, &ThisClass::OnDrawItem>},
#define ON_WM_MEASUREITEM() \
    {WM_MEASUREITEM, 0, 0, 0, nullptr, &AfxCallOwnerDraw<ThisClass, MEASUREITEMSTRUCT, &ThisClass::OnMeasureItem>},
// HBRUSH OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor): every control-colour message
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, AfxCallCtlColor, OnCtlColor)
// void OnDropFiles(HDROP)
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, AfxCallDropFiles, OnDropFiles)
// void OnStyleChanged(int nStyleType, LPSTYLESTRUCT), void OnStyleChanging(...)
#define ON_WM_STYLECHANGED() AFX_WM_ENTRY(WM_STYLECHANGED, AfxCallStyle, OnStyleChanged)
#define ON_WM_STYLECHANGING() AFX_WM_ENTRY(WM_STYLECHANGING, AfxCallStyle, OnStyleChanging)
// void OnCaptureChanged(CWnd*)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, AfxCallCaptureChanged, OnCaptureChanged)
// void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
#define ON_WM_MDIACTIVATE() AFX_WM_ENTRY(WM_MDIACTIVATE, AfxCallMDIActivate, OnMDIActivate)

// void OnNotify(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<WORD>(code), (id), (id), nullptr, &AfxCallNotify<ThisClass, &ThisClass::memberFxn>},
// void OnNotify(UINT nID, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, idFirst, idLast, memberFxn)                   \
    {WM_NOTIFY, static_cast<WORD>(code), (idFirst), (idLast), nullptr,    \
     &AfxCallNotifyRange<ThisClass, &ThisClass::memberFxn>},
// BOOL OnNotify(UINT nID, NMHDR*, LRESULT*): FALSE lets the search go on
#define ON_NOTIFY_EX(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<WORD>(code), (id), (id), nullptr, &AfxCallNotifyEx<ThisClass, &ThisClass::memberFxn>},
// The control's own notification, reflected by its parent.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                      \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, nullptr,      \
     &AfxCallNotify<ThisClass, &ThisClass::memberFxn>},
// BOOL OnNotify(UINT nID, NMHDR*, LRESULT*) over a range: FALSE lets the search go on
#define ON_NOTIFY_EX_RANGE(code, idFirst, idLast, memberFxn)             \
    {WM_NOTIFY, static_cast<WORD>(code), (idFirst), (idLast), nullptr,  \
     &AfxCallNotifyEx<ThisClass, &ThisClass::memberFxn>},
// BOOL OnNotify(NMHDR*, LRESULT*): the control's own; FALSE passes it on to the parent as well
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                  \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, nullptr,     \
     &AfxCallNotifyReflectEx<ThisClass, &ThisClass::memberFxn>},
