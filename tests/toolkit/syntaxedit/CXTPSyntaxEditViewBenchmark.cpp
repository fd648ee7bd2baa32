// Speed of the view's Replace All and of its Undo, for 1,000 and 10,000
// matches in about 5 MiB of text: the time per match should not grow with
// the number of matches.
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditView.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Registers the host window's class once per process, with the default window procedure, and
// returns its name for CreateEx.
LPCSTR HostClass()
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LantroveViewBenchHost";
        AfxRegisterClass(&wc);
        s_bRegistered = true;
    }
    return "LantroveViewBenchHost";
}

// About 5 MiB of rows, nMatches of them holding "needle" once, evenly spread.
std::string MakeText(int nMatches)
{
    // 5 << 20 is 5,242,880 bytes.
    const size_t kBytes = 5u << 20;
    const std::string filler = "    unsigned int total = compute(first, second) + 42; /* sum */";
    // The filler is 63 characters, so 65 with CR LF, which gives 80,659 rows. The step is 80 for
    // 1,000 matches and 8 for 10,000.
    size_t nRows = kBytes / (filler.size() + 2);
    size_t nStep = nRows / static_cast<size_t>(nMatches);
    std::string text;
    // Reserving the whole size up front avoids regrowing the string while rows are appended.
    text.reserve(kBytes + 1024);
    int nPlaced = 0;
    for (size_t i = 0; i < nRows; ++i)
    {
        // Without the nPlaced cap, a step of 80 would place 1,009 needles; the cap keeps the count
        // exact.
        if (i % nStep == 0 && nPlaced < nMatches)
        {
            // "    needle" replaces the first 10 characters of the filler, so a matching row keeps
            // the same length.
            text += "    needle" + filler.substr(10);
            ++nPlaced;
        }
        else
        {
            text += filler;
        }
        text += "\r\n";
    }
    return text;
}

struct ViewFixture
{
    explicit ViewFixture(int nMatches)
    {
        // The view needs a real parent window, so a visible popup hosts it.
        host.CreateEx(0, HostClass(), "Bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620, nullptr, nullptr);
        pView = new CXTPSyntaxEditView;  // deletes itself with its window
        RECT rc = {0, 0, 800, 600};
        pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host, 100, nullptr);
        std::string text = MakeText(nMatches);
        pView->GetEditCtrl().GetEditBuffer()->InsertText(text.c_str(), 1, 1, FALSE);
    }
    ~ViewFixture() { host.DestroyWindow(); }
    CWnd host;
    CXTPSyntaxEditView* pView = nullptr;
};

// Only ReplaceAll is timed. Its count is checked, and the Undo that restores the text for the next
// pass runs with timing paused.
void BM_ReplaceAll(benchmark::State& state)
{
    int nMatches = static_cast<int>(state.range(0));
    ViewFixture fixture(nMatches);
    for (auto _ : state)
    {
        int nCount = fixture.pView->ReplaceAll("needle", "pin", FALSE, TRUE);
        state.PauseTiming();
        if (nCount != nMatches)
            state.SkipWithError("wrong number of replacements");
        fixture.pView->GetEditCtrl().Undo();
        state.ResumeTiming();
    }
    // The rate flag turns nMatches × 1e-6 per iteration into a rate over the measured time, and
    // kInvert turns that into microseconds per match.
    state.counters["per_match_us"] =
        benchmark::Counter(static_cast<double>(nMatches) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

// The reverse of BM_ReplaceAll: the replacement runs untimed, and only the Undo is measured.
void BM_UndoReplaceAll(benchmark::State& state)
{
    int nMatches = static_cast<int>(state.range(0));
    ViewFixture fixture(nMatches);
    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.pView->ReplaceAll("needle", "pin", FALSE, TRUE);
        state.ResumeTiming();
        fixture.pView->GetEditCtrl().Undo();
    }
    state.counters["per_match_us"] =
        benchmark::Counter(static_cast<double>(nMatches) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}
}  // namespace

// Real time is used because the work runs through windows, not only on the benchmark thread.
BENCHMARK(BM_ReplaceAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoReplaceAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
