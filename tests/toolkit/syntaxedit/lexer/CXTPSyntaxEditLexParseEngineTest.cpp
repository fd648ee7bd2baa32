#include "CXTPSyntaxEditLexParseEngine.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "CXTPSyntaxEditLexNotifyWnd.h"

#include <windows.h>
#endif

namespace {

std::string DescribeRanges(CXTPSyntaxEditParseRequestQueue& queue)
{
    std::string out;
    for (const CXTPSyntaxEditTextRange& r : queue.GetRanges())
        out += "(" + std::to_string(r.start.nLine) + "," + std::to_string(r.start.nCol) + ")-(" +
               std::to_string(r.end.nLine) + "," + std::to_string(r.end.nCol) + ") ";
    return out;
}

CXTPSyntaxEditTextRange Range(int r1, int c1, int r2, int c2)
{
    CXTPSyntaxEditTextRange range;
    CXTPSyntaxEditRowCol start(r1, c1);
    CXTPSyntaxEditRowCol end(r2, c2);
    range.Set(&start, r2 > 0 ? &end : nullptr);
    return range;
}

TEST(ParseRequestQueue, RangesMergeToTheEarlierStartAndTheLaterEnd)
{
    struct Case
    {
        const char* name;
        std::vector<CXTPSyntaxEditTextRange> pending;
        CXTPSyntaxEditTextRange added;
        const char* expected;
    };
    const Case cases[] = {
        {"three rows apart merge", {Range(10, 0, 10, 5)}, Range(13, 0, 13, 4), "(10,0)-(13,4) "},
        {"four rows apart stay two", {Range(10, 0, 10, 5)}, Range(14, 0, 14, 4), "(10,0)-(10,5) (14,0)-(14,4) "},
        {"inside changes nothing", {Range(10, 0, 12, 0)}, Range(11, 3, 11, 7), "(10,0)-(12,0) "},
        {"starting first and ending later keeps the later end", {Range(10, 0, 10, 5)}, Range(9, 0, 20, 0),
         "(9,0)-(20,0) "},
        {"an absent end is the end of the text", {Range(10, 0, 10, 5)}, Range(9, 0, 0, 0), "(9,0)-(0,0) "},
        {"a range bridging two takes both", {Range(1, 0, 1, 2), Range(20, 0, 20, 1)}, Range(2, 0, 19, 0),
         "(1,0)-(20,1) "},
        {"columns past 4095 do not alias", {Range(10, 0, 10, 5000)}, Range(10, 4097, 10, 4098), "(10,0)-(10,5000) "},
        {"rows from 2^20 on do not wrap", {Range(1, 0, 1, 1)}, Range(1048577, 0, 1048577, 1),
         "(1,0)-(1,1) (1048577,0)-(1048577,1) "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPSyntaxEditParseRequestQueue queue;
        for (const CXTPSyntaxEditTextRange& r : c.pending)
            queue.GetRanges().push_back(r);
        queue.AddRange(c.added);
        EXPECT_EQ(DescribeRanges(queue), c.expected);
    }
}

// Waits for a condition with a generous bound; nothing depends on timing.
template <class Predicate>
bool WaitFor(Predicate predicate)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
#ifdef _WIN32
        // The engine's events arrive through its sink's window.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
#endif
        std::this_thread::yield();
    }
    return true;
}

// Counts the engine's events and remembers the last result word.
class CEventCounter : public CXTPNotificationSink
{
public:
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM, DWORD) override
    {
        if (code == xtpEditOnParserEnded)
        {
            m_nLastResult = static_cast<int>(wParam);
            ++m_nEnded;
        }
        else if (code == xtpEditOnParserStarted)
            ++m_nStarted;
        else if (code == xtpEditOnTextBlockParsed && wParam)
            ++m_nBlocks;
    }
    std::atomic<int> m_nStarted{0};
    std::atomic<int> m_nEnded{0};
    std::atomic<int> m_nBlocks{0};
    std::atomic<int> m_nLastResult{0};
};

