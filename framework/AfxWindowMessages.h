#pragma once

#include "AfxMessageMap.h"
#include "CDC.h"
#include "CWnd.h"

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
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, AfxCallFlagsPoint, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, AfxCallFlagsPoint, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, AfxCallFlagsPoint, OnRButtonUp)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, AfxCallTimer, OnTimer)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, AfxCallSize, OnSize)
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, AfxCallKey, OnKeyDown)
// void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_SYSKEYDOWN() AFX_WM_ENTRY(WM_SYSKEYDOWN, AfxCallKey, OnSysKeyDown)
// void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, AfxCallKey, OnChar)
// void OnSetFocus(CWnd* pOldWnd), void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, AfxCallWnd, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, AfxCallWnd, OnKillFocus)
// HBRUSH CtlColor(CDC*, UINT nCtlColor): the control's own colours
#define ON_WM_CTLCOLOR_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, AfxCallCtlColorReflect, CtlColor)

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
