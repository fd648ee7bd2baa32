#include "CXTPBlockPool.h"

#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer a block on a free list is poisoned, so a use after
// its object was freed is still reported although the memory stays here.
#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

struct CFreeBlock
{
    CFreeBlock* pNext;
};

constexpr std::size_t kClassCount = CXTPBlockPool::kMaxBlockSize / CXTPBlockPool::kGranularity;

// The free lists of each class and their lock. Made on first use and never
// destroyed: objects freed by destructors of other statics at exit still
// find the pool as it was.
struct CPoolState
{
    std::mutex lock;
    CFreeBlock* apFree[kClassCount] = {};
    std::vector<void*> chunks;  // every chunk, held for the process
};

CPoolState& PoolState()
{
    static CPoolState* s_pState = new CPoolState;
    return *s_pState;
}

std::size_t ClassOf(std::size_t nSize)
{
    return nSize == 0 ? 0 : (nSize - 1) / CXTPBlockPool::kGranularity;
}

std::size_t BlockSizeOf(std::size_t nClass)
{
    return (nClass + 1) * CXTPBlockPool::kGranularity;
}

// A new chunk cut into blocks of nBlockSize, linked in address order.
CFreeBlock* CarveChunk(CPoolState& state, std::size_t nBlockSize)
{
    const std::size_t nBlocks = CXTPBlockPool::kChunkSize / nBlockSize;
    // Room on the list first, so that a chunk once made is always held.
    if (state.chunks.size() == state.chunks.capacity())
        state.chunks.reserve(state.chunks.size() * 2 + 16);
    char* pChunk = static_cast<char*>(::operator new(nBlocks * nBlockSize));
    state.chunks.push_back(pChunk);
    CFreeBlock* pFirst = nullptr;
    for (std::size_t i = nBlocks; i-- > 0;)
    {
        CFreeBlock* pBlock = reinterpret_cast<CFreeBlock*>(pChunk + i * nBlockSize);
        pBlock->pNext = pFirst;
        ASAN_POISON_MEMORY_REGION(pBlock, nBlockSize);
        pFirst = pBlock;
    }
    return pFirst;
}

} // namespace

void* CXTPBlockPool::Allocate(std::size_t nSize)
{
    if (nSize > kMaxBlockSize)
        return ::operator new(nSize);
    const std::size_t nClass = ClassOf(nSize);
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CPoolState& state = PoolState();
    std::lock_guard<std::mutex> guard(state.lock);
    CFreeBlock*& pHead = state.apFree[nClass];
    if (!pHead)
        pHead = CarveChunk(state, nBlockSize);
    CFreeBlock* pBlock = pHead;
    ASAN_UNPOISON_MEMORY_REGION(pBlock, nBlockSize);
    pHead = pBlock->pNext;
    return pBlock;
}

void CXTPBlockPool::Free(void* pBlock, std::size_t nSize) noexcept
{
    if (!pBlock)
        return;
    if (nSize > kMaxBlockSize)
    {
        ::operator delete(pBlock);
        return;
    }
    const std::size_t nClass = ClassOf(nSize);
    CFreeBlock* pFree = static_cast<CFreeBlock*>(pBlock);
    CPoolState& state = PoolState();
    std::lock_guard<std::mutex> guard(state.lock);
    pFree->pNext = state.apFree[nClass];
    ASAN_POISON_MEMORY_REGION(pFree, BlockSizeOf(nClass));
    state.apFree[nClass] = pFree;
}
