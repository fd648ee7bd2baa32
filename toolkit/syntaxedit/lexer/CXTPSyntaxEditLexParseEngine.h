#pragma once

#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditParseOptions.h"
#include "CXTPSyntaxEditSchemaSync.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class CXTPSyntaxEditBufferManager;
class CXTPSyntaxEditLexParseEngine;

// The drawing side of an engine's schema, as the edit control asks it: the
// row colours, the screen parse, the parse at once and the fold blocks.
// GUI thread only.
class CXTPSyntaxEditLexScreenSchema : public CXTPSyntaxEditScreenSchema
{
public:
    explicit CXTPSyntaxEditLexScreenSchema(CXTPSyntaxEditLexParseEngine* pEngine) : m_pEngine(pEngine) {}

    BOOL GetRowColors(CXTPSyntaxEditTextStream* pStream, int nRow, int nFirstOffset, int nLastOffset,
                      const CXTPSyntaxEditColorSet& defaultColors, std::vector<CXTPSyntaxEditTextStyle>& runs,
                      CCmdTarget* pScreenBlock) override;
    CCmdTarget* ParseScreen(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow) override;
    void RunParse(CXTPSyntaxEditTextStream* pStream) override;
    void GetCollapsableBlocks(int nRow, std::vector<CXTPSyntaxEditFoldBlock>& blocks) override;
    // Lets go of the look-up hints (blocks of a schema being replaced, or
    // near rows no longer painted).
    void ReleaseHints() override;

private:
    CXTPSyntaxEditLexParseEngine* m_pEngine;
    CXTPSyntaxEditBlockRef m_ptrRowHint;
    CXTPSyntaxEditBlockRef m_ptrRowHintHead;  // the screen chain the row hint is in; none: the schema's
    CXTPSyntaxEditBlockRef m_ptrFoldHint;
    CArray<CXTPSyntaxEditTextStyle> m_arRuns;
    CArray<CXTPSyntaxEditFoldBlock> m_arFolds;
};

// A range of the text to parse again. An absent start is (2147483647, 0),
// which a parse finds as the last block of the chain; an absent end (row 0)
// is the end of the text.
struct CXTPSyntaxEditTextRange
{
    CXTPSyntaxEditRowCol start{2147483647, 0};
    CXTPSyntaxEditRowCol end{0, 0};

    void Set(const CXTPSyntaxEditRowCol* pStart, const CXTPSyntaxEditRowCol* pEnd);
};

// The ranges waiting for the parser thread, the buffer they belong to and
// the thread's three signals (work, immediate, exit; each consumed by the
// wait that sees it). Its lock is held by the parser thread for a whole pass
// and by an edit from OnBeforeTextEdit until OnTextEdited.
class CXTPSyntaxEditParseRequestQueue
{
public:
    enum WaitResult
    {
        waitTimeout,
        waitWork,
        waitExit
    };

    CXTPSyntaxEditSchemaMutex* GetLock() { return &m_lock; }

    // Under the lock. Ranges that overlap, touch or lie within three rows of
    // each other become one, from the earlier start to the later end.
    void AddRange(const CXTPSyntaxEditTextRange& range);
    std::vector<CXTPSyntaxEditTextRange>& GetRanges() { return m_arRanges; }

    // The thread's idle life and typing pause for the buffer of the last
    // request, set by the request (-1 idle: no limit).
    void SetWaits(int nIdle_ms, int nTypingPause_ms);
    int GetIdleWait();
    int GetTypingPause();

    void SignalWork(BOOL bImmediate);
    void SignalExit();
    void ResetSignals();
    // Waits for work or exit at most nTimeout_ms (-1: no limit); the
    // immediate signal is reported through pbImmediate and consumed.
    WaitResult Wait(int nTimeout_ms, BOOL* pbImmediate = nullptr);

    CXTPSyntaxEditBufferManager* m_pBuffer = nullptr;  // not owned

private:
    CXTPSyntaxEditSchemaMutex m_lock{"XTPSyntaxEditParseRequestQueue"};
    std::vector<CXTPSyntaxEditTextRange> m_arRanges;
    std::mutex m_signalLock;
    std::condition_variable m_signalled;
    bool m_bWork = false;
    bool m_bImmediate = false;
    bool m_bExit = false;
    // Set by each request before a thread is started for it.
    int m_nIdle_ms = -1;
    int m_nTypingPause_ms = 0;
};

// The parse engine of one buffer: it parses with its own clone of the
// buffer's schema on a background thread, from the ranges edits queue, and
// relays the schema's events to its subscribers. The text core knows it as
// CXTPSyntaxEditParseEngine.
//
// Threads: the thread that makes the engine (the GUI thread) makes requests
// and edits; one parser thread runs while there is work and ends after the
// idle time. The parser thread holds no reference to the engine: stopping
// it (Close, also on destruction) waits until it has ended, so the engine is
// always destroyed on the thread that lets go of it, never on the parser
// thread. Lock order: the request queue, then the schema's locks.
class CXTPSyntaxEditLexParseEngine : public CXTPSyntaxEditParseEngine
{
public:
    CXTPSyntaxEditLexParseEngine();
    ~CXTPSyntaxEditLexParseEngine() override;

