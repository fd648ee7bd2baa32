#include "CXTPSplitDragTracker.h"
#include "CommonTestHelpers.h"

#include <gtest/gtest.h>

TEST(CXTPSplitDragTracker, DrawingTwiceLeavesNoTrace)
{
    for (BOOL bSolid : {TRUE, FALSE})
    {
        CTestCanvas canvas(16, 16, RGB(0x20, 0x40, 0x60));
        CXTPSplitDragTracker tracker(bSolid);
        tracker.DrawTrackerRect(CRect(2, 2, 10, 10));  // no DC: nothing
        tracker.m_pTrackingDC = canvas.GetDC();
        tracker.DrawTrackerRect(CRect(2, 2, 10, 10));
        // The halftone inverts every other pixel.
        EXPECT_EQ(canvas.Pixel(3, 2), RGB(0xDF, 0xBF, 0x9F)) << bSolid;
        EXPECT_EQ(canvas.Pixel(2, 2), bSolid ? RGB(0xDF, 0xBF, 0x9F) : RGB(0x20, 0x40, 0x60)) << bSolid;
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(0x20, 0x40, 0x60));
        tracker.DrawTrackerRect(CRect(2, 2, 10, 10));
        EXPECT_EQ(canvas.Pixel(3, 2), RGB(0x20, 0x40, 0x60)) << bSolid;
    }
}
