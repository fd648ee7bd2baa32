#include "CXTPSyntaxEditLexParseEngine.h"

#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditLexRule.h"
#include "CXTPSyntaxEditTextStream.h"

#include <algorithm>
#include <chrono>

#ifdef _WIN32
#include "CXTPSyntaxEditLexNotifyWnd.h"

#include <pthread.h>
#include <windows.h>
#endif

namespace
{
// Ranges this close (in the lexer's 64-bit keys: three rows) are merged.
const int64_t kMergeReach = static_cast<int64_t>(3) << 32;

int64_t EndKey(const CXTPSyntaxEditTextRange& range)
{
    return range.end.IsSet() ? XTPLexKey(range.end) : INT64_MAX;
}

const int kClassSetBackground = 1;
// How long a thread that breaks off a pass spins for the queue before it
// sleeps on it: about a block's parse.
const int kBreakSpin_us = 100;

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
}  // namespace

// CXTPSyntaxEditTextRange ---------------------------------------------------------

void CXTPSyntaxEditTextRange::Set(const CXTPSyntaxEditRowCol* pStart, const CXTPSyntaxEditRowCol* pEnd)
{
    start = pStart ? *pStart : CXTPSyntaxEditRowCol(2147483647, 0);
    end = pEnd ? *pEnd : CXTPSyntaxEditRowCol(0, 0);
}

// CXTPSyntaxEditParseRequestQueue ---------------------------------------------------

void CXTPSyntaxEditParseRequestQueue::AddRange(const CXTPSyntaxEditTextRange& range)
{
    CXTPSyntaxEditTextRange merged = range;
    // A merged range may reach further pending ranges: those are taken into
    // it too, so that no part of any request is lost.
    for (size_t i = 0; i < m_arRanges.size();)
    {
        const CXTPSyntaxEditTextRange& pending = m_arRanges[i];
        BOOL bNear = XTPLexKey(merged.start) - kMergeReach <= EndKey(pending) &&
                     XTPLexKey(pending.start) - kMergeReach <= EndKey(merged);
        if (!bNear)
        {
            ++i;
            continue;
        }
        if (pending.start < merged.start)
            merged.start = pending.start;
        if (merged.end.IsSet() && (!pending.end.IsSet() || merged.end < pending.end))
            merged.end = pending.end;
        m_arRanges.erase(m_arRanges.begin() + static_cast<std::ptrdiff_t>(i));
    }
    m_arRanges.push_back(merged);
}

void CXTPSyntaxEditParseRequestQueue::SetWaits(int nIdle_ms, int nTypingPause_ms)
{
    std::lock_guard<std::mutex> lock(m_signalLock);
    m_nIdle_ms = nIdle_ms;
    m_nTypingPause_ms = nTypingPause_ms;
}

int CXTPSyntaxEditParseRequestQueue::GetIdleWait()
{
    std::lock_guard<std::mutex> lock(m_signalLock);
    return m_nIdle_ms;
}

int CXTPSyntaxEditParseRequestQueue::GetTypingPause()
{
    std::lock_guard<std::mutex> lock(m_signalLock);
    return m_nTypingPause_ms;
}

void CXTPSyntaxEditParseRequestQueue::SignalWork(BOOL bImmediate)
{
    std::lock_guard<std::mutex> lock(m_signalLock);
    m_bWork = true;
    m_bImmediate = m_bImmediate || bImmediate;
    m_signalled.notify_all();
}

void CXTPSyntaxEditParseRequestQueue::SignalExit()
{
    std::lock_guard<std::mutex> lock(m_signalLock);
    m_bExit = true;
    m_signalled.notify_all();
}

void CXTPSyntaxEditParseRequestQueue::ResetSignals()
{
    std::lock_guard<std::mutex> lock(m_signalLock);
    m_bWork = m_bImmediate = m_bExit = false;
}

CXTPSyntaxEditParseRequestQueue::WaitResult CXTPSyntaxEditParseRequestQueue::Wait(int nTimeout_ms, BOOL* pbImmediate)
{
    std::unique_lock<std::mutex> lock(m_signalLock);
    auto signalled = [this]() { return m_bWork || m_bExit; };
    if (nTimeout_ms < 0)
        m_signalled.wait(lock, signalled);
    else if (!m_signalled.wait_for(lock, std::chrono::milliseconds(nTimeout_ms), signalled))
        return waitTimeout;
    if (m_bExit)
    {
        m_bExit = false;
        return waitExit;
    }
    m_bWork = false;
    if (pbImmediate)
        *pbImmediate = m_bImmediate ? TRUE : FALSE;
    m_bImmediate = false;
    return waitWork;
}

