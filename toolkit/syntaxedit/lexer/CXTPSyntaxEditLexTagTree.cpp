/*
 * Builds and searches tries of tag strings, with one level per character. Each level is a pooled
 * hash table of nodes plus a per-byte view that packs the next level's address and two flag bits
 * into one word. AddString inserts a tag one character at a time and shrinks the bucket count at
 * each deeper level. MatchLength walks the views to find the longest or first tag at a text
 * position, optionally trying characters in their other case. A tree pair holds a positive tree
 * and a tree of negated character classes and screens text by its first byte.
 */
#include "CXTPSyntaxEditLexTagTree.h"

#include "CXTPSyntaxEditLexGlobalState.h"
#include "CXTPSyntaxEditLexValue.h"

#include <algorithm>
#include <vector>

namespace {

// Flips ASCII letters only; every other byte comes back unchanged.
unsigned char SwapCharCase(unsigned char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return static_cast<unsigned char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<unsigned char>(ch - 'A' + 'a');
    return ch;
}

unsigned char LowerChar(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

// The divisor by which bucket counts shrink from one level to the next.
UINT ShrinkDivisor(UINT nSize)
{
    // Example: a 31-bucket level divides by 4 to give 7; 15 divides by 3 to give 5; 7 divides by 2
    // to give 3.
    return nSize > 20 ? 4 : nSize > 10 ? 3 : 2;
}

// The levels the outermost level destruction on this thread releases.
thread_local std::vector<CXTPSyntaxEditLexTagTree*>* t_pLevelsBelow = nullptr;

} // namespace

CXTPSyntaxEditLexTagTree::~CXTPSyntaxEditLexTagTree()
{
    // A long tag is a deep chain of levels. The outermost destruction on a
    // thread releases the levels below one after another; a level released
    // meanwhile hands its own levels below to that loop instead of
    // releasing them from inside its destructor.
    std::vector<CXTPSyntaxEditLexTagTree*> below;
    // Null means no level destruction is running on this thread yet, so this call owns the release
    // loop below.
    const bool bOutermost = t_pLevelsBelow == nullptr;
    if (bOutermost)
        t_pLevelsBelow = &below;
    if (m_ppBuckets)
    {
        CXTPSyntaxEditLexGlobalState* pState = GetLexGlobalState();
        for (UINT i = 0; i < m_nBuckets; ++i)
        {
            CXTPSyntaxEditLexTagNode* pNode = m_ppBuckets[i];
            while (pNode)
            {
                CXTPSyntaxEditLexTagNode* pNext = pNode->m_pNextInBucket;
                // The next level is detached rather than released, so its destructor cannot run
                // nested inside this one.
                if (CXTPSyntaxEditLexTagTree* pLevel = pNode->m_ptrNext.Detach())
                    t_pLevelsBelow->push_back(pLevel);
                // Nodes sit in pooled storage: each is destroyed in place, then its memory goes
                // back to the pool.
                pNode->~CXTPSyntaxEditLexTagNode();
                pState->FreeTagNode(pNode);
                pNode = pNext;
            }
        }
        pState->FreeBuckets(m_ppBuckets);
    }
    delete[] m_pByByte;
    // A nested destruction stops here, because its children already wait in the outermost vector.
    if (!bOutermost)
        return;
    while (!below.empty())
    {
        CXTPSyntaxEditLexTagTree* pLevel = below.back();
        below.pop_back();
        // Releasing may run that level's destructor, which pushes its own children onto below
        // through the thread pointer; stack depth stays flat however long the tag is.
        pLevel->InternalRelease();
    }
    // Cleared only after the vector is drained, so nested releases keep feeding the same loop.
    t_pLevelsBelow = nullptr;
}

void CXTPSyntaxEditLexTagTree::OnFinalRelease()
{
    // The level lives in pooled storage: destroy it in place and give the
    // storage back instead of deleting it.
    this->~CXTPSyntaxEditLexTagTree();
    // The storage goes back only after the destructor has finished with every member.
    GetLexGlobalState()->FreeTagTree(this);
}

CXTPSyntaxEditLexTagNode* CXTPSyntaxEditLexTagTree::Lookup(WORD wKey) const
{
    // A byte key is checked in the byte view first, so a miss skips the bucket walk; keys of 256
    // and up go straight to the buckets.
    if (!m_ppBuckets || (wKey < 256 && !FindByte(static_cast<unsigned char>(wKey))))
        return nullptr;
    // Example: with 7 buckets, 'a' (97) sits in bucket 97 % 7 = 6.
    for (CXTPSyntaxEditLexTagNode* pNode = m_ppBuckets[wKey % m_nBuckets]; pNode; pNode = pNode->m_pNextInBucket)
    {
        if (pNode->m_wKey == wKey)
            return pNode;
    }
    return nullptr;
}

CXTPSyntaxEditLexTagNode* CXTPSyntaxEditLexTagTree::Insert(WORD wKey)
{
    // An existing key returns its node, so no key is ever stored twice.
    if (CXTPSyntaxEditLexTagNode* pFound = Lookup(wKey))
        return pFound;
    CXTPSyntaxEditLexGlobalState* pState = GetLexGlobalState();
    if (!m_ppBuckets)
    {
        // Buckets are allocated on the first insert, so an empty level holds none.
        m_ppBuckets = pState->AllocBuckets(m_nBuckets);
        if (!m_ppBuckets)
            return nullptr;
    }
    CXTPSyntaxEditLexTagNode* pNode = pState->AllocTagNode();
    if (!pNode)
        return nullptr;
    if (wKey < 256 && !AddByteKey(static_cast<unsigned char>(wKey)))
    {
        // The node returns to the pool when the byte view cannot grow; the buckets allocated above
        // stay.
        pState->FreeTagNode(pNode);
        return nullptr;
    }
    pNode->m_wKey = wKey;
    CXTPSyntaxEditLexTagNode*& pHead = m_ppBuckets[wKey % m_nBuckets];
    pNode->m_pNextInBucket = pHead;
    pHead = pNode;
    return pNode;
}

BOOL CXTPSyntaxEditLexTagTree::AddByteKey(unsigned char ch)
{
    // The first kInlineKeys byte keys live inside the level; once the 256-entry table exists, it
    // takes every later key.
    if (!m_pByByte && m_nInlineKeys < kInlineKeys)
    {
        m_abInlineKeys[m_nInlineKeys] = ch;
        m_aInlineViews[m_nInlineKeys] = kKeyPresent;
        ++m_nInlineKeys;
        return TRUE;
    }
    if (!m_pByByte)
    {
        // Zero-filled, so an absent byte reads as no view; the inline keys and their views are
        // copied in.
        m_pByByte = new (std::nothrow) std::uintptr_t[256]();
        if (!m_pByByte)
            return FALSE;
        for (int i = 0; i < m_nInlineKeys; ++i)
            m_pByByte[m_abInlineKeys[i]] = m_aInlineViews[i];
    }
    // Sets only the presence bit; UpdateView later adds the next-level address and the tag-end
    // bit.
    m_pByByte[ch] = kKeyPresent;
    return TRUE;
}

void CXTPSyntaxEditLexTagTree::UpdateView(const CXTPSyntaxEditLexTagNode* pNode)
{
    // Levels sit at multiples of their size in malloc'ed blocks.
    static_assert(alignof(CXTPSyntaxEditLexTagTree) > kKeyBits, "no room for the view's bits");
    if (pNode->m_wKey >= 256)
        return;
    // Address and flags share one word; the static_assert requires the level's alignment to exceed
    // the flag bits, so the two never overlap.
    const std::uintptr_t nView = reinterpret_cast<std::uintptr_t>(pNode->m_ptrNext.GetInterface()) | kKeyPresent |
                                 ((pNode->m_wFlags & CXTPSyntaxEditLexTagNode::flagTagEnd) ? kKeyEndsTag : 0);
    const unsigned char ch = static_cast<unsigned char>(pNode->m_wKey);
    if (m_pByByte)
    {
        m_pByByte[ch] = nView;
        return;
    }
    for (int i = 0; i < m_nInlineKeys; ++i)
    {
        if (m_abInlineKeys[i] == ch)
            m_aInlineViews[i] = nView;
    }
}

BOOL CXTPSyntaxEditLexTagTree::AddString(LPCTSTR lpszText, int nLength, UINT nNextSize)
{
    // One level per character, walked in a loop: a tag may be long.
    CXTPSyntaxEditLexTagTree* pLevel = this;
    // A loop rather than recursion, so a long tag costs no stack; an empty tag adds nothing and
    // returns TRUE.
    for (int i = 0; i < nLength; ++i)
    {
        CXTPSyntaxEditLexTagNode* pNode = pLevel->Insert(static_cast<unsigned char>(lpszText[i]));
        if (!pNode)
            return FALSE;
        if (i == nLength - 1)
        {
            // The last character is marked as a tag end and its view refreshed, keeping any deeper
            // level, so a tag that prefixes a longer one keeps both.
            pNode->m_wFlags |= CXTPSyntaxEditLexTagNode::flagTagEnd;
            pLevel->UpdateView(pNode);
            break;
        }
        // A level is created only if none exists; an existing level's address is already in the
        // view.
        if (pNode->m_ptrNext.IsNull())
        {
            CXTPSyntaxEditLexTagTree* pNext = GetLexGlobalState()->AllocTagTree(nNextSize);
            if (!pNext)
                return FALSE;
            pNode->m_ptrNext.Attach(pNext);
            pLevel->UpdateView(pNode);
        }
        pLevel = pNode->m_ptrNext;
        // Example: 23 buckets divided by 4 give 5, which GetLexPrimeSize then rounds; the size
        // never goes below 1.
        nNextSize = GetLexPrimeSize(std::max<UINT>(1, nNextSize / ShrinkDivisor(nNextSize)));
    }
    return TRUE;
}

int CXTPSyntaxEditLexTagTree::MatchLength(LPCTSTR pText, int nRemaining, BOOL bShortest, BOOL bLowerMode,
                                          BOOL bBothCase, BOOL bAlternate) const
{
    if (!pText || nRemaining < 1)
        return 0;
    unsigned char ch = static_cast<unsigned char>(pText[0]);
    unsigned char chKey = bLowerMode ? LowerChar(ch) : ch;
    // The case swap applies only to the first character; on the single path, later characters are
    // taken as is or lower-cased.
    if (bAlternate)
        chKey = SwapCharCase(chKey);
    if (!bBothCase)
    {
        // One case only: the search follows a single path down the levels,
        // keeping the longest tag that ended on it (with bShortest, the
        // first), without a call per level.
        const CXTPSyntaxEditLexTagTree* pLevel = this;
        int nLongest = 0;
        // Example: with tags "ab" and "abcd" on text "abcx", 'b' sets nLongest to 2, 'c' goes one
        // level deeper, 'x' has no view, and 2 is returned.
        for (int n = 0;;)
        {
            const std::uintptr_t nView = pLevel->FindByte(chKey);
            if (!nView)
                return nLongest;
            ++n;
            const CXTPSyntaxEditLexTagTree* pNext = NextLevelOf(nView);
            // A node with no next level always ends a tag, because AddString gives every inner
            // character a level.
            if (!pNext || (bShortest && (nView & kKeyEndsTag)))
                return n;
            if (nView & kKeyEndsTag)
                nLongest = n;
            // The text ran out inside the trie, so the longest tag seen so far is the answer.
            if (n >= nRemaining)
                return nLongest;
            pLevel = pNext;
            ch = static_cast<unsigned char>(pText[n]);
            chKey = bLowerMode ? LowerChar(ch) : ch;
        }
    }
    // Both-case path: one level per call, with each later character tried as is and then swapped,
    // so recursion depth equals the matched length.
    const std::uintptr_t nView = FindByte(chKey);
    if (!nView)
        return 0;
    const BOOL bTagEnd = (nView & kKeyEndsTag) != 0;
    const CXTPSyntaxEditLexTagTree* pNext = NextLevelOf(nView);
    if (!pNext || (bShortest && bTagEnd))
        return 1;
    int nRest = pNext->MatchLengthBothCases(pText + 1, nRemaining - 1, bShortest, bLowerMode, bBothCase);
    if (nRest > 0)
        return 1 + nRest;
    // Nothing matched past the first character, so that character counts only if it ends a tag by
    // itself.
    return bTagEnd ? 1 : 0;
}

int CXTPSyntaxEditLexTagTree::MatchLengthBothCases(LPCTSTR pText, int nRemaining, BOOL bShortest, BOOL bLowerMode,
                                                   BOOL bBothCase) const
{
    int nLength = MatchLength(pText, nRemaining, bShortest, bLowerMode, bBothCase, FALSE);
    // The swapped try runs only when the plain one found nothing, so a plain match wins even when
    // it is shorter.
    if (nLength == 0 && bBothCase)
        nLength = MatchLength(pText, nRemaining, bShortest, bLowerMode, bBothCase, TRUE);
    return nLength;
}

BOOL CXTPSyntaxEditLexTagTree::FindTag(LPCTSTR pText, CString& strOut, int nRemaining, BOOL bShortest,
                                       BOOL bLowerMode, BOOL bBothCase, BOOL bAlternate) const
{
    int nLength = MatchLength(pText, nRemaining, bShortest, bLowerMode, bBothCase, bAlternate);
    if (nLength == 0)
        return FALSE;
    // Appends to strOut rather than replacing it; the pair's FindTag empties it first.
    strOut += CString(pText, nLength);
    return TRUE;
}

BOOL CXTPSyntaxEditLexTagTree::FindTagBothCases(LPCTSTR pText, CString& strOut, int nRemaining, BOOL bShortest,
                                                BOOL bLowerMode, BOOL bBothCase) const
{
    int nLength = MatchLengthBothCases(pText, nRemaining, bShortest, bLowerMode, bBothCase);
    if (nLength == 0)
        return FALSE;
    strOut += CString(pText, nLength);
    return TRUE;
}

void BuildTagTree(CXTPSyntaxEditLexTagTreeRef& ptrRoot, const CArray<CString>& arStrings, BOOL bLowerCase)
{
    // An empty list leaves the tree untouched, so it may still be null.
    if (arStrings.IsEmpty())
        return;
    if (ptrRoot.IsNull())
    {
        // The root's bucket count comes from the string count; an existing root is reused and
        // receives the new strings.
        CXTPSyntaxEditLexTagTree* pRoot =
            GetLexGlobalState()->AllocTagTree(GetLexHashSize(static_cast<int>(arStrings.GetSize())));
        if (!pRoot)
            return;
        ptrRoot.Attach(pRoot);
    }
    UINT nRootSize = ptrRoot->GetBucketCount();
    // Example: a 31-bucket root gives 31/4 = 7 for the second level, never less than 3 before
    // prime rounding.
    UINT nNextSize = GetLexPrimeSize(std::max<UINT>(3, nRootSize / ShrinkDivisor(nRootSize)));
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i)
    {
        CString strTag = arStrings[i];
        if (bLowerCase)
            strTag.MakeLower();
        // A failed insert is not reported, and the remaining strings are still added.
        ptrRoot->AddString(strTag, strTag.GetLength(), nNextSize);
    }
}

