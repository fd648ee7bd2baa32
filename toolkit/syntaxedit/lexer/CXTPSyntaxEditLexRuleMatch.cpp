// Matching of lex classes: how a class recognises its start, passes over its
// skip tags, finds its end and lets its children run at the text stream's
// position. Tags are compared with the loaded text in place; nothing before
// the window's start or after its loaded end is read.
#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditLexGlobalState.h"
#include "CXTPSyntaxEditLexRule.h"
#include "CXTPSyntaxEditParsedBlock.h"
#include "CXTPSyntaxEditTextStream.h"

#include <algorithm>
#include <cctype>

namespace
{
// Bytes loaded for a tag comparison and for a token search.
const int kTagLookahead = 512;
// MatchToken hands the token trees at most this many loaded bytes, so a token longer than 1024
// bytes can never be matched.
const int kTokenLookahead = 1024;

// Indexes of the keys in their groups.
enum
{
    // The previous group as CheckPrevious reads it: the class of the most recent block, a tag
    // matched backward from the position, and separators that may stand between that tag and the
    // position.
    kPrevClass = 0,
    kPrevTag = 1,
    kPrevSeparators = 2,
    // The start group: a class whose block must come just before, and a tag matched forward at the
    // position and consumed.
    kStartClass = 0,
    kStartTag = 1,
    // The end group: a class whose block ends this one, a tag matched at the position, and
    // separators matched right after that tag.
    kEndClass = 0,
    kEndTag = 1,
    kEndSeparators = 2,
    // The token group: the token tags, separators matched backward before the token, and
    // separators matched forward after it.
    kTokenTag = 0,
    kTokenStartSeparators = 1,
    kTokenEndSeparators = 2,
    kSkipTag = 0
};

// Case is folded only for bytes below 0x80. With bCaseSensitive FALSE, 'A' (0x41) equals 'a'
// (0x61), but bytes of 0x80 and above must be identical.
inline BOOL SameByte(unsigned char a, unsigned char b, BOOL bCaseSensitive)
{
    if (a == b)
        return TRUE;
    return !bCaseSensitive && a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b);
}

// Whether the tag is the text at p (with bBackward: the text just before
// p), of which nAvailable bytes may be read; an empty tag matches nothing.
BOOL MatchString(const unsigned char* p, int nAvailable, const CString& str, BOOL bCaseSensitive, BOOL bBackward)
{
    int nLength = str.GetLength();
    if (nLength == 0 || nLength > nAvailable)
        return FALSE;
    const unsigned char* pTag = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(str));
    const unsigned char* pText = bBackward ? p - nLength : p;
    for (int n = 0; n < nLength; ++n)
    {
        if (!SameByte(pTag[n], pText[n], bCaseSensitive))
            return FALSE;
    }
    return TRUE;
}

// Makes a new block for the class at the stream's position; FALSE when the
// schema could not make one.
// FALSE when no value of the list can match the text at the stream's
// position plus its peek offset, by its first byte (as MatchTags finds
// before it compares anything).
BOOL MayMatchHere(CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditLexValueList& values)
{
    // At the end of the text PeekByte gives a negative value, and nothing can match there. Only
    // the forward first-byte index is consulted.
    int nByte = pStream->PeekByte(kTagLookahead);
    return nByte >= 0 && values.MayMatchByte(static_cast<unsigned char>(nByte), FALSE);
}

// The new block is bound to the class and starts at posStart with no start-tag width. Callers that
// consume a tag (CheckStart, MatchToken) set the width afterwards.
BOOL OpenBlock(CXTPSyntaxEditHighlightSchema* pSchema, CXTPSyntaxEditLexRule* pClass,
               const CXTPSyntaxEditRowCol& posStart, CXTPSyntaxEditBlockRef& ptrBlock)
{
    CXTPSyntaxEditParsedBlock* pBlock = pSchema->CreateBlock();
    if (!pBlock)
        return FALSE;
    pBlock->m_ptrClass.SetPtr(pClass);
    pBlock->SetStart(posStart);
    pBlock->m_nStartTagWidth = 0;
    ptrBlock.Attach(pBlock);
    return TRUE;
}
}  // namespace

