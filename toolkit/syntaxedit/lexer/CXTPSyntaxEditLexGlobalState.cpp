/*
 * Holds lexer-wide state: a case-insensitive map from character class names to class ids, matching
 * and expanding those classes, and table sizes for hashing. A single global object pools memory
 * for tag trees, tag nodes and bucket arrays. Trees and nodes come from fixed-size slots cut from
 * malloc'd blocks and kept on free lists. Bucket arrays come from chunks with a word-count header,
 * kept on exact-size lists or a first-fit list. Pool calls take one mutex, and the live-object and
 * tree-user counts decide when every block returns to malloc.
 */
#include "CXTPSyntaxEditLexGlobalState.h"

#include "CMap.h"
#include "CXTPSyntaxEditLexTagTree.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const int kTreesPerBlock = 25;
const int kNodesPerBlock = 64;
// A request for n buckets that finds no free chunk allocates a page of n * 4096 bytes.
const std::size_t kBucketPageBytes = 4096;  // per bucket asked for

// "@specs", in the order the class table lists them.
const char kSpecs[] = {'\x7E', '\x60', '\x21', '\x40', '\x23', '\x24', '\x25', '\x5E', '\x26', '\x2A', '\x28',
                       '\x29', '\x5F', '\x2D', '\x2B', '\x3D', '\x5C', '\x7C', '\x7B', '\x7D', '\x5B', '\x5D',
                       '\x3B', '\x3A', '\x27', '\x22', '\x2C', '\x2E', '\x3C', '\x3E', '\x2F', '\x3F'};

struct CharClassName
{
    LPCTSTR lpszName;
    int nClass;
};
// Names are lower-case, because LookupCharClass lower-cases before looking them up.
const CharClassName kCharClassNames[] = {
    {"@alpha", xtpLexCharClassAlpha}, {"@digit", xtpLexCharClassDigit}, {"@hexdigit", xtpLexCharClassHexDigit},
    {"@specs", xtpLexCharClassSpecs}, {"@eol", xtpLexCharClassEol},
};

typedef CMap<CString, LPCTSTR, int, int> CCharClassMap;

// A function-local static, so it exists on first call whatever order static objects across files
// are built in.
CCharClassMap& CharClassMap()
{
    static CCharClassMap s_map;
    return s_map;
}

// Filled during static initialisation, so that it is complete before any
// scheme is read; InitLexCharClassMap keeps later calls harmless.
struct CLexCharClassInit
{
    CLexCharClassInit() { InitLexCharClassMap(); }
} s_charClassInit;

bool InRange(unsigned char ch, char chFirst, char chLast)
{
    // Compares as unsigned char, so bytes above 0x7F are not treated as negative.
    return ch >= static_cast<unsigned char>(chFirst) && ch <= static_cast<unsigned char>(chLast);
}

void AddRange(CArray<CString>& arChars, char chFirst, char chLast)
{
    for (char ch = chFirst; ch <= chLast; ++ch)
        arChars.Add(CString(ch));
}

} // namespace

void InitLexCharClassMap()
{
    static std::once_flag s_once;
    // call_once fills the map a single time, even with repeated or concurrent calls.
    std::call_once(s_once, [] {
        CCharClassMap& map = CharClassMap();
        map.InitHashTable(10);
        for (const CharClassName& entry : kCharClassNames)
            map.SetAt(entry.lpszName, entry.nClass);
    });
}

// Case-insensitive: "@ALPHA" finds the same class as "@alpha". An unknown name gives
// xtpLexCharClassNone.
int LookupCharClass(LPCTSTR lpszName)
{
    InitLexCharClassMap();
    CString strName(lpszName);
    strName.MakeLower();
    int nClass = xtpLexCharClassNone;
    return CharClassMap().Lookup(strName, nClass) ? nClass : xtpLexCharClassNone;
}

