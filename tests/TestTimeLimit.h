// The guard of a crash or hang test: the work runs on a thread of its own,
// and the test program ends with a failure when it has not returned within
// the limit (a reader that hangs would never return to let the test fail).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

inline void RunWithinTime(const char* lpszWhat, std::chrono::seconds limit, const std::function<void()>& work)
{
    std::mutex lock;
    std::condition_variable done;
    bool bFinished = false;
    std::thread worker([&] {
        work();
        std::lock_guard<std::mutex> guard(lock);
        bFinished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    if (!done.wait_for(guard, limit, [&] { return bFinished; }))
    {
        std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", lpszWhat, static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    guard.unlock();
    worker.join();
}

// The guard of a hang test whose work must stay on the calling thread (its
// windows live there): from a thread of its own, it ends the test program
// with a failure when the guard has not gone out of scope within the limit.
class CHangGuard
{
public:
    CHangGuard(const char* lpszWhat, std::chrono::seconds limit)
        : m_watch([this, lpszWhat, limit] {
              std::unique_lock<std::mutex> guard(m_lock);
              if (m_done.wait_for(guard, limit, [this] { return m_bFinished; }))
                  return;
              std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", lpszWhat,
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(1);
          })
    {
    }
    ~CHangGuard()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_bFinished = true;
        }
        m_done.notify_all();
        m_watch.join();
    }
    CHangGuard(const CHangGuard&) = delete;
    CHangGuard& operator=(const CHangGuard&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_bFinished = false;
    std::thread m_watch;
};
