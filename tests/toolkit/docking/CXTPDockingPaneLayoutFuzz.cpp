// The stored docking layout under mutation, through the manager's LoadState
// over an archive: a bounded number of inputs from a fixed seed, under
// Wine. Every input ends in a refusal or a layout that lays out and paints,
// never in a crash or a hang. Before each load the input is written beside
// the program (docking-fuzz-input.bin) to be replayed.
#include "ByteMutator.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include "CArchive.h"
#include "CMemFile.h"
#include "CXTPPropExchangeArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

typedef std::vector<std::uint8_t> CBytes;

CBytes SaveStateBytes(CXTPDockingPaneManager& manager)
{
    return StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        EXPECT_TRUE(manager.SaveState(&px));
    });
}

BOOL LoadStateBytes(CXTPDockingPaneManager& manager, const CBytes& bytes)
{
    BOOL bLoaded = FALSE;
    LoadBytes(bytes, [&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        bLoaded = manager.LoadState(&px);
    });
    return bLoaded;
}

}  // namespace

TEST(DockingPaneLayoutFuzz, MutatedLayoutsAreRefusedOrLoadWithoutHarm)
{
    GetTestThread();
    auto pFrame = std::make_unique<CDockingTestFrame>();
    ASSERT_TRUE(pFrame->Build(CRect(20, 20, 820, 620)));
    PumpUntilIdle();
    CXTPDockingPaneManager& manager = pFrame->m_paneManager;
    // The application's arrangement; one with a pane hidden (auto-hidden
    // at the bottom) and one with a pane floating.
    std::vector<CBytes> seeds = {SaveStateBytes(manager)};
    manager.FindPane(703)->Hide();
    PumpUntilIdle();
    seeds.push_back(SaveStateBytes(manager));
    manager.FloatPane(manager.FindPane(702), CRect(100, 100, 300, 260));
    PumpUntilIdle();
    seeds.push_back(SaveStateBytes(manager));

    CByteMutator::Run(
        seeds, 1500, "mutated docking layout", "docking-fuzz-input.bin",
        [&](const CBytes& input, unsigned) {
            if (!LoadStateBytes(manager, input))
                return FALSE;
            pFrame->RecalcLayout();
            ::RedrawWindow(pFrame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            PumpUntilIdle();
            return TRUE;
        },
        [&](const CBytes& seed) { EXPECT_TRUE(LoadStateBytes(manager, seed)); });
    pFrame->DestroyWindow();
    pFrame.reset();
    PumpUntilIdle();
}