BOOL MatchCharClass(int nClass, BOOL bNegated, unsigned char ch)
{
    bool bIn = false;
    switch (nClass)
    {
    case xtpLexCharClassAlpha:
        bIn = InRange(ch, 'a', 'z') || InRange(ch, 'A', 'Z');
        break;
    case xtpLexCharClassDigit:
        bIn = InRange(ch, '0', '9');
        break;
    case xtpLexCharClassHexDigit:
        bIn = InRange(ch, '0', '9') || InRange(ch, 'a', 'f') || InRange(ch, 'A', 'F');
        break;
    case xtpLexCharClassSpecs:
        // Bytes from 0x80 up are never in this class.
        bIn = ch < 0x80 && std::memchr(kSpecs, ch, sizeof(kSpecs)) != nullptr;
        break;
    case xtpLexCharClassEol:
        bIn = ch == '\r' || ch == '\n';
        break;
    default:
        return FALSE;  // an unknown class matches nothing, negated or not
    }
    // Example: Alpha negated with '5' gives bIn false, so the result is TRUE.
    return bNegated ? !bIn : bIn;
}

// Appends one single-character string per member without clearing arChars; Alpha adds 52 strings,
// and an unknown class adds nothing.
void ExpandCharClass(int nClass, CArray<CString>& arChars)
{
    switch (nClass)
    {
    case xtpLexCharClassAlpha:
        AddRange(arChars, 'a', 'z');
        AddRange(arChars, 'A', 'Z');
        break;
    case xtpLexCharClassDigit:
        AddRange(arChars, '0', '9');
        break;
    case xtpLexCharClassHexDigit:
        AddRange(arChars, '0', '9');
        AddRange(arChars, 'a', 'f');
        AddRange(arChars, 'A', 'F');
        break;
    case xtpLexCharClassSpecs:
        for (char ch : kSpecs)
            arChars.Add(CString(ch));
        break;
    case xtpLexCharClassEol:
        arChars.Add(CString('\r'));
        arChars.Add(CString('\n'));
        break;
    default:
        break;
    }
}

// A step table. Example: 45 tags give 11 buckets; a zero or negative count gives 1.
UINT GetLexHashSize(int nTagCount)
{
    if (nTagCount <= 0)
        return 1;
    if (nTagCount <= 10)
        return 3;
    if (nTagCount <= 30)
        return 7;
    if (nTagCount <= 60)
        return 11;
    if (nTagCount <= 100)
        return 17;
    if (nTagCount <= 200)
        return 23;
    return 29;
}

// For n below 50, returns the smallest listed prime not below n; larger n come back unchanged.
// Examples: 4 gives 5, 24 gives 29, 48 gives 53.
UINT GetLexPrimeSize(UINT n)
{
    static const UINT kPrimes[] = {1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    // The answers below 50, computed once.
    static const struct CTable
    {
        UINT nSize[50];
        CTable()
        {
            for (UINT i = 0; i < 50; ++i)
            {
                nSize[i] = 53;
                for (UINT nPrime : kPrimes)
                {
                    if (nPrime >= i)
                    {
                        nSize[i] = nPrime;
                        break;
                    }
                }
            }
        }
    } s_table;
    return n < 50 ? s_table.nSize[n] : n;
}

CXTPSyntaxEditLexGlobalState* GetLexGlobalState()
{
    // Created on first call and shared by every caller.
    static CXTPSyntaxEditLexGlobalState s_state;
    return &s_state;
}

CXTPSyntaxEditLexGlobalState::~CXTPSyntaxEditLexGlobalState()
{
    // Objects still alive at exit keep their memory rather than dangle.
    if (m_nLive == 0)
        FreePools();
}

void CXTPSyntaxEditLexGlobalState::AddTreeUser()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_nTreeUsers;
}

void CXTPSyntaxEditLexGlobalState::ReleaseTreeUser()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Extra releases are ignored, so the count never goes below zero.
    if (m_nTreeUsers <= 0)
        return;
    if (--m_nTreeUsers == 0)
        FreePoolsIfUnused();
}

LONG CXTPSyntaxEditLexGlobalState::GetTreeUserCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nTreeUsers;
}