void CXTPSyntaxEditLexTagTreePair::Clear()
{
    m_ptrPositive.Release();
    m_ptrNegative.Release();
    m_startBytes.reset();
    m_bStartBytesKnown = false;
}

void CXTPSyntaxEditLexTagTreePair::Build(const CXTPSyntaxEditLexValueList& list, BOOL bLowerCase)
{
    CArray<CString> arPositive;
    CArray<CString> arNegative;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        const CXTPSyntaxEditLexValue* pValue = list.GetAt(i);
        if (!pValue)
            continue;
        if (pValue->GetType() == xtpLexValueStrings)
        {
            arPositive.Append(pValue->GetStrings());
        }
        else if (pValue->GetType() == xtpLexValueCharClass)
        {
            const CXTPSyntaxEditLexCharClass& charClass = pValue->GetCharClass();
            // Negated classes go to the negative tree, plain classes and strings to the positive
            // one; null values and other types add nothing.
            ExpandCharClass(charClass.m_nClass, charClass.IsNegated() ? arNegative : arPositive);
        }
    }
    // Both trees are cleared first, so BuildTagTree starts fresh roots instead of adding to the
    // old ones.
    Clear();
    BuildTagTree(m_ptrPositive, arPositive, bLowerCase);
    BuildTagTree(m_ptrNegative, arNegative, bLowerCase);

    // A search looks the first byte up as it is, lower-cased, with its case
    // swapped, or both; a negated class matches nearly any byte.
    for (int ch = 0; ch < 256; ++ch)
    {
        unsigned char b = static_cast<unsigned char>(ch);
        // Any negative tree lets every byte start a match, since any character outside the class
        // matches.
        bool bMay = !m_ptrNegative.IsNull();
        if (!bMay && m_ptrPositive)
        {
            // Example 'Q': the keys tried are 'Q', 'q', 'q' and 'Q', which covers lower-cased and
            // swapped lookups.
            for (unsigned char chKey : {b, LowerChar(b), SwapCharCase(b), SwapCharCase(LowerChar(b))})
                bMay = bMay || m_ptrPositive->Lookup(chKey) != nullptr;
        }
        m_startBytes.set(static_cast<size_t>(ch), bMay);
    }
    m_bStartBytesKnown = true;
}

