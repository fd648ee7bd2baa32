// The text schema: its classes, block cache, notifications and the
// questions the editor asks while drawing (row colours, collapsible
// blocks). The parse itself is in CXTPSyntaxEditHighlightSchemaParse.cpp,
// the edit adjustment and the screen parse in
// CXTPSyntaxEditHighlightSchemaScreen.cpp.
#include "CXTPSyntaxEditHighlightSchema.h"

#include "CXTPSyntaxEditLexTagSet.h"
#include "CXTPSyntaxEditLexTagTree.h"
#include "CXTPSyntaxEditTextStream.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
// Drawing never waits longer than this for the chain.
const DWORD kDrawLockTimeout = 30;

// Theme sections are keyed by this lowered form, so class names match in any case; a null name
// becomes the empty key.
std::string LowerName(LPCTSTR lpszName)
{
    std::string str(lpszName ? lpszName : "");
    for (char& ch : str)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return str;
}

// "line 12, class string: ..." for the first tag of the blocks that is
// longer than a tag may be; empty when none is.
CString FindOverlongTag(const CXTPSyntaxEditSchemeClassList& blocks)
{
    // Decides which property keys name tags; keys ending in :class name classes rather than tag
    // text, so they are passed over.
    const CXTPSyntaxEditLexTagSet tagKeys;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    {
        const CXTPSyntaxEditSchemeClassBlock& block = blocks.GetAt(i);
        for (INT_PTR p = 0; p < block.m_arProperties.GetSize(); ++p)
        {
            const CXTPSyntaxEditSchemeProperty& property = block.m_arProperties[p];
            CString strKey = property.GetKey();
            if (!tagKeys.IsKeyOf(strKey) || strKey.Right(6).CompareNoCase(":class") == 0)
                continue;
            for (INT_PTR v = 0; v < property.m_arValues.GetSize(); ++v)
            {
                const CString& strValue = property.m_arValues[v];
                // A value in single quotes is measured without them, so 'abcd' counts 4.
                const bool bQuoted = strValue.GetLength() >= 2 && strValue[0] == '\'' &&
                                     strValue[strValue.GetLength() - 1] == '\'';
                const int nLength = strValue.GetLength() - (bQuoted ? 2 : 0);
                if (nLength <= kMaxLexTagLength)
                    continue;
                CString strError;
                strError.Format("line %d, class %s: a tag of %d characters; a tag may have at most %d",
                                property.m_nLine, block.m_strClassName.GetString(), nLength, kMaxLexTagLength);
                return strError;
            }
        }
    }
    return CString();
}

void CopyLexStyle(const CXTPSyntaxEditLexTextStyle& lexStyle, CXTPSyntaxEditTextStyle& style)
{
    // Each field marked unset keeps the style's own value, so only what the class defines
    // overrides the style passed in.
    if (lexStyle.clrText != XTP_LEX_COLOR_UNSET)
        style.colors.clrText.SetStandardValue(lexStyle.clrText);
    if (lexStyle.clrBack != XTP_LEX_COLOR_UNSET)
        style.colors.clrBack.SetStandardValue(lexStyle.clrBack);
    if (lexStyle.clrSelText != XTP_LEX_COLOR_UNSET)
        style.colors.clrHiliteText.SetStandardValue(lexStyle.clrSelText);
    if (lexStyle.clrSelBack != XTP_LEX_COLOR_UNSET)
        style.colors.clrHiliteBack.SetStandardValue(lexStyle.clrSelBack);
    if (lexStyle.lfWeight != XTP_LEX_FONT_UNSET)
        style.lf.lfWeight = lexStyle.lfWeight;
    if (lexStyle.lfItalic != XTP_LEX_FONT_UNSET)
        style.lf.lfItalic = lexStyle.lfItalic;
    if (lexStyle.lfUnderline != XTP_LEX_FONT_UNSET)
        style.lf.lfUnderline = lexStyle.lfUnderline;
}
}  // namespace

// CXTPSyntaxEditTheme ---------------------------------------------------------

const CXTPSyntaxEditThemeSection* CXTPSyntaxEditTheme::GetSection(LPCTSTR lpszClassName) const
{
    auto it = m_sections.find(LowerName(lpszClassName));
    return it == m_sections.end() ? nullptr : &it->second;
}

