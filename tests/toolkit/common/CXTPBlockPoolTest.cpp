#include "CXTPBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace
{

// A block filled with a byte of its own over the size it was asked for, so
// that two blocks handed out over each other show as a changed byte.
struct FilledBlock
{
    unsigned char* pBytes;
    std::size_t nSize;
    unsigned char nFill;
};

FilledBlock TakeFilled(std::size_t nSize, unsigned char nFill)
{
    FilledBlock block{static_cast<unsigned char*>(CXTPBlockPool::Allocate(nSize)), nSize, nFill};
    std::memset(block.pBytes, nFill, nSize);
    return block;
}

bool IsIntact(const FilledBlock& block)
{
    return std::all_of(block.pBytes, block.pBytes + block.nSize,
                       [&](unsigned char b) { return b == block.nFill; });
}

void GiveBack(std::vector<FilledBlock>& blocks)
{
    for (const FilledBlock& block : blocks)
        CXTPBlockPool::Free(block.pBytes, block.nSize);
    blocks.clear();
}

TEST(CXTPBlockPool, FreedBlocksServeTheNextObjectsOfTheirSize)
{
    const std::size_t nSize = 688;
    const int nCount = 1000;  // several chunks' worth
    std::vector<void*> first;
    for (int i = 0; i < nCount; ++i)
        first.push_back(CXTPBlockPool::Allocate(nSize));
    for (void* p : first)
        CXTPBlockPool::Free(p, nSize);

    std::vector<void*> second;
    for (int i = 0; i < nCount; ++i)
        second.push_back(CXTPBlockPool::Allocate(nSize));
    EXPECT_EQ(std::set<void*>(first.begin(), first.end()), std::set<void*>(second.begin(), second.end()));
    for (void* p : second)
        CXTPBlockPool::Free(p, nSize);
}

TEST(CXTPBlockPool, BlocksOfEverySizeAreAlignedAndApart)
{
    // Edges of the size classes, the largest pooled size and sizes beyond
    // it, which the global operator new serves.
    const std::size_t sizes[] = {1,   8,   15,   16,   17,   31,   32,   33,   680,
                                 688, 700, 2048, 4095, 4096, 4097, 8192, 70000};
    std::vector<FilledBlock> blocks;
    unsigned char nFill = 1;
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        for (std::size_t nSize : sizes)
        {
            for (int i = 0; i < 40; ++i)
            {
                blocks.push_back(TakeFilled(nSize, nFill));
                nFill = static_cast<unsigned char>(nFill % 250 + 1);
            }
        }
    }
    for (const FilledBlock& block : blocks)
    {
        SCOPED_TRACE(block.nSize);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.pBytes) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(IsIntact(block));
    }
    // Half given back, then taken again in other sizes: still apart.
    std::vector<FilledBlock> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        if (i % 2)
            CXTPBlockPool::Free(blocks[i].pBytes, blocks[i].nSize);
        else
            kept.push_back(blocks[i]);
    }
    blocks.clear();
    for (std::size_t nSize : sizes)
    {
        for (int i = 0; i < 40; ++i)
            kept.push_back(TakeFilled(nSize + 3, static_cast<unsigned char>(i + 1)));
    }
    for (const FilledBlock& block : kept)
    {
        SCOPED_TRACE(block.nSize);
        EXPECT_TRUE(IsIntact(block));
    }
    GiveBack(kept);
}

TEST(CXTPBlockPool, ThreadsTakingAndGivingBackAtOnceGetBlocksOfTheirOwn)
{
    const std::size_t sizes[] = {24, 688, 700, 1500, 5000};
    auto work = [&](unsigned char nFill) {
        std::vector<FilledBlock> blocks;
        bool bIntact = true;
        for (int nRound = 0; nRound < 200; ++nRound)
        {
            for (int i = 0; i < 50; ++i)
                blocks.push_back(TakeFilled(sizes[(nRound + i) % 5], nFill));
            for (const FilledBlock& block : blocks)
                bIntact = bIntact && IsIntact(block);
            GiveBack(blocks);
        }
        return bIntact;
    };
    const int nThreads = 4;
    std::vector<std::thread> threads;
    bool results[nThreads] = {};
    for (int i = 0; i < nThreads; ++i)
        threads.emplace_back([&, i] { results[i] = work(static_cast<unsigned char>(0x10 + i)); });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < nThreads; ++i)
        EXPECT_TRUE(results[i]) << "thread " << i;
}

// Blocks a thread keeps for itself go back to the pool when it ends, and a
// block freed on another thread than the one that took it is not lost: the
// main thread, taking twice as many, gets every block the threads took
// among them. (A size no other test uses.)
TEST(CXTPBlockPool, BlocksKeptByAThreadThatEndedOrFreedElsewhereServeOtherThreads)
{
    const std::size_t nSize = 3000;
    const int nCount = 300;  // several batches and chunks
    std::set<void*> taken;
    std::vector<void*> handedOver;
    std::thread([&] {
        std::vector<void*> blocks;
        for (int i = 0; i < nCount; ++i)
            blocks.push_back(CXTPBlockPool::Allocate(nSize));
        taken.insert(blocks.begin(), blocks.end());
        // The first half is freed here, the rest by the main thread.
        for (int i = 0; i < nCount / 2; ++i)
            CXTPBlockPool::Free(blocks[i], nSize);
        handedOver.assign(blocks.begin() + nCount / 2, blocks.end());
    }).join();
    std::thread([&] {
        for (void* p : handedOver)
            CXTPBlockPool::Free(p, nSize);
    }).join();

    std::set<void*> again;
    for (int i = 0; i < 2 * nCount; ++i)
        again.insert(CXTPBlockPool::Allocate(nSize));
    EXPECT_TRUE(std::includes(again.begin(), again.end(), taken.begin(), taken.end()));
    for (void* p : again)
        CXTPBlockPool::Free(p, nSize);
}

} // namespace
