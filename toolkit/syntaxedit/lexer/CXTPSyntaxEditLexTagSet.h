#pragma once

#include "CXTPSyntaxEditLexValue.h"

// A group of tag keys of a lex class ("start:class" and "start:tag", say),
// each with its value list. Keys compare without regard to case; the group
// is empty until one of its keys receives a value.
class CXTPSyntaxEditLexTagGroup
{
public:
    // The keys in lower case; the group keeps the array pointer.
    CXTPSyntaxEditLexTagGroup(const LPCTSTR* plpszKeys, int nKeys);
    CXTPSyntaxEditLexTagGroup(const CXTPSyntaxEditLexTagGroup&) = delete;
    CXTPSyntaxEditLexTagGroup& operator=(const CXTPSyntaxEditLexTagGroup&) = delete;

    BOOL IsEmpty() const { return m_bEmpty; }
    BOOL IsKeyOf(LPCTSTR lpszKey) const { return FindKey(lpszKey) >= 0; }
    // The list of a key, or null when the key is not the group's.
    CXTPSyntaxEditLexValueList* GetList(LPCTSTR lpszKey);
    const CXTPSyntaxEditLexValueList* GetList(LPCTSTR lpszKey) const;
    // Appends the values to the key's list; the group stops being empty.
    BOOL AppendToList(LPCTSTR lpszKey, const CXTPSyntaxEditLexValueList& values);

    void Clear();
    // Copies the lists (sharing values and trees) and recomputes the flag.
    void Assign(const CXTPSyntaxEditLexTagGroup& other);

    int GetKeyCount() const { return m_nKeys; }
    LPCTSTR GetKey(int nIndex) const { return m_plpszKeys[nIndex]; }
    CXTPSyntaxEditLexValueList& GetListAt(int nIndex) { return m_arLists[nIndex]; }
    const CXTPSyntaxEditLexValueList& GetListAt(int nIndex) const { return m_arLists[nIndex]; }

private:
    enum
    {
        kMaxKeys = 3
    };
    int FindKey(LPCTSTR lpszKey) const;

    BOOL m_bEmpty = TRUE;
    const LPCTSTR* m_plpszKeys;
    int m_nKeys;
    CXTPSyntaxEditLexValueList m_arLists[kMaxKeys];
};

// All tag lists of a lex class: the previous, start, end, token and skip
// groups and the active-tag list (internal key "_active_tags").
class CXTPSyntaxEditLexTagSet
{
public:
    CXTPSyntaxEditLexTagSet();
    CXTPSyntaxEditLexTagSet(const CXTPSyntaxEditLexTagSet&) = delete;
    CXTPSyntaxEditLexTagSet& operator=(const CXTPSyntaxEditLexTagSet&) = delete;

    BOOL IsEmpty() const { return m_bEmpty; }
    BOOL IsKeyOf(LPCTSTR lpszKey) const;
    CXTPSyntaxEditLexValueList* GetList(LPCTSTR lpszKey);
    const CXTPSyntaxEditLexValueList* GetList(LPCTSTR lpszKey) const;
    BOOL AppendToList(LPCTSTR lpszKey, const CXTPSyntaxEditLexValueList& values);
    void Clear();
    void Assign(const CXTPSyntaxEditLexTagSet& other);

    CXTPSyntaxEditLexTagGroup m_grpPrevious;
    CXTPSyntaxEditLexTagGroup m_grpStart;
    CXTPSyntaxEditLexTagGroup m_grpEnd;
    CXTPSyntaxEditLexTagGroup m_grpToken;
    CXTPSyntaxEditLexTagGroup m_grpSkip;
    CXTPSyntaxEditLexValueList m_arActiveTags;
    int m_nOwnActiveTags = 0;  // the class's own share of the active tags

private:
    CXTPSyntaxEditLexTagGroup* GroupOf(LPCTSTR lpszKey);
    void UpdateEmpty();

    BOOL m_bEmpty = TRUE;
};