// CXTPSyntaxEditLexParseEngine ------------------------------------------------------

#ifdef _WIN32
// Events reach the engine on the thread that made it, through the sink's
// hidden window.
CXTPSyntaxEditLexParseEngine::CXTPSyntaxEditLexParseEngine() : m_pSink(new CXTPSyntaxEditLexNotifyWnd(this)) {}
#else
// The portable build has no message loop: the engine's events are handled
// on the thread that raises them.
CXTPSyntaxEditLexParseEngine::CXTPSyntaxEditLexParseEngine() : m_pSink(new CXTPNotificationSinkImpl) {}
#endif

CXTPSyntaxEditLexParseEngine::~CXTPSyntaxEditLexParseEngine() { Close(); }

void CXTPSyntaxEditLexParseEngine::Close()
{
    StopParseThread();
    m_pSink->UnadviseAll();
    if (m_ptrSchema)
        m_ptrSchema->DropBlocks();
    m_pScreen->ReleaseHints();
    {
        std::lock_guard<std::recursive_mutex> optionsLock(m_optionsLock);
        m_ptrSchema.Release();
        m_optionsCache.clear();
    }
    CXTPSyntaxEditParseEngine::Close();
}

BOOL CXTPSyntaxEditLexParseEngine::IsThreadRunning()
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    return m_thread.joinable() && !m_bThreadEnded;
}

void CXTPSyntaxEditLexParseEngine::ReapEndedThread()
{
    std::thread ended;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        if (!m_bThreadEnded)
            return;
        ended = std::move(m_thread);
        m_bThreadEnded = false;
    }
    if (ended.joinable())
        ended.join();
}

void CXTPSyntaxEditLexParseEngine::RequestParse(CXTPSyntaxEditBufferManager* pBuffer,
                                                const CXTPSyntaxEditRowCol* pStart, const CXTPSyntaxEditRowCol* pEnd,
                                                int, BOOL bImmediate)
{
    if (!m_ptrSchema)
        return;
    CSingleLock queueLock(m_queue.GetLock());
    LockQueueBreakingPass(queueLock);
    m_queue.m_pBuffer = pBuffer;
    // The thread reads its waits from the queue, not from the buffer: it
    // need not take the queue (which an edit may hold) to learn them.
    CXTPSyntaxEditParseOptions* pOptions = GetOptions(pBuffer ? static_cast<LPCTSTR>(pBuffer->GetFileName()) : "");
    m_queue.SetWaits(pOptions->m_nParserThreadIdleLifeTime_ms, pOptions->m_nEditReparceTimeout_ms);
    CXTPSyntaxEditTextRange range;
    range.Set(pStart, pEnd);
    if (pStart && !pEnd && *pStart == CXTPSyntaxEditRowCol(1, 0))
        m_queue.GetRanges().clear();
    if (pStart || pEnd)
        m_queue.AddRange(range);

    // The queue is held: a thread that is ending by itself has decided so
    // under this lock already, and is only joined here.
    ReapEndedThread();
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        if (!m_thread.joinable())
        {
            try
            {
                m_thread = std::thread(&CXTPSyntaxEditLexParseEngine::ParseThreadProc, this);
            }
            catch (...)
            {
                return;  // the range stays queued; the next request tries again
            }
        }
    }
    ApplyThreadPriority(m_nThreadPriority);
    m_queue.SignalWork(bImmediate);
}

