#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPSyntaxEditObjectRef.h"

#include <bitset>
#include <cstdint>

class CXTPSyntaxEditLexTagTree;
class CXTPSyntaxEditLexValueList;

typedef CXTPSyntaxEditRefT<CXTPSyntaxEditLexTagTree> CXTPSyntaxEditLexTagTreeRef;

// The longest tag a scheme may give: a search reads at most this many bytes
// of the text (so a longer tag is never found), and a tag is one tree level
// per character.
constexpr int kMaxLexTagLength = 1024;

// One entry of a tag-tree level: a character, whether a tag ends with it,
// and the level that continues after it. Entries live in the lexer's pools.
// Their flags and next levels are set by AddString alone, which keeps the
// level's search view (below) in step.
class CXTPSyntaxEditLexTagNode
{
public:
    enum
    {
        flagTagEnd = 0x0001
    };

    WORD m_wKey = 0;         // the character's byte value
    WORD m_wFlags = 0;
    CXTPSyntaxEditLexTagTreeRef m_ptrNext;  // null when no tag continues
    CXTPSyntaxEditLexTagNode* m_pNextInBucket = nullptr;
};

// One level of a tag tree: a hash of entries by character. Levels come from
// the lexer's pools (GetLexGlobalState()->AllocTagTree) and their final
// release gives their entries, buckets and themselves back to the pools.
// Characters are single bytes (the ANSI code pages the editor uses).
class CXTPSyntaxEditLexTagTree : public CCmdTarget
{
public:
    explicit CXTPSyntaxEditLexTagTree(UINT nBuckets) : m_nBuckets(nBuckets ? nBuckets : 1) {}
    ~CXTPSyntaxEditLexTagTree() override;

    UINT GetBucketCount() const { return m_nBuckets; }
    // The entry of a key, or null.
    CXTPSyntaxEditLexTagNode* Lookup(WORD wKey) const;
    // The entry of a key, inserted at the front of its bucket when new; null
    // when the pools are out of memory.
    CXTPSyntaxEditLexTagNode* Insert(WORD wKey);

    // Adds a tag below this level; nNextSize is the bucket count of a level
    // made for the rest. FALSE when an allocation failed (the tree keeps what
    // it has).
    BOOL AddString(LPCTSTR lpszText, int nLength, UINT nNextSize);

    // Searches the text at this level and below; out receives exactly the
    // characters of the accepted path. nRemaining is the number of bytes
    // that may be read at pText.
    BOOL FindTag(LPCTSTR pText, CString& strOut, int nRemaining, BOOL bShortest, BOOL bLowerMode, BOOL bBothCase,
                 BOOL bAlternate) const;
    // The normal pass, then (with bBothCase) the alternate-case pass.
    BOOL FindTagBothCases(LPCTSTR pText, CString& strOut, int nRemaining, BOOL bShortest, BOOL bLowerMode,
                          BOOL bBothCase) const;
    // The length of the tag FindTag / FindTagBothCases would find, 0 for none.
    int MatchLength(LPCTSTR pText, int nRemaining, BOOL bShortest, BOOL bLowerMode, BOOL bBothCase,
                    BOOL bAlternate) const;
    int MatchLengthBothCases(LPCTSTR pText, int nRemaining, BOOL bShortest, BOOL bLowerMode, BOOL bBothCase) const;

protected:
    void OnFinalRelease() override;

private:
    // The search's view of a one-byte key: the next level's address, with
    // kKeyPresent and kKeyEndsTag in its low bits (levels are aligned to at
    // least 8 bytes); 0 for a key the level does not hold. The view is held
    // for a few keys in the level itself, for more in a table by byte
    // value, so that a search reads one or two cache lines per level, not a
    // bucket array and a chain of entries.
    static constexpr std::uintptr_t kKeyPresent = 1;
    static constexpr std::uintptr_t kKeyEndsTag = 2;
    static constexpr std::uintptr_t kKeyBits = 7;
    std::uintptr_t FindByte(unsigned char ch) const
    {
        if (m_pByByte)
            return m_pByByte[ch];
        for (int i = 0; i < m_nInlineKeys; ++i)
        {
            if (m_abInlineKeys[i] == ch)
                return m_aInlineViews[i];
        }
        return 0;
    }
    static const CXTPSyntaxEditLexTagTree* NextLevelOf(std::uintptr_t nView)
    {
        return reinterpret_cast<const CXTPSyntaxEditLexTagTree*>(nView & ~kKeyBits);
    }
    // Adds a new one-byte key to the view; FALSE when out of memory.
    BOOL AddByteKey(unsigned char ch);
    // Takes the key's entry's flags and next level into the view.
    void UpdateView(const CXTPSyntaxEditLexTagNode* pNode);

    static constexpr int kInlineKeys = 6;

    unsigned char m_abInlineKeys[kInlineKeys] = {};
    unsigned char m_nInlineKeys = 0;
    // 256 views, made when the level gets more keys than it holds inline.
    std::uintptr_t* m_pByByte = nullptr;
    std::uintptr_t m_aInlineViews[kInlineKeys] = {};
    CXTPSyntaxEditLexTagNode** m_ppBuckets = nullptr;
    UINT m_nBuckets;
};

// Builds a tree from strings: the root is made when absent, deeper levels
// shrink their bucket counts with depth.
void BuildTagTree(CXTPSyntaxEditLexTagTreeRef& ptrRoot, const CArray<CString>& arStrings, BOOL bLowerCase);

// The positive and the negative tree of a value list: the strings and
// non-negated character classes, and the negated classes.
class CXTPSyntaxEditLexTagTreePair
{
public:
    void Build(const CXTPSyntaxEditLexValueList& list, BOOL bLowerCase);
    void Clear();

    // The tag at the text: the longest, or the shortest with bShortest.
    // Without a positive match, a negative tree makes any one character
    // outside its classes a match.
    BOOL FindTag(BOOL bShortest, LPCTSTR pText, CString& strOut, int nLimit, BOOL bLowerMode, BOOL bBothCase) const;
    BOOL FindTagShortest(LPCTSTR pText, CString& strOut, int nLimit, BOOL bLowerMode, BOOL bBothCase) const
    {
        return FindTag(TRUE, pText, strOut, nLimit, bLowerMode, bBothCase);
    }
    // The length of the tag FindTag would find, 0 for none.
    int MatchLength(BOOL bShortest, LPCTSTR pText, int nLimit, BOOL bLowerMode, BOOL bBothCase) const;

    BOOL IsEmpty() const { return m_ptrPositive.IsNull() && m_ptrNegative.IsNull(); }
    // FALSE when no search at a text beginning with the byte can find a
    // tag, in any case mode; TRUE for trees not made by Build.
    bool MayStartWith(unsigned char ch) const { return !m_bStartBytesKnown || m_startBytes.test(ch); }

    CXTPSyntaxEditLexTagTreeRef m_ptrPositive;
    CXTPSyntaxEditLexTagTreeRef m_ptrNegative;

private:
    std::bitset<256> m_startBytes;
    bool m_bStartBytesKnown = false;
};
