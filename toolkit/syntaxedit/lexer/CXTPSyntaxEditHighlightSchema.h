#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPNotificationSource.h"
#include "CXTPSyntaxEditBlockIndex.h"
#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditParsedBlock.h"
#include "CXTPSyntaxEditRowCol.h"
#include "CXTPSyntaxEditSchemaSync.h"
#include "CXTPSyntaxEditSchemeFileStore.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CXTPSyntaxEditTextStream;

// What a screen parse hands every step in place of the background parse's
// empty limit: the rows to parse and the last block of the private chain.
struct CXTPSyntaxEditScreenLimit
{
    int nFirstRow = 0;
    int nLastRow = 0;
    CXTPSyntaxEditBlockRef ptrLastBlock;
};

// The keys and values of one theme section ("colorFG" = "FF0000"), and a
// theme: sections by class name, without regard to case.
typedef CArray<std::pair<CString, CString>> CXTPSyntaxEditThemeSection;
class CXTPSyntaxEditTheme
{
public:
    virtual ~CXTPSyntaxEditTheme() = default;
    // The section of a class, null when the theme has none.
    virtual const CXTPSyntaxEditThemeSection* GetSection(LPCTSTR lpszClassName) const;
    void SetSection(LPCTSTR lpszClassName, const CXTPSyntaxEditThemeSection& section);

private:
    std::unordered_map<std::string, CXTPSyntaxEditThemeSection> m_sections;  // by lower-cased name
};

// The schema's connection raises the parse engine's events 1, 2 and 3
// (XTPSyntaxEditParseEvent), on the thread that parses; for event 2 wParam
// is the block's key in the block cache, for event 3 the parse result word.

// The colouring schema of one language: its lex classes, and the chain of
// blocks that parsing one text with them gave. The registry builds it
// (BuildRules, ApplyTheme); each parse engine parses with a Clone.
//
// Locks: the parse lock is held for a whole parse, the block-chain lock for
// every change of the chain and while the chain is read; when both are
// taken, the parse lock comes first. Drawing tries the chain lock for
// 30 ms and draws plainly without it. The break event stops a running
// parse at its next check. Reference counted; Close (also on destruction)
// drops the chain and the classes.
class CXTPSyntaxEditHighlightSchema : public CXTPSyntaxEditTextSchema
{
public:
    explicit CXTPSyntaxEditHighlightSchema(LPCTSTR lpszName = nullptr);
    ~CXTPSyntaxEditHighlightSchema() override;

    CString GetName() const override { return m_strName; }
    // A top-level class accepts the file.
    BOOL IsFileServed(LPCTSTR lpszFileName) override;
    virtual void Close();
    // Closes and releases every block, empties the block cache.
    virtual void DropBlocks();
    // A schema of the same name and classes, without blocks; null on failure.
    virtual CXTPSyntaxEditHighlightSchema* Clone();
    virtual CXTPNotificationSourceMT* GetConnection() { return m_pConnection; }
    // Class set 1: the background classes (no "ParseOnScreen"), 0: all.
    // Start and end may be null. Returns the parse result word.
    virtual int RunParse(int nClassSet, CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditRowCol* pStart,
                         const CXTPSyntaxEditRowCol* pEnd, BOOL bNotify);
    // RunParse with notices but without its "parse finished" event, which
    // the caller raises through NotifyParseEnded once it has let go of the
    // locks an edit waits for (the event is a post to another thread).
    int RunParseEndLater(int nClassSet, CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditRowCol* pStart,
                         const CXTPSyntaxEditRowCol* pEnd);
    void NotifyParseEnded(int nResult);
    virtual const CXTPSyntaxEditRowCol* GetParsedRange() const { return m_parsedRange; }
    // Parses the rows with every class into a private chain; the out block
    // is its head, whose last release closes the chain.
    virtual BOOL ParseScreen(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow,
                             CXTPSyntaxEditBlockRef& ptrHead);
    // The coloured runs of a row, covering [0, row length) in order.
    virtual void GetRowColors(CXTPSyntaxEditTextStream* pStream, int nRow, int nFirstOffset, int nLastOffset,
                              const CXTPSyntaxEditTextStyle& defaultStyle, CArray<CXTPSyntaxEditTextStyle>& arRuns,
                              CXTPSyntaxEditBlockRef* pCachedBlock, CXTPSyntaxEditParsedBlock* pStartBlock);
    // The collapsible blocks touching a row (all rows for a negative row).
    virtual void GetCollapsableBlocks(int nRow, CArray<CXTPSyntaxEditFoldBlock>& arBlocks,
                                      CXTPSyntaxEditBlockRef* pCachedBlock);
    virtual void GetBlockTextStyle(CXTPSyntaxEditTextStyle& style, CXTPSyntaxEditParsedBlock* pBlock);
    virtual void ApplyTheme(const CXTPSyntaxEditTheme* pTheme);
    // Key 0: the last announced block; else the block of that key, taken
    // out of the cache (the block with the lowest start parsed since its
    // notice was sent: one notice waits at a time). The caller receives the
    // reference; null when absent.
    virtual CXTPSyntaxEditParsedBlock* TakeCachedBlock(WPARAM key);
    virtual void ApplyThemeToClasses(const CXTPSyntaxEditTheme* pTheme, CXTPSyntaxEditRuleRefArray* pClasses);

