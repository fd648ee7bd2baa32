/*
 * Builds lexer rules from scheme properties and answers the parser's questions about them.
 * SetProperty passes each property to the relation, tag and attribute handlers in turn: tag values
 * go into the tag lists, and attributes go into a map with lower-case keys that GetAttribute can
 * search up the parent chain. Flags and the text style derived from attributes are computed on
 * first use and cached, and every attribute change resets that cache. Once children are linked
 * with AddChild, BuildActiveTags gathers the tags of each rule and its children into the active
 * list and builds its tag trees, and SortTags orders the string tags. The rule array keeps a
 * per-byte table saying which rules may open with each byte, and file rules add matching by file
 * extension.
 */
#include "CXTPSyntaxEditLexRule.h"

#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditSchemeFileStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The tag lists SortTags sorts descending, in this order.
const LPCTSTR kSortedTagKeys[] = {"previous:tag", "previous:tag:separators", "start:tag", "end:tag", "end:separators",
                                  "token:tag", "token:start:separators", "token:end:separators", "skip:tag"};

// A text that two tag values share exactly when IsEqual holds between them,
// for strings and character classes; FALSE for other values.
bool IdentityOf(const CXTPSyntaxEditLexValue* pValue, std::string& strIdentity)
{
    if (!pValue)
        return false;
    // Two char classes share an identity when both the class number and the flags match; class 3
    // with flags 1 gives "c3:1".
    if (pValue->GetType() == xtpLexValueCharClass)
    {
        const CXTPSyntaxEditLexCharClass& charClass = pValue->GetCharClass();
        strIdentity = "c" + std::to_string(charClass.m_nClass) + ":" + std::to_string(charClass.m_dwFlags);
        return true;
    }
    if (pValue->GetType() != xtpLexValueStrings)
        return false;
    // Each string is written as its length, a colon and its text, so boundaries survive:
    // {"ab","c"} gives "s2:ab1:c" and {"a","bc"} gives "s1:a2:bc". Plain joining would give "sabc"
    // for both.
    strIdentity = "s";
    const CArray<CString>& arStrings = pValue->GetStrings();
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i)
    {
        strIdentity += std::to_string(arStrings[i].GetLength()) + ":";
        strIdentity.append(arStrings[i].GetString(), static_cast<std::size_t>(arStrings[i].GetLength()));
    }
    return true;
}

// The key in lower case, the form the attribute map and tag lists are keyed by here.
CString LowerKey(const CXTPSyntaxEditSchemeProperty& property)
{
    CString strKey = property.GetKey();
    strKey.MakeLower();
    return strKey;
}

CString Lower(LPCTSTR lpsz)
{
    CString str(lpsz);
    str.MakeLower();
    return str;
}

// A string shorter than the prefix never matches.
bool StartsWithNoCase(const CString& str, LPCTSTR lpszPrefix)
{
    CString strPrefix(lpszPrefix);
    return str.GetLength() >= strPrefix.GetLength() && str.Left(strPrefix.GetLength()).CompareNoCase(strPrefix) == 0;
}

// A number with a base prefix: "0x" hexadecimal, "0" octal, else decimal;
// reading stops at the first character that does not fit, no digits give
// 0. Wider numbers keep their low 32 bits.
int ParseBaseInteger(const CString& strText)
{
    // Base 0 lets strtoll choose the base: "0x1F" gives 31, "010" gives 8, "12abc" gives 12 and
    // "abc" gives 0.
    long long nValue = std::strtoll(strText, nullptr, 0);
    // The cast through uint32_t keeps the low 32 bits, so 0x100000005 becomes 5.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(nValue)));
}

// 0xRRGGBB as written in schemes -> 0x00BBGGRR.
int SwapRedBlue(int nColor)
{
    std::uint32_t n = static_cast<std::uint32_t>(nColor);
    // 0x112233 becomes 0x332211; the top byte is dropped.
    return static_cast<int>(((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF));
}

int CompareBytes(const CString& a, const CString& b, BOOL bNoCase)
{
    return bNoCase ? a.CompareNoCase(b) : a.Compare(b);
}

CXTPSyntaxEditLexValue* NewValue()
{
    // Null when allocation fails; every caller here checks for it and returns early or fails.
    return new (std::nothrow) CXTPSyntaxEditLexValue;
}

} // namespace

// CXTPSyntaxEditRuleRefArray ----------------------------------------------

CXTPSyntaxEditLexRule* CXTPSyntaxEditRuleRefArray::GetAt(INT_PTR nIndex, BOOL bAddRef) const
{
    return m_arRules[nIndex].GetInterface(bAddRef);
}

// The array owns the open table it made in MakeOpenTable.
CXTPSyntaxEditRuleRefArray::~CXTPSyntaxEditRuleRefArray() { delete m_pOpenTable.load(); }

INT_PTR CXTPSyntaxEditRuleRefArray::Add(CXTPSyntaxEditLexRule* pRule, BOOL bAddRef)
{
    INT_PTR nIndex = m_arRules.Add(CXTPSyntaxEditRuleRef(pRule, bAddRef));
    // Changing the rules stores 0 as the table's change count. Unless the value lists' change
    // count is itself 0, the next MakeOpenTable then sees a mismatch and rebuilds the masks.
    if (CXTPSyntaxEditClassOpenTable* pTable = m_pOpenTable.load())
        pTable->m_nChangeCount.store(0);
    return nIndex;
}