// With a block open, the order is skip tags, then the end, then the children, then the end again.
// With no block, the previous group is checked first. Then the class opens at its start group, or
// by a token, or at once when it has neither group.
int CXTPSyntaxEditLexRule::Match(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                 CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pSchema)
        return xtpLexRunFailed | xtpLexRunConsumed;

    if (ptrBlock)
    {
        int nResult = 0;
        if (!m_tags.m_grpSkip.IsEmpty())
        {
            // Skip tags run before the end is looked for, so that their text is never taken as an
            // end. For example, a string class with skip tag \" and end tag " advances two bytes
            // over \", and CheckEnd never sees that quote.
            nResult = RunSkip(pStream, pSchema, ptrBlock);
            if (nResult & xtpLexRunFailed)
                return nResult;
        }
        if (!m_tags.m_grpEnd.IsEmpty())
        {
            int nEnd = CheckEnd(pStream, pSchema, ptrBlock, pLimit);
            nResult |= nEnd;
            // Once the end is found, the children are not offered text that lies past it.
            if ((nResult & xtpLexRunFailed) || (nEnd & xtpLexRunEnded))
                return nResult;
        }
        if (m_arChildren.IsEmpty() && m_arDynChildren.IsEmpty() && m_arSelfChild.IsEmpty())
            return nResult;

        // An end found by the text alone (no end class) is looked for again
        // only where the children moved the stream or took text: children
        // that took nothing opened no block, and at the same place the same
        // look finds no end again.
        const BOOL bEndByText = !m_tags.m_grpEnd.IsEmpty() && m_tags.m_grpEnd.GetListAt(kEndClass).IsEmpty();
        const CXTPSyntaxEditRowCol posLooked = bEndByText ? pStream->GetCurPos() : CXTPSyntaxEditRowCol();
        int nChildren = pSchema->ParseChildren(pStream, ptrBlock, this, pLimit);
        // The children's Started and Ended bits describe their own blocks, not this class's block,
        // so they are cleared before merging.
        nResult |= nChildren & ~(xtpLexRunStarted | xtpLexRunEnded);
        if (nResult & (xtpLexRunFailed | xtpLexRunFinished | xtpLexRunBroken))
            return nResult;
        if (bEndByText && !(nChildren & xtpLexRunConsumed) && pStream->GetCurPos() == posLooked)
            return nResult;
        // The children may have moved the stream, so the end is looked for again at the new
        // position.
        return nResult | CheckEnd(pStream, pSchema, ptrBlock, pLimit);
    }

    BOOL bPrevious = TRUE;
    if (!m_tags.m_grpPrevious.IsEmpty())
        bPrevious = CheckPrevious(pStream, pSchema, ptrBlock, pLimit);

    if (!m_tags.m_grpStart.IsEmpty())
        return bPrevious ? CheckStart(pStream, pSchema, ptrBlock, pLimit) : 0;
    if (!bPrevious)
        return 0;
    if (m_tags.m_grpToken.IsEmpty())
    {
        // A class with neither start nor token tags opens at any position that its previous group
        // allows, without taking any text.
        if (!OpenBlock(pSchema, this, pStream->GetCurPos(), ptrBlock))
            return xtpLexRunFailed | xtpLexRunConsumed | xtpLexRunStarted;
        return xtpLexRunConsumed | xtpLexRunStarted;
    }
    int nToken = MatchToken(pStream, pSchema, ptrBlock);
    // Only a failure or a completed token (which carries Ended) is passed on. A token that did not
    // match yields 0.
    return (nToken & (xtpLexRunFailed | xtpLexRunEnded)) ? nToken : 0;
}

