#include "CXTPBlockPool.h"

#include <mutex>
#include <new>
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
// A thread keeps at most kMaxCached free blocks of a class; beyond that it
// gives kBatch of them back to the shared lists at once, and an empty class
// takes kBatch from there. The shared lock is then taken once per kBatch
// blocks made or freed, not for each.
constexpr unsigned kBatch = 32;
constexpr unsigned kMaxCached = 2 * kBatch;

// The shared free lists of each class and their lock. Made on first use and
// never destroyed: objects freed by destructors of other statics at exit
// still find the pool as it was.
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

// The free blocks one thread keeps: blocks made and freed by one thread
// take no lock, and a block freed on another thread joins that thread's
// blocks. A thread that ends gives its blocks back to the shared lists.
struct CThreadCache
{
    CFreeBlock* apFree[kClassCount] = {};
    unsigned anCount[kClassCount] = {};
};

// The next block of a poisoned list.
CFreeBlock* NextOf(CFreeBlock* pBlock, std::size_t nBlockSize)
{
    ASAN_UNPOISON_MEMORY_REGION(pBlock, nBlockSize);
    CFreeBlock* pNext = pBlock->pNext;
    ASAN_POISON_MEMORY_REGION(pBlock, nBlockSize);
    return pNext;
}

// Puts the list pFirst..pLast on the front of the shared list of the class.
void GiveBackLocked(CPoolState& state, std::size_t nClass, CFreeBlock* pFirst, CFreeBlock* pLast)
{
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    ASAN_UNPOISON_MEMORY_REGION(pLast, nBlockSize);
    pLast->pNext = state.apFree[nClass];
    ASAN_POISON_MEMORY_REGION(pLast, nBlockSize);
    state.apFree[nClass] = pFirst;
}

void ReleaseCache(CThreadCache* pCache)
{
    CPoolState& state = PoolState();
    std::lock_guard<std::mutex> guard(state.lock);
    for (std::size_t nClass = 0; nClass < kClassCount; ++nClass)
    {
        CFreeBlock* pFirst = pCache->apFree[nClass];
        if (!pFirst)
            continue;
        CFreeBlock* pLast = pFirst;
        for (unsigned n = 1; n < pCache->anCount[nClass]; ++n)
            pLast = NextOf(pLast, BlockSizeOf(nClass));
        GiveBackLocked(state, nClass, pFirst, pLast);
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

// Moves up to kBatch blocks of the class from the shared list (carving a
// chunk when it is empty) to the cache.
void Refill(CThreadCache& cache, std::size_t nClass)
{
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CPoolState& state = PoolState();
    std::lock_guard<std::mutex> guard(state.lock);
    CFreeBlock*& pHead = state.apFree[nClass];
    if (!pHead)
        pHead = CarveChunk(state, nBlockSize);
    CFreeBlock* pFirst = pHead;
    CFreeBlock* pLast = pFirst;
    unsigned n = 1;
    for (CFreeBlock* pNext = NextOf(pLast, nBlockSize); pNext && n < kBatch; pNext = NextOf(pLast, nBlockSize))
    {
        pLast = pNext;
        ++n;
    }
    pHead = NextOf(pLast, nBlockSize);
    ASAN_UNPOISON_MEMORY_REGION(pLast, nBlockSize);
    pLast->pNext = cache.apFree[nClass];
    ASAN_POISON_MEMORY_REGION(pLast, nBlockSize);
    cache.apFree[nClass] = pFirst;
    cache.anCount[nClass] += n;
}

// Gives the kBatch blocks of the class longest in the cache back to the
// shared list. The blocks freed last stay: they serve the next objects, as
// they would without the cache.
void Spill(CThreadCache& cache, std::size_t nClass)
{
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CFreeBlock* pKeptLast = cache.apFree[nClass];
    for (unsigned n = kBatch + 1; n < cache.anCount[nClass]; ++n)
        pKeptLast = NextOf(pKeptLast, nBlockSize);
    CFreeBlock* pFirst = NextOf(pKeptLast, nBlockSize);
    CFreeBlock* pLast = pFirst;
    for (unsigned n = 1; n < kBatch; ++n)
        pLast = NextOf(pLast, nBlockSize);
    ASAN_UNPOISON_MEMORY_REGION(pKeptLast, nBlockSize);
    pKeptLast->pNext = nullptr;
    ASAN_POISON_MEMORY_REGION(pKeptLast, nBlockSize);
    cache.anCount[nClass] -= kBatch;
    CPoolState& state = PoolState();
    std::lock_guard<std::mutex> guard(state.lock);
    GiveBackLocked(state, nClass, pFirst, pLast);
}

} // namespace

void* CXTPBlockPool::Allocate(std::size_t nSize)
{
    if (nSize > kMaxBlockSize)
        return ::operator new(nSize);
    const std::size_t nClass = ClassOf(nSize);
    const std::size_t nBlockSize = BlockSizeOf(nClass);
    CThreadCache* pCache = ThreadCache();
    if (!pCache)
    {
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
    if (!pCache->apFree[nClass])
        Refill(*pCache, nClass);
    CFreeBlock* pBlock = pCache->apFree[nClass];
    ASAN_UNPOISON_MEMORY_REGION(pBlock, nBlockSize);
    CFreeBlock* pNext = pBlock->pNext;
    pCache->apFree[nClass] = pNext;
    --pCache->anCount[nClass];
#if defined(__GNUC__)
    // The next block's link is read when the next object of the class is
    // made: its line is fetched now, while this object is being built.
    if (pNext)
        __builtin_prefetch(pNext, 1);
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
        pFree->pNext = state.apFree[nClass];
        ASAN_POISON_MEMORY_REGION(pFree, nBlockSize);
        state.apFree[nClass] = pFree;
        return;
    }
    pFree->pNext = pCache->apFree[nClass];
    ASAN_POISON_MEMORY_REGION(pFree, nBlockSize);
    pCache->apFree[nClass] = pFree;
    if (++pCache->anCount[nClass] > kMaxCached)
        Spill(*pCache, nClass);
}