void CXTPSyntaxEditRuleRefArray::RemoveAll()
{
    m_arRules.RemoveAll();
    if (CXTPSyntaxEditClassOpenTable* pTable = m_pOpenTable.load())
        pTable->m_nChangeCount.store(0);
}

const CXTPSyntaxEditClassOpenTable* CXTPSyntaxEditRuleRefArray::MakeOpenTable() const
{
    // Each rule owns the bit of its index in a 64-bit mask, so an array with more rules than the
    // table takes gets no table (null).
    if (m_arRules.GetSize() > CXTPSyntaxEditClassOpenTable::kMaxClasses)
        return nullptr;
    // The mutex serialises creation and rebuilding; readers reach the table through the atomic
    // pointer without taking it.
    std::lock_guard<std::mutex> lock(m_openTableLock);
    std::uint64_t nChanges = CXTPSyntaxEditLexValueList::GetChangeCount();
    CXTPSyntaxEditClassOpenTable* pTable = m_pOpenTable.load(std::memory_order_acquire);
    if (!pTable)
    {
        pTable = new (std::nothrow) CXTPSyntaxEditClassOpenTable;
        if (!pTable)
            return nullptr;
        m_pOpenTable.store(pTable, std::memory_order_release);
    }
    // The masks are current when the table's count equals the value lists' change count.
    if (pTable->m_nChangeCount.load(std::memory_order_acquire) == nChanges)
        return pTable;
    // Worked out again in place: a reader of the old rows reads the same
    // answers, as the classes have not changed while they are parsed with.
    for (int nByte = 0; nByte <= CXTPSyntaxEditClassOpenTable::kAtEnd; ++nByte)
    {
        std::uint64_t mask = 0;
        for (INT_PTR i = 0; i < m_arRules.GetSize(); ++i)
        {
            const CXTPSyntaxEditLexRule* pRule = m_arRules[i];
            if (!pRule || pRule->MayOpenWith(nByte))
                mask |= std::uint64_t(1) << i;
        }
        pTable->m_arMasks[nByte].store(mask, std::memory_order_relaxed);
    }
    // The count is stored last, with release, so a reader that sees the new count also sees the
    // new masks.
    pTable->m_nChangeCount.store(nChanges, std::memory_order_release);
    return pTable;
}

BOOL CXTPSyntaxEditRuleRefArray::Contains(const CXTPSyntaxEditLexRule* pRule) const
{
    // A pointer comparison: the same rule object, not a rule with the same name.
    for (INT_PTR i = 0; i < m_arRules.GetSize(); ++i)
    {
        if (m_arRules[i] == pRule)
            return TRUE;
    }
    return FALSE;
}

// CXTPSyntaxEditLexRule ---------------------------------------------------

CXTPSyntaxEditLexRule::CXTPSyntaxEditLexRule()
{
    m_mapAttributes.InitHashTable(17);
}

CXTPSyntaxEditLexRule::~CXTPSyntaxEditLexRule() = default;

CXTPSyntaxEditValueRef CXTPSyntaxEditLexRule::GetProperty(LPCTSTR lpszKey)
{
    CXTPSyntaxEditValueRef ptrValue;
    // "name" (in any case) is answered with a new ClassNames value holding the rule's name, made
    // fresh on each call.
    if (CString(lpszKey).CompareNoCase("name") == 0)
    {
        CXTPSyntaxEditLexValue* pValue = NewValue();
        if (!pValue)
            return ptrValue;
        pValue->SetClassNames();
        pValue->GetStrings().Add(m_strName);
        ptrValue.Attach(pValue);
        return ptrValue;
    }
    // Any other key is looked up among the tag lists; an unknown key or an empty list gives an
    // empty reference.
    CXTPSyntaxEditLexValueList* pList = m_tags.GetList(lpszKey);
    if (!pList || pList->IsEmpty())
        return ptrValue;
    CXTPSyntaxEditLexValue* pValue = NewValue();
    if (!pValue)
        return ptrValue;
    pValue->SetValueList(pList);
    ptrValue.Attach(pValue);
    return ptrValue;
}

int CXTPSyntaxEditLexRule::CachedFlag(std::atomic<int>& nFlag, int (CXTPSyntaxEditLexRule::*pfnCompute)() const)
{
    int nValue = nFlag.load(std::memory_order_acquire);
    // A negative value means not yet computed. Two threads may both compute here, and each stores
    // what it read.
    if (nValue < 0)
    {
        nValue = (this->*pfnCompute)();
        nFlag.store(nValue, std::memory_order_release);
    }
    return nValue;
}

int CXTPSyntaxEditLexRule::ComputeCaseSensitive() const
{
    // Inherited from ancestors; only an integer above 0 counts, so a string or 0 gives
    // case-insensitive.
    CXTPSyntaxEditValueRef ptrValue = GetAttribute("CaseSensitive", TRUE);
    return ptrValue && ptrValue->GetType() == xtpLexValueInteger && ptrValue->GetInt() > 0;
}