BOOL CXTPSyntaxEditLexRule::AreActiveTagsDeciding()
{
    // The key is (change count + 1) * 2, so it is never 0 and its low bit is free for the answer.
    // For change count 5 the key is 12: a stored 13 means TRUE, 12 means FALSE, and any other
    // value means the answer must be worked out again.
    const std::uint64_t nKey = (CXTPSyntaxEditLexValueList::GetChangeCount() + 1) * 2;
    const std::uint64_t nKnown = m_nActiveTagsDeciding.load(std::memory_order_acquire);
    if ((nKnown & ~std::uint64_t(1)) == nKey)
        return (nKnown & 1) ? TRUE : FALSE;
    // The end by text alone; the classes run inside each open only at a
    // start tag (whatever their start classes) or at a token.
    BOOL bDeciding = m_tags.m_grpEnd.IsEmpty() || m_tags.m_grpEnd.GetListAt(kEndClass).IsEmpty();
    // A null child makes the answer FALSE. So does a child whose start group has no start tag, or
    // a child with no start group and no token tags. Once the answer is FALSE, the inner loops
    // stop at once.
    for (CXTPSyntaxEditRuleRefArray* pList : {&m_arChildren, &m_arDynChildren, &m_arSelfChild})
    {
        for (INT_PTR i = 0; bDeciding && i < pList->GetSize(); ++i)
        {
            const CXTPSyntaxEditLexRule* pChild = pList->GetAt(i);
            if (!pChild)
                bDeciding = FALSE;
            else if (!pChild->m_tags.m_grpStart.IsEmpty())
                bDeciding = !pChild->m_tags.m_grpStart.GetListAt(kStartTag).IsEmpty();
            else
                bDeciding = !pChild->m_tags.m_grpToken.IsEmpty() && !pChild->m_tags.m_grpToken.GetListAt(kTokenTag).IsEmpty();
        }
    }
    // The answer is published with release only after it is complete, so an acquiring reader sees
    // the key and the answer together.
    m_nActiveTagsDeciding.store(nKey | (bDeciding ? 1 : 0), std::memory_order_release);
    return bDeciding;
}

BOOL CXTPSyntaxEditLexRule::MayOpenAt(CXTPSyntaxEditTextStream* pStream) const
{
    int nByte = pStream->PeekByte(kTagLookahead);
    // A negative peek (the end of the text) selects the kAtEnd row.
    return MayOpenWith(nByte < 0 ? CXTPSyntaxEditClassOpenTable::kAtEnd : nByte);
}

BOOL CXTPSyntaxEditLexRule::MayOpenWith(int nByte) const
{
    // Any value outside 0..255 is treated as the end of the text.
    const BOOL bAtEnd = nByte < 0 || nByte >= CXTPSyntaxEditClassOpenTable::kAtEnd;
    if (!m_tags.m_grpStart.IsEmpty())
    {
        const CXTPSyntaxEditLexValueList& tags = m_tags.m_grpStart.GetListAt(kStartTag);
        // An empty start-tag list means the class opens by its start class alone, whatever the
        // byte.
        if (tags.IsEmpty())
            return TRUE;
        // The previous group is not consulted here. It can only stop an opening, so leaving it out
        // can only answer TRUE more often.
        return !bAtEnd && tags.MayMatchByte(static_cast<unsigned char>(nByte), FALSE);
    }
    if (m_tags.m_grpToken.IsEmpty())
        return TRUE;
    const CXTPSyntaxEditLexValueList& tokens = m_tags.m_grpToken.GetListAt(kTokenTag);
    if (tokens.IsEmpty())
        return TRUE;
    return !bAtEnd && tokens.GetTagTrees().MayStartWith(static_cast<unsigned char>(nByte));
}

void CXTPSyntaxEditLexRule::CloseAtEndOfText(CXTPSyntaxEditTextStream* pStream,
                                             CXTPSyntaxEditHighlightSchema* pSchema, CXTPSyntaxEditParsedBlock* pBlock)
{
    // The lock is held while the end and its width are written, so a reader holding the lock sees
    // both together.
    CSingleLock lock(pSchema->GetChainLock(), TRUE);
    pBlock->SetEnd(pStream->GetCurPos());
    pBlock->m_nEndTagWidth = 0;
}

