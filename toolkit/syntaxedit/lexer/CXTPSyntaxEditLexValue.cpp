/*
 * Parses character-class names, sets and compares lex values of several types, and keeps ordered
 * lists of counted values. Add, Append and RemoveAll clear a list's byte index, and each list
 * change bumps one process-wide counter, so results cached against GetChangeCount go stale.
 * BuildByteIndex flattens a list's strings and character classes into candidates holding their
 * first and last bytes in both letter cases. It then fills, for forward and backward reading, a
 * per-byte table of the first candidate that may match and a bitset of the bytes any candidate may
 * match.
 */
#include "CXTPSyntaxEditLexValue.h"

#include "CXTPSyntaxEditLexGlobalState.h"
#include "CXTPSyntaxEditLexRule.h"

#include <cctype>
#include <new>

// Only the text between the first and second colon is the qualifier: "digit:not:x" gives the name
// "digit" and the qualifier "not", and the rest is dropped. The flags are reset first, so
// reparsing a negated class does not leave it negated. An unknown name returns FALSE but m_strText
// still keeps the text.
BOOL CXTPSyntaxEditLexCharClass::Parse(LPCTSTR lpszText)
{
    m_strText = lpszText;
    m_dwFlags = 0;
    CString strName = m_strText;
    CString strQualifier;
    int nColon = strName.Find(':');
    if (nColon >= 0)
    {
        strQualifier = strName.Mid(nColon + 1);
        strName = strName.Left(nColon);
        int nNextColon = strQualifier.Find(':');
        if (nNextColon >= 0)
            strQualifier = strQualifier.Left(nNextColon);
    }
    strName.Trim();
    strQualifier.Trim();
    m_nClass = LookupCharClass(strName);
    if (strQualifier.CompareNoCase("not") == 0)
        m_dwFlags |= flagNegated;
    return m_nClass != xtpLexCharClassNone;
}

BOOL CXTPSyntaxEditLexCharClass::Match(unsigned char ch) const
{
    return MatchCharClass(m_nClass, IsNegated(), ch);
}

CXTPSyntaxEditLexValue::~CXTPSyntaxEditLexValue() = default;

BOOL CXTPSyntaxEditLexValue::SetCharClass(LPCTSTR lpszText)
{
    m_nType = xtpLexValueCharClass;
    // The old class and flags are wiped before parsing; the type is CharClass even when Parse
    // returns FALSE.
    m_charClass = CXTPSyntaxEditLexCharClass();
    return m_charClass.Parse(lpszText);
}

BOOL CXTPSyntaxEditLexValue::IsList() const
{
    return m_nType == xtpLexValueStrings || m_nType == xtpLexValueClassNames;
}

CString CXTPSyntaxEditLexValue::GetFirstString() const
{
    return IsList() && !m_arStrings.IsEmpty() ? m_arStrings[0] : CString();
}

CXTPSyntaxEditLexValue* CXTPSyntaxEditLexValue::Clone() const
{
    // The rule reference and the uncounted list pointer are copied as they are, so the clone
    // points at the same rule and list.
    CXTPSyntaxEditLexValue* pClone = new (std::nothrow) CXTPSyntaxEditLexValue;
    if (!pClone)
        return nullptr;
    pClone->m_nType = m_nType;
    pClone->m_ptrRule = m_ptrRule;
    pClone->m_pValueList = m_pValueList;
    pClone->m_nInt = m_nInt;
    pClone->m_arStrings.Copy(m_arStrings);
    pClone->m_charClass = m_charClass;
    return pClone;
}