void CXTPSyntaxEditLexParseEngine::ParseThreadProc()
{
    for (;;)
    {
        BOOL bImmediate = FALSE;
        CXTPSyntaxEditParseRequestQueue::WaitResult wait = m_queue.Wait(m_queue.GetIdleWait(), &bImmediate);
        if (wait == CXTPSyntaxEditParseRequestQueue::waitExit)
            return;
        if (wait == CXTPSyntaxEditParseRequestQueue::waitTimeout)
        {
            OnIdleTimeout();
            std::vector<int> results;
            BOOL bPassed = FALSE;
            {
                // Ends when idle, deciding under the queue lock so that a request
                // made meanwhile either sees the thread ended or is parsed by it.
                CSingleLock lock(m_queue.GetLock(), TRUE);
                bPassed = !m_queue.GetRanges().empty();
                if (bPassed)
                    RunPass(results);
                else
                {
                    std::lock_guard<std::mutex> threadLock(m_threadLock);
                    m_bThreadEnded = true;
                }
            }
            if (bPassed)
            {
                RaiseParseEnds(results);
                continue;
            }
            OnIdleExit();
            return;
        }
        // The typing pause: each new request starts it again.
        while (!bImmediate)
        {
            wait = m_queue.Wait(std::max(m_queue.GetTypingPause(), 0), &bImmediate);
            if (wait == CXTPSyntaxEditParseRequestQueue::waitExit)
                return;
            if (wait == CXTPSyntaxEditParseRequestQueue::waitTimeout)
                break;
        }
        // An edit waiting for the queue has it as soon as the pass is broken
        // off: the pass's events are posted after it is let go.
        std::vector<int> results;
        {
            CSingleLock lock(m_queue.GetLock(), TRUE);
            RunPass(results);
        }
        RaiseParseEnds(results);
    }
}

int CXTPSyntaxEditLexParseEngine::ParseRange(CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditTextRange& range)
{
    const CXTPSyntaxEditRowCol* pStart = range.start.IsSet() ? &range.start : nullptr;
    const CXTPSyntaxEditRowCol* pEnd = range.end.IsSet() ? &range.end : nullptr;
    return m_ptrSchema->RunParseEndLater(kClassSetBackground, pStream, pStart, pEnd);
}

void CXTPSyntaxEditLexParseEngine::RaiseParseEnds(std::vector<int>& results)
{
    // The schema stays while the thread runs: it is changed only after the
    // thread was stopped and joined.
    CXTPSyntaxEditHighlightSchema* pSchema = m_ptrSchema;
    for (int nResult : results)
    {
        if (pSchema)
            pSchema->NotifyParseEnded(nResult);
    }
    results.clear();
}

void CXTPSyntaxEditLexParseEngine::RunPass(std::vector<int>& results)
{
    CXTPSyntaxEditBufferManager* pBuffer = m_queue.m_pBuffer;
    if (!m_ptrSchema || !pBuffer)
        return;
    CXTPSyntaxEditHighlightSchema* pSchema = m_ptrSchema;
    CXTPSyntaxEditBreakEvent* pBreak = pSchema->GetBreakEvent();
    std::vector<CXTPSyntaxEditTextRange>& ranges = m_queue.GetRanges();
    CXTPSyntaxEditRefT<CXTPSyntaxEditTextStream> ptrStream;
    ptrStream.Attach(new CXTPSyntaxEditTextStream(pBuffer, FALSE));
    while (!ranges.empty())
    {
        if (pBreak->IsSignalled())
            break;
        CXTPSyntaxEditTextRange range = ranges.back();
        int nResult = ParseRange(ptrStream, range);
        results.push_back(nResult);
        if (nResult & xtpLexRunFailed)
        {
            // The chain is not to be trusted: the whole text again.
            pSchema->DropBlocks();
            ptrStream->Reset();
            CXTPSyntaxEditRowCol start(1, 0);
            nResult = pSchema->RunParse(kClassSetBackground, ptrStream, &start, nullptr, FALSE);
            ranges.clear();
            if (!(nResult & xtpLexRunFinished))
            {
                CXTPSyntaxEditTextRange rest;
                ranges.push_back(rest);
            }
            break;
        }
        if (nResult & xtpLexRunFinished)
        {
            ranges.pop_back();
            continue;
        }
        if (nResult & xtpLexRunBroken)
        {
            // The part parsed stays parsed: the rest of a whole-text request
            // goes on from the last block of the chain, not from the top.
            if (!range.end.IsSet())
                ranges.back().start = CXTPSyntaxEditRowCol(2147483647, 0);
        }
        break;
    }
    pBreak->ResetEvent();
    // What a break left waits for the next quiet moment, not for the next
    // request: otherwise the end of a large text stays plain.
    if (!ranges.empty())
        m_queue.SignalWork(FALSE);
}