int CXTPSyntaxEditLexFileRule::Match(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                     CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pSchema)
        return xtpLexRunFailed;
    if (!IsExtensionsParsed())
        ParseExtensions();

    int nResult = 0;
    if (!ptrBlock)
    {
        // The file's extension alone decides the opening. The block starts at the current position
        // and takes no text.
        if (!HasExtension(pStream->GetFileName()))
            return 0;
        if (!OpenBlock(pSchema, this, pStream->GetCurPos(), ptrBlock))
            return xtpLexRunFailed | xtpLexRunStarted;
        nResult = xtpLexRunStarted | xtpLexRunConsumed;
        return nResult;
    }
    // At the end of the text the block is closed there with a zero end width.
    if (pStream->IsEOF())
    {
        CloseAtEndOfText(pStream, pSchema, ptrBlock);
        return nResult | xtpLexRunEnded;
    }
    // Only the plain and dynamic child lists decide whether children run here.
    if (!GetChildList()->IsEmpty() || !GetDynChildList()->IsEmpty())
    {
        // As in the base Match, the children's Started and Ended bits are cleared.
        nResult = pSchema->ParseChildren(pStream, ptrBlock, this, pLimit) & ~(xtpLexRunStarted | xtpLexRunEnded);
        if (nResult & (xtpLexRunFailed | xtpLexRunFinished | xtpLexRunBroken))
            return nResult;
        // When the children reached the end of the text, the block is closed in the same call.
        if (pStream->IsEOF())
        {
            CloseAtEndOfText(pStream, pSchema, ptrBlock);
            nResult |= xtpLexRunEnded;
        }
    }
    return nResult;
}

BOOL CXTPSyntaxEditLexRule::CheckPrevious(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                          CXTPSyntaxEditBlockRef&, CXTPSyntaxEditScreenLimit* pLimit)
{
    CXTPSyntaxEditLexValueList& classes = m_tags.m_grpPrevious.GetListAt(kPrevClass);
    // One step means only the most recent block is checked against the listed classes.
    if (!classes.IsEmpty())
    {
        CXTPSyntaxEditBlockRef ptrFound;
        if (!FindClassBlock(ptrFound, pSchema, &classes, 1, nullptr, nullptr, pLimit))
            return FALSE;
    }
    CXTPSyntaxEditLexValueList& tags = m_tags.m_grpPrevious.GetListAt(kPrevTag);
    if (tags.IsEmpty())
        return TRUE;

    CXTPSyntaxEditLexValueList& separators = m_tags.m_grpPrevious.GetListAt(kPrevSeparators);
    int nMatched = 0;
    if (!separators.IsEmpty())
    {
        // Each separator found moves the point one character back, as far
        // as the look-behind reaches; MatchTags reads nothing before the
        // window's start.
        int nMaxBack = pStream->GetMaxBackOffset();
        // Example: with the text "=" followed by two spaces before the position, and " " as
        // separator: offset 0 matches a space and moves to -1, offset -1 matches and moves to -2,
        // and offset -2 sees "=" and stops. The previous tag is then matched backward at offset
        // -2.
        for (int i = 0; -i < nMaxBack && MatchTags(pStream, pSchema, &separators, nMatched, TRUE); --i)
            pStream->SetOffset(i - 1);
    }
    BOOL bMatched = MatchTags(pStream, pSchema, &tags, nMatched, TRUE);
    // The offset is restored so that later matching sees the real position, whatever the outcome.
    pStream->SetOffset(0);
    return bMatched;
}

