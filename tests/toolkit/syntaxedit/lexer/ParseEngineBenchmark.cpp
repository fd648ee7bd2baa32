// Speed of the parse engine over a generated 5 MiB header: whole-text
// colouring on the parser thread (against the synchronous parse of the
// schema benchmarks), a keystroke's time on the editing thread while a parse
// runs and while none does, and the blocks parsed while 20 edits at the top
// arrive during a whole-text parse, against one whole parse.
#include "CXTPSyntaxEditLexParseEngine.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const int k5MiB = 5 * 1024 * 1024;

std::string Header(int nBytes)
{
    static const char* const kLines[] = {
        "/* Field of the packet: length in bytes */", "#define PACKET_HEADER_LENGTH 16 // fixed",
        "typedef struct {", "    unsigned int nLength; /* bytes */", "    const char* pName;", "} PacketHeader;",
        "static int ParsePacket(const char* pData, int nSize) {", "    if (nSize < 16) { return -1; }",
        "    return pData[0] == '\\x7f' ? 0 : \"bad\"[0];", "}",
    };
    std::string text = "#ifndef PROTOCOL_H\r\n#define PROTOCOL_H\r\nextern \"C\" {\r\n";
    for (size_t i = 0; static_cast<int>(text.size()) < nBytes; ++i)
        text += std::string(kLines[i % (sizeof(kLines) / sizeof(kLines[0]))]) + "\r\n";
    return text + "}\r\n#endif\r\n";
}

std::atomic<long> g_nBlocksMade{0};

// The engine's events reach this thread as posted messages, as they reach
// the editor's: they are handled while the benchmark waits.
void PumpMessages()
{
#ifdef _WIN32
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
#endif
}

// Clones count the blocks they make.
class CCountingSchema : public CXTPSyntaxEditHighlightSchema
{
public:
    CXTPSyntaxEditParsedBlock* CreateBlock() override
    {
        ++g_nBlocksMade;
        return CXTPSyntaxEditHighlightSchema::CreateBlock();
    }
    CXTPSyntaxEditHighlightSchema* Clone() override
    {
        CCountingSchema* pClone = new CCountingSchema;
        pClone->BuildRules(ParseScheme(ShippedCScheme()));
        return pClone;
    }
};

// Waits for the engine's "parse finished" events.
class CEndWaiter : public CXTPNotificationSink
{
public:
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM, DWORD) override
    {
        if (code != xtpEditOnParserEnded)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_nEnded;
        m_nLastResult = static_cast<int>(wParam);
        m_changed.notify_all();
    }
    int Ended()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_nEnded;
    }
    // Until no range is pending after a finished parse.
    void WaitIdle(CXTPSyntaxEditLexParseEngine& engine)
    {
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_changed.wait_for(lock, std::chrono::milliseconds(10));
            }
            PumpMessages();
            CSingleLock queueLock(engine.GetParseLock()->GetLock(), TRUE);
            if (engine.GetParseLock()->GetRanges().empty())
                return;
        }
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_nEnded = 0;
    int m_nLastResult = 0;
};

struct CEngineSetup
{
    CEngineSetup() : buffer(MakeTextBuffer(Header(k5MiB)))
    {
        engine.Attach(new CXTPSyntaxEditLexParseEngine);
        CXTPSyntaxEditRefT<CCountingSchema> schema;
        schema.Attach(new CCountingSchema);
        schema->BuildRules(ParseScheme(ShippedCScheme()));
        engine->SetHighlightSchema(schema);
        waiter.Advise(engine->GetConnection(), xtpEditOnParserEnded);
    }
    ~CEngineSetup() { engine->Close(); }

    void DropBlocks()
    {
        CSingleLock lock(engine->GetParseLock()->GetLock(), TRUE);
        engine->GetHighlightSchema()->DropBlocks();
    }
    void RequestWholeText()
    {
        CXTPSyntaxEditRowCol start(1, 0);
        engine->RequestParse(buffer.get(), &start, nullptr, 0, TRUE);
    }
    // One character typed at the top, as the edit control reports it: the
    // text changes while the edit holds the engine's queue.
    void Keystroke()
    {
        CXTPSyntaxEditTextEditHold hold(engine);
        CXTPSyntaxEditRowCol after;
        buffer->InsertText("a", 5, 1, FALSE, &after);
        CXTPSyntaxEditRowCol start(5, 0);
        CXTPSyntaxEditRowCol end(5, 0);
        engine->OnTextEdited(start, end, 1, buffer.get());
    }

    BufferPtr buffer;
    CXTPSyntaxEditRefT<CXTPSyntaxEditLexParseEngine> engine;
    CEndWaiter waiter;
};

// The whole text coloured on the parser thread, from the request to the
// last range done (compare with BM_FullParse/5242880).
void BM_EngineWholeText(benchmark::State& state)
{
    CEngineSetup setup;
    for (auto _ : state)
    {
        state.PauseTiming();
        setup.DropBlocks();
        state.ResumeTiming();
        setup.RequestWholeText();
        setup.waiter.WaitIdle(*setup.engine);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * k5MiB);
}
BENCHMARK(BM_EngineWholeText)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): 0 with the engine idle, 1 while a whole-text parse runs. The
// keystroke alone is timed, by the clock: the benchmark's own timer reads
// the process's CPU times, which under Wine costs more than the keystroke
// and more again while the parser thread runs.
void BM_EngineKeystroke(benchmark::State& state)
{
    CEngineSetup setup;
    setup.RequestWholeText();
    setup.waiter.WaitIdle(*setup.engine);
    for (auto _ : state)
    {
        if (state.range(0) == 1)
        {
            setup.DropBlocks();
            long nBefore = g_nBlocksMade;
            setup.RequestWholeText();
            while (g_nBlocksMade < nBefore + 1000)
            {
                PumpMessages();
                std::this_thread::yield();
            }
        }
        auto start = std::chrono::steady_clock::now();
        setup.Keystroke();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (state.range(0) == 1)
            setup.waiter.WaitIdle(*setup.engine);
    }
}
BENCHMARK(BM_EngineKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

// Blocks made while 20 keystrokes at the top arrive during a whole-text
// parse (each after another 1/25 of the text's blocks), per block of one
// whole parse.
void BM_EngineEditsDuringParse(benchmark::State& state)
{
    CEngineSetup setup;
    setup.RequestWholeText();
    setup.waiter.WaitIdle(*setup.engine);
    long nWhole = 0;
    {
        CSingleLock lock(setup.engine->GetParseLock()->GetLock(), TRUE);
        nWhole = static_cast<long>(ChainBlocks(*setup.engine->GetHighlightSchema()).size());
    }
    double nRatio = 0;
    for (auto _ : state)
    {
        setup.DropBlocks();
        long nBefore = g_nBlocksMade;
        setup.RequestWholeText();
        for (int nEdit = 0; nEdit < 20; ++nEdit)
        {
            long nAt = nBefore + nWhole * (nEdit + 1) / 25;
            while (g_nBlocksMade < nAt)
                std::this_thread::yield();
            setup.Keystroke();
        }
        setup.waiter.WaitIdle(*setup.engine);
        nRatio = static_cast<double>(g_nBlocksMade - nBefore) / static_cast<double>(nWhole);
    }
    state.counters["blocks_per_whole_parse"] = nRatio;
}
BENCHMARK(BM_EngineEditsDuringParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