BOOL CXTPSyntaxEditLexTagTreePair::FindTag(BOOL bShortest, LPCTSTR pText, CString& strOut, int nLimit,
                                           BOOL bLowerMode, BOOL bBothCase) const
{
    strOut.Empty();
    int nLength = MatchLength(bShortest, pText, nLimit, bLowerMode, bBothCase);
    if (nLength == 0)
        return FALSE;
    strOut = CString(pText, nLength);
    return TRUE;
}

int CXTPSyntaxEditLexTagTreePair::MatchLength(BOOL bShortest, LPCTSTR pText, int nLimit, BOOL bLowerMode,
                                              BOOL bBothCase) const
{
    // Rejects at once a first byte the filter built by Build rules out, before any tree is walked.
    if (!pText || nLimit < 1 || !MayStartWith(static_cast<unsigned char>(pText[0])))
        return 0;
    if (m_ptrPositive)
    {
        // A positive match always takes precedence over the negated class.
        int nLength = m_ptrPositive->MatchLengthBothCases(pText, nLimit, bShortest, bLowerMode, bBothCase);
        if (nLength > 0)
            return nLength;
    }
    if (!m_ptrNegative)
        return 0;
    // Example: with digits negated, "7" gives 0 and "x" gives 1.
    if (m_ptrNegative->MatchLengthBothCases(pText, nLimit, bShortest, bLowerMode, bBothCase) > 0)
        return 0;
    // A negated class matches any one character outside it.
    return 1;
}