int CXTPSyntaxEditLexRule::ComputeCollapsable() const
{
    // Only the rule's own attribute counts, not one from an ancestor.
    CXTPSyntaxEditValueRef ptrValue = GetAttribute("Collapsable", FALSE);
    return ptrValue && ptrValue->GetType() == xtpLexValueInteger && ptrValue->GetInt() > 0;
}

int CXTPSyntaxEditLexRule::ComputeRestartRunLoop() const
{
    // Unlike the flags above, any nonzero integer but -1 is true here (through GetAttributeBool),
    // so -2 counts as set.
    return GetAttributeBool("RestartRunLoop", FALSE, TRUE) ? 1 : 0;
}

int CXTPSyntaxEditLexRule::ComputeEndClassParent() const
{
    // Only the rule's own value counts; SetAttributeProperty stores a bare value for this key as a
    // string, so "this" can be matched here without regard to case.
    CXTPSyntaxEditValueRef ptrValue = GetAttribute("End:Class:Parent", FALSE);
    if (!ptrValue || ptrValue->GetType() != xtpLexValueStrings)
        return 0;
    const CArray<CString>& arStrings = ptrValue->GetStrings();
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i)
    {
        if (arStrings[i].CompareNoCase("this") == 0)
            return 1;
    }
    return 0;
}

BOOL CXTPSyntaxEditLexRule::IsCaseSensitive()
{
    return CachedFlag(m_nCaseSensitive, &CXTPSyntaxEditLexRule::ComputeCaseSensitive);
}

BOOL CXTPSyntaxEditLexRule::IsCollapsable()
{
    return CachedFlag(m_nCollapsable, &CXTPSyntaxEditLexRule::ComputeCollapsable);
}

BOOL CXTPSyntaxEditLexRule::IsRestartRunLoop()
{
    return CachedFlag(m_nRestartRunLoop, &CXTPSyntaxEditLexRule::ComputeRestartRunLoop);
}

BOOL CXTPSyntaxEditLexRule::IsEndClassParent()
{
    return CachedFlag(m_nEndClassParent, &CXTPSyntaxEditLexRule::ComputeEndClassParent);
}

void CXTPSyntaxEditLexRule::ResetCachedFlags()
{
    // The reset runs under the style lock so it cannot land between GetTextStyle computing the
    // style and marking it computed.
    std::lock_guard<std::mutex> guard(m_styleLock);
    m_nCaseSensitive.store(-1, std::memory_order_release);
    m_nCollapsable.store(-1, std::memory_order_release);
    m_nRestartRunLoop.store(-1, std::memory_order_release);
    m_nEndClassParent.store(-1, std::memory_order_release);
    m_bStyleComputed.store(false, std::memory_order_release);
}

void CXTPSyntaxEditLexRule::ComputeOwnStyle(CXTPSyntaxEditLexTextStyle& style) const
{
    struct ColorKey
    {
        LPCTSTR lpszKey;
        COLORREF CXTPSyntaxEditLexTextStyle::*pColor;
    };
    static const ColorKey kColors[] = {
        {"txt:colorFG", &CXTPSyntaxEditLexTextStyle::clrText},
        {"txt:colorBK", &CXTPSyntaxEditLexTextStyle::clrBack},
        {"txt:colorSelFG", &CXTPSyntaxEditLexTextStyle::clrSelText},
        {"txt:colorSelBK", &CXTPSyntaxEditLexTextStyle::clrSelBack},
    };
    // The style starts from its defaults, so colours with no integer attribute anywhere up the
    // chain stay unset.
    style = CXTPSyntaxEditLexTextStyle();
    for (const ColorKey& color : kColors)
    {
        CXTPSyntaxEditValueRef ptrValue = GetAttribute(color.lpszKey, TRUE);
        if (ptrValue && ptrValue->GetType() == xtpLexValueInteger)
            style.*color.pColor = static_cast<COLORREF>(ptrValue->GetInt());
    }
    // Inherited; any nonzero value gives weight 700 (bold) or 1, while 0 or an absent attribute
    // leaves the field unset.
    style.lfWeight = GetAttributeInt("txt:Bold", TRUE, 0) != 0 ? 700 : XTP_LEX_FONT_UNSET;
    style.lfItalic = GetAttributeInt("txt:Italic", TRUE, 0) != 0 ? 1 : XTP_LEX_FONT_UNSET;
    style.lfUnderline = GetAttributeInt("txt:Underline", TRUE, 0) != 0 ? 1 : XTP_LEX_FONT_UNSET;
}

void CXTPSyntaxEditLexRule::GetTextStyle(CXTPSyntaxEditLexTextStyle& style)
{
    // Double-checked: the lock-free read covers the usual case, and the second read under the lock
    // lets only one thread compute.
    if (!m_bStyleComputed.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> guard(m_styleLock);
        if (!m_bStyleComputed.load(std::memory_order_relaxed))
        {
            ComputeOwnStyle(m_ownStyle);
            m_bStyleComputed.store(true, std::memory_order_release);
        }
    }
    // Only colours this rule sets overwrite the caller's, so colours the caller passed in survive.
    for (COLORREF CXTPSyntaxEditLexTextStyle::*pColor :
         {&CXTPSyntaxEditLexTextStyle::clrText, &CXTPSyntaxEditLexTextStyle::clrBack,
          &CXTPSyntaxEditLexTextStyle::clrSelText, &CXTPSyntaxEditLexTextStyle::clrSelBack})
    {
        if (m_ownStyle.*pColor != XTP_LEX_COLOR_UNSET)
            style.*pColor = m_ownStyle.*pColor;
    }
    // The font fields are always copied, even when unset, replacing whatever the caller's style
    // held.
    style.lfWeight = m_ownStyle.lfWeight;
    style.lfItalic = m_ownStyle.lfItalic;
    style.lfUnderline = m_ownStyle.lfUnderline;
}

