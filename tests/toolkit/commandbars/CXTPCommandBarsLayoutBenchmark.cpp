// Saving and loading a layout of N popup bars of 20 controls each, under
// Wine: the time per control should not grow with N.
#include "CArchive.h"
#include "CMemFile.h"
#include "CXTPCommandBarList.h"
#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CXTPControls.h"
#include "CXTPPopupBar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{

const int kControls = 20;

// Command bars with N context menus of 20 buttons.
CXTPCommandBars* NewCommandBars(int nBars)
{
    CXTPCommandBars* pBars = new CXTPCommandBars;
    for (int i = 0; i < nBars; ++i)
    {
        CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(pBars);
        pPopup->SetBarID(static_cast<UINT>(1000 + i));
        for (int j = 0; j < kControls; ++j)
        {
            CXTPControl* pControl = new CXTPControlButton;
            pControl->SetID(30000 + j);
            pControl->SetCaption("Command");
            pPopup->GetControls()->Append(pControl);
        }
        pBars->GetContextMenus()->Add(pPopup);
        pPopup->InternalRelease();
    }
    return pBars;
}

// The layout saved as the saving entry points do: into a memory file whose
// buffer is then taken as it is (a malloc block, the caller's to free).
BYTE* SaveToBuffer(CXTPCommandBars* pBars, UINT& nLength)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pBars->SaveLayout(ar, FALSE);
        ar.Close();
    }
    nLength = static_cast<UINT>(file.GetLength());
    return file.Detach();
}

std::vector<BYTE> Save(CXTPCommandBars* pBars)
{
    UINT nLength = 0;
    BYTE* pData = SaveToBuffer(pBars, nLength);
    std::vector<BYTE> data(pData, pData + nLength);
    std::free(pData);
    return data;
}

void BM_SaveLayout(benchmark::State& state)
{
    CXTPCommandBars* pBars = NewCommandBars(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        UINT nLength = 0;
        BYTE* pData = SaveToBuffer(pBars, nLength);
        benchmark::DoNotOptimize(pData);
        std::free(pData);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kControls);
    pBars->InternalRelease();
}

void BM_LoadLayout(benchmark::State& state)
{
    CXTPCommandBars* pBars = NewCommandBars(static_cast<int>(state.range(0)));
    std::vector<BYTE> data = Save(pBars);
    for (auto _ : state)
    {
        CMemFile file(data.data(), static_cast<UINT>(data.size()));
        CArchive ar(&file, CArchive::load);
        if (!pBars->LoadLayout(ar, TRUE))
            state.SkipWithError("the layout did not load");
        ar.Abort();
        file.Detach();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kControls);
    pBars->InternalRelease();
}

// The same load into command bars without context menus: the loaded bars
// are added instead of merged, so nothing live is freed meanwhile.
void BM_ParseLayout(benchmark::State& state)
{
    CXTPCommandBars* pBars = NewCommandBars(static_cast<int>(state.range(0)));
    std::vector<BYTE> data = Save(pBars);
    CXTPCommandBars* pEmpty = new CXTPCommandBars;
    for (auto _ : state)
    {
        CMemFile file(data.data(), static_cast<UINT>(data.size()));
        CArchive ar(&file, CArchive::load);
        state.PauseTiming();
        pEmpty->InternalRelease();
        pEmpty = new CXTPCommandBars;
        state.ResumeTiming();
        pEmpty->LoadLayout(ar, TRUE);
        ar.Abort();
        file.Detach();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kControls);
    pEmpty->InternalRelease();
    pBars->InternalRelease();
}

// No layout at all: every menu's 20 buttons replaced by 20 new ones, the
// allocation and freeing a merging load does besides reading.
void BM_ReplaceControls(benchmark::State& state)
{
    CXTPCommandBars* pBars = NewCommandBars(static_cast<int>(state.range(0)));
    CXTPContextMenuList* pMenus = pBars->GetContextMenus();
    for (auto _ : state)
    {
        for (int i = 0; i < pMenus->GetCount(); ++i)
        {
            CXTPControls* pControls = new CXTPControls;
            for (int j = 0; j < kControls; ++j)
            {
                CXTPControl* pControl = new CXTPControlButton;
                pControl->SetID(30000 + j);
                pControl->SetCaption("Command");
                pControls->Append(pControl);
            }
            pMenus->GetAt(i)->SetControls(pControls);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kControls);
    pBars->InternalRelease();
}

} // namespace

BENCHMARK(BM_ReplaceControls)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLayout)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLayout)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLayout)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
