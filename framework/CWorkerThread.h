#pragma once

#include "FrameworkTypes.h"

#ifdef _WIN32
#include <memory>

// A worker thread that its owner can always wait on. The owner holds the
// object; the thread never touches it, so the thread handle stays open and
// valid until the owner lets the object go, even when the thread ended long
// before the owner waits (a handle that closed itself when the thread ended
// could be reused by another object and waited on by mistake).
class CWorkerThread
{
public:
    typedef UINT (*ThreadProc)(LPVOID pParam);

    // Starts pfnProc(pParam) at nPriority (a THREAD_PRIORITY_ value) with the
    // given stack size (0: the default) and creation flags (CREATE_SUSPENDED
    // or 0). Null when the thread could not be started.
    static std::unique_ptr<CWorkerThread> Start(ThreadProc pfnProc, LPVOID pParam,
                                                int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                                DWORD dwCreateFlags = 0);

    // Closes the handle; the thread itself runs on if it has not ended.
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    HANDLE GetHandle() const { return m_hThread; }
    DWORD GetThreadId() const { return m_nThreadId; }

    // WAIT_OBJECT_0 once the thread has ended, WAIT_TIMEOUT after dwMilliseconds.
    DWORD Wait(DWORD dwMilliseconds) const { return ::WaitForSingleObject(m_hThread, dwMilliseconds); }
    BOOL IsRunning() const { return Wait(0) == WAIT_TIMEOUT; }
    // The thread's exit code, STILL_ACTIVE while it runs.
    DWORD GetExitCode() const;
    int GetPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL SetPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD Resume() { return ::ResumeThread(m_hThread); }
    // The last resort of an owner whose thread does not end when asked.
    BOOL Terminate(DWORD dwExitCode) { return ::TerminateThread(m_hThread, dwExitCode); }

private:
    CWorkerThread() = default;

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadId = 0;
};
#endif