    // Parse operations (the parse itself, its splicing, the screen parse).
    virtual int ParseChildren(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                              CXTPSyntaxEditLexRule* pClass, CXTPSyntaxEditScreenLimit* pLimit);
    virtual CXTPSyntaxEditParsedBlock* GetCurrentBlock(BOOL bAddRef = FALSE);
    // A new empty block carrying one reference; null when out of memory.
    virtual CXTPSyntaxEditParsedBlock* CreateBlock();
    virtual BOOL FindScreenStart(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow,
                                 CXTPSyntaxEditBlockRef& ptrOuter, CXTPSyntaxEditBlockRef& ptrInner);
    virtual CXTPSyntaxEditBlockRef OpenTopBlock(CXTPSyntaxEditTextStream* pStream);
    virtual CXTPSyntaxEditParsedBlock* CopyBlockForFullSet(CXTPSyntaxEditParsedBlock* pBlock);
    virtual CXTPSyntaxEditLexRule* FindClassByID(CXTPSyntaxEditRuleRefArray* pClasses, int nID);
    virtual int ParseInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                             CXTPSyntaxEditScreenLimit* pLimit);
    virtual void SetFurthestBlock(CXTPSyntaxEditParsedBlock* pBlock, BOOL bForce);
    virtual CXTPSyntaxEditParsedBlock* GetFurthestBlock(BOOL bAddRef = FALSE);
    virtual int OnBlockParsed(CXTPSyntaxEditParsedBlock* pBlock);
    virtual int ParseRange(int nClassSet, CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditRowCol* pStart,
                           const CXTPSyntaxEditRowCol* pEnd, BOOL bNotify);
    // The result word, or -1 when no block at or before the start reopens.
    virtual int ParseFromBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock, BOOL bResume);
    virtual int ParseClassList(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditRuleRefArray* pClasses,
                               CXTPSyntaxEditParsedBlock* pParent, CXTPSyntaxEditScreenLimit* pLimit);
    virtual BOOL ReopenBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock);
    virtual void FinishParse(BOOL bBroken, BOOL bAtEnd);
    virtual void ReparentBlocks();
    // Gives each new block of the parse between pFirst and pLast that has no
    // end its parent's end, when the parent has one.
    virtual void CloseOpenEnds(CXTPSyntaxEditParsedBlock* pFirst, CXTPSyntaxEditParsedBlock* pLast);
    virtual void Skip(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditLexRule* pClass,
                      CXTPSyntaxEditScreenLimit* pLimit, int nCount);

    // Builds the classes from a scheme's "lexClass:" blocks. A tag longer
    // than kMaxLexTagLength, or classes the tree refuses, fail the build;
    // GetBuildError then names the line of the scheme file and the reason.
    BOOL BuildRules(const CXTPSyntaxEditSchemeClassList& blocks);
    CString GetBuildError() const { return m_strBuildError; }
    // The top-level class that accepts the file (by its extension, dot
    // included), with a reference; null when none.
    CXTPSyntaxEditLexRule* FindRuleForFile(LPCTSTR lpszFileName);
    BOOL ContainsRefItem(LPCTSTR lpszFileName);
    // The last block of the chain starting at or before the position (the
    // first block when all start after it), taken back to the first of the
    // blocks sharing its start; with a reference. Null for an empty chain.
    CXTPSyntaxEditParsedBlock* FindBlockAt(const CXTPSyntaxEditRowCol& pos);
    // Moves and marks the blocks for an edit: action 1 inserted the text
    // now between start and end, 2 deleted what was there. Result bits.
    int OnTextChanged(const CXTPSyntaxEditRowCol& posStart, const CXTPSyntaxEditRowCol& posEnd, int nAction);

    CXTPSyntaxEditSchemaMutex* GetChainLock() { return &m_chainLock; }
    CXTPSyntaxEditSchemaMutex* GetParseLock() { return &m_parseLock; }
    CXTPSyntaxEditBreakEvent* GetBreakEvent() { return &m_breakEvent; }
    CXTPSyntaxEditLexClassTree* GetClassTree() { return m_pClassTree; }
    // The first block of the chain, with a reference.
    CXTPSyntaxEditParsedBlock* GetFirstBlock(BOOL bAddRef = FALSE);
    size_t GetCachedBlockCount();

    // A block inside this many enclosing blocks opens no children: the
    // parse recurses once per open block, so deeper nesting would exhaust
    // the stack of a parser thread. The class tree refuses deeper classes.
    static constexpr int kMaxNestingDepth = CXTPSyntaxEditLexClassTree::kMaxNestingDepth;