void CXTPSyntaxEditLexRule::Close()
{
    // Children, dynamic ones included, are closed first so each drops its own children, tags and
    // parent before the arrays here let go of them. The self-child entry is not recursed into.
    for (CXTPSyntaxEditRuleRefArray* pList : {&m_arChildren, &m_arDynChildren})
    {
        for (INT_PTR i = 0; i < pList->GetSize(); ++i)
        {
            if (CXTPSyntaxEditLexRule* pChild = pList->GetAt(i))
                pChild->Close();
        }
    }
    m_arChildren.RemoveAll();
    m_arDynChildren.RemoveAll();
    m_arSelfChild.RemoveAll();
    m_tags.Clear();
    m_mapAttributes.RemoveAll();
    ResetCachedFlags();
    m_ptrParent.Release();
}

CXTPSyntaxEditValueRef CXTPSyntaxEditLexRule::GetAttribute(LPCTSTR lpszKey, BOOL bInherit) const
{
    // Keys are stored in lower case, so the lookup lowers the key. The walk stops at the first
    // rule that has the key, so a rule's own value hides its ancestors'. Without bInherit only
    // this rule is searched.
    CString strKey = Lower(lpszKey);
    for (const CXTPSyntaxEditLexRule* pRule = this; pRule; pRule = pRule->m_ptrParent)
    {
        CXTPSyntaxEditValueRef ptrValue;
        if (pRule->m_mapAttributes.Lookup(strKey, ptrValue))
            return ptrValue;
        if (!bInherit)
            break;
    }
    return CXTPSyntaxEditValueRef();
}

int CXTPSyntaxEditLexRule::GetAttributeInt(LPCTSTR lpszKey, BOOL bInherit, int nDefault) const
{
    CXTPSyntaxEditValueRef ptrValue = GetAttribute(lpszKey, bInherit);
    return ptrValue && ptrValue->GetType() == xtpLexValueInteger ? ptrValue->GetInt() : nDefault;
}

BOOL CXTPSyntaxEditLexRule::GetAttributeBool(LPCTSTR lpszKey, BOOL bInherit, BOOL bDefault) const
{
    // -1 stands for absent or not an integer, so an attribute actually set to -1 also yields
    // bDefault.
    int nValue = GetAttributeInt(lpszKey, bInherit, -1);
    return nValue == -1 ? bDefault : nValue != 0;
}

void CXTPSyntaxEditLexRule::SetAttribute(LPCTSTR lpszKey, const CXTPSyntaxEditLexValue* pValue)
{
    if (!pValue)
        return;
    // The value is cloned, so the rule never shares the caller's object; allocation failure leaves
    // the attribute unchanged.
    CXTPSyntaxEditLexValue* pCopy = pValue->Clone();
    if (!pCopy)
        return;
    CXTPSyntaxEditValueRef ptrCopy;
    ptrCopy.Attach(pCopy);
    m_mapAttributes.SetAt(Lower(lpszKey), ptrCopy);
    ResetCachedFlags();
}

BOOL CXTPSyntaxEditLexRule::SetProperty(const CXTPSyntaxEditSchemeProperty& property)
{
    // A property with no name parts is rejected.
    if (property.m_arNameParts.IsEmpty())
        return FALSE;
    typedef BOOL (CXTPSyntaxEditLexRule::*Handler)(const CXTPSyntaxEditSchemeProperty&, BOOL&);
    // Handlers run in order: relation, tag, attribute. A handler that fails fails the property,
    // and the first that reports handled ends the search. The attribute handler always reports
    // handled, so it catches every property the others leave.
    for (Handler pfnHandler : {&CXTPSyntaxEditLexRule::SetRelationProperty, &CXTPSyntaxEditLexRule::SetTagProperty,
                               &CXTPSyntaxEditLexRule::SetAttributeProperty})
    {
        BOOL bHandled = FALSE;
        if (!(this->*pfnHandler)(property, bHandled))
            return FALSE;
        if (bHandled)
            return TRUE;
    }
    return TRUE;
}