// The C scheme with a short typing pause (and, when asked, idle time), so
// that the tests wait less; nothing depends on them.
std::string QuickCScheme(bool bShortIdle = false)
{
    std::string text = ShippedCScheme();
    auto replace = [&text](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    replace("global:EditReparceTimeout_ms\t\t\t= 500", "global:EditReparceTimeout_ms\t\t\t= 20");
    if (bShortIdle)
        replace("global:ParserThreadIdleLifeTime_sec\t\t= 60", "global:ParserThreadIdleLifeTime_sec\t\t= 1");
    return text;
}

std::string GeneratedText(int nLines)
{
    static const char* const kLines[] = {"/* comment */ int a;", "#define X 1", "{ x = \"s\"; }",
                                         "static int f(int b) { return b; }"};
    std::string text;
    for (int i = 0; i < nLines; ++i)
        text += std::string(kLines[i % 4]) + "\r\n";
    return text;
}

// A one-way gate between two threads; a wait gives up after a generous bound.
class CGate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bOpen = true;
        m_opened.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_opened.wait_for(lock, std::chrono::seconds(120), [this] { return m_bOpen; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_bOpen = false;
};

// An engine that records the priorities it applies to its running thread,
// and the ranges it parses; asked to, it holds its thread once at an idle
// stage until the test lets it go.
class CRecordingEngine : public CXTPSyntaxEditLexParseEngine
{
public:
    enum HoldStage
    {
        holdNone,
        holdIdleTimeout,  // the idle wait timed out, nothing decided yet
        holdIdleExit,     // decided to end, not returned yet
    };
    std::vector<int> m_applied;
    std::vector<CXTPSyntaxEditTextRange> m_parsed;  // the ranges passes parsed, in order
    std::mutex m_lock;
    std::atomic<int> m_nHoldStage{holdNone};
    CGate m_held;
    CGate m_release;

    bool HasParsed(const CXTPSyntaxEditTextRange& range)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const CXTPSyntaxEditTextRange& r : m_parsed)
            if (r.start == range.start && r.end == range.end)
                return true;
        return false;
    }

protected:
    void OnIdleTimeout() override { HoldAt(holdIdleTimeout); }
    void OnIdleExit() override { HoldAt(holdIdleExit); }
    void HoldAt(int nStage)
    {
        int nExpected = nStage;
        if (!m_nHoldStage.compare_exchange_strong(nExpected, holdNone))
            return;
        m_held.Open();
        m_release.Wait();
    }

    int ParseRange(CXTPSyntaxEditTextStream* pStream, const CXTPSyntaxEditTextRange& range) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_parsed.push_back(range);
        }
        return CXTPSyntaxEditLexParseEngine::ParseRange(pStream, range);
    }

    BOOL ApplyThreadPriority(int nPriority) override
    {
        BOOL bApplied = CXTPSyntaxEditLexParseEngine::ApplyThreadPriority(nPriority);
        std::lock_guard<std::mutex> lock(m_lock);
        if (bApplied)
            m_applied.push_back(nPriority);
        return bApplied;
    }
};

struct CEngineFixture
{
    explicit CEngineFixture(const std::string& text, bool bShortIdle = false) : buffer(MakeTextBuffer(text))
    {
        engine.Attach(new CRecordingEngine);
        schema = MakeSchema(QuickCScheme(bShortIdle));
        engine->SetHighlightSchema(schema);
        counter.Advise(engine->GetConnection(), xtpEditOnParserStarted);
        counter.Advise(engine->GetConnection(), xtpEditOnTextBlockParsed);
        counter.Advise(engine->GetConnection(), xtpEditOnParserEnded);
    }
    ~CEngineFixture() { engine->Close(); }

    std::string SynchronousChain()
    {
        CSchemaRef fresh = MakeSchema(QuickCScheme());
        ParseAll(*fresh, *buffer);
        return DescribeChain(*fresh);
    }

    BufferPtr buffer;
    CXTPSyntaxEditRefT<CRecordingEngine> engine;
    CSchemaRef schema;
    CEventCounter counter;
};

TEST(LexParseEngine, AWholeTextRequestColoursOnTheThreadAsASynchronousParseDoes)
{
    CEngineFixture f(GeneratedText(400));
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    ASSERT_TRUE(WaitFor([&]() {
        CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
        return f.counter.m_nEnded > 0 && f.engine->GetParseLock()->GetRanges().empty();
    }));
    CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
    EXPECT_TRUE(f.counter.m_nLastResult & xtpLexRunFinished);
    EXPECT_EQ(DescribeChain(*f.engine->GetHighlightSchema()), f.SynchronousChain());
    EXPECT_GT(f.counter.m_nBlocks, 0);
    // The engine parses with its own clone, never the schema it was given.
    EXPECT_NE(f.engine->GetHighlightSchema(), f.schema.GetInterface());
    EXPECT_EQ(f.schema->GetFirstBlock(), nullptr);
}