void CXTPSyntaxEditTheme::SetSection(LPCTSTR lpszClassName, const CXTPSyntaxEditThemeSection& section)
{
    // Replaces any section already stored under the same name, in any case, rather than merging
    // into it.
    CXTPSyntaxEditThemeSection& target = m_sections[LowerName(lpszClassName)];
    target.RemoveAll();
    for (INT_PTR i = 0; i < section.GetSize(); ++i)
        target.Add(section[i]);
}

// CXTPSyntaxEditHighlightSchema -------------------------------------------------

CXTPSyntaxEditHighlightSchema::CXTPSyntaxEditHighlightSchema(LPCTSTR lpszName)
    : m_pClassTree(new CXTPSyntaxEditLexClassTree), m_strName(lpszName ? lpszName : ""),
      m_pConnection(new CXTPNotificationSourceMT)
{
    m_blockCache.reserve(101);
}

CXTPSyntaxEditHighlightSchema::~CXTPSyntaxEditHighlightSchema()
{
    // Blocks are closed before the class tree and the notification source are released.
    Close();
    m_pClassTree->InternalRelease();
    m_pConnection->InternalRelease();
}

void CXTPSyntaxEditHighlightSchema::OnFinalRelease() { CCmdTarget::OnFinalRelease(); }

void CXTPSyntaxEditHighlightSchema::Close()
{
    // Takes the parse lock before the chain lock, the order used by every method here that takes
    // both.
    CSingleLock parseLock(&m_parseLock, TRUE);
    CSingleLock chainLock(&m_chainLock, TRUE);
    DropBlocks();
    // Unlike DropBlocks, also empties the class lists, so the schema has no rules afterwards.
    m_pClassTree->CloseLists();
}

void CXTPSyntaxEditHighlightSchema::CloseChain(CXTPSyntaxEditParsedBlock* pFrom, CXTPSyntaxEditParsedBlock* pStop)
{
    // Front to back, holding the next block before closing each, so that no
    // release cascades along the chain.
    CXTPSyntaxEditBlockRef ptrBlock(pFrom);
    while (ptrBlock && ptrBlock != pStop)
    {
        CXTPSyntaxEditBlockRef ptrNext = ptrBlock->m_ptrNext;
        ptrBlock->Close();
        ptrBlock = ptrNext;
    }
}

void CXTPSyntaxEditHighlightSchema::DropBlocks()
{
    CSingleLock parseLock(&m_parseLock, TRUE);
    CSingleLock chainLock(&m_chainLock, TRUE);
    // The chain is closed before the index is cleared. After that, every pointer into the old
    // chain, every pending notice and every resume position is reset.
    CloseChain(m_ptrFirstBlock, nullptr);
    m_index.Clear();
    m_ptrFirstBlock.Release();
    m_ptrFurthest.Release();
    m_ptrNewChainFirst.Release();
    m_ptrCurrentNew.Release();
    m_ptrOldContinuation.Release();
    m_arOpenNew.clear();
    m_blockCache.clear();
    m_nWaitingNoticeKey = 0;
    m_ptrLastSent.Release();
    m_ptrLookupHint.Release();
    m_nOpenBlockBalance = 0;
    m_posDamaged.Clear();
    m_posPendingEnd.Clear();
    m_posResume.Clear();
    m_bResumeOwedByRange = FALSE;
    // Blocks marked as having a moved end lose the mark before the list that tracks them is
    // dropped.
    for (CXTPSyntaxEditBlockRef& ptrMoved : m_arEndMoved)
        ptrMoved->m_bEndMoved = FALSE;
    m_arEndMoved.clear();
    ClearReaches();
}

CXTPSyntaxEditHighlightSchema* CXTPSyntaxEditHighlightSchema::Clone()
{
    // The clone gets the name and a copy of the class tree only, with no parsed blocks. A failed
    // allocation or copy gives null, and a failed copy releases the half-made clone.
    CXTPSyntaxEditHighlightSchema* pClone = new (std::nothrow) CXTPSyntaxEditHighlightSchema(m_strName);
    if (!pClone)
        return nullptr;
    CSingleLock parseLock(&m_parseLock, TRUE);
    CSingleLock chainLock(&m_chainLock, TRUE);
    if (!m_pClassTree->CopyTo(pClone->m_pClassTree))
    {
        pClone->InternalRelease();
        return nullptr;
    }
    return pClone;
}