BOOL CXTPSyntaxEditLexRule::SetRelationProperty(const CXTPSyntaxEditSchemeProperty& property, BOOL& bHandled)
{
    bHandled = FALSE;
    const CString& strFirst = property.m_arNameParts[0];
    // "parent", "parent:file" or "parent:dyn" set the kind; any other qualifier fails the
    // property. Names are appended, so repeated parent lines gather names while the kind is the
    // last line's.
    if (strFirst.CompareNoCase("parent") == 0)
    {
        int nKind = xtpLexParentClass;
        if (property.m_arNameParts.GetSize() > 1)
        {
            const CString& strQualifier = property.m_arNameParts[1];
            if (strQualifier.CompareNoCase("file") == 0)
                nKind = xtpLexParentFile;
            else if (strQualifier.CompareNoCase("dyn") == 0)
                nKind = xtpLexParentDynamic;
            else
                return FALSE;
        }
        m_nParentKind = nKind;
        m_arParentNames.Append(property.m_arValues);
        bHandled = TRUE;
        return TRUE;
    }
    if (strFirst.CompareNoCase("children") == 0)
    {
        CString strFirstValue = property.m_arValues.IsEmpty() ? CString() : property.m_arValues[0];
        strFirstValue.Trim();
        // No values, or a first value of "0", means no children. Names listed earlier stay in the
        // array.
        if (property.m_arValues.IsEmpty() || strFirstValue == "0")
        {
            m_nChildrenKind = xtpLexChildrenNone;
        }
        else
        {
            m_nChildrenKind = xtpLexChildrenListed;
            m_arChildNames.Append(property.m_arValues);
        }
        bHandled = TRUE;
    }
    return TRUE;
}

BOOL CXTPSyntaxEditLexRule::SetTagProperty(const CXTPSyntaxEditSchemeProperty& property, BOOL& bHandled)
{
    bHandled = FALSE;
    CString strKey = LowerKey(property);
    // Keys that are not tag keys go on to the attribute handler.
    if (!m_tags.IsKeyOf(strKey))
        return TRUE;
    CXTPSyntaxEditLexValueList values;
    if (!ParseValues(property, &values))
        return FALSE;
    // Values are appended, so a tag key given on several lines gathers them all.
    m_tags.AppendToList(strKey, values);
    bHandled = TRUE;
    return TRUE;
}

BOOL CXTPSyntaxEditLexRule::SetAttributeProperty(const CXTPSyntaxEditSchemeProperty& property, BOOL& bHandled)
{
    bHandled = TRUE;
    // An attribute with no values is accepted and ignored; any earlier value for the key stays.
    if (property.m_arValues.IsEmpty())
        return TRUE;
    CString strKey = LowerKey(property);
    CXTPSyntaxEditLexValue* pValue = NewValue();
    if (!pValue)
        return FALSE;
    CXTPSyntaxEditValueRef ptrValue;
    ptrValue.Attach(pValue);
    if (property.m_arValues.GetSize() == 1)
    {
        const CString& strPart = property.m_arValues[0];
        CString strInside;
        // A single quoted value becomes a string without its quotes.
        if (IsStringLiteral(strPart, strInside))
        {
            pValue->SetStrings();
            pValue->GetStrings().Add(strInside);
        }
        else if (strKey == "end:class:parent")
        {
            pValue->SetStrings();
            pValue->GetStrings().Add(strPart);
        }
        else
        {
            // Any other single value is read as a number (text that is not a number gives 0).
            // Colours are swapped, so txt:colorFG = 0xFF0000 is stored as 0x0000FF.
            int nNumber = ParseBaseInteger(strPart);
            if (StartsWithNoCase(strKey, "txt:color"))
                nNumber = SwapRedBlue(nNumber);
            pValue->SetInteger(nNumber);
        }
    }
    else
    {
        // Several values are kept as written, quotes and all.
        pValue->SetStrings();
        pValue->GetStrings().Append(property.m_arValues);
    }
    m_mapAttributes.SetAt(strKey, ptrValue);
    ResetCachedFlags();
    return TRUE;
}

BOOL CXTPSyntaxEditLexRule::ParseValues(const CXTPSyntaxEditSchemeProperty& property,
                                         CXTPSyntaxEditLexValueList* pValues)
{
    if (!pValues || property.m_arNameParts.IsEmpty())
        return FALSE;
    pValues->RemoveAll();
    // The last name part chooses the form: "start:tag" and "end:separators" take quoted strings
    // and @classes, and "...:class" takes class names.
    CString strForm = Lower(property.m_arNameParts[property.m_arNameParts.GetUpperBound()]);
    const bool bTagForm = strForm == "tag" || strForm == "separators";
    const bool bClassForm = strForm == "class";

    CXTPSyntaxEditValueRef ptrOpen;  // the Strings or ClassNames value being filled
    // Consecutive parts of the same kind go into one open value, and a part of another kind closes
    // it. 'a', 'b', @digit, 'c' gives Strings{a,b}, a CharClass and Strings{c}.
    auto closeOpen = [&]() {
        if (ptrOpen)
            pValues->Add(ptrOpen);
        ptrOpen.Release();
    };
    auto openList = [&](int nType) -> bool {
        if (ptrOpen && ptrOpen->GetType() == nType)
            return true;
        closeOpen();
        CXTPSyntaxEditLexValue* pValue = NewValue();
        if (!pValue)
            return false;
        if (nType == xtpLexValueStrings)
            pValue->SetStrings();
        else
            pValue->SetClassNames();
        ptrOpen.Attach(pValue);
        return true;
    };

    for (INT_PTR i = 0; i < property.m_arValues.GetSize(); ++i)
    {
        const CString& strPart = property.m_arValues[i];
        CString strText;
        if (bTagForm && IsStringLiteral(strPart, strText))
        {
            if (!openList(xtpLexValueStrings))
                return FALSE;
            ptrOpen->GetStrings().Add(strText);
        }
        else if (bTagForm && IsCharClassName(strPart, strText))
        {
            closeOpen();
            CXTPSyntaxEditLexValue* pValue = NewValue();
            if (!pValue)
                return FALSE;
            // Each char class is a value of its own, so it ends any string run before it.
            pValue->SetCharClass(strText);  // an unknown name still makes a value
            pValues->Add(pValue);
            pValue->InternalRelease();
        }
        else if (bClassForm)
        {
            if (!openList(xtpLexValueClassNames))
                return FALSE;
            strText = strPart;
            strText.Trim();
            ptrOpen->GetStrings().Add(strText);
        }
        else
        {
            // A part that fits no form is dropped; closing the open value here means strings after
            // it start a new value.
            closeOpen();  // the part is dropped
        }
    }
    closeOpen();
    return TRUE;
}