// Sees, as each "parse finished" event is raised on the parser thread,
// whether that thread holds the queue: another thread waits for it while
// the event is raised. An edit or a look at the queue on the test's thread
// may hold it for a moment and lets go by itself; a raise holding it keeps
// it until the wait gives up.
class CQueueAtEndProbe : public CXTPNotificationSink
{
public:
    explicit CQueueAtEndProbe(CXTPSyntaxEditLexParseEngine* pEngine) : m_pEngine(pEngine) {}
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM, LPARAM, DWORD) override
    {
        if (code != xtpEditOnParserEnded)
            return;
        bool bFree = false;
        std::thread other([&]() {
            CSingleLock lock(m_pEngine->GetParseLock()->GetLock());
            bFree = lock.Lock(20000) != FALSE;
        });
        other.join();
        ++m_nEnded;
        if (!bFree)
            ++m_nHeld;
    }
    CXTPSyntaxEditLexParseEngine* m_pEngine;
    std::atomic<int> m_nEnded{0};
    std::atomic<int> m_nHeld{0};
};

// An edit waits for the queue only while a range is parsed: the event that
// tells a pass is over (a post to another thread) is raised after the pass
// let go of the queue, for a pass broken off by an edit as for one that ends.
TEST(LexParseEngine, TheParseFinishedEventIsRaisedWithTheQueueFree)
{
    CEngineFixture f(GeneratedText(40000));
    CQueueAtEndProbe probe(f.engine.GetInterface());
    probe.Advise(f.engine->GetHighlightSchema()->GetConnection(), xtpEditOnParserEnded);
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    ASSERT_TRUE(WaitFor([&]() { return f.counter.m_nBlocks > 0; }));
    {
        // A keystroke at the top breaks the pass off.
        CXTPSyntaxEditTextEditHold hold(f.engine.GetInterface());
        CXTPSyntaxEditRowCol after;
        f.buffer->InsertText("a", 2, 1, FALSE, &after);
        CXTPSyntaxEditRowCol edit(2, 0);
        f.engine->OnTextEdited(edit, edit, 1, f.buffer.get());
    }
    ASSERT_TRUE(WaitFor([&]() {
        CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
        return probe.m_nEnded >= 2 && f.engine->GetParseLock()->GetRanges().empty();
    }));
    f.engine->StopParseThread();
    EXPECT_EQ(probe.m_nHeld.load(), 0) << probe.m_nEnded.load() << " events";
    CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
    EXPECT_EQ(DescribeChain(*f.engine->GetHighlightSchema()), f.SynchronousChain());
}

TEST(LexParseEngine, WithoutASchemaARequestStartsNoThread)
{
    BufferPtr buffer = MakeTextBuffer("int a;\r\n");
    CXTPSyntaxEditRefT<CXTPSyntaxEditLexParseEngine> engine;
    engine.Attach(new CXTPSyntaxEditLexParseEngine);
    CXTPSyntaxEditRowCol start(1, 0);
    engine->RequestParse(buffer.get(), &start, nullptr, 0, TRUE);
    EXPECT_FALSE(engine->IsThreadRunning());
    EXPECT_TRUE(engine->GetParseLock()->GetRanges().empty());
}

TEST(LexParseEngine, AnEditHoldsTheQueueUntilItIsDoneAndItsRangeIsParsedAfterThePause)
{
    CEngineFixture f(GeneratedText(40));
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    ASSERT_TRUE(WaitFor([&]() { return f.counter.m_nEnded > 0; }));

    std::atomic<bool> bTaken{true};
    auto takenElsewhere = [&](DWORD dwWait_ms) {
        std::thread other([&]() {
            CSingleLock lock(f.engine->GetParseLock()->GetLock());
            bTaken = lock.Lock(dwWait_ms) != FALSE;
        });
        other.join();
        return bTaken.load();
    };
    int nEndedBefore = f.counter.m_nEnded;
    {
        CXTPSyntaxEditTextEditHold hold(f.engine.GetInterface());
        EXPECT_TRUE(f.engine->IsEditHoldingQueue());
        // Another thread (the parser's place) cannot take the queue meanwhile.
        EXPECT_FALSE(takenElsewhere(0));

        CXTPSyntaxEditRowCol after;
        ASSERT_TRUE(f.buffer->InsertText("/*", 3, 1, FALSE, &after));
        CXTPSyntaxEditRowCol editStart(3, 0);
        CXTPSyntaxEditRowCol editEnd(after.nLine, after.nCol - 1);
        f.engine->OnTextEdited(editStart, editEnd, 1, f.buffer.get());
        // Reported, the edit still holds: a second change of the same step
        // may follow.
        EXPECT_TRUE(f.engine->IsEditHoldingQueue());
        EXPECT_FALSE(takenElsewhere(0));
    }
    EXPECT_FALSE(f.engine->IsEditHoldingQueue());
    EXPECT_TRUE(takenElsewhere(60000));

    ASSERT_TRUE(WaitFor([&]() {
        CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
        return f.counter.m_nEnded > nEndedBefore && f.engine->GetParseLock()->GetRanges().empty();
    }));
    CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
    EXPECT_EQ(DescribeChain(*f.engine->GetHighlightSchema()), f.SynchronousChain());
}