    void Close() override;
    void StopParseThread() override;
    void RequestParse(CXTPSyntaxEditBufferManager* pBuffer, const CXTPSyntaxEditRowCol* pStart,
                      const CXTPSyntaxEditRowCol* pEnd, int nAction, BOOL bImmediate) override;
    void BreakCurrentParse() override;
    // Takes the request queue (breaking a running pass) and holds it until
    // EndTextEdit: no pass reads the text while it changes.
    void OnBeforeTextEdit() override;
    void EndTextEdit() override;
    void OnTextEdited(const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end, int nAction,
                      CXTPSyntaxEditBufferManager* pBuffer) override;
    void SetThreadPriority(int nPriority) override;
    // Takes the request queue (the lock given is on it), breaking off a
    // running pass; the caller resets the break event when it means to.
    void LockQueueBreakingPass(CSingleLock& queueLock);
    // The running thread's priority, else the one a thread will start with.
    int GetRunningThreadPriority();

    // Replaces the schema by a clone of it (null: none).
    void SetHighlightSchema(CXTPSyntaxEditHighlightSchema* pSchema);

    // The text core's view of the engine: a lexer schema given as the core's
    // schema is cloned; the drawing side and the options come from the clone.
    CXTPSyntaxEditTextSchema* GetTextSchema() const override { return m_ptrSchema.GetInterface(); }
    void SetTextSchema(CXTPSyntaxEditTextSchema* pSchema) override;
    void ApplyTheme(const CXTPSyntaxEditTheme* pTheme) override;
    CXTPSyntaxEditScreenSchema* GetScreenSchema() const override;
    void GetTokenDefinitions(std::vector<XTP_EDIT_TOKEN_DEFINITION>& definitions) const override;
    int GetMaxBackParseOffset(LPCTSTR lpszFileName) const override;
    BOOL IsConfigChangedReparseInSeparateThread(LPCTSTR lpszFileName) const override;
    int GetOnScreenCacheLifeTime(LPCTSTR lpszFileName) const override;
    BOOL IsFirstParseInSeparateThread(LPCTSTR lpszFileName) const override;
    CXTPSyntaxEditHighlightSchema* GetHighlightSchema() const { return m_ptrSchema; }
    // The options for a file name: cached, read from the schema, or the
    // defaults. No reference is added.
    CXTPSyntaxEditParseOptions* GetOptions(LPCTSTR lpszFileName);
    BOOL GetTokenDefinition(CXTPSyntaxEditTokenDefinitionArray& arDefinitions, BOOL bAppend);
    CXTPSyntaxEditParseRequestQueue* GetParseLock() { return &m_queue; }
    BOOL IsThreadRunning();
    // Edits hold the queue while they change the text (a check for tests).
    BOOL IsEditHoldingQueue() const override { return m_nEditHolds > 0; }
    // The whole text was replaced: the blocks are dropped.
    void OnTextReplaced() override;
    // A stop or a break of the parse was asked and has not been done yet.
    BOOL IsStopOrBreakAsked();
    // The subscriber that carries the schema's events to this thread.
    CXTPNotificationSinkImpl* GetNotifySink() const { return m_pSink.get(); }

    // A schema event, on the thread that delivers the engine's events:
    // event 2 takes the block out of the schema's cache and publishes it.
    void OnSchemaEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam);

protected:
    // Replaces the subscriber to the schema's events; only before a schema
    // is set (a seam for tests that make posts fail).
    void SetNotifySink(std::unique_ptr<CXTPNotificationSinkImpl> pSink) { m_pSink = std::move(pSink); }
    // Applies a priority to the running thread; FALSE when it could not.
    virtual BOOL ApplyThreadPriority(int nPriority);
    // Parses one range of a pass (the parser thread, queue locked); its
    // "parse finished" event is raised after the queue is let go.
    virtual int ParseRange(CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditTextRange& range);
    // Seams for tests, on the parser thread with no lock held: its idle wait
    // has timed out and it is about to decide whether to end; it has decided
    // to end and is about to return.
    virtual void OnIdleTimeout() {}
    virtual void OnIdleExit() {}

private:
    void ParseThreadProc();
    // One pass over the pending ranges, the queue locked by the caller; the
    // results of the ranges parsed are added to results, for their "parse
    // finished" events once the queue is let go (RaiseParseEnds).
    void RunPass(std::vector<int>& results);
    void RaiseParseEnds(std::vector<int>& results);
    // Joins a thread that ended by itself (RequestParse starts a new one).
    void ReapEndedThread();

    CXTPSyntaxEditParseRequestQueue m_queue;
    CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema> m_ptrSchema;
    // Guards the options cache: the GUI thread asks while a pass holds the queue.
    std::recursive_mutex m_optionsLock;
    std::unordered_map<std::string, CXTPSyntaxEditRefT<CXTPSyntaxEditParseOptions>> m_optionsCache;
    CXTPSyntaxEditParseOptions m_defaultOptions;
    std::unique_ptr<CXTPNotificationSinkImpl> m_pSink;
    std::unique_ptr<CXTPSyntaxEditLexScreenSchema> m_pScreen{new CXTPSyntaxEditLexScreenSchema(this)};

    // The thread: started, handed over and joined under m_threadLock.
    std::mutex m_threadLock;
    std::thread m_thread;
    bool m_bThreadEnded = false;  // ended by itself, not yet joined
    int m_nThreadPriority = 0;    // THREAD_PRIORITY_NORMAL
    std::atomic<int> m_nEditHolds{0};  // OnBeforeTextEdit without its EndTextEdit yet
    std::atomic<std::thread::id> m_editThread{};  // the thread whose edits hold the queue
    std::atomic<bool> m_bStopping{false};
};