BOOL CXTPSyntaxEditLexParseEngine::IsStopOrBreakAsked()
{
    if (m_bStopping.load())
        return TRUE;
    CXTPSyntaxEditHighlightSchema* pSchema = m_ptrSchema;
    return pSchema && pSchema->GetBreakEvent()->IsSignalled();
}

void CXTPSyntaxEditLexParseEngine::StopParseThread()
{
    // Until the thread has ended, no event of it is retried.
    m_bStopping = true;
    BreakCurrentParse();
    std::thread stopping;
    {
        // Handed over under the queue lock: a thread ending by itself has
        // either ended already (joined below) or will see the exit signal.
        CSingleLock queueLock(m_queue.GetLock(), TRUE);
        std::lock_guard<std::mutex> lock(m_threadLock);
        stopping = std::move(m_thread);
        m_bThreadEnded = false;
    }
    if (stopping.joinable())
    {
        m_queue.SignalExit();
        if (m_ptrSchema)
            m_ptrSchema->GetBreakEvent()->SetEvent();
        // A stop returns when the current step has ended: the thread checks
        // the break event between steps. A stop made inside an edit lets go
        // of the edit's hold meanwhile: the thread may be waiting for it, and
        // with exit and break signalled it leaves without reading the text.
        int nHolds = IsEditHoldingQueue() && m_editThread.load() == std::this_thread::get_id() ? m_nEditHolds.load() : 0;
        for (int i = 0; i < nHolds; ++i)
            m_queue.GetLock()->Unlock();
        stopping.join();
        for (int i = 0; i < nHolds; ++i)
            m_queue.GetLock()->Lock();
    }
    CSingleLock queueLock(m_queue.GetLock(), TRUE);
    m_queue.ResetSignals();
    m_queue.GetRanges().clear();
    if (m_ptrSchema)
        m_ptrSchema->GetBreakEvent()->ResetEvent();
    m_bStopping = false;
}

void CXTPSyntaxEditLexParseEngine::LockQueueBreakingPass(CSingleLock& queueLock)
{
    if (queueLock.Lock(0))
        return;
    CXTPSyntaxEditHighlightSchema* pSchema = m_ptrSchema;
    if (pSchema)
    {
        pSchema->GetBreakEvent()->SetEvent();
        // The pass tests the break between blocks: it lets go sooner than a
        // sleeping waiter would be woken (a round trip through the system,
        // much longer under Wine), and a yield could hand this thread's
        // time to another process. Past the spin, the wait sleeps.
        const auto spinEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(kBreakSpin_us);
        while (std::chrono::steady_clock::now() < spinEnd)
        {
            CpuRelax();
            if (queueLock.Lock(0))
                return;
        }
    }
    queueLock.Lock();
}

void CXTPSyntaxEditLexParseEngine::BreakCurrentParse()
{
    if (!m_ptrSchema)
        return;
    CSingleLock queueLock(m_queue.GetLock());
    LockQueueBreakingPass(queueLock);
    m_ptrSchema->GetBreakEvent()->ResetEvent();
}

void CXTPSyntaxEditLexParseEngine::OnBeforeTextEdit()
{
    CSingleLock queueLock(m_queue.GetLock());
    LockQueueBreakingPass(queueLock);
    if (m_ptrSchema)
        m_ptrSchema->GetBreakEvent()->ResetEvent();
    // Kept until EndTextEdit: the lock is recursive and owned by this thread.
    m_queue.GetLock()->Lock();
    m_editThread = std::this_thread::get_id();
    ++m_nEditHolds;
}

void CXTPSyntaxEditLexParseEngine::EndTextEdit()
{
    if (m_nEditHolds <= 0)
        return;
    --m_nEditHolds;
    m_queue.GetLock()->Unlock();
}