BOOL CXTPSyntaxEditHighlightSchema::BuildRules(const CXTPSyntaxEditSchemeClassList& blocks)
{
    CSingleLock parseLock(&m_parseLock, TRUE);
    CSingleLock chainLock(&m_chainLock, TRUE);
    DropBlocks();
    m_pClassTree->CloseLists();
    // Tag lengths are checked before any rule is made; a tag that is too long fails the build,
    // with its line and class in m_strBuildError.
    m_strBuildError = FindOverlongTag(blocks);
    if (!m_strBuildError.IsEmpty())
        return FALSE;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    {
        const CXTPSyntaxEditSchemeClassBlock& block = blocks.GetAt(i);
        CXTPSyntaxEditRuleRef ptrRule;
        ptrRule.Attach(m_pClassTree->CreateRule(FALSE));
        // This failure leaves m_strBuildError empty.
        if (!ptrRule)
            return FALSE;
        ptrRule->SetName(block.m_strClassName);
        for (INT_PTR p = 0; p < block.m_arProperties.GetSize(); ++p)
            ptrRule->SetProperty(block.m_arProperties[p]);
        m_pClassTree->AddTemplate(ptrRule);
    }
    if (m_pClassTree->Build())
        return TRUE;
    const CString strClass = m_pClassTree->GetBuildErrorClass();
    int nLine = 0;
    for (INT_PTR i = 0; i < blocks.GetSize() && nLine == 0; ++i)
        if (!strClass.IsEmpty() && blocks.GetAt(i).m_strClassName.CompareNoCase(strClass) == 0)
            nLine = blocks.GetAt(i).m_nFirstLine;
    m_strBuildError.Format("line %d, class %s: %s", nLine, strClass.GetString(),
                           m_pClassTree->GetBuildError().GetString());
    return FALSE;
}

CXTPSyntaxEditLexRule* CXTPSyntaxEditHighlightSchema::FindRuleForFile(LPCTSTR lpszFileName)
{
    CString strKey = CString("IsExt=") + (lpszFileName ? lpszFileName : "");
    CXTPSyntaxEditRuleRefArray* pList = m_pClassTree->GetClassList(TRUE);
    for (INT_PTR i = 0; i < pList->GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pRule = pList->GetAt(i);
        CXTPSyntaxEditValueRef ptrValue = pRule->GetProperty(strKey);
        if (ptrValue && ptrValue->GetType() == xtpLexValueInteger && ptrValue->GetInt() != 0)
            return pList->GetAt(i, TRUE);
    }
    return nullptr;
}

BOOL CXTPSyntaxEditHighlightSchema::ContainsRefItem(LPCTSTR lpszFileName)
{
    CXTPSyntaxEditRuleRef ptrRule;
    ptrRule.Attach(FindRuleForFile(lpszFileName));
    return ptrRule ? TRUE : FALSE;
}

BOOL CXTPSyntaxEditHighlightSchema::IsFileServed(LPCTSTR lpszFileName) { return ContainsRefItem(lpszFileName); }

CXTPSyntaxEditLexRule* CXTPSyntaxEditHighlightSchema::FindClassByID(CXTPSyntaxEditRuleRefArray* pClasses, int nID)
{
    if (!pClasses)
        return nullptr;
    for (INT_PTR i = 0; i < pClasses->GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pRule = pClasses->GetAt(i);
        // The search is depth first: a class is tested before its children, and its static
        // children before its dynamic ones. A class without ClassID reads as -1.
        if (pRule->GetAttributeInt("ClassID", FALSE, -1) == nID)
            return pClasses->GetAt(i, TRUE);
        if (CXTPSyntaxEditLexRule* pFound = FindClassByID(pRule->GetChildList(), nID))
            return pFound;
        if (CXTPSyntaxEditLexRule* pFound = FindClassByID(pRule->GetDynChildList(), nID))
            return pFound;
    }
    return nullptr;
}

// Themes ----------------------------------------------------------------------

void CXTPSyntaxEditHighlightSchema::ApplyTheme(const CXTPSyntaxEditTheme* pTheme)
{
    CSingleLock parseLock(&m_parseLock, TRUE);
    CSingleLock chainLock(&m_chainLock, TRUE);
    // Both class lists get the theme; a null theme still reapplies the template attributes and
    // resets the cached flags.
    ApplyThemeToClasses(pTheme, m_pClassTree->GetClassList(FALSE));
    ApplyThemeToClasses(pTheme, m_pClassTree->GetClassList(TRUE));
}