// The caller holds m_lock. A new block's slots are linked in reverse, so the free list runs in
// address order. m_nLive counts each slot and bucket chunk handed out.
void* CXTPSyntaxEditLexGlobalState::TakeSlot(CFreeSlot*& pFree, CArray<void*>& arBlocks, std::size_t nSlotSize,
                                             int nSlotsPerBlock)
{
    if (!pFree)
    {
        char* pBlock = static_cast<char*>(std::malloc(nSlotSize * nSlotsPerBlock));
        if (!pBlock)
            return nullptr;
        arBlocks.Add(pBlock);
        for (int i = nSlotsPerBlock - 1; i >= 0; --i)
        {
            CFreeSlot* pSlot = reinterpret_cast<CFreeSlot*>(pBlock + i * nSlotSize);
            pSlot->pNext = pFree;
            pFree = pSlot;
        }
    }
    CFreeSlot* pSlot = pFree;
    pFree = pSlot->pNext;
    ++m_nLive;
    return pSlot;
}

CXTPSyntaxEditLexTagTree* CXTPSyntaxEditLexGlobalState::AllocTagTree(UINT nBuckets)
{
    static_assert(sizeof(CXTPSyntaxEditLexTagTree) >= sizeof(CFreeSlot), "slot too small");
    void* pSlot = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pSlot = TakeSlot(m_pFreeTrees, m_arTreeBlocks, sizeof(CXTPSyntaxEditLexTagTree), kTreesPerBlock);
    }
    // Constructed after the lock is released; the static_assert ensures a slot can hold the
    // free-list link.
    return pSlot ? new (pSlot) CXTPSyntaxEditLexTagTree(nBuckets) : nullptr;
}

CXTPSyntaxEditLexTagNode* CXTPSyntaxEditLexGlobalState::AllocTagNode()
{
    static_assert(sizeof(CXTPSyntaxEditLexTagNode) >= sizeof(CFreeSlot), "slot too small");
    void* pSlot = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pSlot = TakeSlot(m_pFreeNodes, m_arNodeBlocks, sizeof(CXTPSyntaxEditLexTagNode), kNodesPerBlock);
    }
    return pSlot ? new (pSlot) CXTPSyntaxEditLexTagNode : nullptr;
}

void CXTPSyntaxEditLexGlobalState::PutChunk(CChunk* pChunk)
{
    // Small chunks go to the list for their exact size; the rest go to one list searched
    // first-fit.
    CChunk*& pHead = pChunk->nWords < kSizedChunkLists ? m_apFreeChunksBySize[pChunk->nWords] : m_pFreeChunks;
    pChunk->pNext = pHead;
    pHead = pChunk;
}

CXTPSyntaxEditLexGlobalState::CChunk* CXTPSyntaxEditLexGlobalState::TakeChunk(std::size_t nWords)
{
    // An exact fit first, then the first larger chunk, split when the rest
    // holds a header and a few words.
    if (nWords < kSizedChunkLists && m_apFreeChunksBySize[nWords])
    {
        CChunk* pChunk = m_apFreeChunksBySize[nWords];
        m_apFreeChunksBySize[nWords] = pChunk->pNext;
        return pChunk;
    }
    // A small request whose exact list is empty searches only the general list.
    for (CChunk** pp = &m_pFreeChunks; *pp; pp = &(*pp)->pNext)
    {
        CChunk* pChunk = *pp;
        if (pChunk->nWords < nWords)
            continue;
        *pp = pChunk->pNext;
        const std::size_t nHeaderWords = sizeof(CChunk) / sizeof(void*);
        // Example: a 100-word chunk asked for 10 words keeps 10 words. The other 90 words, less
        // one header, become a new free chunk. Without a split, the caller gets the whole larger
        // chunk.
        if (pChunk->nWords >= nWords + nHeaderWords + 3)
        {
            CChunk* pRest = reinterpret_cast<CChunk*>(reinterpret_cast<void**>(pChunk + 1) + nWords);
            pRest->nWords = pChunk->nWords - nWords - nHeaderWords;
            PutChunk(pRest);
            pChunk->nWords = nWords;
        }
        return pChunk;
    }
    return nullptr;
}

