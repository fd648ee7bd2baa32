#pragma once

#include "FrameworkTypes.h"

// Message maps: each class that handles messages or commands keeps one
// static table of entries, reached through the virtual GetMessageMap and
// chained to its base class's table. A lookup walks the tables from the
// most derived class up, so a derived entry hides a base entry for the same
// message. Write a map as a table, one line per message or command:
//
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_PAINT()
//         ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
//         ON_REGISTERED_MESSAGE(s_nMyMessage, OnMyMessage)
//     END_MESSAGE_MAP()
//
// Each entry holds a small function made from the handler's member pointer
// that unpacks the message's parameters and calls the handler, so a handler
// with the wrong signature does not compile.

class CCmdTarget;

// Calls one handler. For a window message, wParam and lParam are the
// message's; for a command, wParam is the command id; for a notification,
// wParam is the control id and lParam the notification record. Returns
// FALSE when the handler declined (the ..._EX forms), so the search goes on.
typedef BOOL (*AFX_PMSGCALL)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;                     // window message; WM_COMMAND, WM_NOTIFY and reflected kinds
    UINT nCode;                        // control or notification code (its low word counts)
    UINT nID;                          // first control or command id
    UINT nLastID;                      // last id of a range (nID for one id)
    const UINT* pnRegisteredMessage;   // a registered message's variable, instead of nMessage
    AFX_PMSGCALL pfnCall;              // null ends the table
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CCmdTarget's own map
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg gives a notification handler, through its pExtra.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    void* pNMHDR;
};

// Filled by OnCmdMsg instead of calling the handler, to ask whether a
// command has one.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// A window message handled by the control that sent it: its parent passes
// it back to the control's map as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00u

// The first entry of the map chain that handles the window message, or null.
// Commands and notifications (WM_COMMAND, WM_NOTIFY and their reflected
// kinds) are never looked up this way: OnCmdMsg finds them by code and id.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);
// The first entry of the chain for a command or notification kind (nMessage),
// its code and id, or null.
const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

#define DECLARE_MESSAGE_MAP()                      \
protected:                                          \
    static const AFX_MSGMAP* GetThisMessageMap();  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                    \
        typedef theClass ThisClass;                                                      \
        typedef baseClass TheBaseClass;                                                  \
        static const AFX_MSGMAP_ENTRY s_entries[] = {

#define END_MESSAGE_MAP()                                                               \
    {0, 0, 0, 0, nullptr, nullptr}};                                                     \
        static const AFX_MSGMAP s_map = {&TheBaseClass::GetThisMessageMap, s_entries};   \
        return &s_map;                                                                   \
    }

// Handler calls for commands and plain messages.
template <class T, void (T::*pfn)()>
BOOL AfxCallCommand(CCmdTarget* pTarget, WPARAM, LPARAM, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)();
    return TRUE;
}

template <class T, void (T::*pfn)(UINT)>
BOOL AfxCallCommandRange(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT*)
{
    (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam));
    return TRUE;
}

template <class T, BOOL (T::*pfn)(UINT)>
BOOL AfxCallCommandEx(CCmdTarget* pTarget, WPARAM wParam, LPARAM, LRESULT*)
{
    return (static_cast<T*>(pTarget)->*pfn)(static_cast<UINT>(wParam));
}

template <class T, BOOL (T::*pfn)()>
BOOL AfxCallCommandEx0(CCmdTarget* pTarget, WPARAM, LPARAM, LRESULT*)
{
    return (static_cast<T*>(pTarget)->*pfn)();
}

template <class T, LRESULT (T::*pfn)(WPARAM, LPARAM)>
BOOL AfxCallMessage(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = (static_cast<T*>(pTarget)->*pfn)(wParam, lParam);
    return TRUE;
}

// void OnCommand()
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, (id), (id), nullptr, &AfxCallCommand<ThisClass, &ThisClass::memberFxn>},
// BOOL OnCommand(UINT nID): FALSE lets the search go on.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, 0, (id), (id), nullptr, &AfxCallCommandEx<ThisClass, &ThisClass::memberFxn>},
// BOOL OnCommand(UINT nID): FALSE lets the search go on.
#define ON_COMMAND_EX_RANGE(idFirst, idLast, memberFxn) \
    {WM_COMMAND, 0, (idFirst), (idLast), nullptr, &AfxCallCommandEx<ThisClass, &ThisClass::memberFxn>},
// void OnCommand(UINT nID)
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn) \
    {WM_COMMAND, 0, (idFirst), (idLast), nullptr, &AfxCallCommandRange<ThisClass, &ThisClass::memberFxn>},
// A control notification sent with WM_COMMAND: void OnNotification()
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<WORD>(code), (id), (id), nullptr, &AfxCallCommand<ThisClass, &ThisClass::memberFxn>},
// void OnNotification(UINT nID)
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn)              \
    {WM_COMMAND, static_cast<WORD>(code), (idFirst), (idLast), nullptr, \
     &AfxCallCommandRange<ThisClass, &ThisClass::memberFxn>},
// BOOL OnNotification(): FALSE passes it on to the parent as well.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                              \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, nullptr,  \
     &AfxCallCommandEx0<ThisClass, &ThisClass::memberFxn>},
// The control's own WM_COMMAND notification, reflected by its parent.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                          \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, nullptr,                           \
     &AfxCallCommand<ThisClass, &ThisClass::memberFxn>},
// LRESULT OnMessage(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
    {(message), 0, 0, 0, nullptr, &AfxCallMessage<ThisClass, &ThisClass::memberFxn>},
// The message registered into the UINT variable (read at each lookup).
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0, 0, 0, 0, &(nMessageVariable), &AfxCallMessage<ThisClass, &ThisClass::memberFxn>},