TEST(LexParseEngine, AStopInsideAnEditEndsTheThreadWaitingForItsHoldAndTheHoldStays)
{
    CEngineFixture f(GeneratedText(400));
    {
        CXTPSyntaxEditTextEditHold hold(f.engine.GetInterface());
        // The thread wakes at once and waits for the queue this edit holds.
        CXTPSyntaxEditRowCol start(1, 0);
        f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
        ASSERT_TRUE(f.engine->IsThreadRunning());
        f.engine->Close();
        EXPECT_FALSE(f.engine->IsThreadRunning());
        EXPECT_TRUE(f.engine->IsEditHoldingQueue()) << "the edit's hold is the edit's to end";
    }
    EXPECT_FALSE(f.engine->IsEditHoldingQueue());
    std::atomic<bool> bTaken{false};
    std::thread other([&]() {
        CSingleLock lock(f.engine->GetParseLock()->GetLock());
        bTaken = lock.Lock(0) != FALSE;
    });
    other.join();
    EXPECT_TRUE(bTaken);
}

TEST(LexParseEngine, AStopMidParseReturnsWithTheThreadEndedAndTheQueueEmpty)
{
    CEngineFixture f(GeneratedText(40000));
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    // One block notice waits at a time: how many arrive depends on how fast this
    // thread takes them, but the first always comes.
    ASSERT_TRUE(WaitFor([&]() { return f.counter.m_nBlocks > 0; }));
    f.engine->StopParseThread();
    EXPECT_FALSE(f.engine->IsThreadRunning());
    EXPECT_TRUE(f.engine->GetParseLock()->GetRanges().empty());
    EXPECT_FALSE(f.engine->GetHighlightSchema()->GetBreakEvent()->IsSignalled());

    // A request after the stop starts a new thread, and a release while it
    // parses stops it first: the engine goes on this thread.
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    EXPECT_TRUE(f.engine->IsThreadRunning());
}

// The last release of a buffer whose parser thread is in a pass destroys
// the buffer there and then, on the releasing thread: the pass holds no
// reference that would leave the destruction (and the engine's wait for its
// own thread) to the parser thread.
TEST(LexParseEngine, ABufferLetGoMidParseGoesOnTheThreadThatLetItGo)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedText(200000));
    CXTPSyntaxEditRefT<CXTPSyntaxEditLexParseEngine> engine;
    engine.Attach(new CXTPSyntaxEditLexParseEngine);
    engine->InternalAddRef();  // one for the buffer, which takes it over
    buffer->SetParseEngine(engine);
    CSchemaRef schema = MakeSchema(QuickCScheme());
    engine->SetHighlightSchema(schema);
    CEventCounter counter;
    counter.Advise(engine->GetConnection(), xtpEditOnTextBlockParsed);
    CXTPSyntaxEditRowCol start(1, 0);
    engine->RequestParse(buffer.get(), &start, nullptr, 0, TRUE);
    ASSERT_TRUE(WaitFor([&]() { return counter.m_nBlocks > 0; }));
    buffer.reset();
    // Destroyed: its engine was closed and its thread stopped.
    EXPECT_FALSE(engine->IsThreadRunning());
    EXPECT_EQ(engine->GetHighlightSchema(), nullptr);
}

TEST(LexParseEngine, ARequestWhileAPassRunsBreaksItAndTheRestIsParsedLater)
{
    CEngineFixture f(GeneratedText(6000));
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    // One block notice waits at a time: how many arrive depends on how fast this
    // thread takes them, but the first always comes.
    ASSERT_TRUE(WaitFor([&]() { return f.counter.m_nBlocks > 0; }));
    CXTPSyntaxEditRowCol edit(2, 0);
    f.engine->RequestParse(f.buffer.get(), &edit, &edit, 0, TRUE);
    ASSERT_TRUE(WaitFor([&]() {
        CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
        return f.engine->GetParseLock()->GetRanges().empty();
    }));
    CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
    EXPECT_EQ(DescribeChain(*f.engine->GetHighlightSchema()), f.SynchronousChain());
}