void CXTPSyntaxEditHighlightSchema::ApplyThemeToClasses(const CXTPSyntaxEditTheme* pTheme,
                                                        CXTPSyntaxEditRuleRefArray* pClasses)
{
    if (!pClasses)
        return;
    for (INT_PTR i = 0; i < pClasses->GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pRule = pClasses->GetAt(i);
        // Children are themed before their parent.
        ApplyThemeToClasses(pTheme, pRule->GetChildList());
        ApplyThemeToClasses(pTheme, pRule->GetDynChildList());

        CXTPSyntaxEditRuleRef ptrTemplate = m_pClassTree->FindTemplateByName(pRule->GetName());
        // A rule that is not itself the template of its name first takes the template's txt:
        // attributes, so the theme values below override them.
        if (ptrTemplate && ptrTemplate != pRule)
            pRule->CopyAttributes(ptrTemplate, "txt:");
        const CXTPSyntaxEditThemeSection* pSection = pTheme ? pTheme->GetSection(pRule->GetName()) : nullptr;
        for (INT_PTR k = 0; pSection && k < pSection->GetSize(); ++k)
        {
            CString strKey = CString("txt:") + (*pSection)[k].first;
            unsigned int nNumber = 0;
            // Theme values are hexadecimal; one that does not parse is skipped.
            if (std::sscanf((*pSection)[k].second, "%x", &nNumber) != 1)
                continue;
            // Colour keys swap the lowest and highest bytes, so the theme text FF8000 is stored as
            // 0x0080FF.
            if (strKey.GetLength() >= 9 && strKey.Left(9).CompareNoCase("txt:color") == 0)
                nNumber = ((nNumber & 0xFF) << 16) | (nNumber & 0xFF00) | ((nNumber >> 16) & 0xFF);
            CXTPSyntaxEditValueRef ptrValue;
            ptrValue.Attach(new (std::nothrow) CXTPSyntaxEditLexValue);
            if (!ptrValue)
                continue;
            ptrValue->SetInteger(static_cast<int>(nNumber));
            pRule->SetAttribute(strKey, ptrValue);
        }
        // Inherited colours are cached by the children too.
        pRule->ResetCachedFlags();
    }
}

// Block cache and notifications -------------------------------------------------