protected:
    void OnFinalRelease() override;

private:
    // Empties the cache of blocks whose notices wait (a parse starts).
    void ClearBlockCache();
    // The chain's order, after the block; pBlock's old successor follows pNew.
    void InsertAfter(CXTPSyntaxEditParsedBlock* pBlock, CXTPSyntaxEditParsedBlock* pNew);
    void InsertBefore(CXTPSyntaxEditParsedBlock* pBlock, CXTPSyntaxEditParsedBlock* pNew);
    // Unlinks, closes and releases one block that is in the chain.
    void RemoveBlock(CXTPSyntaxEditParsedBlock* pBlock);
    // Drops the blocks after the current new block that start before pos
    // (or, with pSameClass, start where it starts with the same class).
    void DropOldBlocksBefore(const CXTPSyntaxEditRowCol& pos, CXTPSyntaxEditParsedBlock* pSameClass);
    // Closes and releases a chain from the block on, up to (not including) pStop.
    static void CloseChain(CXTPSyntaxEditParsedBlock* pFrom, CXTPSyntaxEditParsedBlock* pStop);
    BOOL IsBreak() const { return m_breakEvent.IsSignalled(); }
    // Continues the parse inside an old block (ParseFromBlock resuming).
    int ResumeInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock);
    // ResumeInBlock's result when the parse is broken off in the block.
    int BreakInBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                     const CXTPSyntaxEditRowCol& posOldEnd);
    // Links a block a class has just opened; FALSE when the parse met the
    // old chain again instead (it is finished then).
    BOOL LinkNewBlock(CXTPSyntaxEditTextStream* pStream, CXTPSyntaxEditParsedBlock* pBlock,
                      CXTPSyntaxEditParsedBlock* pParent, BOOL bMismatch, CXTPSyntaxEditScreenLimit* pLimit);
    // ParseRange's parse, from a block or, without one, of the whole text.
    int ParseWholeOrFromBlock(int nClassSet, CXTPSyntaxEditTextStream* pStream);
    // Remembers the start of a block an edit opened or broke.
    void NoteDamage(CXTPSyntaxEditParsedBlock* pBlock);
    // Widens the range of old blocks whose parents ReparentBlocks checks.
    void NoteChangedEnd(CXTPSyntaxEditParsedBlock* pBlock);
    // Keeps a new block linked without an end for CloseOpenEnds; with
    // bBeforeCurrent it was linked just before the current new block.
    void NoteOpenNewBlock(CXTPSyntaxEditParsedBlock* pBlock, BOOL bBeforeCurrent);
    // An edit left the block open or broken; it reached to posReach before.
    void NoteReach(CXTPSyntaxEditParsedBlock* pBlock, const CXTPSyntaxEditRowCol& posReach);
    // Forgets the reaches noted since the last parse that ran through.
    void ClearReaches();
    void AddFoldBlock(CArray<CXTPSyntaxEditFoldBlock>& arBlocks, CXTPSyntaxEditParsedBlock* pBlock);
    // FindBlockAt's walk, from the hint (or the schema's last find, or the
    // head) forwards or backwards; no reference added.
    CXTPSyntaxEditParsedBlock* FindBlockNear(const CXTPSyntaxEditRowCol& pos, CXTPSyntaxEditParsedBlock* pHint,
                                             CXTPSyntaxEditParsedBlock* pHead);
    // Walks at most nSteps from the block towards the position; TRUE when
    // the block it stops at is the one FindBlockNear looks for.
    static BOOL WalkNear(CXTPSyntaxEditParsedBlock*& pBlock, const CXTPSyntaxEditRowCol& pos, int nSteps);
    void PaintRun(std::vector<CXTPSyntaxEditTextStyle>& runs, const CXTPSyntaxEditTextStyle& run);

    CXTPSyntaxEditRowCol m_parsedRange[2];
    CXTPSyntaxEditBlockRef m_ptrNewChainFirst;
    CXTPSyntaxEditBlockRef m_ptrCurrentNew;
    CXTPSyntaxEditBlockRef m_ptrOldContinuation;
    // m_ptrNewChainFirst is the old block a resumed parse splices after.
    BOOL m_bNewChainFirstOld = FALSE;
    // The new blocks of the parse that had no end when they were linked, in
    // the order of the chain, less some that have found their end since:
    // CloseOpenEnds looks at these instead of walking every new block.
    std::vector<CXTPSyntaxEditBlockRef> m_arOpenNew;
    // The count at which m_arOpenNew next drops the blocks that have ends.
    size_t m_nOpenNewCompactAt = 0;
    // Announced blocks by their address, until the GUI thread takes them.
    std::unordered_map<WPARAM, CXTPSyntaxEditBlockRef> m_blockCache;
    // The key of the block notice not yet taken (0: none); the block under
    // it is the one with the lowest start parsed since that notice.
    WPARAM m_nWaitingNoticeKey = 0;
    CXTPSyntaxEditBlockRef m_ptrLastSent;
    BOOL m_bSendBlockNotifications = FALSE;
    int m_nOpenBlockBalance = 0;
    CXTPSyntaxEditSchemaMutex m_chainLock{"XTPSyntaxEditBlockChain"};
    CXTPSyntaxEditSchemaMutex m_parseLock{"XTPSyntaxEditParse"};
    CXTPSyntaxEditBreakEvent m_breakEvent;
    CXTPSyntaxEditLexClassTree* m_pClassTree = nullptr;  // owned, counted
    CXTPSyntaxEditBlockRef m_ptrFirstBlock;
    CXTPSyntaxEditBlockRef m_ptrFurthest;
    CXTPSyntaxEditBlockRef m_ptrLookupHint;  // the block FindBlockAt found last
    CXTPSyntaxEditBlockIndex m_index;  // over the chain from m_ptrFirstBlock
    int m_nSkipCounter = 0;
    // How far blocks around old ones were dropped, made or moved by this
    // parse (all: an open or broken one, whose reach is unknown).
    CXTPSyntaxEditRowCol m_posReparentEnd;
    BOOL m_bReparentAll = FALSE;
    // A block the parse resumed in, or one around it, has no valid end.
    BOOL m_bResumeUnclosed = FALSE;
    // The first block start an edit opened or broke since the last parse
    // that ran through; (0, 0) when none.
    CXTPSyntaxEditRowCol m_posDamaged;
    // Where a broken-off parse left text without blocks; the next parse
    // does not meet the old chain before it.
    CXTPSyntaxEditRowCol m_posPendingEnd;
    // Where a broken-off parse stopped (the start of its last block kept):
    // the chain before it is sound, from it to m_posPendingEnd it is to be
    // parsed again. A parse starting before it may meet the old chain before
    // it and leave it to a later parse; (0, 0) when none.
    CXTPSyntaxEditRowCol m_posResume;
    // m_posResume was left by a parse of a bounded range (an edit's), which
    // is asked again from its own start, not by one of the rest of the text.
    BOOL m_bResumeOwedByRange = FALSE;
    // This parse started before m_posResume and has not reached it.
    BOOL m_bBeforeResume = FALSE;
    // A block around the parse was broken by an edit.
    BOOL m_bResumeBroken = FALSE;
    // The start of the last block a broken-off parse kept; (0, 0) when none.
    CXTPSyntaxEditRowCol m_posBrokenAt;
    // Blocks that a broken-off parse ended elsewhere (flagged m_bEndMoved).
    std::vector<CXTPSyntaxEditBlockRef> m_arEndMoved;
    // Blocks whose reach an edit noted (flagged m_bReachNoted).
    std::vector<CXTPSyntaxEditBlockRef> m_arReachNoted;
    CString m_strName;
    CString m_strBuildError;
    CXTPNotificationSourceMT* m_pConnection = nullptr;  // owned, counted
};