CXTPSyntaxEditLexTagNode** CXTPSyntaxEditLexGlobalState::AllocBuckets(UINT nCount)
{
    if (nCount == 0)
        nCount = 1;
    std::lock_guard<std::mutex> guard(m_lock);
    CChunk* pChunk = TakeChunk(nCount);
    if (!pChunk)
    {
        // Example: 7 buckets asked for gives a 28672-byte page. The page becomes one free chunk
        // and is split by the next TakeChunk.
        std::size_t nPageBytes = nCount * kBucketPageBytes;
        CChunk* pPage = static_cast<CChunk*>(std::malloc(nPageBytes));
        if (!pPage)
            return nullptr;
        m_arBucketPages.Add(pPage);
        pPage->nWords = (nPageBytes - sizeof(CChunk)) / sizeof(void*);
        PutChunk(pPage);
        pChunk = TakeChunk(nCount);
    }
    ++m_nLive;
    pChunk->pNext = nullptr;
    // The header stays just before the returned array; FreeBuckets steps back to it to learn the
    // size.
    CXTPSyntaxEditLexTagNode** ppBuckets = reinterpret_cast<CXTPSyntaxEditLexTagNode**>(pChunk + 1);
    // The whole chunk is cleared, which may be more words than were asked for.
    std::memset(ppBuckets, 0, pChunk->nWords * sizeof(void*));
    return ppBuckets;
}

void CXTPSyntaxEditLexGlobalState::FreeTagTree(CXTPSyntaxEditLexTagTree* pTree)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The slot's first bytes now hold the free-list link. Freeing the last live object can release
    // all pools.
    CFreeSlot* pSlot = reinterpret_cast<CFreeSlot*>(pTree);
    pSlot->pNext = m_pFreeTrees;
    m_pFreeTrees = pSlot;
    --m_nLive;
    FreePoolsIfUnused();
}

void CXTPSyntaxEditLexGlobalState::FreeTagNode(CXTPSyntaxEditLexTagNode* pNode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CFreeSlot* pSlot = reinterpret_cast<CFreeSlot*>(pNode);
    pSlot->pNext = m_pFreeNodes;
    m_pFreeNodes = pSlot;
    --m_nLive;
    FreePoolsIfUnused();
}

void CXTPSyntaxEditLexGlobalState::FreeBuckets(CXTPSyntaxEditLexTagNode** ppBuckets)
{
    if (!ppBuckets)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Null is ignored. Otherwise the chunk is cleared, then put on the list for its size.
    CChunk* pChunk = reinterpret_cast<CChunk*>(ppBuckets) - 1;
    std::memset(ppBuckets, 0, pChunk->nWords * sizeof(void*));
    PutChunk(pChunk);
    --m_nLive;
    FreePoolsIfUnused();
}

int CXTPSyntaxEditLexGlobalState::GetPoolBlockCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_arTreeBlocks.GetSize() + m_arNodeBlocks.GetSize() + m_arBucketPages.GetSize());
}

int CXTPSyntaxEditLexGlobalState::GetLiveObjectCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nLive;
}

// Called with m_lock held.
void CXTPSyntaxEditLexGlobalState::FreePoolsIfUnused()
{
    // A tree that outlives every class tree (held by a reader) keeps the pools.
    if (m_nTreeUsers == 0 && m_nLive == 0)
        FreePools();
}

void CXTPSyntaxEditLexGlobalState::FreePools()
{
    for (CArray<void*>* pBlocks : {&m_arTreeBlocks, &m_arNodeBlocks, &m_arBucketPages})
    {
        for (INT_PTR i = 0; i < pBlocks->GetSize(); ++i)
            std::free(pBlocks->GetAt(i));
        pBlocks->RemoveAll();
    }
    // The free lists point into the blocks just freed, so they are emptied too.
    m_pFreeTrees = nullptr;
    m_pFreeNodes = nullptr;
    m_pFreeChunks = nullptr;
    for (CChunk*& pHead : m_apFreeChunksBySize)
        pHead = nullptr;
}
