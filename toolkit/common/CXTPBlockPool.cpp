#include "CXTPBlockPool.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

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
// Free blocks move between a thread and the shared lists in magazines: lists
// of up to kBatch blocks that change hands whole, without walking them. The
// shared lock is then taken once per kBatch blocks made or freed, not for
// each.
constexpr unsigned kBatch = 32;

struct CMagazine
{
    CFreeBlock* pFirst = nullptr;
    unsigned nCount = 0;
};

// The shared magazines of each class and their lock. Made on first use and
// never destroyed: objects freed by destructors of other statics at exit
// still find the pool as it was.
struct CPoolState
{
    std::mutex lock;
    std::vector<CMagazine> aStacks[kClassCount];  // the last given back on top
    // Blocks of magazines that found no room on a stack (out of memory).
    CFreeBlock* apLoose[kClassCount] = {};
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

// The free blocks one thread keeps, two magazines per class: blocks made
// and freed by one thread take no lock, and a block freed on another thread
// joins that thread's blocks. The thread takes from the loaded magazine and
// gives back into it; the other is the one it filled before. A thread that
// ends gives its magazines to the shared stacks.
struct CThreadCache
{
    CMagazine aLoaded[kClassCount];
    CMagazine aPrevious[kClassCount];
};

// The next block of a poisoned list.
CFreeBlock* NextOf(CFreeBlock* pBlock, std::size_t nBlockSize)
{
    ASAN_UNPOISON_MEMORY_REGION(pBlock, nBlockSize);
    CFreeBlock* pNext = pBlock->pNext;
    ASAN_POISON_MEMORY_REGION(pBlock, nBlockSize);
    return pNext;
}

void SetNext(CFreeBlock* pBlock, CFreeBlock* pNext, std::size_t nBlockSize)
{
    ASAN_UNPOISON_MEMORY_REGION(pBlock, nBlockSize);
    pBlock->pNext = pNext;
    ASAN_POISON_MEMORY_REGION(pBlock, nBlockSize);
}

// Puts a magazine on the class's stack, or, when the stack cannot grow, its
// blocks on the class's loose list.
void GiveBackLocked(CPoolState& state, std::size_t nClass, const CMagazine& magazine) noexcept
{
    if (!magazine.pFirst)
        return;
    try
    {
        state.aStacks[nClass].push_back(magazine);
        return;
    }
    catch (const std::bad_alloc&)
    {
    }
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CFreeBlock* pLast = magazine.pFirst;
    for (CFreeBlock* pNext = NextOf(pLast, nBlockSize); pNext; pNext = NextOf(pLast, nBlockSize))
        pLast = pNext;
    SetNext(pLast, state.apLoose[nClass], nBlockSize);
    state.apLoose[nClass] = magazine.pFirst;
}

void ReleaseCache(CThreadCache* pCache)
{
    CPoolState& state = PoolState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        for (std::size_t nClass = 0; nClass < kClassCount; ++nClass)
        {
            GiveBackLocked(state, nClass, pCache->aPrevious[nClass]);
            GiveBackLocked(state, nClass, pCache->aLoaded[nClass]);
        }
    }
    delete pCache;
}

// The calling thread's cache, made on its first use; the system calls
// ReleaseCache when the thread ends. Null when none could be made: the
// thread then uses the shared lists alone.
#ifdef _WIN32
void WINAPI ReleaseCacheAtExit(void* pCache)
{
    if (pCache)
        ReleaseCache(static_cast<CThreadCache*>(pCache));
}

DWORD CacheSlot()
{
    static const DWORD s_nSlot = ::FlsAlloc(ReleaseCacheAtExit);
    return s_nSlot;
}

CThreadCache* ThreadCache()
{
    const DWORD nSlot = CacheSlot();
    if (nSlot == FLS_OUT_OF_INDEXES)
        return nullptr;
    if (void* pCache = ::FlsGetValue(nSlot))
        return static_cast<CThreadCache*>(pCache);
    CThreadCache* pCache = new (std::nothrow) CThreadCache;
    if (pCache && !::FlsSetValue(nSlot, pCache))
    {
        delete pCache;
        pCache = nullptr;
    }
    return pCache;
}
#else
thread_local CThreadCache* t_pCache = nullptr;

void ReleaseCacheAtExit(void* pCache)
{
    t_pCache = nullptr;
    if (pCache)
        ReleaseCache(static_cast<CThreadCache*>(pCache));
}

struct CCacheKey
{
    pthread_key_t key{};
    bool bMade = pthread_key_create(&key, ReleaseCacheAtExit) == 0;
};

CThreadCache* ThreadCache()
{
    if (t_pCache)
        return t_pCache;
    static CCacheKey* s_pKey = new CCacheKey;
    if (!s_pKey->bMade)
        return nullptr;
    CThreadCache* pCache = new (std::nothrow) CThreadCache;
    if (pCache && pthread_setspecific(s_pKey->key, pCache) != 0)
    {
        delete pCache;
        pCache = nullptr;
    }
    t_pCache = pCache;
    return pCache;
}
#endif

