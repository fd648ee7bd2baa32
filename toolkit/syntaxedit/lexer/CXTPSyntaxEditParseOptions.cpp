/*
 * Fills the parse options from the "global:" attributes of a scheme's top-level rule, and turns
 * the token templates of a lexer class tree into token definitions. ReadFromRule starts from a
 * copy of the given defaults and then overwrites each field from its attribute, so a null rule
 * yields the defaults unchanged. GetTokenDefinitions walks the tree's templates in order and, for
 * each one that has a "token:tag" property, gathers the tags and the start and end separators
 * through CollectLexStrings.
 */
#include "CXTPSyntaxEditParseOptions.h"

#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditLexRule.h"

#include <algorithm>
#include <climits>

void CXTPSyntaxEditParseOptions::CopyFrom(const CXTPSyntaxEditParseOptions& other)
{
    m_bFirstParseInSeparateThread = other.m_bFirstParseInSeparateThread;
    m_bEditReparceInSeparateThread = other.m_bEditReparceInSeparateThread;
    m_bConfigChangedReparceInSeparateThread = other.m_bConfigChangedReparceInSeparateThread;
    m_nMaxBackParseOffset = other.m_nMaxBackParseOffset;
    m_nEditReparceTimeout_ms = other.m_nEditReparceTimeout_ms;
    m_nOnScreenSchCacheLifeTime_sec = other.m_nOnScreenSchCacheLifeTime_sec;
    m_nParserThreadIdleLifeTime_ms = other.m_nParserThreadIdleLifeTime_ms;
}

void CXTPSyntaxEditParseOptions::ReadFromRule(CXTPSyntaxEditLexRule* pRule,
                                              const CXTPSyntaxEditParseOptions& defaults)
{
    // Copied first so that every field has a value even when the rule is null; the reads below
    // then replace them.
    CopyFrom(defaults);
    if (!pRule)
        return;
    // Flags: missing, not a number or -1 read as on.
    m_bFirstParseInSeparateThread = pRule->GetAttributeBool("global:FirstParseInSeparateThread", FALSE, TRUE);
    m_bEditReparceInSeparateThread = pRule->GetAttributeBool("global:EditReparceInSeparateThread", FALSE, TRUE);
    m_bConfigChangedReparceInSeparateThread =
        pRule->GetAttributeBool("global:ConfigChangedReparceInSeparateThread", FALSE, TRUE);
    m_nMaxBackParseOffset =
        pRule->GetAttributeInt("global:MaxBackParseOffset", FALSE, defaults.m_nMaxBackParseOffset);
    m_nEditReparceTimeout_ms =
        pRule->GetAttributeInt("global:EditReparceTimeout_ms", FALSE, defaults.m_nEditReparceTimeout_ms);
    m_nOnScreenSchCacheLifeTime_sec =
        pRule->GetAttributeInt("global:OnScreenSchCacheLifeTime_sec", FALSE, defaults.m_nOnScreenSchCacheLifeTime_sec);
    // Written in seconds, kept in milliseconds; 0 and -1 mean no limit.
    int nIdle_sec = pRule->GetAttributeInt("global:ParserThreadIdleLifeTime_sec", FALSE, 60);
    // Multiplied in 64 bits so that large second counts cannot overflow, then held at INT_MAX: 90
    // gives 90000, while 3000000 gives INT_MAX instead of 3000000000. A -1 passes through
    // unchanged.
    long long nIdle_ms = nIdle_sec == -1 ? -1 : std::min<long long>(nIdle_sec * 1000LL, INT_MAX);
    // Zero becomes -1, and large negative counts are held at INT_MIN before the cast: -5000000
    // seconds would be -5000000000 ms and becomes INT_MIN. Other negatives, such as -2, become
    // -2000.
    m_nParserThreadIdleLifeTime_ms = nIdle_ms == 0 ? -1 : static_cast<int>(std::max<long long>(nIdle_ms, INT_MIN));
}

CXTPSyntaxEditTokenDefinition& CXTPSyntaxEditTokenDefinition::operator=(const CXTPSyntaxEditTokenDefinition& other)
{
    if (this != &other)
    {
        m_arTags.Copy(other.m_arTags);
        m_arStartSeparators.Copy(other.m_arStartSeparators);
        m_arEndSeparators.Copy(other.m_arEndSeparators);
    }
    return *this;
}

void CollectLexStrings(const CXTPSyntaxEditLexValue* pValue, CArray<CString>& arStrings)
{
    // Only a list reference with a list behind it yields strings; a null value, any other value
    // type or a missing list leaves arStrings as it was.
    if (!pValue || pValue->GetType() != xtpLexValueListRef || !pValue->GetValueList())
        return;
    const CXTPSyntaxEditLexValueList& list = *pValue->GetValueList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        const CXTPSyntaxEditLexValue* pItem = list.GetAt(i);
        if (!pItem || pItem->GetType() != xtpLexValueStrings)
            continue;
        const CArray<CString>& arItemStrings = pItem->GetStrings();
        for (INT_PTR s = 0; s < arItemStrings.GetSize(); ++s)
        {
            if (!arItemStrings[s].IsEmpty())
                arStrings.Add(arItemStrings[s]);
        }
    }
}

void GetTokenDefinitions(CXTPSyntaxEditLexClassTree* pTree, CXTPSyntaxEditTokenDefinitionArray& arDefinitions,
                         BOOL bAppend)
{
    // The array is emptied before the null-tree test, so a null tree without bAppend still leaves
    // an empty array.
    if (!bAppend)
        arDefinitions.RemoveAll();
    if (!pTree)
        return;
    CXTPSyntaxEditRuleRefArray* pTemplates = pTree->GetTemplates();
    for (INT_PTR i = 0; i < pTemplates->GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pTemplate = pTemplates->GetAt(i);
        // Templates without a tag add no definition, and their separators are never looked up.
        CXTPSyntaxEditValueRef ptrTags = pTemplate->GetProperty("token:tag");
        if (!ptrTags)
            continue;
        CXTPSyntaxEditTokenDefinition definition;
        CollectLexStrings(ptrTags, definition.m_arTags);
        CollectLexStrings(pTemplate->GetProperty("token:start:separators"), definition.m_arStartSeparators);
        CollectLexStrings(pTemplate->GetProperty("token:end:separators"), definition.m_arEndSeparators);
        arDefinitions.Add(definition);
    }
}
