#include "CWorkerThread.h"

#include <process.h>

namespace
{
// What the thread receives: copied out before the procedure runs, so the
// starter's record can go at once.
struct StartRecord
{
    CWorkerThread::ThreadProc pfnProc;
    LPVOID pParam;
};

unsigned __stdcall ThreadEntry(void* pArg)
{
    StartRecord record = *static_cast<StartRecord*>(pArg);
    delete static_cast<StartRecord*>(pArg);
    return record.pfnProc(record.pParam);
}
}  // namespace

std::unique_ptr<CWorkerThread> CWorkerThread::Start(ThreadProc pfnProc, LPVOID pParam, int nPriority,
                                                    UINT nStackSize, DWORD dwCreateFlags)
{
    if (!pfnProc)
        return nullptr;
    std::unique_ptr<CWorkerThread> pThread(new CWorkerThread);
    auto* pRecord = new StartRecord{pfnProc, pParam};
    // Always start suspended, so that the priority is in force before the
    // procedure runs; the _beginthreadex handle is ours to close.
    unsigned nThreadId = 0;
    uintptr_t hThread = ::_beginthreadex(nullptr, nStackSize, ThreadEntry, pRecord, CREATE_SUSPENDED, &nThreadId);
    if (hThread == 0)
    {
        delete pRecord;
        return nullptr;
    }
    pThread->m_hThread = reinterpret_cast<HANDLE>(hThread);
    pThread->m_nThreadId = nThreadId;
    if (nPriority != THREAD_PRIORITY_NORMAL)
        pThread->SetPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->Resume();
    return pThread;
}

CWorkerThread::~CWorkerThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
}

DWORD CWorkerThread::GetExitCode() const
{
    DWORD dwExitCode = 0;
    if (!::GetExitCodeThread(m_hThread, &dwExitCode))
        return 0;
    return dwExitCode;
}
