/*
 * Sorts a lex class's tag keys into five fixed groups plus one active-tag list, and answers
 * lookups, appends, clears and copies by key name. Each group keeps a pointer to one static key
 * table and one value list per key. The set routes a key to the group whose table holds it and
 * handles "_active_tags" apart. Emptiness flags are kept up to date on each change, so IsEmpty
 * never scans the lists.
 */
#include "CXTPSyntaxEditLexTagSet.h"

namespace {

// A table's order fixes the index of each key's list within its group; no key appears in two
// tables, so a key belongs to at most one group.
const LPCTSTR kPreviousKeys[] = {"previous:class", "previous:tag", "previous:tag:separators"};
const LPCTSTR kStartKeys[] = {"start:class", "start:tag"};
const LPCTSTR kEndKeys[] = {"end:class", "end:tag", "end:separators"};
const LPCTSTR kTokenKeys[] = {"token:tag", "token:start:separators", "token:end:separators"};
const LPCTSTR kSkipKeys[] = {"skip:tag"};
const LPCTSTR kActiveTagsKey = "_active_tags";

// Keys are ASCII; compared without regard to case and without copies.
bool EqualNoCase(LPCTSTR a, LPCTSTR b)
{
    // Walks both strings together and folds only ASCII A–Z, so every other byte must match
    // exactly.
    for (; *a && *b; ++a, ++b)
    {
        char chA = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char chB = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (chA != chB)
            return false;
    }
    // Equal only when both end together: "start" against "start:tag" stops with ':' still left in
    // b and gives false.
    return *a == *b;
}

// N is deduced from the array itself, so kEndKeys gives 3 and a key added to a table is counted
// without touching the constructor.
template <int N>
int CountOf(const LPCTSTR (&)[N])
{
    return N;
}

} // namespace

CXTPSyntaxEditLexTagGroup::CXTPSyntaxEditLexTagGroup(const LPCTSTR* plpszKeys, int nKeys)
    : m_plpszKeys(plpszKeys), m_nKeys(nKeys)
{
    // The group's list array has kMaxKeys (3) slots, one per key.
    ASSERT(nKeys <= kMaxKeys);
}

int CXTPSyntaxEditLexTagGroup::FindKey(LPCTSTR lpszKey) const
{
    for (int i = 0; i < m_nKeys; ++i)
    {
        if (EqualNoCase(m_plpszKeys[i], lpszKey))
            return i;
    }
    return -1;
}

CXTPSyntaxEditLexValueList* CXTPSyntaxEditLexTagGroup::GetList(LPCTSTR lpszKey)
{
    int nIndex = FindKey(lpszKey);
    return nIndex >= 0 ? &m_arLists[nIndex] : nullptr;
}

const CXTPSyntaxEditLexValueList* CXTPSyntaxEditLexTagGroup::GetList(LPCTSTR lpszKey) const
{
    int nIndex = FindKey(lpszKey);
    return nIndex >= 0 ? &m_arLists[nIndex] : nullptr;
}

BOOL CXTPSyntaxEditLexTagGroup::AppendToList(LPCTSTR lpszKey, const CXTPSyntaxEditLexValueList& values)
{
    CXTPSyntaxEditLexValueList* pList = GetList(lpszKey);
    // A key outside this group is refused, and the empty flag is left as it was.
    if (!pList)
        return FALSE;
    pList->Append(values);
    m_bEmpty = FALSE;
    return TRUE;
}

void CXTPSyntaxEditLexTagGroup::Clear()
{
    for (int i = 0; i < m_nKeys; ++i)
        m_arLists[i].RemoveAll();
    m_bEmpty = TRUE;
}

void CXTPSyntaxEditLexTagGroup::Assign(const CXTPSyntaxEditLexTagGroup& other)
{
    // Lists are matched by key name, not by index; a key the other group lacks gets an empty list.
    // The flag turns false only if some copied list holds values.
    m_bEmpty = TRUE;
    for (int i = 0; i < m_nKeys; ++i)
    {
        const CXTPSyntaxEditLexValueList* pList = other.GetList(m_plpszKeys[i]);
        m_arLists[i] = pList ? *pList : CXTPSyntaxEditLexValueList();
        if (!m_arLists[i].IsEmpty())
            m_bEmpty = FALSE;
    }
}