BOOL CXTPSyntaxEditLexRule::IsStringLiteral(LPCTSTR lpszText, CString& strInside) const
{
    CString str(lpszText);
    str.Trim();
    // Needs at least two characters with a quote at each end after trimming, so "''" gives an
    // empty inside and a lone "'" is not a literal.
    if (str.GetLength() < 2 || str[0] != '\'' || str[str.GetLength() - 1] != '\'')
        return FALSE;
    strInside = str.Mid(1, str.GetLength() - 2);
    return TRUE;
}

BOOL CXTPSyntaxEditLexRule::IsCharClassName(LPCTSTR lpszText, CString& strName) const
{
    CString str(lpszText);
    str.Trim();
    // An '@' followed by at least one character; the name is returned with its '@'.
    if (str.GetLength() < 2 || str[0] != '@')
        return FALSE;
    strName = str;
    return TRUE;
}

void CXTPSyntaxEditLexRule::SortValueList(CXTPSyntaxEditLexValueList& list, BOOL bDescending, BOOL bNoCase)
{
    std::vector<CString> arStrings;
    CXTPSyntaxEditLexValueList others;
    // Strings from every Strings value are pooled into one value, placed first; all other values
    // follow in their original order.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        CXTPSyntaxEditLexValue* pValue = list.GetAt(i);
        if (pValue && pValue->GetType() == xtpLexValueStrings)
        {
            const CArray<CString>& arValueStrings = pValue->GetStrings();
            for (INT_PTR s = 0; s < arValueStrings.GetSize(); ++s)
                arStrings.push_back(arValueStrings[s]);
        }
        else
        {
            others.Add(pValue);
        }
    }
    // A list with no strings is left untouched.
    if (arStrings.empty())
        return;
    // Descending order puts a longer string before any prefix of it, so "<=" precedes "<". The
    // stable sort keeps strings that compare equal without case in their first order.
    std::stable_sort(arStrings.begin(), arStrings.end(), [&](const CString& a, const CString& b) {
        int nCompare = CompareBytes(a, b, bNoCase);
        return bDescending ? nCompare > 0 : nCompare < 0;
    });
    CXTPSyntaxEditLexValue* pSorted = NewValue();
    if (!pSorted)
        return;
    pSorted->SetStrings();
    for (const CString& str : arStrings)
        pSorted->GetStrings().Add(str);
    // The compiled trees hold the same strings: they stay.
    CXTPSyntaxEditLexTagTreePair trees = list.GetTagTrees();
    list.RemoveAll();
    list.Add(pSorted);
    pSorted->InternalRelease();
    list.Append(others);
    list.SetTagTrees(trees);
}

void CXTPSyntaxEditLexRule::SortTags()
{
    // Rules that are not case-sensitive compare without regard to case.
    BOOL bNoCase = !IsCaseSensitive();
    for (LPCTSTR lpszKey : kSortedTagKeys)
    {
        if (CXTPSyntaxEditLexValueList* pList = m_tags.GetList(lpszKey))
        {
            // Tag lists are sorted descending and then given a byte index; the active list is
            // sorted ascending and gets no byte index here.
            SortValueList(*pList, TRUE, bNoCase);
            pList->BuildByteIndex();
        }
    }
    SortValueList(m_tags.m_arActiveTags, FALSE, bNoCase);
}

BOOL CXTPSyntaxEditLexRule::AddChild(CXTPSyntaxEditLexRule* pRule, BOOL bDynamic)
{
    if (!pRule)
        return FALSE;
    // A rule given as its own child is recorded once in m_arSelfChild and gets no parent link; a
    // second try returns FALSE.
    if (pRule == this)
    {
        if (m_arSelfChild.Contains(this))
            return FALSE;
        m_arSelfChild.Add(this);
        return TRUE;
    }
    // Other children get this rule as parent and are added without a duplicate check.
    pRule->m_ptrParent.SetPtr(this);
    (bDynamic ? m_arDynChildren : m_arChildren).Add(pRule);
    return TRUE;
}

