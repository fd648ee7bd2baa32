#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPSyntaxEditObjectRef.h"

class CXTPSyntaxEditLexClassTree;
class CXTPSyntaxEditLexRule;
class CXTPSyntaxEditLexValue;

// How a scheme's files are parsed: the "global:" properties of the
// scheme's top-level class. Reference counted; owned by the parse engine.
class CXTPSyntaxEditParseOptions : public CCmdTarget
{
public:
    CXTPSyntaxEditParseOptions() = default;

    void CopyFrom(const CXTPSyntaxEditParseOptions& other);
    // Reads the options from a top-level class, without inheritance; keys
    // that are missing or not numbers keep the defaults given.
    void ReadFromRule(CXTPSyntaxEditLexRule* pRule, const CXTPSyntaxEditParseOptions& defaults);

    BOOL m_bFirstParseInSeparateThread = TRUE;
    BOOL m_bEditReparceInSeparateThread = TRUE;
    BOOL m_bConfigChangedReparceInSeparateThread = TRUE;
    int m_nMaxBackParseOffset = 100;          // characters
    int m_nEditReparceTimeout_ms = 500;
    int m_nOnScreenSchCacheLifeTime_sec = 180;
    int m_nParserThreadIdleLifeTime_ms = 60000;  // -1: no limit
};

// The words of one class that has tokens: its tags and the separators that
// must stand before and after them.
class CXTPSyntaxEditTokenDefinition
{
public:
    CXTPSyntaxEditTokenDefinition() = default;
    CXTPSyntaxEditTokenDefinition(const CXTPSyntaxEditTokenDefinition& other) { *this = other; }
    CXTPSyntaxEditTokenDefinition& operator=(const CXTPSyntaxEditTokenDefinition& other);

    CArray<CString> m_arTags;
    CArray<CString> m_arStartSeparators;
    CArray<CString> m_arEndSeparators;
};

typedef CArray<CXTPSyntaxEditTokenDefinition> CXTPSyntaxEditTokenDefinitionArray;

// Appends the non-empty strings of the Strings values of a ValueListRef
// value, duplicates included; any other value adds nothing.
void CollectLexStrings(const CXTPSyntaxEditLexValue* pValue, CArray<CString>& arStrings);

// One definition per template of the tree that has "token:tag", in template
// order; the array is emptied first unless bAppend.
void GetTokenDefinitions(CXTPSyntaxEditLexClassTree* pTree, CXTPSyntaxEditTokenDefinitionArray& arDefinitions,
                         BOOL bAppend);