CXTPSyntaxEditLexTagSet::CXTPSyntaxEditLexTagSet()
    : m_grpPrevious(kPreviousKeys, CountOf(kPreviousKeys)), m_grpStart(kStartKeys, CountOf(kStartKeys)),
      m_grpEnd(kEndKeys, CountOf(kEndKeys)), m_grpToken(kTokenKeys, CountOf(kTokenKeys)),
      m_grpSkip(kSkipKeys, CountOf(kSkipKeys))
{
}

CXTPSyntaxEditLexTagGroup* CXTPSyntaxEditLexTagSet::GroupOf(LPCTSTR lpszKey)
{
    // The first group whose table holds the key is used; since the tables share no key, the order
    // does not change the result.
    for (CXTPSyntaxEditLexTagGroup* pGroup : {&m_grpPrevious, &m_grpStart, &m_grpEnd, &m_grpToken, &m_grpSkip})
    {
        if (pGroup->IsKeyOf(lpszKey))
            return pGroup;
    }
    return nullptr;
}

BOOL CXTPSyntaxEditLexTagSet::IsKeyOf(LPCTSTR lpszKey) const
{
    // GroupOf only reads the groups; the cast just lets the const method reuse it.
    return const_cast<CXTPSyntaxEditLexTagSet*>(this)->GroupOf(lpszKey) != nullptr ||
           EqualNoCase(kActiveTagsKey, lpszKey);
}

CXTPSyntaxEditLexValueList* CXTPSyntaxEditLexTagSet::GetList(LPCTSTR lpszKey)
{
    // Checked first because no group table holds the internal key.
    if (EqualNoCase(kActiveTagsKey, lpszKey))
        return &m_arActiveTags;
    CXTPSyntaxEditLexTagGroup* pGroup = GroupOf(lpszKey);
    return pGroup ? pGroup->GetList(lpszKey) : nullptr;
}

const CXTPSyntaxEditLexValueList* CXTPSyntaxEditLexTagSet::GetList(LPCTSTR lpszKey) const
{
    return const_cast<CXTPSyntaxEditLexTagSet*>(this)->GetList(lpszKey);
}

BOOL CXTPSyntaxEditLexTagSet::AppendToList(LPCTSTR lpszKey, const CXTPSyntaxEditLexValueList& values)
{
    if (EqualNoCase(kActiveTagsKey, lpszKey))
    {
        m_arActiveTags.Append(values);
        m_bEmpty = FALSE;
        return TRUE;
    }
    CXTPSyntaxEditLexTagGroup* pGroup = GroupOf(lpszKey);
    if (!pGroup || !pGroup->AppendToList(lpszKey, values))
        return FALSE;
    m_bEmpty = FALSE;
    return TRUE;
}

void CXTPSyntaxEditLexTagSet::Clear()
{
    for (CXTPSyntaxEditLexTagGroup* pGroup : {&m_grpPrevious, &m_grpStart, &m_grpEnd, &m_grpToken, &m_grpSkip})
        pGroup->Clear();
    m_arActiveTags.RemoveAll();
    // Also zeroes the class's own share of the active tags, which Assign copies from the other
    // set.
    m_nOwnActiveTags = 0;
    m_bEmpty = TRUE;
}

void CXTPSyntaxEditLexTagSet::Assign(const CXTPSyntaxEditLexTagSet& other)
{
    m_grpPrevious.Assign(other.m_grpPrevious);
    m_grpStart.Assign(other.m_grpStart);
    m_grpEnd.Assign(other.m_grpEnd);
    m_grpToken.Assign(other.m_grpToken);
    m_grpSkip.Assign(other.m_grpSkip);
    m_arActiveTags = other.m_arActiveTags;
    m_nOwnActiveTags = other.m_nOwnActiveTags;
    // The flag is recomputed from the groups and the active list rather than copied.
    UpdateEmpty();
}

void CXTPSyntaxEditLexTagSet::UpdateEmpty()
{
    m_bEmpty = m_grpPrevious.IsEmpty() && m_grpStart.IsEmpty() && m_grpEnd.IsEmpty() && m_grpToken.IsEmpty() &&
               m_grpSkip.IsEmpty() && m_arActiveTags.IsEmpty();
}