namespace {

// The comparison is element by element, in order and case-sensitive.
bool SameStrings(const CArray<CString>& a, const CArray<CString>& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

BOOL CXTPSyntaxEditLexValue::IsEqual(const CXTPSyntaxEditLexValue* pOther) const
{
    if (!pOther || pOther->m_nType != m_nType)
        return FALSE;
    switch (m_nType)
    {
    case xtpLexValueClassNames:
    case xtpLexValueStrings:
        return SameStrings(m_arStrings, pOther->m_arStrings);
    case xtpLexValueRuleRef:
        // Rules compare by name, not identity, and a null rule on either side makes the values
        // unequal.
        return m_ptrRule && pOther->m_ptrRule && m_ptrRule->GetName() == pOther->m_ptrRule->GetName();
    case xtpLexValueListRef:
    {
        const CXTPSyntaxEditLexValueList* pA = m_pValueList;
        const CXTPSyntaxEditLexValueList* pB = pOther->m_pValueList;
        // Two null lists are equal, a null and a non-null one are not; items are compared
        // recursively, and a null item here makes the lists unequal.
        if (!pA || !pB)
            return pA == pB;
        if (pA->GetSize() != pB->GetSize())
            return FALSE;
        for (INT_PTR i = 0; i < pA->GetSize(); ++i)
        {
            const CXTPSyntaxEditLexValue* pItem = pA->GetAt(i);
            if (!pItem || !pItem->IsEqual(pB->GetAt(i)))
                return FALSE;
        }
        return TRUE;
    }
    case xtpLexValueEmpty:
        return TRUE;
    case xtpLexValueInteger:
        return m_nInt == pOther->m_nInt;
    case xtpLexValueCharClass:
        // Only the class number and flags count, so two values parsed from different spellings of
        // the same class are equal.
        return m_charClass.m_nClass == pOther->m_charClass.m_nClass &&
               m_charClass.m_dwFlags == pOther->m_charClass.m_dwFlags;
    default:
        return FALSE;
    }
}

void CXTPSyntaxEditLexValue::SetInteger(int nValue)
{
    m_nType = xtpLexValueInteger;
    m_nInt = nValue;
}

void CXTPSyntaxEditLexValue::SetStrings()
{
    m_nType = xtpLexValueStrings;
    m_arStrings.RemoveAll();
}

void CXTPSyntaxEditLexValue::SetClassNames()
{
    m_nType = xtpLexValueClassNames;
    m_arStrings.RemoveAll();
}

void CXTPSyntaxEditLexValue::SetRule(CXTPSyntaxEditLexRule* pRule)
{
    m_nType = xtpLexValueRuleRef;
    m_ptrRule.SetPtr(pRule);
}

void CXTPSyntaxEditLexValue::SetValueList(CXTPSyntaxEditLexValueList* pList)
{
    m_nType = xtpLexValueListRef;
    m_pValueList = pList;
}

// Starts at 1 and is only ever incremented.
std::atomic<std::uint64_t> CXTPSyntaxEditLexValueList::s_nChanges{1};

// Copying builds a new list and calls no NoteChange, while assignment below does, since it changes
// an existing list.
CXTPSyntaxEditLexValueList::CXTPSyntaxEditLexValueList(const CXTPSyntaxEditLexValueList& other)
    : m_trees(other.m_trees), m_arCandidates(other.m_arCandidates),
      m_arFirstCandidate{other.m_arFirstCandidate[0], other.m_arFirstCandidate[1]},
      m_mayMatch{other.m_mayMatch[0], other.m_mayMatch[1]}, m_bByteIndexed(other.m_bByteIndexed)
{
    m_arValues.Copy(other.m_arValues);
}

CXTPSyntaxEditLexValueList& CXTPSyntaxEditLexValueList::operator=(const CXTPSyntaxEditLexValueList& other)
{
    if (this != &other)
    {
        m_arValues.Copy(other.m_arValues);
        m_trees = other.m_trees;
        m_arCandidates = other.m_arCandidates;
        m_arFirstCandidate[0] = other.m_arFirstCandidate[0];
        m_arFirstCandidate[1] = other.m_arFirstCandidate[1];
        m_mayMatch[0] = other.m_mayMatch[0];
        m_mayMatch[1] = other.m_mayMatch[1];
        m_bByteIndexed = other.m_bByteIndexed;
        NoteChange();
    }
    return *this;
}

void CXTPSyntaxEditLexValueList::Add(CXTPSyntaxEditLexValue* pValue)
{
    // The byte index is dropped because its candidates would miss the new value; the tag trees are
    // left as they were built.
    m_arValues.Add(CXTPSyntaxEditValueRef(pValue));
    m_bByteIndexed = false;
    NoteChange();
}

BOOL CXTPSyntaxEditLexValueList::AddUnique(CXTPSyntaxEditLexValue* pValue)
{
    // A linear scan with IsEqual; since IsEqual on a null value returns FALSE, a null value is
    // always added.
    for (INT_PTR i = 0; i < m_arValues.GetSize(); ++i)
    {
        const CXTPSyntaxEditLexValue* pItem = m_arValues[i];
        if (pItem && pItem->IsEqual(pValue))
            return FALSE;
    }
    Add(pValue);
    return TRUE;
}

void CXTPSyntaxEditLexValueList::Append(const CXTPSyntaxEditLexValueList& other)
{
    // A copy first: the other list may be this one.
    CXTPSyntaxEditLexValueList copy(other);
    m_arValues.Append(copy.m_arValues);
    m_bByteIndexed = false;
    NoteChange();
}

void CXTPSyntaxEditLexValueList::RemoveAll()
{
    m_arValues.RemoveAll();
    // Unlike Add, this also drops the trees.
    m_trees.Clear();
    m_bByteIndexed = false;
    NoteChange();
}

void CXTPSyntaxEditLexValueList::BuildByteIndex()
{
    // The old index is forgotten first, so an empty list, or one too large, stays unindexed and
    // MayMatchByte returns TRUE for every byte.
    m_arCandidates.clear();
    m_bByteIndexed = false;
    NoteChange();
    if (IsEmpty())
        return;
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        const CXTPSyntaxEditLexValue* pValue = GetAt(i);
        if (!pValue)
            continue;
        if (pValue->GetType() == xtpLexValueCharClass)
        {
            // A class candidate has nString -1 and zero end bytes; Candidate::MayMatch accepts any
            // byte for it, while the tables below hold only the bytes its class matches.
            m_arCandidates.push_back({pValue, -1, {{0, 0}, {0, 0}}});
            continue;
        }
        // Only Strings and CharClass values are indexed; class names, rules, list references and
        // integers give no candidates.
        if (pValue->GetType() != xtpLexValueStrings)
            continue;
        const CArray<CString>& arStrings = pValue->GetStrings();
        for (INT_PTR s = 0; s < arStrings.GetSize(); ++s)
        {
            const CString& str = arStrings[s];
            // An empty string has no first or last byte to index.
            if (str.IsEmpty())
                continue;
            Candidate candidate{pValue, static_cast<int>(s), {{0, 0}, {0, 0}}};
            for (int d = 0; d < 2; ++d)
            {
                // A tag byte below 0x80 also matches the same letter in the
                // other case.
                unsigned char chTag = static_cast<unsigned char>(str[d == 0 ? 0 : str.GetLength() - 1]);
                unsigned char chOther = chTag;
                // Example: 'a' gives 'A', 'Q' gives 'q', and '7' gives '7' in both slots; a byte
                // of 0x80 or above keeps itself in both slots.
                if (chTag < 0x80)
                {
                    int nLower = std::tolower(chTag);
                    chOther = static_cast<unsigned char>(nLower != chTag ? nLower : std::toupper(chTag));
                    if (chOther >= 0x80)
                        chOther = chTag;
                }
                candidate.chEnds[d][0] = chTag;
                candidate.chEnds[d][1] = chOther;
            }
            m_arCandidates.push_back(candidate);
        }
    }
    // Table entries are uint16_t and the candidate count marks "none", so 0xFFFF candidates or
    // more cannot be encoded and the list stays unindexed.
    if (m_arCandidates.size() >= 0xFFFF)
    {
        m_arCandidates.clear();
        return;
    }
    for (int d = 0; d < 2; ++d)
    {
        m_arFirstCandidate[d].assign(256, static_cast<uint16_t>(m_arCandidates.size()));
        // Walking from the last candidate to the first lets lower indices overwrite higher ones;
        // with "if" at 0 and "int" at 2, the entry for 'i' is set to 2 and then to 0.
        for (size_t i = m_arCandidates.size(); i-- > 0;)
        {
            const Candidate& candidate = m_arCandidates[i];
            if (candidate.nString >= 0)
            {
                m_arFirstCandidate[d][candidate.chEnds[d][0]] = static_cast<uint16_t>(i);
                m_arFirstCandidate[d][candidate.chEnds[d][1]] = static_cast<uint16_t>(i);
                continue;
            }
            // Every byte the class matches, with negation applied, points at this candidate.
            for (int ch = 0; ch < 256; ++ch)
            {
                if (candidate.pValue->GetCharClass().Match(static_cast<unsigned char>(ch)))
                    m_arFirstCandidate[d][static_cast<size_t>(ch)] = static_cast<uint16_t>(i);
            }
        }
        for (size_t ch = 0; ch < 256; ++ch)
            m_mayMatch[d].set(ch, m_arFirstCandidate[d][ch] < m_arCandidates.size());
    }
    // The count changes again once the index is ready, so anything cached while it was being built
    // is stale.
    m_bByteIndexed = true;
    NoteChange();
}