int CXTPSyntaxEditLexRule::CheckStart(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                      CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pSchema)
        return xtpLexRunFailed;
    // An open block means this class has already started.
    if (ptrBlock || m_tags.m_grpStart.IsEmpty())
        return 0;

    CXTPSyntaxEditLexValueList& classes = m_tags.m_grpStart.GetListAt(kStartClass);
    CXTPSyntaxEditBlockRef ptrFound;
    if (!classes.IsEmpty() && !FindClassBlock(ptrFound, pSchema, &classes, 1, nullptr, nullptr, pLimit))
        return 0;
    CXTPSyntaxEditLexValueList& tags = m_tags.m_grpStart.GetListAt(kStartTag);
    int nTag = 0;
    // With no start tags, the start is decided by the preceding class block alone.
    if (!tags.IsEmpty() && !MatchTags(pStream, pSchema, &tags, nTag, FALSE))
        return 0;

    int nResult = xtpLexRunStarted;
    // The mismatch is reported when the found block's class name differs, ignoring case, from the
    // name of this class's parent.
    if (!classes.IsEmpty() && m_ptrParent && ptrFound->m_ptrClass &&
        ptrFound->m_ptrClass->GetName().CompareNoCase(m_ptrParent->GetName()) != 0)
        nResult |= xtpLexRunStartClassMismatch;

    if (!OpenBlock(pSchema, this, pStream->GetCurPos(), ptrBlock))
        return nResult | xtpLexRunFailed;
    if (tags.IsEmpty())
    {
        CSingleLock lock(pSchema->GetChainLock(), TRUE);
        ptrBlock->SetStart(ptrFound->GetStart());
        ptrBlock->m_nStartTagWidth = ptrFound->m_nStartTagWidth;
        return nResult;
    }
    ptrBlock->m_nStartTagWidth = nTag;
    // The start tag is consumed, and its length becomes the start-tag width.
    pStream->Advance(nTag, kTagLookahead);
    return nResult | xtpLexRunConsumed;
}

int CXTPSyntaxEditLexRule::MatchToken(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                      CXTPSyntaxEditBlockRef& ptrBlock)
{
    if (!pStream || !pSchema)
        return xtpLexRunFailed;
    CXTPSyntaxEditLexValueList& tokens = m_tags.m_grpToken.GetListAt(kTokenTag);
    if (tokens.IsEmpty())
        return 0;

    const char* pText = pStream->EnsureBuffered(kTokenLookahead);
    // The byte count passed to the token trees never exceeds kTokenLookahead, even when more is
    // loaded.
    int nLoaded = std::min(pStream->GetBufferedBytes(), kTokenLookahead);
    // The last argument asks for case-insensitive matching exactly when the class is not case
    // sensitive.
    const int nLength = tokens.GetTagTrees().MatchLength(FALSE, pText, nLoaded, FALSE, !IsCaseSensitive());
    if (nLength == 0)
        return 0;
    int nStart = 0, nEnd = 0;
    if (!CheckTokenSeparators(nLength, pStream, pSchema, nStart, nEnd))
        return 0;

    CXTPSyntaxEditRowCol posStart = pStream->GetCurPos();
    CXTPSyntaxEditBlockRef ptrNew;
    BOOL bMade = OpenBlock(pSchema, this, posStart, ptrNew);
    // The stream moves past the token even when no block could be made.
    pStream->Advance(nLength, kTagLookahead);
    if (!bMade)
        return xtpLexRunFailed | xtpLexRunConsumed | xtpLexRunStarted | xtpLexRunEnded;
    ptrNew->m_nStartTagWidth = nLength;
    // The end is the token's last character, one position back from the character after it.
    CXTPSyntaxEditRowCol posEnd = pStream->GetCurPos();
    if (nLength > 0)
        pStream->PrevPos(posEnd);
    ptrNew->SetEnd(posEnd);
    // The end width is the distance from the token's first to its last character, as measured by
    // XTPLexKey.
    ptrNew->m_nEndTagWidth = XTPLexKey(posEnd) - XTPLexKey(posStart);
    // The caller's reference receives the block only once it is complete, with both start and end
    // set.
    ptrBlock = std::move(ptrNew);
    return xtpLexRunConsumed | xtpLexRunStarted | xtpLexRunEnded;
}

