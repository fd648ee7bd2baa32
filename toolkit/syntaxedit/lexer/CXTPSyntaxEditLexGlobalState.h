#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"

#include <cstddef>
#include <mutex>

class CXTPSyntaxEditLexTagTree;
class CXTPSyntaxEditLexTagNode;

// The character sets that tag values may name instead of literal strings.
enum XTPSyntaxEditLexCharClass
{
    xtpLexCharClassNone = 0,
    xtpLexCharClassAlpha = 1,     // "@alpha": a to z, A to Z
    xtpLexCharClassDigit = 2,     // "@digit": 0 to 9
    xtpLexCharClassHexDigit = 3,  // "@hexdigit": 0 to 9, a to f, A to F
    xtpLexCharClassSpecs = 4,     // "@specs": 32 punctuation characters
    xtpLexCharClassEol = 5        // "@eol": carriage return, line feed
};

// Fills the class-name map once; later calls do nothing.
void InitLexCharClassMap();
// The class number of a name such as "@Alpha" (any case), 0 when unknown.
int LookupCharClass(LPCTSTR lpszName);
// Whether the byte belongs to the class (inverted when negated). Bytes at
// or above 0x80 belong to no class; unknown class numbers match nothing.
BOOL MatchCharClass(int nClass, BOOL bNegated, unsigned char ch);
// The class's characters as one-character strings, in the order of the
// class table; nothing for an unknown number.
void ExpandCharClass(int nClass, CArray<CString>& arChars);

// Bucket count of a tag tree's root for that many tags.
UINT GetLexHashSize(int nTagCount);
// Bucket count of a deeper level: the smallest prime table entry not below
// n for n below 50, else n itself.
UINT GetLexPrimeSize(UINT n);

// The process-wide lexer state: the count of live class trees and the pools
// from which every tag-tree level, entry and bucket array is carved. The
// pools are freed in one sweep once the last class tree has gone and no
// pooled object is still alive. Every pool operation takes the state's lock,
// because schemas are built and released on several threads.
class CXTPSyntaxEditLexGlobalState : public CCmdTarget
{
public:
    CXTPSyntaxEditLexGlobalState() = default;
    ~CXTPSyntaxEditLexGlobalState() override;

    void AddTreeUser();
    // Does nothing when the count is not positive.
    void ReleaseTreeUser();
    LONG GetTreeUserCount() const;

    // A new level with that many buckets (allocated on its first insertion),
    // holding one reference; null when out of memory.
    CXTPSyntaxEditLexTagTree* AllocTagTree(UINT nBuckets);
    // A new, empty entry; null when out of memory.
    CXTPSyntaxEditLexTagNode* AllocTagNode();
    // A zeroed array of n bucket heads; null when out of memory.
    CXTPSyntaxEditLexTagNode** AllocBuckets(UINT nCount);

    // Storage given back by a level's final release, an entry and a bucket
    // array; the objects were destroyed by their owner.
    void FreeTagTree(CXTPSyntaxEditLexTagTree* pTree);
    void FreeTagNode(CXTPSyntaxEditLexTagNode* pNode);
    void FreeBuckets(CXTPSyntaxEditLexTagNode** ppBuckets);

    // Memory blocks the pools hold now (levels, entries, bucket pages).
    int GetPoolBlockCount() const;
    // Pooled objects and arrays handed out and not given back.
    int GetLiveObjectCount() const;

private:
    struct CFreeSlot
    {
        CFreeSlot* pNext;
    };
    // A bucket chunk: its size in pointer words and its link, ahead of the array.
    struct CChunk
    {
        std::size_t nWords;
        CChunk* pNext;
    };

    // Freed bucket arrays are kept by size up to this many words (every
    // bucket count of a tag tree is below it), so that taking one is O(1).
    enum
    {
        kSizedChunkLists = 64
    };

    void* TakeSlot(CFreeSlot*& pFree, CArray<void*>& arBlocks, std::size_t nSlotSize, int nSlotsPerBlock);
    CChunk* TakeChunk(std::size_t nWords);
    void PutChunk(CChunk* pChunk);
    void FreePoolsIfUnused();
    void FreePools();

    mutable std::mutex m_lock;
    LONG m_nTreeUsers = 0;
    int m_nLive = 0;
    CFreeSlot* m_pFreeTrees = nullptr;
    CFreeSlot* m_pFreeNodes = nullptr;
    CChunk* m_apFreeChunksBySize[kSizedChunkLists] = {};
    CChunk* m_pFreeChunks = nullptr;  // larger chunks: page remainders
    CArray<void*> m_arTreeBlocks;
    CArray<void*> m_arNodeBlocks;
    CArray<void*> m_arBucketPages;
};

// The one state of the process.
CXTPSyntaxEditLexGlobalState* GetLexGlobalState();