// A schema whose clones break their first parse off after 50 blocks.
class CBreakOnceSchema : public CXTPSyntaxEditHighlightSchema
{
public:
    CXTPSyntaxEditParsedBlock* CreateBlock() override
    {
        if (m_nBreakAfter > 0 && --m_nBreakAfter == 0)
            GetBreakEvent()->SetEvent();
        return CXTPSyntaxEditHighlightSchema::CreateBlock();
    }
    CXTPSyntaxEditHighlightSchema* Clone() override
    {
        CBreakOnceSchema* pClone = new CBreakOnceSchema;
        pClone->BuildRules(ParseScheme(QuickCScheme()));
        pClone->m_nBreakAfter = 50;
        return pClone;
    }
    int m_nBreakAfter = 0;
};

TEST(LexParseEngine, ABrokenWholeTextRequestGoesOnFromTheLastBlockParsed)
{
    CEngineFixture f(GeneratedText(600));
    CXTPSyntaxEditRefT<CBreakOnceSchema> schema;
    schema.Attach(new CBreakOnceSchema);
    ASSERT_TRUE(schema->BuildRules(ParseScheme(QuickCScheme())));
    f.engine->SetHighlightSchema(schema);
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    // Nothing else is asked: the rest is parsed by itself.
    ASSERT_TRUE(WaitFor([&]() {
        CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
        std::lock_guard<std::mutex> parsedLock(f.engine->m_lock);
        return f.engine->m_parsed.size() >= 2 && f.engine->GetParseLock()->GetRanges().empty();
    }));
    CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
    EXPECT_EQ(DescribeChain(*f.engine->GetHighlightSchema()), f.SynchronousChain());
    std::lock_guard<std::mutex> parsedLock(f.engine->m_lock);
    ASSERT_EQ(f.engine->m_parsed.size(), 2u);
    EXPECT_EQ(f.engine->m_parsed[0].start, start);
    EXPECT_EQ(f.engine->m_parsed[1].start, CXTPSyntaxEditRowCol(2147483647, 0));
    EXPECT_FALSE(f.engine->m_parsed[1].end.IsSet());
}

TEST(LexParseEngine, AnIdleThreadEndsAndTheNextRequestStartsAnother)
{
    CEngineFixture f(GeneratedText(20), true);
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    // The scheme gives an idle time of 1 s.
    ASSERT_TRUE(WaitFor([&]() { return f.counter.m_nEnded > 0 && !f.engine->IsThreadRunning(); }));
    int nEnded = f.counter.m_nEnded;
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    ASSERT_TRUE(WaitFor([&]() { return f.counter.m_nEnded > nEnded; }));
}

// A request that arrives while the thread, idle, is deciding to end (or has
// just decided and not yet returned) is parsed: by that thread, or by a new
// one the request starts after joining it.
TEST(LexParseEngine, ARequestRacingTheIdleExitIsParsed)
{
    struct Case
    {
        const char* name;
        int nStage;
    };
    const Case cases[] = {
        {"while the idle thread decides", CRecordingEngine::holdIdleTimeout},
        {"after it decided to end", CRecordingEngine::holdIdleExit},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CEngineFixture f(GeneratedText(40), true);
        f.engine->m_nHoldStage = c.nStage;
        CXTPSyntaxEditRowCol start(1, 0);
        f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
        // The scheme gives an idle time of 1 s; the thread then stops at the stage.
        ASSERT_TRUE(f.engine->m_held.Wait());
        CXTPSyntaxEditRowCol editStart(7, 0);
        CXTPSyntaxEditRowCol editEnd(7, 4);
        CXTPSyntaxEditTextRange edit;
        edit.Set(&editStart, &editEnd);
        // A thread that decided to end is joined by the request: it asks
        // from another thread, and the held one is let go meanwhile.
        std::thread requester([&] { f.engine->RequestParse(f.buffer.get(), &editStart, &editEnd, 0, TRUE); });
        if (c.nStage == CRecordingEngine::holdIdleTimeout)
            requester.join();
        f.engine->m_release.Open();
        if (requester.joinable())
            requester.join();
        ASSERT_TRUE(WaitFor([&]() {
            CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
            return f.engine->HasParsed(edit) && f.engine->GetParseLock()->GetRanges().empty();
        }));
        CSingleLock lock(f.engine->GetParseLock()->GetLock(), TRUE);
        EXPECT_EQ(DescribeChain(*f.engine->GetHighlightSchema()), f.SynchronousChain());
    }
}