BOOL CXTPSyntaxEditLexRule::CheckTokenSeparators(int nTokenLength, CXTPSyntaxEditTextStream* pStream,
                                                 CXTPSyntaxEditHighlightSchema* pSchema, int& nStartSeparator,
                                                 int& nEndSeparator)
{
    nStartSeparator = 0;
    nEndSeparator = 0;
    CXTPSyntaxEditLexValueList& starts = m_tags.m_grpToken.GetListAt(kTokenStartSeparators);
    // Start separators are matched backward, against the text just before the token. Where nothing
    // can be read before the position, a non-empty start-separator list refuses the token.
    if (!starts.IsEmpty() && !MatchTags(pStream, pSchema, &starts, nStartSeparator, TRUE))
        return FALSE;
    CXTPSyntaxEditLexValueList& ends = m_tags.m_grpToken.GetListAt(kTokenEndSeparators);
    if (ends.IsEmpty())
        return TRUE;
    // End separators are matched at the character right after the token. For example, for token
    // "if" in " if(", '(' must be an end separator.
    pStream->SetOffset(nTokenLength);
    BOOL bMatched = MatchTags(pStream, pSchema, &ends, nEndSeparator, FALSE);
    pStream->SetOffset(0);
    return bMatched;
}

int CXTPSyntaxEditLexRule::RunSkip(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                   CXTPSyntaxEditBlockRef& ptrBlock)
{
    if (!pStream || !pSchema)
        return xtpLexRunFailed;
    CXTPSyntaxEditLexValueList& tags = m_tags.m_grpSkip.GetListAt(kSkipTag);
    if (!ptrBlock || m_tags.m_grpSkip.IsEmpty() || tags.IsEmpty() || pStream->IsEOF())
        return 0;
    // A first-byte check saves every comparison where no skip tag can begin.
    if (!MayMatchHere(pStream, tags))
        return 0;
    int nResult = 0;
    int nMatched = 0;
    // Consecutive skip tags are all consumed in one call. The nMatched > 0 test stops a loop that
    // would make no progress.
    while (MatchTags(pStream, pSchema, &tags, nMatched, FALSE) && nMatched > 0)
    {
        pStream->Advance(nMatched, kTagLookahead);
        nResult = xtpLexRunConsumed;
        if (pStream->IsEOF())
            return nResult;
    }
    return nResult;
}