void CXTPSyntaxEditLexRule::CopyFrom(const CXTPSyntaxEditLexRule* pSource)
{
    if (!pSource || pSource == this)
        return;
    // Relations, name, tags, attributes and the parent are copied, and attribute values are shared
    // with the source. Children are emptied, so a copy has to be linked again with AddChild.
    m_nParentKind = pSource->m_nParentKind;
    m_ptrParent = pSource->m_ptrParent;
    m_arParentNames.Copy(pSource->m_arParentNames);
    m_nChildrenKind = pSource->m_nChildrenKind;
    m_arChildNames.Copy(pSource->m_arChildNames);
    m_strName = pSource->m_strName;
    m_tags.Assign(pSource->m_tags);
    CopyAttributes(pSource, nullptr);
    m_arChildren.RemoveAll();
    m_arDynChildren.RemoveAll();
    m_arSelfChild.RemoveAll();
}

CXTPSyntaxEditLexRule* CXTPSyntaxEditLexRule::CreateSameKind(CXTPSyntaxEditLexClassTree* pTree) const
{
    // With a tree the tree makes the rule; without one a plain rule is allocated, which gives null
    // when allocation fails.
    return pTree ? pTree->CreateRule(FALSE) : new (std::nothrow) CXTPSyntaxEditLexRule;
}

CXTPSyntaxEditLexRule* CXTPSyntaxEditLexRule::Clone(CXTPSyntaxEditLexClassTree* pTree)
{
    CXTPSyntaxEditLexRule* pClone = CreateSameKind(pTree);
    if (pClone)
        pClone->CopyFrom(this);
    return pClone;
}

void CXTPSyntaxEditLexRule::RemoveAttributes(LPCTSTR lpszPrefix)
{
    // Flags are reset first, whichever keys go.
    ResetCachedFlags();
    if (!lpszPrefix)
    {
        m_mapAttributes.RemoveAll();
        return;
    }
    // Matching keys are collected before any is removed, so the map is not changed while
    // GetNextAssoc walks it.
    CArray<CString> arKeys;
    POSITION pos = m_mapAttributes.GetStartPosition();
    while (pos)
    {
        CString strKey;
        CXTPSyntaxEditValueRef ptrValue;
        m_mapAttributes.GetNextAssoc(pos, strKey, ptrValue);
        if (StartsWithNoCase(strKey, lpszPrefix))
            arKeys.Add(strKey);
    }
    for (INT_PTR i = 0; i < arKeys.GetSize(); ++i)
        m_mapAttributes.RemoveKey(arKeys[i]);
}

void CXTPSyntaxEditLexRule::CopyAttributes(const CXTPSyntaxEditLexRule* pSource, LPCTSTR lpszPrefix)
{
    // The rule's own keys with the prefix are removed first, so afterwards those keys are exactly
    // the source's. A null source only removes them.
    RemoveAttributes(lpszPrefix);
    if (!pSource)
        return;
    POSITION pos = pSource->m_mapAttributes.GetStartPosition();
    while (pos)
    {
        CString strKey;
        CXTPSyntaxEditValueRef ptrValue;
        pSource->m_mapAttributes.GetNextAssoc(pos, strKey, ptrValue);
        if (!lpszPrefix || StartsWithNoCase(strKey, lpszPrefix))
            m_mapAttributes.SetAt(strKey, ptrValue);  // the value object is shared
    }
}

void CXTPSyntaxEditLexRule::GetParentRelation(int& nKind, CArray<CString>& arNames) const
{
    nKind = m_nParentKind;
    arNames.Copy(m_arParentNames);
}

void CXTPSyntaxEditLexRule::GetChildrenRelation(int& nKind, CArray<CString>& arNames) const
{
    nKind = m_nChildrenKind;
    arNames.Copy(m_arChildNames);
}

CXTPSyntaxEditLexValueList* CXTPSyntaxEditLexRule::BuildActiveTags(int& nOwnCount)
{
    // The list is rebuilt from scratch on each call. Children build their lists first
    // (recursively), and only their first nOwnCount entries are taken.
    CXTPSyntaxEditLexValueList& active = m_tags.m_arActiveTags;
    active.RemoveAll();
    // A class with thousands of children gathers thousands of tags: the
    // texts of those already in the list spare comparing with each of them.
    std::unordered_set<std::string> known;
    auto addAll = [&active, &known](const CXTPSyntaxEditLexValueList* pList, INT_PTR nCount) {
        for (INT_PTR i = 0; pList && i < pList->GetSize() && i < nCount; ++i)
        {
            CXTPSyntaxEditLexValue* pValue = pList->GetAt(i);
            std::string strIdentity;
            // Strings and char classes are deduplicated by content, so an equal value from another
            // rule is skipped; other values are deduplicated by AddUnique.
            if (!IdentityOf(pValue, strIdentity))
                active.AddUnique(pValue);
            else if (known.insert(strIdentity).second)
                active.Add(pValue);
        }
    };
    const INT_PTR kAll = std::numeric_limits<INT_PTR>::max();

    const CXTPSyntaxEditLexValueList* pStartTags = m_tags.GetList("start:tag");
    addAll(pStartTags, kAll);
    // Previous tags stand in for start tags only when the rule has none.
    if (!pStartTags || pStartTags->IsEmpty())
    {
        addAll(m_tags.GetList("previous:tag"), kAll);
        addAll(m_tags.GetList("previous:tag:separators"), kAll);
    }
    addAll(m_tags.GetList("token:tag"), kAll);

    for (CXTPSyntaxEditRuleRefArray* pChildren : {&m_arChildren, &m_arDynChildren})
    {
        for (INT_PTR i = 0; i < pChildren->GetSize(); ++i)
        {
            CXTPSyntaxEditLexRule* pChild = pChildren->GetAt(i);
            if (!pChild)
                continue;
            int nChildOwn = 0;
            CXTPSyntaxEditLexValueList* pChildTags = pChild->BuildActiveTags(nChildOwn);
            addAll(pChildTags, nChildOwn);
        }
    }
    // The own count is taken before the skip and end tags, so a parent gathers a child's start and
    // token tags but never its end tags. A child with start 'x' and end 'y' gives its parent only
    // 'x'.
    nOwnCount = static_cast<int>(active.GetSize());
    m_tags.m_nOwnActiveTags = nOwnCount;

    addAll(m_tags.GetList("skip:tag"), kAll);
    addAll(m_tags.GetList("end:tag"), kAll);
    addAll(m_tags.GetList("end:separators"), kAll);

    // The active list gets its trees built with TRUE and the token list with FALSE.
    active.BuildTagTrees(TRUE);
    if (CXTPSyntaxEditLexValueList* pTokens = m_tags.GetList("token:tag"))
        pTokens->BuildTagTrees(FALSE);
    return &active;
}

