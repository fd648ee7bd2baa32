/*
 * Checks that the rebar takes toolbars in as bands and gives them back. The fixture makes a hidden
 * popup parent, a rebar on it and two toolbars with bar IDs 100 and 101 and two buttons each. Each
 * test docks the first toolbar on a dock bar and sets its flags before handing it to the rebar.
 * One test adds both bars and expects band indices, band IDs, the new parent and the loss of dock
 * bar, flags and gripper, then removes one. The other puts a window procedure in front of the
 * rebar's that refuses insertion, and expects the toolbar unchanged.
 */
#include "CXTPControls.h"
#include "CXTPDockBar.h"
#include "CXTPReBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A hidden parent holding a rebar and two plain toolbars of two buttons.
class ReBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A WS_POPUP without WS_VISIBLE keeps the parent hidden for the whole test.
        parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 200, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(rebar.Create(CWnd::FromHandle(parent)));
        for (int i = 0; i < 2; i++)
        {
            bars[i] = std::make_unique<CXTPToolBar>();
            ASSERT_TRUE(bars[i]->CreateToolBar(WS_CHILD | WS_VISIBLE, CWnd::FromHandle(parent)));
            bars[i]->SetBarID(100 + i);
            bars[i]->SetShowGripper(TRUE);
            // Button IDs are 200 and 201 for the first bar and 202 and 203 for the second (200 + 2
            // * i and 201 + 2 * i).
            bars[i]->GetControls()->Append(NewButton(200 + 2 * i, "One"));
            bars[i]->GetControls()->Append(NewButton(201 + 2 * i, "Two"));
            ::SetWindowPos(bars[i]->GetSafeHwnd(), nullptr, 10, 120 + 30 * i, 80, 24, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    void TearDown() override
    {
        // A bar left null because a SetUp assertion returned early is skipped. The toolbars go
        // first, then the rebar, then the parent last.
        for (auto& bar : bars)
            if (bar)
                bar->DestroyWindow();
        rebar.DestroyWindow();
        ::DestroyWindow(parent);
    }

    // Reads the band's ID from the control itself with RB_GETBANDINFOA, so the check does not rest
    // on the rebar class's own records.
    UINT BandId(int nBand)
    {
        REBARBANDINFOA band = {};
        // The struct is zeroed first, so wID comes back 0 if the message fills nothing.
        band.cbSize = REBARBANDINFOA_V3_SIZE;
        band.fMask = RBBIM_ID;
        ::SendMessageA(rebar.GetSafeHwnd(), RB_GETBANDINFOA, static_cast<WPARAM>(nBand),
                       reinterpret_cast<LPARAM>(&band));
        return band.wID;
    }

    HWND parent = nullptr;
    CXTPReBar rebar;
    std::unique_ptr<CXTPToolBar> bars[2];
};

TEST_F(ReBar, BandsTakeTheBarIdsAndAreFoundAndRemoved)
{
    CXTPDockBar dock(nullptr);
    dock.DockCommandBar(bars[0].get());
    // Flag bits 0x1F are set so the test can see whether AddToolBar clears them.
    bars[0]->SetFlags(0x1F);
    ASSERT_TRUE(bars[0]->GetShowGripper());

    // A bar the rebar does not hold is reported as -1.
    EXPECT_EQ(rebar.FindBand(bars[0].get()), -1);
    ASSERT_TRUE(rebar.AddToolBar(bars[0].get(), CXTPReBar::kToolBarBandStyle));
    ASSERT_TRUE(rebar.AddToolBar(bars[1].get(), CXTPReBar::kToolBarBandStyle));
    EXPECT_EQ(rebar.GetBandCount(), 2);
    EXPECT_EQ(rebar.FindBand(bars[0].get()), 0);
    EXPECT_EQ(rebar.FindBand(bars[1].get()), 1);
    // Each band carries its toolbar's bar ID from SetUp.
    EXPECT_EQ(BandId(0), 100u);
    EXPECT_EQ(BandId(1), 101u);
    // Taken off its dock bar, its docking flags and gripper gone.
    EXPECT_FALSE(dock.Contains(bars[0].get()));
    EXPECT_EQ(bars[0]->GetDockBar(), nullptr);
    EXPECT_EQ(bars[0]->GetFlags() & 0x1F, 0u);
    EXPECT_FALSE(bars[0]->GetShowGripper());
    EXPECT_EQ(::GetParent(bars[0]->GetSafeHwnd()), rebar.GetSafeHwnd());

    // A removal that succeeds returns nonzero, and the other bar moves up to index 0. Removing the
    // same bar a second time returns -1.
    EXPECT_NE(rebar.RemoveToolBar(bars[0].get()), 0);
    EXPECT_EQ(rebar.FindBand(bars[0].get()), -1);
    EXPECT_EQ(rebar.FindBand(bars[1].get()), 0);
    EXPECT_EQ(rebar.RemoveToolBar(bars[0].get()), -1);
}

// The rebar's window procedure before the refusing one was put in front.
WNDPROC g_rebarProc = nullptr;

// Refuses both the ANSI and the wide band insertion by returning FALSE. Every other message goes
// on to the saved rebar procedure.
LRESULT CALLBACK RefuseBands(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == RB_INSERTBANDA || message == RB_INSERTBANDW)
        return FALSE;
    return ::CallWindowProcA(g_rebarProc, hWnd, message, wParam, lParam);
}

TEST_F(ReBar, ARefusedBandLeavesTheToolbarAsItWas)
{
    CXTPDockBar dock(nullptr);
    dock.DockCommandBar(bars[0].get());
    bars[0]->SetFlags(0x1F);
    RECT rcBefore;
    ::GetWindowRect(bars[0]->GetSafeHwnd(), &rcBefore);

    // The procedure is swapped only around AddToolBar and restored straight after it, so TearDown
    // destroys the rebar through its own procedure.
    g_rebarProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(rebar.GetSafeHwnd(), GWLP_WNDPROC,
                                                                reinterpret_cast<LONG_PTR>(RefuseBands)));
    EXPECT_FALSE(rebar.AddToolBar(bars[0].get(), CXTPReBar::kToolBarBandStyle));
    ::SetWindowLongPtrA(rebar.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_rebarProc));

    // After the refused insert, every step AddToolBar took must be undone, down to the window
    // rectangle taken before the call.
    EXPECT_EQ(rebar.GetBandCount(), 0);
    EXPECT_TRUE(dock.Contains(bars[0].get()));
    EXPECT_EQ(bars[0]->GetDockBar(), &dock);
    EXPECT_EQ(bars[0]->GetFlags() & 0x1F, 0x1Fu);
    EXPECT_TRUE(bars[0]->GetShowGripper());
    EXPECT_EQ(::GetParent(bars[0]->GetSafeHwnd()), parent);
    RECT rcAfter;
    ::GetWindowRect(bars[0]->GetSafeHwnd(), &rcAfter);
    EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter));
}

}  // namespace