// A new chunk cut into blocks of nBlockSize: the magazines of its blocks,
// in address order, go on the class's stack.
void CarveChunk(CPoolState& state, std::size_t nClass)
{
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    const std::size_t nBlocks = CXTPBlockPool::kChunkSize / nBlockSize;
    const std::size_t nMagazines = (nBlocks + kBatch - 1) / kBatch;
    // Room first, so that a chunk once made is always held and its
    // magazines always find their place.
    std::vector<CMagazine>& stack = state.aStacks[nClass];
    stack.reserve(stack.size() + nMagazines);
    if (state.chunks.size() == state.chunks.capacity())
        state.chunks.reserve(state.chunks.size() * 2 + 16);
    char* pChunk = static_cast<char*>(::operator new(nBlocks * nBlockSize));
    state.chunks.push_back(pChunk);
    // The first blocks of the chunk are taken first: their magazine goes on
    // top.
    std::size_t nEnd = nBlocks;
    for (std::size_t m = nMagazines; m-- > 0;)
    {
        const std::size_t nBegin = m * kBatch;
        CFreeBlock* pFirst = nullptr;
        for (std::size_t i = nEnd; i-- > nBegin;)
        {
            CFreeBlock* pBlock = reinterpret_cast<CFreeBlock*>(pChunk + i * nBlockSize);
            pBlock->pNext = pFirst;
            ASAN_POISON_MEMORY_REGION(pBlock, nBlockSize);
            pFirst = pBlock;
        }
        stack.push_back(CMagazine{pFirst, static_cast<unsigned>(nEnd - nBegin)});
        nEnd = nBegin;
    }
}

// Gives the loaded magazine, which is empty, the class's next shared
// magazine (carving a chunk when there is none).
void Refill(CMagazine& loaded, std::size_t nClass)
{
    CPoolState& state = PoolState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::vector<CMagazine>& stack = state.aStacks[nClass];
    if (stack.empty() && state.apLoose[nClass])
    {
        // Blocks left loose take the place of a magazine.
        loaded.pFirst = state.apLoose[nClass];
        loaded.nCount = 0;
        for (CFreeBlock* p = loaded.pFirst; p; p = NextOf(p, BlockSizeOf(nClass)))
            ++loaded.nCount;
        state.apLoose[nClass] = nullptr;
        return;
    }
    if (stack.empty())
        CarveChunk(state, nClass);
    loaded = stack.back();
    stack.pop_back();
}

} // namespace

void* CXTPBlockPool::Allocate(std::size_t nSize)
{
    if (nSize > kMaxBlockSize)
        return ::operator new(nSize);
    const std::size_t nClass = ClassOf(nSize);
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CThreadCache* pCache = ThreadCache();
    CMagazine alone;
    CMagazine& loaded = pCache ? pCache->aLoaded[nClass] : alone;
    if (!loaded.pFirst)
    {
        CMagazine& previous = pCache ? pCache->aPrevious[nClass] : alone;
        if (previous.pFirst)
            std::swap(loaded, previous);
        else
            Refill(loaded, nClass);
    }
    CFreeBlock* pBlock = loaded.pFirst;
    ASAN_UNPOISON_MEMORY_REGION(pBlock, nBlockSize);
    CFreeBlock* pNext = pBlock->pNext;
    loaded.pFirst = pNext;
    --loaded.nCount;
    if (!pCache)
    {
        // A thread without a cache gives the rest back at once.
        CPoolState& state = PoolState();
        std::lock_guard<std::mutex> guard(state.lock);
        GiveBackLocked(state, nClass, loaded);
    }
#if defined(__GNUC__)
    // The next block is written when the next object of the class is made:
    // its first lines are fetched now, while this object is being built.
    else if (pNext)
    {
        const char* pLine = reinterpret_cast<const char*>(pNext);
        for (std::size_t nOffset = 0; nOffset < nBlockSize && nOffset < 256; nOffset += 64)
            __builtin_prefetch(pLine + nOffset, 1);
    }
#endif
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
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CFreeBlock* pFree = static_cast<CFreeBlock*>(pBlock);
    CThreadCache* pCache = ThreadCache();
    if (!pCache)
    {
        CPoolState& state = PoolState();
        std::lock_guard<std::mutex> guard(state.lock);
        pFree->pNext = nullptr;
        ASAN_POISON_MEMORY_REGION(pFree, nBlockSize);
        GiveBackLocked(state, nClass, CMagazine{pFree, 1});
        return;
    }
    CMagazine& loaded = pCache->aLoaded[nClass];
    if (loaded.nCount >= kBatch)
    {
        // The full magazine becomes the previous one; the one before goes
        // to the shared stack.
        CMagazine& previous = pCache->aPrevious[nClass];
        if (previous.pFirst)
        {
            CPoolState& state = PoolState();
            std::lock_guard<std::mutex> guard(state.lock);
            GiveBackLocked(state, nClass, previous);
        }
        previous = loaded;
        loaded = CMagazine();
    }
    pFree->pNext = loaded.pFirst;
    ASAN_POISON_MEMORY_REGION(pFree, nBlockSize);
    loaded.pFirst = pFree;
    ++loaded.nCount;
}
