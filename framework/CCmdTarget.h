#pragma once

#include "AfxMessageMap.h"
#include "CObject.h"

#include <atomic>

#ifdef _WIN32
#include <unknwn.h>

// Interface maps: a class that exposes COM interfaces names, per interface
// id, the member object (an interface part) that implements it. Every part
// forwards AddRef, Release and QueryInterface to its command target, so the
// object has one reference count and one identity:
//
//     BEGIN_INTERFACE_MAP(CMyBar, CWnd)
//         INTERFACE_PART(CMyBar, IID_IAccessible, m_xAccessible)
//     END_INTERFACE_MAP()
struct AFX_INTERFACEMAP_ENTRY
{
    const IID* piid;                        // null ends the table
    void* (*pfnGetPart)(CCmdTarget* pTarget);
};

struct AFX_INTERFACEMAP
{
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
    const AFX_INTERFACEMAP_ENTRY* pEntries;
};

#define DECLARE_INTERFACE_MAP()                        \
protected:                                              \
    static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                                  \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); }   \
    const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap()                                      \
    {                                                                                             \
        typedef baseClass TheBaseClass;                                                           \
        static const AFX_INTERFACEMAP_ENTRY s_entries[] = {

#define INTERFACE_PART(theClass, iid, memberName) \
    {&(iid), [](CCmdTarget* pTarget) -> void* { return &static_cast<theClass*>(pTarget)->memberName; }},

#define END_INTERFACE_MAP()                                                                    \
    {nullptr, nullptr}};                                                                        \
        static const AFX_INTERFACEMAP s_map = {&TheBaseClass::GetThisInterfaceMap, s_entries};  \
        return &s_map;                                                                          \
    }
#endif

// The base of objects that take commands and of the framework's shared,
// reference-counted objects. A new object holds one reference; the last
// InternalRelease calls OnFinalRelease, which deletes the object. Objects
// that live on the stack or as members are simply never released.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // Both return the new count; safe from any thread. In line: the
    // lexer's blocks and classes take and drop references at every step.
    DWORD InternalAddRef() { return static_cast<DWORD>(++m_dwRef); }
    DWORD InternalRelease()
    {
        LONG nRef = --m_dwRef;
        ASSERT(nRef >= 0);
        if (nRef == 0)
            OnFinalRelease();
        return static_cast<DWORD>(nRef);
    }

    // Routes a command (nCode's high word 0 or WM_COMMAND), an update
    // request (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI), a notification
    // (high word WM_NOTIFY, pExtra an AFX_NOTIFY) or a reflected kind to this
    // object's message map. With pHandlerInfo, only tells whether a handler
    // exists and fills the record. TRUE when handled. Frames, views and
    // documents override it to pass the command along their route.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

#ifdef _WIN32
    // The COM side: the interface part for iid (IUnknown gives the object's
    // identity, the first part of its most derived map), reference counted.
    DWORD ExternalAddRef() { return InternalAddRef(); }
    DWORD ExternalRelease() { return InternalRelease(); }
    HRESULT ExternalQueryInterface(REFIID iid, void** ppvObj);
    // The part for iid without counting a reference, or null.
    void* GetInterface(REFIID iid);
#endif

protected:
    virtual void OnFinalRelease();
    // Calls one command, update or notification entry; FALSE when it declined.
    BOOL CallCommandEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT nID, int nCode, UINT nMessage, void* pExtra);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
#ifdef _WIN32
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
#endif

private:
    std::atomic<LONG> m_dwRef{1};
};
