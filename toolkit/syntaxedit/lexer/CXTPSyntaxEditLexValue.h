#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPSyntaxEditLexTagTree.h"
#include "CXTPSyntaxEditObjectRef.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <vector>

class CXTPSyntaxEditLexValueList;

// The kinds of lex values; the numbers are the type words.
enum XTPSyntaxEditLexValueType
{
    xtpLexValueEmpty = 0,
    xtpLexValueClassNames = 0x001,   // string list of class names
    xtpLexValueRuleRef = 0x002,      // a counted class reference
    xtpLexValueListRef = 0x004,      // a pointer to one of a class's value lists
    xtpLexValueInteger = 0x100,      // a signed 32-bit number
    xtpLexValueStrings = 0x200,      // string list
    xtpLexValueCharClass = 0x400     // a character class
};

// A character class named in a tag value: "@digit", "@alpha:not" and so on.
class CXTPSyntaxEditLexCharClass
{
public:
    enum
    {
        flagNegated = 0x0001
    };

    // Splits the text at ':': the first part names the class (any case), a
    // second part "not" (any case) negates it. TRUE when the class is known.
    BOOL Parse(LPCTSTR lpszText);
    BOOL IsNegated() const { return (m_dwFlags & flagNegated) != 0; }
    // Whether the byte is in the class, inverted when negated; an unknown
    // class matches nothing.
    BOOL Match(unsigned char ch) const;

    int m_nClass = 0;
    CString m_strText;
    DWORD m_dwFlags = 0;
};

// One value of a lex class: an attribute's value, a group of tags, a list
// of class names. Reference counted; a ValueListRef value must not outlive
// the class that owns the list it points at.
class CXTPSyntaxEditLexValue : public CCmdTarget
{
public:
    CXTPSyntaxEditLexValue() = default;
    ~CXTPSyntaxEditLexValue() override;

    // The type becomes CharClass, parsed from the text; TRUE when the
    // class name was known.
    virtual BOOL SetCharClass(LPCTSTR lpszText);
    // TRUE for Strings and ClassNames.
    virtual BOOL IsList() const;
    // The first string of a list, else "".
    virtual CString GetFirstString() const;
    // A new value of the same type and payload (sharing the class and list
    // pointers); null when out of memory.
    virtual CXTPSyntaxEditLexValue* Clone() const;

    BOOL IsEqual(const CXTPSyntaxEditLexValue* pOther) const;

    int GetType() const { return m_nType; }
    void SetInteger(int nValue);
    void SetStrings();                       // an empty Strings value
    void SetClassNames();                    // an empty ClassNames value
    void SetRule(CXTPSyntaxEditLexRule* pRule);
    void SetValueList(CXTPSyntaxEditLexValueList* pList);

    int GetInt() const { return m_nInt; }
    CArray<CString>& GetStrings() { return m_arStrings; }
    const CArray<CString>& GetStrings() const { return m_arStrings; }
    CXTPSyntaxEditLexRule* GetRule() const { return m_ptrRule; }
    CXTPSyntaxEditLexValueList* GetValueList() const { return m_pValueList; }
    const CXTPSyntaxEditLexCharClass& GetCharClass() const { return m_charClass; }

private:
    int m_nType = xtpLexValueEmpty;
    CXTPSyntaxEditRuleRef m_ptrRule;
    CXTPSyntaxEditLexValueList* m_pValueList = nullptr;  // not counted
    int m_nInt = 0;
    CArray<CString> m_arStrings;
    CXTPSyntaxEditLexCharClass m_charClass;
};

// An ordered list of counted values with the tag trees compiled from it.
// Copying copies the references and shares both trees.
class CXTPSyntaxEditLexValueList
{
public:
    CXTPSyntaxEditLexValueList() = default;
    CXTPSyntaxEditLexValueList(const CXTPSyntaxEditLexValueList& other);
    CXTPSyntaxEditLexValueList& operator=(const CXTPSyntaxEditLexValueList& other);

    INT_PTR GetSize() const { return m_arValues.GetSize(); }
    BOOL IsEmpty() const { return m_arValues.IsEmpty(); }
    CXTPSyntaxEditLexValue* GetAt(INT_PTR nIndex) const { return m_arValues.GetAt(nIndex); }

    // Adds a reference to the value.
    void Add(CXTPSyntaxEditLexValue* pValue);
    // Adds the value unless an equal one is present; TRUE when added.
    BOOL AddUnique(CXTPSyntaxEditLexValue* pValue);
    void Append(const CXTPSyntaxEditLexValueList& other);
    // Empties the list and drops its trees.
    void RemoveAll();

    // Compiles the tag trees of the list, strings lower-cased with bLowerCase.
    void BuildTagTrees(BOOL bLowerCase)
    {
        m_trees.Build(*this, bLowerCase);
        NoteChange();
    }
    const CXTPSyntaxEditLexTagTreePair& GetTagTrees() const { return m_trees; }
    // Shares trees compiled from the same strings (after a re-ordering).
    void SetTagTrees(const CXTPSyntaxEditLexTagTreePair& trees)
    {
        m_trees = trees;
        NoteChange();
    }

    // A number that changes whenever any value list of the process changes
    // its values, trees or byte index: what was worked out from tag lists
    // is current while it stays the same. Never 0.
    static std::uint64_t GetChangeCount() { return s_nChanges.load(std::memory_order_acquire); }

    // Notes, for each string and character class of the list in order, the
    // bytes with which it can begin and end in a comparison with the text,
    // in either case rule; adding or removing values forgets them. A list
    // of 65535 strings or more is left without.
    void BuildByteIndex();
    BOOL IsByteIndexed() const { return m_bByteIndexed; }
    // One string of a value (nString >= 0) or the value's character class
    // (nString < 0), with the bytes its first and last character matches.
    struct Candidate
    {
        const CXTPSyntaxEditLexValue* pValue;
        int nString;
        unsigned char chEnds[2][2];  // [forward 0 / backward 1][either case]
        bool MayMatch(unsigned char ch, BOOL bBackward) const
        {
            const unsigned char* pEnd = chEnds[bBackward ? 1 : 0];
            return nString < 0 || ch == pEnd[0] || ch == pEnd[1];
        }
    };
    const std::vector<Candidate>& GetCandidates() const { return m_arCandidates; }
    // The index of the first candidate that may match text beginning with
    // the byte (with bBackward: ending with it); the candidate count when
    // none may. Only for an indexed list.
    size_t GetFirstCandidate(unsigned char ch, BOOL bBackward) const
    {
        return m_arFirstCandidate[bBackward ? 1 : 0][ch];
    }
    // FALSE when no value can match text beginning with the byte (with
    // bBackward: ending with it); TRUE when the list is not indexed.
    bool MayMatchByte(unsigned char ch, BOOL bBackward) const
    {
        return !m_bByteIndexed || m_mayMatch[bBackward ? 1 : 0].test(ch);
    }

private:
    static void NoteChange() { s_nChanges.fetch_add(1, std::memory_order_acq_rel); }
    static std::atomic<std::uint64_t> s_nChanges;

    CArray<CXTPSyntaxEditValueRef> m_arValues;
    CXTPSyntaxEditLexTagTreePair m_trees;
    std::vector<Candidate> m_arCandidates;
    std::vector<uint16_t> m_arFirstCandidate[2];  // 256 each: forward, backward
    // The bytes for which a candidate may match, held in the list itself:
    // most characters of a text are refused without another cache line.
    std::bitset<256> m_mayMatch[2];
    bool m_bByteIndexed = false;
};