int CXTPSyntaxEditLexRule::CheckEnd(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema* pSchema,
                                    CXTPSyntaxEditBlockRef& ptrBlock, CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pStream || !pSchema)
        return xtpLexRunFailed;
    if (m_tags.m_grpEnd.IsEmpty() || !ptrBlock)
        return 0;

    CXTPSyntaxEditLexValueList& classes = m_tags.m_grpEnd.GetListAt(kEndClass);
    CXTPSyntaxEditLexValueList& tags = m_tags.m_grpEnd.GetListAt(kEndTag);
    CXTPSyntaxEditLexValueList& separators = m_tags.m_grpEnd.GetListAt(kEndSeparators);
    // The first-byte prefilter applies only without an end class. With an end class, the block
    // search must happen whatever the text is.
    if (classes.IsEmpty())
    {
        // Most characters begin no end tag (without one, no end separator):
        // the block goes on without a comparison.
        if (!tags.IsEmpty())
        {
            if (!MayMatchHere(pStream, tags))
                return 0;
        }
        else if (!separators.IsEmpty())
        {
            // With no end tag, the separators are looked for at the position itself.
            pStream->SetOffset(0);
            if (!MayMatchHere(pStream, separators))
                return 0;
        }
    }
    CXTPSyntaxEditBlockRef ptrFound;
    if (!classes.IsEmpty())
    {
        // With the end-class-parent attribute, the found block must be a child of this block.
        CXTPSyntaxEditParsedBlock* pParent = IsEndClassParent() ? static_cast<CXTPSyntaxEditParsedBlock*>(ptrBlock)
                                                                 : nullptr;
        // The found block must not start before this block starts.
        CXTPSyntaxEditRowCol posBound = ptrBlock->GetStart();
        if (!FindClassBlock(ptrFound, pSchema, &classes, 1, &posBound, pParent, pLimit))
            return 0;
    }
    int nTag = 0;
    if (!tags.IsEmpty() && !MatchTags(pStream, pSchema, &tags, nTag, FALSE))
        return 0;
    int nSeparator = 0;
    if (!separators.IsEmpty())
    {
        pStream->SetOffset(nTag);
        BOOL bMatched = MatchTags(pStream, pSchema, &separators, nSeparator, FALSE);
        pStream->SetOffset(0);
        if (!bMatched)
            return 0;
    }

    CSingleLock lock(pSchema->GetChainLock(), TRUE);
    CXTPSyntaxEditParsedBlock* pBlock = ptrBlock;
    if (!tags.IsEmpty() || !separators.IsEmpty())
    {
        // The end is the last character of the end tag. With separators but no tag, nothing is
        // consumed, so the end is the character before the position.
        CXTPSyntaxEditRowCol posTag = pStream->GetCurPos();
        if (!tags.IsEmpty())
            pStream->Advance(nTag, kTagLookahead);
        CXTPSyntaxEditRowCol posEnd = pStream->GetCurPos();
        // Stepping back happens only past row 1 column 0, so the end never moves before the start
        // of the text.
        if (CXTPSyntaxEditRowCol(1, 0) < posEnd)
            pStream->PrevPos(posEnd);
        pBlock->SetEnd(posEnd);
        if (!separators.IsEmpty())
        {
            CXTPSyntaxEditRowCol posAfter = posEnd;
            pStream->NextPos(posAfter, nSeparator + nTag);
            pBlock->m_nEndTagWidth = XTPLexKey(posEnd) - XTPLexKey(posAfter);
        }
        else
        {
            // The width runs from the tag's first character to its last.
            pBlock->m_nEndTagWidth = XTPLexKey(posEnd) - XTPLexKey(posTag);
        }
    }
    else
    {
        // With an end class and neither tags nor separators, the block ends where the found class
        // block ends, and takes its end width.
        pBlock->SetEnd(ptrFound->GetEnd());
        pBlock->m_nEndTagWidth = ptrFound->m_nEndTagWidth;
    }
    return xtpLexRunEnded;
}

BOOL CXTPSyntaxEditLexRule::FindClassBlock(CXTPSyntaxEditBlockRef& ptrFound, CXTPSyntaxEditHighlightSchema* pSchema,
                                           const CXTPSyntaxEditLexValueList* pClassNames, int nStepLimit,
                                           const CXTPSyntaxEditRowCol* pLowerBound,
                                           CXTPSyntaxEditParsedBlock* pRequiredParent,
                                           CXTPSyntaxEditScreenLimit* pLimit)
{
    if (!pSchema || !pClassNames || pClassNames->IsEmpty())
        return FALSE;
    CXTPSyntaxEditBlockRef ptrCandidate;
    // A screen parse starts from the screen limit's last block; a background parse starts from the
    // schema's current block.
    if (pLimit)
        ptrCandidate = pLimit->ptrLastBlock;
    else
        ptrCandidate.Attach(pSchema->GetCurrentBlock(TRUE));
    if (!ptrCandidate || !ptrCandidate->m_ptrClass)
        return FALSE;
    // The required parent is checked on the first candidate only.
    if (pRequiredParent && ptrCandidate->m_ptrParent != pRequiredParent)
        return FALSE;

    for (int nStep = 0; nStep < nStepLimit && ptrCandidate; ++nStep)
    {
        if (!ptrCandidate->m_ptrClass)
            return FALSE;
        // The walk stops failing at a block that starts before the lower bound.
        if (pLowerBound && ptrCandidate->GetStart() < *pLowerBound)
            return FALSE;
        CString strName = ptrCandidate->m_ptrClass->GetName();
        // Names are compared ignoring case against every string of every listed value.
        for (INT_PTR i = 0; i < pClassNames->GetSize(); ++i)
        {
            const CArray<CString>& arNames = pClassNames->GetAt(i)->GetStrings();
            for (INT_PTR j = 0; j < arNames.GetSize(); ++j)
            {
                if (strName.CompareNoCase(arNames[j]) == 0)
                {
                    ptrFound = ptrCandidate;
                    return TRUE;
                }
            }
        }
        // The previous reference is copied first, so the candidate stays alive while its member is
        // read.
        CXTPSyntaxEditBlockRef ptrPrev = ptrCandidate->m_ptrPrev;
        ptrCandidate = ptrPrev;
    }
    return FALSE;
}