void CXTPSyntaxEditLexParseEngine::OnTextEdited(const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end,
                                                int nAction, CXTPSyntaxEditBufferManager* pBuffer)
{
    CXTPSyntaxEditParseEngine::OnTextEdited(start, end, nAction, pBuffer);
    if (m_ptrSchema && pBuffer)
    {
        m_ptrSchema->OnTextChanged(start, end, nAction);
        if (GetOptions(pBuffer->GetFileName())->m_bEditReparceInSeparateThread)
        {
            RequestParse(pBuffer, &start, &end, nAction, FALSE);
        }
        else
        {
            CXTPSyntaxEditRefT<CXTPSyntaxEditTextStream> ptrStream;
            ptrStream.Attach(new CXTPSyntaxEditTextStream(pBuffer));
            m_ptrSchema->RunParse(kClassSetBackground, ptrStream, &start, &end, FALSE);
        }
    }
}

void CXTPSyntaxEditLexParseEngine::OnTextReplaced()
{
    // Blocks of the old text would be met again by the next parse.
    CSingleLock queueLock(m_queue.GetLock(), TRUE);
    if (m_ptrSchema)
    {
        m_queue.GetRanges().clear();
        m_ptrSchema->DropBlocks();
    }
}

void CXTPSyntaxEditLexParseEngine::SetThreadPriority(int nPriority)
{
    CXTPSyntaxEditParseEngine::SetThreadPriority(nPriority);
    m_nThreadPriority = nPriority;
    ApplyThreadPriority(nPriority);
}

BOOL CXTPSyntaxEditLexParseEngine::ApplyThreadPriority(int nPriority)
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (!m_thread.joinable() || m_bThreadEnded)
        return FALSE;
#ifdef _WIN32
    HANDLE hThread = static_cast<HANDLE>(pthread_gethandle(m_thread.native_handle()));
    if (!hThread)
        return FALSE;
    if (::GetThreadPriority(hThread) == nPriority)
        return TRUE;
    return ::SetThreadPriority(hThread, nPriority) ? TRUE : FALSE;
#else
    (void)nPriority;  // the portable build runs its threads at one priority
    return TRUE;
#endif
}

int CXTPSyntaxEditLexParseEngine::GetRunningThreadPriority()
{
#ifdef _WIN32
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_thread.joinable() && !m_bThreadEnded)
    {
        HANDLE hThread = static_cast<HANDLE>(pthread_gethandle(m_thread.native_handle()));
        if (hThread)
            return ::GetThreadPriority(hThread);
    }
#endif
    return m_nThreadPriority;
}

void CXTPSyntaxEditLexParseEngine::SetHighlightSchema(CXTPSyntaxEditHighlightSchema* pSchema)
{
    StopParseThread();
    if (m_ptrSchema)
        m_ptrSchema->DropBlocks();
    m_pSink->UnadviseAll();
    m_pScreen->ReleaseHints();
    {
        std::lock_guard<std::recursive_mutex> optionsLock(m_optionsLock);
        m_ptrSchema.Release();
        m_optionsCache.clear();
    }
    if (!pSchema)
        return;
    m_ptrSchema.Attach(pSchema->Clone());
    if (!m_ptrSchema)
        return;
    for (XTP_NOTIFY_CODE code : {1, 2, 3})
        m_pSink->Advise(m_ptrSchema->GetConnection(), code, this, &CXTPSyntaxEditLexParseEngine::OnSchemaEvent);
}

CXTPSyntaxEditParseOptions* CXTPSyntaxEditLexParseEngine::GetOptions(LPCTSTR lpszFileName)
{
    // The parser thread and the GUI thread both ask; the GUI thread while a
    // pass holds the queue (drawing, screen parses): a lock of its own.
    std::lock_guard<std::recursive_mutex> optionsLock(m_optionsLock);
    if (!m_ptrSchema)
    {
        m_optionsCache.clear();
        return &m_defaultOptions;
    }
    std::string strName(lpszFileName ? lpszFileName : "");
    // A name no rule takes is kept too, without options: each request asks.
    auto it = m_optionsCache.find(strName);
    if (it != m_optionsCache.end())
        return it->second ? static_cast<CXTPSyntaxEditParseOptions*>(it->second) : &m_defaultOptions;
    CXTPSyntaxEditRuleRef ptrRule;
    ptrRule.Attach(m_ptrSchema->FindRuleForFile(lpszFileName));
    if (!ptrRule)
    {
        m_optionsCache.emplace(strName, CXTPSyntaxEditRefT<CXTPSyntaxEditParseOptions>());
        return &m_defaultOptions;
    }
    CXTPSyntaxEditRefT<CXTPSyntaxEditParseOptions> ptrOptions;
    ptrOptions.Attach(new CXTPSyntaxEditParseOptions);
    ptrOptions->ReadFromRule(ptrRule, m_defaultOptions);
    CXTPSyntaxEditParseOptions* pOptions = ptrOptions;
    m_optionsCache[strName] = ptrOptions;
    return pOptions;
}