TEST(LexParseEngine, TheAskedPriorityIsAppliedToTheRunningThread)
{
    CEngineFixture f(GeneratedText(20));
    const int kActive = -2;     // THREAD_PRIORITY_LOWEST
    const int kInactive = -15;  // THREAD_PRIORITY_IDLE
    f.engine->SetThreadPriority(kActive);
    CXTPSyntaxEditRowCol start(1, 0);
    f.engine->RequestParse(f.buffer.get(), &start, nullptr, 0, TRUE);
    f.engine->SetThreadPriority(kInactive);
    {
        std::lock_guard<std::mutex> lock(f.engine->m_lock);
        ASSERT_FALSE(f.engine->m_applied.empty());
        EXPECT_EQ(f.engine->m_applied.back(), kInactive);
    }
    // The thread idles for 60 s before it ends: it runs here.
    ASSERT_TRUE(f.engine->IsThreadRunning());
#ifdef _WIN32
    EXPECT_EQ(f.engine->GetRunningThreadPriority(), kInactive);
#endif
    f.engine->SetThreadPriority(kActive);
#ifdef _WIN32
    EXPECT_EQ(f.engine->GetRunningThreadPriority(), kActive);
#endif
    EXPECT_EQ(f.engine->GetThreadPriority(), kActive);
}

TEST(LexParseEngine, OptionsComeFromTheSchemeForItsFilesAndTheDefaultsOtherwise)
{
    CEngineFixture f(GeneratedText(2));
    EXPECT_EQ(f.engine->GetOptions(".c")->m_nEditReparceTimeout_ms, 20);
    EXPECT_EQ(f.engine->GetOptions(".c")->m_nParserThreadIdleLifeTime_ms, 60000);
    EXPECT_EQ(f.engine->GetOptions(".diagram")->m_nEditReparceTimeout_ms, 500);
    CXTPSyntaxEditTokenDefinitionArray definitions;
    EXPECT_TRUE(f.engine->GetTokenDefinition(definitions, FALSE));
    f.engine->SetHighlightSchema(nullptr);
    EXPECT_EQ(f.engine->GetOptions(".c")->m_nEditReparceTimeout_ms, 500);
    EXPECT_FALSE(f.engine->GetTokenDefinition(definitions, FALSE));
    EXPECT_EQ(definitions.GetSize(), 0);
}

#ifdef _WIN32
// A subscriber whose posts the system refuses, as it does when the owner's
// message queue is full.
class CRefusingNotifyWnd : public CXTPSyntaxEditLexNotifyWnd
{
public:
    using CXTPSyntaxEditLexNotifyWnd::CXTPSyntaxEditLexNotifyWnd;
    std::atomic<int> m_nRefused{0};

protected:
    BOOL PostEventMessage(UINT_PTR) override
    {
        ++m_nRefused;
        return FALSE;
    }
};

class CRefusingEngine : public CXTPSyntaxEditLexParseEngine
{
public:
    CRefusingEngine()
    {
        auto pSink = std::make_unique<CRefusingNotifyWnd>(this);
        m_pRefusing = pSink.get();
        SetNotifySink(std::move(pSink));
    }
    CRefusingNotifyWnd* m_pRefusing;
};

// The parser thread retries event 1 for ever while its posts are refused
// and the owner, not pumping, asks for a stop: the stop ends the retry
// instead of waiting for ever for the queue the parser holds.
TEST(LexParseEngine, AStopEndsThePostRetryOfAParserWhoseOwnerDoesNotPump)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedText(200));
    CXTPSyntaxEditRefT<CRefusingEngine> engine;
    engine.Attach(new CRefusingEngine);
    CSchemaRef schema = MakeSchema(QuickCScheme());
    engine->SetHighlightSchema(schema);
    CXTPSyntaxEditRowCol start(1, 0);
    engine->RequestParse(buffer.get(), &start, nullptr, 0, TRUE);
    // The pass holds the queue while its first event is refused again and again.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (engine->m_pRefusing->m_nRefused < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(engine->m_pRefusing->m_nRefused, 2);
    CSingleLock lock(engine->GetParseLock()->GetLock());
    EXPECT_FALSE(lock.Lock(0));
    engine->StopParseThread();
    EXPECT_FALSE(engine->IsThreadRunning());
    engine->Close();
}
#endif

}  // namespace