CXTPSyntaxEditLexRule* CXTPSyntaxEditLexRule::FindAncestor(LPCTSTR lpszName) const
{
    // The search starts at the parent, so the rule itself never matches; names are compared
    // without case.
    for (CXTPSyntaxEditLexRule* pRule = m_ptrParent; pRule; pRule = pRule->m_ptrParent)
    {
        if (pRule->m_strName.CompareNoCase(lpszName) == 0)
            return pRule;
    }
    return nullptr;
}

// CXTPSyntaxEditLexFileRule -----------------------------------------------

CXTPSyntaxEditLexRule* CXTPSyntaxEditLexFileRule::CreateSameKind(CXTPSyntaxEditLexClassTree* pTree) const
{
    // Same as the base, but the rule made is a file rule.
    return pTree ? pTree->CreateRule(TRUE) : new (std::nothrow) CXTPSyntaxEditLexFileRule;
}

CXTPSyntaxEditValueRef CXTPSyntaxEditLexFileRule::GetProperty(LPCTSTR lpszKey)
{
    CXTPSyntaxEditValueRef ptrValue = CXTPSyntaxEditLexRule::GetProperty(lpszKey);
    CString strKey(lpszKey);
    // Only a key the base leaves unanswered and that starts with "IsExt=" is handled here; the
    // text after those six characters is the extension, as in "IsExt=.cpp".
    if (ptrValue || !StartsWithNoCase(strKey, "IsExt="))
        return ptrValue;
    // The extensions are parsed again on every such query.
    ParseExtensions();
    CXTPSyntaxEditLexValue* pValue = NewValue();
    if (!pValue)
        return ptrValue;
    // Gives 1 when the extension is one of the rule's, else 0.
    pValue->SetInteger(HasExtension(strKey.Mid(6)) ? 1 : 0);
    ptrValue.Attach(pValue);
    return ptrValue;
}

void CXTPSyntaxEditLexFileRule::ParseExtensions()
{
    m_arExtensions.RemoveAll();
    m_bExtensionsParsed = FALSE;
    if (m_arParentNames.IsEmpty())
        return;
    CString strPatterns = m_arParentNames[0];
    strPatterns.Trim();
    // Only the first parent name is read, and only when it has angle brackets at both ends;
    // otherwise the list stays empty and m_bExtensionsParsed stays FALSE.
    if (strPatterns.GetLength() < 2 || strPatterns[0] != '<' || strPatterns[strPatterns.GetLength() - 1] != '>')
        return;
    CString strInside = strPatterns.Mid(1, strPatterns.GetLength() - 2);
    int nStart = 0;
    while (nStart <= strInside.GetLength())
    {
        int nBar = strInside.Find('|', nStart);
        int nEnd = nBar < 0 ? strInside.GetLength() : nBar;
        CString strPiece = strInside.Mid(nStart, nEnd - nStart);
        // Pieces are split at '|' and have '*' removed, so "<*.cpp|*.h>" gives ".cpp" and ".h".
        // Empty pieces, as in "<a||b>", are skipped.
        strPiece.Remove('*');
        strPiece.Trim();
        if (!strPiece.IsEmpty())
            m_arExtensions.Add(strPiece);
        if (nBar < 0)
            break;
        nStart = nBar + 1;
    }
    m_bExtensionsParsed = TRUE;
}

BOOL CXTPSyntaxEditLexFileRule::HasExtension(LPCTSTR lpszExtension) const
{
    // A whole-string match without regard to case; ".CPP" matches ".cpp", but "cpp" does not.
    for (INT_PTR i = 0; i < m_arExtensions.GetSize(); ++i)
    {
        if (m_arExtensions[i].CompareNoCase(lpszExtension) == 0)
            return TRUE;
    }
    return FALSE;
}