BOOL CXTPSyntaxEditLexParseEngine::GetTokenDefinition(CXTPSyntaxEditTokenDefinitionArray& arDefinitions,
                                                      BOOL bAppend)
{
    if (!bAppend)
        arDefinitions.RemoveAll();
    if (!m_ptrSchema || !m_ptrSchema->GetClassTree())
        return FALSE;
    ::GetTokenDefinitions(m_ptrSchema->GetClassTree(), arDefinitions, bAppend);
    return TRUE;
}

void CXTPSyntaxEditLexParseEngine::OnSchemaEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam)
{
    if (code != xtpEditOnTextBlockParsed)
    {
        GetConnection()->SendEvent(code, wParam, lParam, 0);
        return;
    }
    if (!m_ptrSchema)
        return;
    CXTPSyntaxEditBlockRef ptrBlock;
    ptrBlock.Attach(m_ptrSchema->TakeCachedBlock(wParam));
    if (ptrBlock)
        GetConnection()->SendEvent(code, reinterpret_cast<WPARAM>(ptrBlock.GetInterface()), 0, 0);
}

// The text core's view ------------------------------------------------------------

void CXTPSyntaxEditLexParseEngine::SetTextSchema(CXTPSyntaxEditTextSchema* pSchema)
{
    SetHighlightSchema(dynamic_cast<CXTPSyntaxEditHighlightSchema*>(pSchema));
}

void CXTPSyntaxEditLexParseEngine::ApplyTheme(const CXTPSyntaxEditTheme* pTheme)
{
    if (!m_ptrSchema)
        return;
    // The colours change between passes: a running one is broken off and
    // its rest parsed later.
    CSingleLock queueLock(m_queue.GetLock());
    LockQueueBreakingPass(queueLock);
    m_ptrSchema->GetBreakEvent()->ResetEvent();
    m_ptrSchema->ApplyTheme(pTheme);
}

CXTPSyntaxEditScreenSchema* CXTPSyntaxEditLexParseEngine::GetScreenSchema() const
{
    return m_ptrSchema ? m_pScreen.get() : CXTPSyntaxEditParseEngine::GetScreenSchema();
}

void CXTPSyntaxEditLexParseEngine::GetTokenDefinitions(std::vector<XTP_EDIT_TOKEN_DEFINITION>& definitions) const
{
    CXTPSyntaxEditTokenDefinitionArray arDefinitions;
    if (!const_cast<CXTPSyntaxEditLexParseEngine*>(this)->GetTokenDefinition(arDefinitions, FALSE))
        return;
    auto copy = [](const CArray<CString>& from, std::vector<CString>& to) {
        for (INT_PTR i = 0; i < from.GetSize(); ++i)
            to.push_back(from[i]);
    };
    for (INT_PTR i = 0; i < arDefinitions.GetSize(); ++i)
    {
        XTP_EDIT_TOKEN_DEFINITION definition;
        copy(arDefinitions[i].m_arTags, definition.tags);
        copy(arDefinitions[i].m_arStartSeparators, definition.startSeparators);
        copy(arDefinitions[i].m_arEndSeparators, definition.endSeparators);
        definitions.push_back(std::move(definition));
    }
}

int CXTPSyntaxEditLexParseEngine::GetMaxBackParseOffset(LPCTSTR lpszFileName) const
{
    return const_cast<CXTPSyntaxEditLexParseEngine*>(this)->GetOptions(lpszFileName)->m_nMaxBackParseOffset;
}

BOOL CXTPSyntaxEditLexParseEngine::IsConfigChangedReparseInSeparateThread(LPCTSTR lpszFileName) const
{
    return const_cast<CXTPSyntaxEditLexParseEngine*>(this)
        ->GetOptions(lpszFileName)
        ->m_bConfigChangedReparceInSeparateThread;
}

