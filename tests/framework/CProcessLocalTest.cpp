/*
 * Checks that CProcessLocal gives every thread the same object, while CThreadLocal gives each
 * thread its own object. That object is built on first use and destroyed when its thread or its
 * CThreadLocal ends. g_nLive counts the live CSlotData objects so the tests can see each
 * construction and destruction.
 */
#include "CProcessLocal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Atomic because objects are built and destroyed on worker threads as well as the main one.
std::atomic<int> g_nLive{0};

class CSlotData : public CNoTrackObject
{
public:
    CSlotData() { ++g_nLive; }
    ~CSlotData() override { --g_nLive; }
    int m_nValue = 0;
};

CProcessLocal<CSlotData> g_processData;
CThreadLocal<CSlotData> g_threadData;

} // namespace

TEST(CProcessLocal, OneObjectForAllThreads)
{
    CSlotData* pMine = g_processData.GetData();
    CSlotData* pOther = nullptr;
    std::thread([&] { pOther = g_processData.GetData(); }).join();
    EXPECT_EQ(pMine, pOther);
    EXPECT_EQ(g_processData.GetData(), pMine);
}

TEST(CThreadLocal, OneObjectPerThreadGoneWithItsThread)
{
    g_threadData->m_nValue = 1;
    // Read after the main thread's object exists, so the baseline already counts it; the worker's
    // object must add one and its thread's end must remove it again.
    int nLiveBefore = g_nLive;
    std::thread([&] {
        EXPECT_EQ(g_threadData.GetDataNA(), nullptr);
        EXPECT_EQ(g_threadData->m_nValue, 0);
        g_threadData->m_nValue = 2;
        EXPECT_EQ(g_nLive, nLiveBefore + 1);
    }).join();
    EXPECT_EQ(g_nLive, nLiveBefore);
    EXPECT_EQ(g_threadData->m_nValue, 1);
    EXPECT_EQ(g_threadData.GetDataNA(), g_threadData.GetData());

    {
        CThreadLocal<CSlotData> local;
        local.GetData();
        EXPECT_EQ(g_nLive, nLiveBefore + 1);
    }
    EXPECT_EQ(g_nLive, nLiveBefore);
}
