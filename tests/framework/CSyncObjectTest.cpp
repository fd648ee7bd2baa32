/*
 * Checks the synchronization wrappers: CCriticalSection re-entry by its owner and exclusion of
 * another thread, and CEmptySyncObject locking without blocking. On Windows it also checks auto-
 * and manual-reset CEvent, thread-owned CMutex, and CWorkerThread's handle, exit code and
 * suspended start. Each cross-thread check runs the other side on a std::thread or CWorkerThread
 * and joins it before asserting.
 */
#include "CSyncObject.h"

#include <gtest/gtest.h>

#include <thread>

#ifdef _WIN32
#include "CWorkerThread.h"
#endif

namespace
{
TEST(CCriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CCriticalSection lock;
    CSingleLock outer(&lock, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    // The re-entry must be balanced by this Unlock, or outer.Unlock would leave the section held.
    EXPECT_TRUE(lock.TryLock()) << "the owner may enter again";
    lock.Unlock();
    // Starts TRUE so that only a refused TryLock on the other thread lets the check pass.
    BOOL bOtherGotIt = TRUE;
    std::thread other([&] {
        bOtherGotIt = lock.TryLock();
        if (bOtherGotIt)
            lock.Unlock();
    });
    other.join();
    EXPECT_FALSE(bOtherGotIt);
    outer.Unlock();
    EXPECT_FALSE(outer.IsLocked());
}

TEST(CEmptySyncObject, NeverWaits)
{
    CEmptySyncObject nullLock("XTPEmptySyncObject");
    EXPECT_STREQ(nullLock.GetName(), "XTPEmptySyncObject");
    CSingleLock a(&nullLock, TRUE);
    CSingleLock b(&nullLock, TRUE);
    EXPECT_TRUE(a.IsLocked() && b.IsLocked());
}

#ifdef _WIN32
TEST(CEvent, AutoResetIsConsumedByOneWait)
{
    // Default construction gives an auto-reset, unsignalled event; one successful Lock(0) consumes
    // the signal.
    CEvent event;
    EXPECT_FALSE(event.IsSignalled());
    event.SetEvent();
    EXPECT_TRUE(event.Lock(0));
    EXPECT_FALSE(event.Lock(0));
    // Initially signalled and manual-reset, so the signal survives each wait until ResetEvent.
    CEvent manual(TRUE, TRUE);
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.IsSignalled());
}

TEST(CMutex, OwnedByTheThreadThatLockedIt)
{
    CMutex mutex;
    ASSERT_TRUE(mutex.Lock(0));
    // The second lock on the owning thread succeeds and is balanced by the second Unlock below.
    EXPECT_TRUE(mutex.Lock(0)) << "recursive";
    DWORD dwOther = 0;
    auto proc = [](LPVOID pParam) -> UINT {
        auto* pMutex = static_cast<CMutex*>(pParam);
        // The wait result becomes the worker's exit code; with a zero timeout the worker reports
        // WAIT_TIMEOUT instead of blocking while this thread owns the mutex.
        return ::WaitForSingleObject(pMutex->GetHandle(), 0);
    };
    std::unique_ptr<CWorkerThread> pThread = CWorkerThread::Start(proc, &mutex);
    ASSERT_TRUE(pThread);
    EXPECT_EQ(pThread->Wait(10000), static_cast<DWORD>(WAIT_OBJECT_0));
    dwOther = pThread->GetExitCode();
    EXPECT_EQ(dwOther, static_cast<DWORD>(WAIT_TIMEOUT));
    mutex.Unlock();
    mutex.Unlock();
}

// The owner waits long after the thread ended: the handle is still the
// thread's, its exit code still readable.
TEST(CWorkerThread, HandleOutlivesTheThread)
{
    CEvent done(FALSE, TRUE);
    auto proc = [](LPVOID pParam) -> UINT {
        static_cast<CEvent*>(pParam)->SetEvent();
        return 42;
    };
    // Manual-reset, so the signal stays set for the Lock below however late it runs.
    std::unique_ptr<CWorkerThread> pThread = CWorkerThread::Start(proc, &done, THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_TRUE(pThread);
    ASSERT_TRUE(done.Lock(10000));
    ::Sleep(50);  // ms: the thread has surely ended now
    // Handles opened and closed meanwhile cannot take the thread handle's place.
    for (int i = 0; i < 100; ++i)
        ::CloseHandle(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    // The wait and the exit code of 42 are read through the CWorkerThread object long after the
    // thread returned.
    EXPECT_EQ(pThread->Wait(10000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(pThread->GetExitCode(), 42u);
    EXPECT_FALSE(pThread->IsRunning());
}

TEST(CWorkerThread, StartsSuspendedWhenAsked)
{
    std::atomic<int> nRuns{0};
    auto proc = [](LPVOID pParam) -> UINT {
        ++*static_cast<std::atomic<int>*>(pParam);
        return 0;
    };
    std::unique_ptr<CWorkerThread> pThread = CWorkerThread::Start(proc, &nRuns, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_TRUE(pThread);
    // While suspended the procedure cannot run, so a 100 ms wait times out and the counter stays 0
    // until Resume.
    EXPECT_EQ(pThread->Wait(100), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(nRuns, 0);
    pThread->Resume();
    EXPECT_EQ(pThread->Wait(10000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(nRuns, 1);
    // A null procedure yields no thread object.
    EXPECT_EQ(CWorkerThread::Start(nullptr, nullptr), nullptr);
}
#endif
}  // namespace