int CXTPSyntaxEditLexParseEngine::GetOnScreenCacheLifeTime(LPCTSTR lpszFileName) const
{
    return const_cast<CXTPSyntaxEditLexParseEngine*>(this)->GetOptions(lpszFileName)->m_nOnScreenSchCacheLifeTime_sec;
}

BOOL CXTPSyntaxEditLexParseEngine::IsFirstParseInSeparateThread(LPCTSTR lpszFileName) const
{
    return const_cast<CXTPSyntaxEditLexParseEngine*>(this)->GetOptions(lpszFileName)->m_bFirstParseInSeparateThread;
}

// CXTPSyntaxEditLexScreenSchema ---------------------------------------------------

BOOL CXTPSyntaxEditLexScreenSchema::GetRowColors(CXTPSyntaxEditTextStream* pStream, int nRow, int nFirstOffset,
                                                 int nLastOffset, const CXTPSyntaxEditColorSet& defaultColors,
                                                 std::vector<CXTPSyntaxEditTextStyle>& runs, CCmdTarget* pScreenBlock)
{
    runs.clear();
    CXTPSyntaxEditHighlightSchema* pSchema = m_pEngine->GetHighlightSchema();
    if (!pSchema)
        return FALSE;
    CXTPSyntaxEditTextStyle defaultStyle;
    defaultStyle.colors.Assign(defaultColors);
    m_arRuns.RemoveAll();
    // The hint is a block of the chain it was found in: rows read from
    // another screen parse's chain (or the schema's) start without it, or
    // the walk would follow the old chain and colour nothing past its end.
    auto* pHead = dynamic_cast<CXTPSyntaxEditParsedBlock*>(pScreenBlock);
    if (pHead != m_ptrRowHintHead.GetInterface())
    {
        m_ptrRowHint.Release();
        m_ptrRowHintHead.SetPtr(pHead);
    }
    pSchema->GetRowColors(pStream, nRow, nFirstOffset, nLastOffset, defaultStyle, m_arRuns, &m_ptrRowHint, pHead);
    for (INT_PTR i = 0; i < m_arRuns.GetSize(); ++i)
        runs.push_back(m_arRuns[i]);
    return runs.empty() ? FALSE : TRUE;
}

CCmdTarget* CXTPSyntaxEditLexScreenSchema::ParseScreen(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow)
{
    CXTPSyntaxEditHighlightSchema* pSchema = m_pEngine->GetHighlightSchema();
    CXTPSyntaxEditBlockRef ptrHead;
    if (!pSchema || !pSchema->ParseScreen(pStream, nFirstRow, nLastRow, ptrHead) || !ptrHead)
        return nullptr;
    // The caller receives the head's reference.
    return ptrHead.GetInterface(TRUE);
}

void CXTPSyntaxEditLexScreenSchema::RunParse(CXTPSyntaxEditTextStream* pStream)
{
    CXTPSyntaxEditHighlightSchema* pSchema = m_pEngine->GetHighlightSchema();
    if (!pSchema)
        return;
    // A pass of the parser thread is broken off first and the whole text
    // parsed here; the queue is held meanwhile.
    CSingleLock queueLock(m_pEngine->GetParseLock()->GetLock());
    m_pEngine->LockQueueBreakingPass(queueLock);
    pSchema->GetBreakEvent()->ResetEvent();
    CXTPSyntaxEditRowCol start(1, 0);
    pSchema->RunParse(kClassSetBackground, pStream, &start, nullptr, FALSE);
}

void CXTPSyntaxEditLexScreenSchema::GetCollapsableBlocks(int nRow, std::vector<CXTPSyntaxEditFoldBlock>& blocks)
{
    blocks.clear();
    CXTPSyntaxEditHighlightSchema* pSchema = m_pEngine->GetHighlightSchema();
    if (!pSchema)
        return;
    m_arFolds.RemoveAll();
    pSchema->GetCollapsableBlocks(nRow, m_arFolds, &m_ptrFoldHint);
    for (INT_PTR i = 0; i < m_arFolds.GetSize(); ++i)
        blocks.push_back(m_arFolds[i]);
}

void CXTPSyntaxEditLexScreenSchema::ReleaseHints()
{
    m_ptrRowHint.Release();
    m_ptrRowHintHead.Release();
    m_ptrFoldHint.Release();
}