int CXTPSyntaxEditHighlightSchema::OnBlockParsed(CXTPSyntaxEditParsedBlock* pBlock)
{
    // The flag is set by the parse itself, on this thread, before it starts:
    // a parse without notifications takes no lock here.
    if (!m_bSendBlockNotifications || !pBlock)
        return 0;
    CSingleLock lock(&m_chainLock, TRUE);
    // Kept for TakeCachedBlock(0), whether or not a notice is posted below.
    m_ptrLastSent.SetPtr(pBlock);
    // One notice waits at a time (each is a message to the GUI thread): a
    // block parsed meanwhile only lowers the start that notice carries.
    if (m_nWaitingNoticeKey != 0)
    {
        // If the entry for the waiting key is missing, the key is forgotten and this block posts
        // its own notice.
        auto it = m_blockCache.find(m_nWaitingNoticeKey);
        if (it != m_blockCache.end())
        {
            // The cached entry is repointed to the earlier-starting block, so the single notice
            // covers everything from the lowest start parsed since it was posted.
            if (pBlock->GetStart() < it->second->GetStart())
                it->second.SetPtr(pBlock);
            return 0;
        }
        m_nWaitingNoticeKey = 0;
    }
    // The block's address serves as the key, so a real block never has key 0, which
    // TakeCachedBlock reserves for the last block sent.
    WPARAM key = reinterpret_cast<WPARAM>(pBlock);
    m_blockCache[key].SetPtr(pBlock);
    m_nWaitingNoticeKey = key;
    // When the notice cannot be sent, nothing will take the cached block, so the cache is emptied.
    if (!m_pConnection->SendEvent(xtpEditOnTextBlockParsed, key, 0, xtpNotifyPostMessage | xtpNotifyDirectCallForOneThread))
    {
        m_blockCache.clear();
        m_nWaitingNoticeKey = 0;
    }
    return 0;
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::TakeCachedBlock(WPARAM key)
{
    CSingleLock lock(&m_chainLock, TRUE);
    // Key 0 gives the last block seen by OnBlockParsed and leaves the cache as it is.
    if (key == 0)
        return m_ptrLastSent.GetInterface(TRUE);
    auto it = m_blockCache.find(key);
    if (it == m_blockCache.end())
        return nullptr;
    // The cache's reference passes to the caller. Taking the waiting notice's block lets the next
    // parsed block post a new notice.
    CXTPSyntaxEditParsedBlock* pBlock = it->second.Detach();
    m_blockCache.erase(it);
    if (key == m_nWaitingNoticeKey)
        m_nWaitingNoticeKey = 0;
    return pBlock;
}

size_t CXTPSyntaxEditHighlightSchema::GetCachedBlockCount()
{
    CSingleLock lock(&m_chainLock, TRUE);
    return m_blockCache.size();
}

int CXTPSyntaxEditHighlightSchema::RunParse(int nClassSet, CXTPSyntaxEditTextStream* pStream,
                                            const CXTPSyntaxEditRowCol* pStart, const CXTPSyntaxEditRowCol* pEnd,
                                            BOOL bNotify)
{
    // Without notices the cache is still cleared, so entries from an earlier parse are never
    // handed out for this one.
    if (!bNotify)
    {
        ClearBlockCache();
        return ParseRange(nClassSet, pStream, pStart, pEnd, FALSE);
    }
    // The ended event is sent after ParseRange returns, carrying its result as WPARAM.
    int nResult = RunParseEndLater(nClassSet, pStream, pStart, pEnd);
    NotifyParseEnded(nResult);
    return nResult;
}

int CXTPSyntaxEditHighlightSchema::RunParseEndLater(int nClassSet, CXTPSyntaxEditTextStream* pStream,
                                                    const CXTPSyntaxEditRowCol* pStart,
                                                    const CXTPSyntaxEditRowCol* pEnd)
{
    // The cache is emptied before the started event, so no notice left from a previous parse
    // follows it.
    ClearBlockCache();
    m_pConnection->SendEvent(xtpEditOnParserStarted, 0, 0, 0xE0000000u);
    return ParseRange(nClassSet, pStream, pStart, pEnd, TRUE);
}

void CXTPSyntaxEditHighlightSchema::NotifyParseEnded(int nResult)
{
    m_pConnection->SendEvent(xtpEditOnParserEnded, static_cast<WPARAM>(nResult), 0, 0xE0000000u);
}

void CXTPSyntaxEditHighlightSchema::ClearBlockCache()
{
    CSingleLock lock(&m_chainLock, TRUE);
    m_blockCache.clear();
    m_nWaitingNoticeKey = 0;
}

CXTPSyntaxEditParsedBlock* CXTPSyntaxEditHighlightSchema::GetFirstBlock(BOOL bAddRef)
{
    CSingleLock lock(&m_chainLock, TRUE);
    // Read under the chain lock, so the head is not taken while another thread replaces it.
    return m_ptrFirstBlock.GetInterface(bAddRef);
}

// Drawing -----------------------------------------------------------------------

void CXTPSyntaxEditHighlightSchema::GetBlockTextStyle(CXTPSyntaxEditTextStyle& style,
                                                      CXTPSyntaxEditParsedBlock* pBlock)
{
    // Without a block or a class, the style keeps what it has.
    if (!pBlock || !pBlock->m_ptrClass)
        return;
    CXTPSyntaxEditLexTextStyle lexStyle;
    pBlock->m_ptrClass->GetTextStyle(lexStyle);
    CopyLexStyle(lexStyle, style);
}

void CXTPSyntaxEditHighlightSchema::PaintRun(std::vector<CXTPSyntaxEditTextStyle>& runs,
                                             const CXTPSyntaxEditTextStyle& run)
{
    // Empty or reversed runs change nothing.
    if (run.nEnd <= run.nStart)
        return;
    // Runs are sorted and disjoint: find those the new run touches.
    auto first = std::lower_bound(runs.begin(), runs.end(), run.nStart,
                                  [](const CXTPSyntaxEditTextStyle& r, int nPos) { return r.nEnd <= nPos; });
    // first is the first run ending after the new start; last is one past the last run starting
    // before the new end.
    auto last = first;
    while (last != runs.end() && last->nStart < run.nEnd)
        ++last;
    std::vector<CXTPSyntaxEditTextStyle> pieces;
    // A touched run that starts earlier keeps its head up to the new start, and one that ends
    // later keeps its tail from the new end. Painting [3,5) over [0,10) leaves [0,3), [3,5) and
    // [5,10).
    if (first != last && first->nStart < run.nStart)
    {
        CXTPSyntaxEditTextStyle head;
        head.Copy(*first);
        head.nEnd = run.nStart;
        pieces.push_back(head);
    }
    pieces.push_back(run);
    if (first != last && (last - 1)->nEnd > run.nEnd)
    {
        CXTPSyntaxEditTextStyle tail;
        tail.Copy(*(last - 1));
        tail.nStart = run.nEnd;
        pieces.push_back(tail);
    }
    // Everything touched is replaced by the pieces, so the list stays sorted and disjoint.
    auto at = runs.erase(first, last);
    runs.insert(at, pieces.begin(), pieces.end());
}

void CXTPSyntaxEditHighlightSchema::GetRowColors(CXTPSyntaxEditTextStream* pStream, int nRow, int nFirstOffset,
                                                 int nLastOffset, const CXTPSyntaxEditTextStyle& defaultStyle,
                                                 CArray<CXTPSyntaxEditTextStyle>& arRuns,
                                                 CXTPSyntaxEditBlockRef* pCachedBlock,
                                                 CXTPSyntaxEditParsedBlock* pStartBlock)
{
    if (!pStream)
        return;
    // An empty row adds nothing to arRuns.
    int nLength = pStream->GetRowLength(nRow, FALSE);
    if (nLength <= 0)
        return;
    // A last offset of 0 or less, or one past the row, means the row's end: a length of 40 with
    // nLastOffset 0 gives a window end of 40.
    int nWindowEnd = (nLastOffset > 0 && nLastOffset < nLength) ? nLastOffset : nLength;
    CXTPSyntaxEditRowCol posWindowStart(nRow, std::max(nFirstOffset, 0));
    CXTPSyntaxEditRowCol posWindowEnd(nRow, nWindowEnd);

    std::vector<CXTPSyntaxEditTextStyle> runs;
    CXTPSyntaxEditBlockRef ptrFirstTouching;
    CSingleLock lock(&m_chainLock);
    // Drawing waits at most kDrawLockTimeout. If the chain stays locked, runs stays empty and the
    // whole row gets the default style below.
    if (lock.Lock(kDrawLockTimeout))
    {
        // The head block, pStartBlock or else the chain's first block, gives the base run over the
        // whole row; the other blocks are painted over it.
        CXTPSyntaxEditParsedBlock* pHead = pStartBlock ? pStartBlock : static_cast<CXTPSyntaxEditParsedBlock*>(m_ptrFirstBlock);
        if (pHead)
        {
            CXTPSyntaxEditTextStyle whole;
            whole.Copy(defaultStyle);
            GetBlockTextStyle(whole, pHead);
            whole.nStart = 0;
            whole.nEnd = nLength;
            runs.push_back(whole);

            // Start at the last block that starts by the row, found from the
            // cached block, and paint the blocks around it first: walking from
            // an enclosing block would pass over everything inside it.
            CXTPSyntaxEditParsedBlock* pHint = pStartBlock;
            // A cached block that is set and not empty replaces pStartBlock as the search hint.
            if (pCachedBlock && *pCachedBlock && !(*pCachedBlock)->IsEmpty())
                pHint = *pCachedBlock;
            CXTPSyntaxEditParsedBlock* pBlock = FindBlockNear(CXTPSyntaxEditRowCol(nRow, 0), pHint, pHead);
            // The head is already painted as the base, so a search that lands on it goes on from
            // the block after it.
            if (!pBlock || pBlock == pHead)
                pBlock = pHead->m_ptrNext;
            std::vector<CXTPSyntaxEditParsedBlock*> ancestors;
            // Parents up to the head are collected innermost first, then painted in reverse,
            // outermost first, so inner styles end up on top.
            for (CXTPSyntaxEditParsedBlock* p = pBlock ? pBlock->m_ptrParent.GetInterface() : nullptr; p && p != pHead;
                 p = p->m_ptrParent)
                ancestors.push_back(p);
            for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
            {
                CXTPSyntaxEditParsedBlock* p = *it;
                // Open and broken blocks are never painted, and neither are ancestors outside the
                // window.
                if (p->IsOpen() || p->IsBroken() || p->GetEnd() < posWindowStart || posWindowEnd < p->GetStart())
                    continue;
                CXTPSyntaxEditTextStyle run;
                run.Copy(defaultStyle);
                GetBlockTextStyle(run, p);
                // A block that starts on this row after the window start begins at its column,
                // otherwise at 0. The end column is inclusive, so a block ending at column 7
                // paints up to 8, cut to the row length.
                run.nStart = p->GetStart().nLine == nRow && posWindowStart < p->GetStart() ? p->GetStart().nCol : 0;
                run.nEnd = p->GetEnd().nLine == nRow ? std::min(p->GetEnd().nCol + 1, nLength) : nLength;
                PaintRun(runs, run);
            }
            while (pBlock)
            {
                // Skipped blocks are open, broken or end before the window; the first block
                // starting after the window end stops the walk, as the chain is in start order.
                if (pBlock->IsOpen() || pBlock->IsBroken() || pBlock->GetEnd() < posWindowStart)
                {
                    pBlock = pBlock->m_ptrNext;
                    continue;
                }
                if (posWindowEnd < pBlock->GetStart())
                    break;
                if (!ptrFirstTouching)
                    ptrFirstTouching.SetPtr(pBlock);
                // The blocks that enclose this one from the same start follow it.
                std::vector<CXTPSyntaxEditParsedBlock*> group{pBlock};
                CXTPSyntaxEditParsedBlock* pNext = pBlock->m_ptrNext;
                // Each member has the same start and a later end: block A ending at column 5
                // followed by B from the same start ending at 9 forms one group, with B painted
                // first and A over it.
                while (pNext && pNext->GetStart() == pBlock->GetStart() && !pNext->IsOpen() &&
                       group.back()->GetEnd() < pNext->GetEnd())
                {
                    group.push_back(pNext);
                    pNext = pNext->m_ptrNext;
                }
                for (auto it = group.rbegin(); it != group.rend(); ++it)
                {
                    CXTPSyntaxEditParsedBlock* p = *it;
                    CXTPSyntaxEditTextStyle run;
                    run.Copy(defaultStyle);
                    GetBlockTextStyle(run, p);
                    run.nStart = p->GetStart().nLine == nRow && posWindowStart < p->GetStart() ? p->GetStart().nCol : 0;
                    run.nEnd = p->GetEnd().nLine == nRow ? std::min(p->GetEnd().nCol + 1, nLength) : nLength;
                    PaintRun(runs, run);
                }
                // The walk resumes after the group, all of whose members are painted.
                pBlock = pNext;
            }
        }
        lock.Unlock();
    }

    // The gaps take the default style.
    int nPos = 0;
    // runs is sorted and disjoint, so one pass fills each hole before a run, and after the last
    // one, with the default style.
    for (const CXTPSyntaxEditTextStyle& run : runs)
    {
        if (run.nStart > nPos)
        {
            CXTPSyntaxEditTextStyle gap;
            gap.Copy(defaultStyle);
            gap.nStart = nPos;
            gap.nEnd = run.nStart;
            arRuns.Add(gap);
        }
        arRuns.Add(run);
        nPos = run.nEnd;
    }
    if (nPos < nLength)
    {
        CXTPSyntaxEditTextStyle gap;
        gap.Copy(defaultStyle);
        gap.nStart = nPos;
        gap.nEnd = nLength;
        arRuns.Add(gap);
    }
    // The caller's cached block is filled only when it is empty, with the first block touching the
    // window, so the next row's search starts near it.
    if (pCachedBlock && (!*pCachedBlock || (*pCachedBlock)->IsEmpty()) && ptrFirstTouching)
        *pCachedBlock = ptrFirstTouching;
}

void CXTPSyntaxEditHighlightSchema::GetCollapsableBlocks(int nRow, CArray<CXTPSyntaxEditFoldBlock>& arBlocks,
                                                         CXTPSyntaxEditBlockRef* pCachedBlock)
{
    // The list always starts empty, and a timed-out lock returns it that way.
    arBlocks.RemoveAll();
    CSingleLock lock(&m_chainLock);
    if (!lock.Lock(kDrawLockTimeout))
        return;
    CXTPSyntaxEditParsedBlock* pBlock = m_ptrFirstBlock;
    std::vector<CXTPSyntaxEditParsedBlock*> around;
    // Row 0 or a negative row walks from the chain's first block; a negative row takes every
    // block, since both the break and the touch test let it through.
    if (nRow > 0 && pBlock)
    {
        // The blocks around the last one starting by the row come first, in
        // chain order; then the walk goes on from that block.
        CXTPSyntaxEditParsedBlock* pHint = nullptr;
        if (pCachedBlock && *pCachedBlock && !(*pCachedBlock)->IsEmpty())
            pHint = *pCachedBlock;
        CXTPSyntaxEditParsedBlock* pFound = FindBlockNear(CXTPSyntaxEditRowCol(nRow, 0), pHint, m_ptrFirstBlock);
        if (pFound && pFound != pBlock)
        {
            // Ancestors of the found block, stopping below the root (the block with no parent),
            // reversed to outermost first.
            for (CXTPSyntaxEditParsedBlock* p = pFound->m_ptrParent; p && p->m_ptrParent; p = p->m_ptrParent)
                around.push_back(p);
            std::reverse(around.begin(), around.end());
            pBlock = pFound;
        }
    }
    // The cached block is the one this row's walk starts from (not an
    // enclosing block, from which the next row's walk would be long): the
    // next row painted is found a few steps from it. Kept at the first row
    // painted, each later row would walk from there and then ask the index.
    if (pCachedBlock && pBlock && pBlock->m_ptrParent && *pCachedBlock != pBlock)
        *pCachedBlock = CXTPSyntaxEditBlockRef(pBlock);
    for (CXTPSyntaxEditParsedBlock* pOne : around)
    {
        // An ancestor is folded only if it reaches the row, spans more than one row and its class
        // is collapsable.
        if (pOne->GetEndRowOrMax() >= nRow && pOne->m_ptrClass && pOne->GetStart().nLine < pOne->GetEndRowOrMax() &&
            pOne->m_ptrClass->IsCollapsable())
            AddFoldBlock(arBlocks, pOne);
    }
    for (; pBlock; pBlock = pBlock->m_ptrNext)
    {
        if (nRow >= 0 && pBlock->GetStart().nLine > nRow)
            break;
        BOOL bTouches = nRow < 0 || pBlock->GetEndRowOrMax() >= nRow;
        // The root block, which has no parent, is never folded or cached.
        if (!bTouches || !pBlock->m_ptrParent)
            continue;
        // Only an empty cache is filled here, with the first block that reaches the row.
        if (pCachedBlock && (!*pCachedBlock || (*pCachedBlock)->IsEmpty()))
            *pCachedBlock = CXTPSyntaxEditBlockRef(pBlock);
        if (pBlock->GetStart().nLine >= pBlock->GetEndRowOrMax() || !pBlock->m_ptrClass ||
            !pBlock->m_ptrClass->IsCollapsable())
            continue;
        AddFoldBlock(arBlocks, pBlock);
    }
}

void CXTPSyntaxEditHighlightSchema::AddFoldBlock(CArray<CXTPSyntaxEditFoldBlock>& arBlocks,
                                                 CXTPSyntaxEditParsedBlock* pBlock)
{
        CXTPSyntaxEditFoldBlock fold;
        fold.nStartRow = pBlock->GetStart().nLine;
        fold.nStartCol = pBlock->GetStart().nCol;
        // An open block has no end yet, so its fold runs to INT_MAX in both row and column.
        fold.nEndRow = pBlock->IsOpen() ? 2147483647 : pBlock->GetEnd().nLine;
        fold.nEndCol = pBlock->IsOpen() ? 2147483647 : pBlock->GetEnd().nCol;
        CXTPSyntaxEditValueRef ptrText = pBlock->m_ptrClass->GetAttribute("CollapsedText", FALSE);
        // The first string of the class's CollapsedText list is used; without that list the fold
        // shows [..].
        fold.strCollapsedText = ptrText && ptrText->IsList() ? ptrText->GetFirstString() : CString("[..]");
        arBlocks.Add(fold);
}
