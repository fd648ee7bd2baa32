#pragma once

#include "CArray.h"
#include "CMap.h"

// A filter that watches the messages of windows it is hooked on.
class CXTPWindowHookSink
{
public:
    CXTPWindowHookSink() = default;
    virtual ~CXTPWindowHookSink() = default;
    CXTPWindowHookSink(const CXTPWindowHookSink&) = delete;
    CXTPWindowHookSink& operator=(const CXTPWindowHookSink&) = delete;

    // 0: not handled, ask the next sink; 1: handled, lResult is returned and
    // the window does not see the message; 2: ask no other sink, the window
    // gets the message. Changes to wParam and lParam reach the later sinks
    // and the window.
    virtual int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) = 0;

    // The registry deletes the sink when it unhooks it.
    BOOL m_bAutoDelete = FALSE;
};

// One subclassed window: its sinks in order of registration, its previous
// procedure and its handle.
class CXTPHookedWindow : public CPtrArray
{
public:
    CXTPHookedWindow(HWND hWnd, WNDPROC pfnPrevious) : m_hWnd(hWnd), m_pfnPrevious(pfnPrevious) {}
    virtual ~CXTPHookedWindow() = default;

    BOOL Contains(CXTPWindowHookSink* pSink) const;

    HWND m_hWnd;
    WNDPROC m_pfnPrevious;
};

// The process-wide registry of hooked windows (GUI thread only). A window
// is subclassed by its first sink and given its procedure back when its
// last sink goes, unless another procedure was installed after ours: then
// its record stays, passing messages on, until the window is destroyed.
// Sinks run newest first over a copy of the list; a sink removed meanwhile
// is not asked, and deletions wait until every dispatch has returned.
class CXTPWindowHookRegistry
{
public:
    CXTPWindowHookRegistry();
    ~CXTPWindowHookRegistry();
    CXTPWindowHookRegistry(const CXTPWindowHookRegistry&) = delete;
    CXTPWindowHookRegistry& operator=(const CXTPWindowHookRegistry&) = delete;

    void SetHook(HWND hWnd, CXTPWindowHookSink* pSink);
    void RemoveHook(HWND hWnd, CXTPWindowHookSink* pSink);
    void RemoveSinkEverywhere(CXTPWindowHookSink* pSink);
    // The record of a window, or null.
    CXTPHookedWindow* Lookup(HWND hWnd) const;

private:
    static LRESULT CALLBACK HookWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(CXTPHookedWindow* pRecord, UINT message, WPARAM wParam, LPARAM lParam);
    void RemoveFromRecord(CXTPHookedWindow* pRecord, CXTPWindowHookSink* pSink);
    // Restores the window when its procedure is still ours; deletes the
    // record unless it must stay to pass messages on.
    void ReleaseRecord(CXTPHookedWindow* pRecord, BOOL bDestroyed);
    void DeleteSink(CXTPWindowHookSink* pSink);
    void FlushDeferred();

    CMapPtrToPtr m_mapWindows;
    int m_nDispatchDepth = 0;
    CArray<CXTPWindowHookSink*, CXTPWindowHookSink*> m_deferredSinks;
    CArray<CXTPHookedWindow*, CXTPHookedWindow*> m_deferredRecords;
};

// Made on first use, destroyed at exit.
CXTPWindowHookRegistry* GetWindowHookRegistry();