BOOL CXTPSyntaxEditLexRule::MatchTags(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditHighlightSchema*,
                                      const CXTPSyntaxEditLexValueList* pValues, int& nMatched, BOOL bBackward)
{
    if (!pStream || !pValues || pValues->IsEmpty())
        return FALSE;
    // nMatched is written only when a value matches.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pStream->EnsureBuffered(kTagLookahead));
    // Bytes that may be read: forward from p on, backward before p.
    int nAvailable = bBackward ? pStream->GetBufferedBackBytes() : pStream->GetBufferedBytes();
    // Nothing matches at the window's start when reading backward, or at the loaded end when
    // reading forward.
    if (nAvailable < 1)
        return FALSE;
    // One byte is read: the byte before p for a backward match, the byte at p for a forward one.
    // It rules out the whole list before any value is compared.
    unsigned char ch = bBackward ? p[-1] : p[0];
    if (!pValues->MayMatchByte(ch, bBackward))
        return FALSE;
    BOOL bCaseSensitive = IsCaseSensitive();
    if (!pValues->IsByteIndexed())
    {
        // Values are tried in list order and the first match wins, so the sort order decides which
        // of several tags sharing a beginning is taken.
        for (INT_PTR i = 0; i < pValues->GetSize(); ++i)
        {
            if (MatchValue(p, nAvailable, pValues->GetAt(i), bCaseSensitive, nMatched, bBackward))
                return TRUE;
        }
        return FALSE;
    }
    // The same values and strings in the same order, less those whose end
    // character cannot be the text's.
    const std::vector<CXTPSyntaxEditLexValueList::Candidate>& arCandidates = pValues->GetCandidates();
    // The first candidate in order that matches wins. A candidate with no string index is compared
    // as a whole value.
    for (size_t i = pValues->GetFirstCandidate(ch, bBackward); i < arCandidates.size(); ++i)
    {
        const CXTPSyntaxEditLexValueList::Candidate& candidate = arCandidates[i];
        if (!candidate.MayMatch(ch, bBackward))
            continue;
        if (candidate.nString < 0)
        {
            if (MatchValue(p, nAvailable, candidate.pValue, bCaseSensitive, nMatched, bBackward))
                return TRUE;
            continue;
        }
        const CString& str = candidate.pValue->GetStrings()[candidate.nString];
        if (MatchString(p, nAvailable, str, bCaseSensitive, bBackward))
        {
            nMatched = str.GetLength();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CXTPSyntaxEditLexRule::MatchValue(const unsigned char* p, int nAvailable, const CXTPSyntaxEditLexValue* pValue,
                                       BOOL bCaseSensitive, int& nMatched, BOOL bBackward)
{
    if (!pValue)
        return FALSE;
    // A character class matches exactly one byte, ignoring the case flag. The byte is the one
    // before p when reading backward.
    if (pValue->GetType() == xtpLexValueCharClass)
    {
        if (nAvailable < 1)
            return FALSE;
        unsigned char ch = bBackward ? p[-1] : p[0];
        const CXTPSyntaxEditLexCharClass& charClass = pValue->GetCharClass();
        if (!charClass.Match(ch))
            return FALSE;
        nMatched = 1;
        return TRUE;
    }
    // Values of any other type never match.
    if (pValue->GetType() != xtpLexValueStrings)
        return FALSE;

    const CArray<CString>& arStrings = pValue->GetStrings();
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i)
    {
        // The first string that matches decides nMatched.
        if (MatchString(p, nAvailable, arStrings[i], bCaseSensitive, bBackward))
        {
            nMatched = arStrings[i].GetLength();
            return TRUE;
        }
    }
    return FALSE;
}
