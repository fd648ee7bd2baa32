#pragma once

#include "CList.h"
#include "CProcessLocal.h"

class CXTPWindowHookSink;

// The thread's keyboard capture while popups are open: a WH_KEYBOARD and a
// WH_CALLWNDPROC thread hook that exist while at least one sink is
// registered. Key presses go to the sinks, newest first, and are swallowed;
// Alt and deactivation of the application close the thread's popups.
class CXTPKeyboardHook : public CNoTrackObject
{
public:
    CXTPKeyboardHook() = default;
    ~CXTPKeyboardHook() override;

    void AddSink(CXTPWindowHookSink* pSink);
    void RemoveSink(CXTPWindowHookSink* pSink);
    // Offers the message to the sinks, newest first, with a null window:
    // the first non-zero answer ends the walk. TRUE (consume the key)
    // unless that answer was 2; TRUE also when no sink answered. A sink
    // removed by another during the walk is not asked.
    BOOL ProcessKeyboardSinks(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL IsHooked() const { return m_hKeyboardHook != nullptr; }

private:
    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
    void Unhook();

    HHOOK m_hKeyboardHook = nullptr;
    HHOOK m_hCallWndProcHook = nullptr;
    CPtrList m_sinks;
};

// This thread's keyboard hook, made on first use.
CXTPKeyboardHook* GetKeyboardHook();
