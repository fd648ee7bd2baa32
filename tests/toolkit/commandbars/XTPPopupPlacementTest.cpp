#include "XTPPopupPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Text(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

// Two monitors side by side: the left one has a taskbar of 30 pixels at its
// bottom; the work areas end 5 pixels higher for the popups.
const CRect kWorkA(0, 0, 1280, 994);
const CRect kMonitorA(0, 0, 1280, 1024);
const CRect kWorkB(1280, 0, 2560, 1024);
const CRect kMonitorB(1280, 0, 2560, 1024);

struct Case
{
    const char* lpszName;
    CRect rcWork;
    CRect rcMonitor;
    CRect rcExclude;
    CPoint ptPopup;
    int nFlags;
    BOOL bCover;
    CSize size;
    CRect expected;
    int nFlagsAfter;
    BOOL bScroll;
};

TEST(PopupPlacementTest, PopupsFlipShiftAndScrollAtTheEdgesOfTheWorkArea)
{
    const int D = XTPPopupPlacement::flagDropDown;
    const int L = XTPPopupPlacement::flagLeft;
    const Case cases[] = {
        // A menu of the menu bar drops below its item, left-aligned.
        {"below the item", kWorkA, kMonitorA, CRect(100, 20, 140, 40), CPoint(100, 40), D, FALSE, CSize(150, 200),
         CRect(100, 40, 250, 240), D, FALSE},
        // Near the bottom it opens above the item.
        {"above near the bottom", kWorkA, kMonitorA, CRect(100, 900, 140, 920), CPoint(100, 920), D, FALSE,
         CSize(150, 200), CRect(100, 700, 250, 900), D, FALSE},
        // Fitting neither below nor above: it scrolls on the larger side.
        {"scrolls below", kWorkA, kMonitorA, CRect(100, 300, 140, 320), CPoint(100, 320), D, FALSE, CSize(150, 900),
         CRect(100, 320, 250, 989), D, TRUE},
        {"scrolls above", kWorkA, kMonitorA, CRect(100, 700, 140, 720), CPoint(100, 720), D, FALSE, CSize(150, 900),
         CRect(100, 0, 250, 700), D, TRUE},
        // With covering allowed it opens beside the item instead.
        {"covers beside", kWorkA, kMonitorA, CRect(100, 300, 140, 320), CPoint(100, 320), D, TRUE, CSize(150, 900),
         CRect(140, 89, 290, 989), 0, FALSE},
        // A submenu opens to the right of its item, tops aligned.
        {"submenu right", kWorkA, kMonitorA, CRect(100, 50, 250, 70), CPoint(250, 50), 0, FALSE, CSize(120, 100),
         CRect(250, 50, 370, 150), 0, FALSE},
        // Near the right edge it flips to the left of its item.
        {"submenu flips left", kWorkA, kMonitorA, CRect(1100, 50, 1250, 70), CPoint(1250, 50), 0, FALSE,
         CSize(120, 100), CRect(980, 50, 1100, 150), L, FALSE},
        // A right-to-left submenu opens to the left; at the left edge it flips back.
        {"rtl submenu", kWorkA, kMonitorA, CRect(300, 50, 450, 70), CPoint(450, 50), L, FALSE, CSize(120, 100),
         CRect(180, 50, 300, 150), L, FALSE},
        {"rtl submenu flips right", kWorkA, kMonitorA, CRect(30, 50, 180, 70), CPoint(180, 50), L, FALSE,
         CSize(120, 100), CRect(180, 50, 300, 150), 0, FALSE},
        // A submenu near the bottom moves up to end at the work bottom.
        {"submenu near the bottom", kWorkA, kMonitorA, CRect(100, 950, 250, 970), CPoint(250, 950), 0, FALSE,
         CSize(120, 100), CRect(250, 889, 370, 989), 0, FALSE},
        // Right-aligned below the control (flags 3).
        {"right-aligned drop-down", kWorkA, kMonitorA, CRect(400, 20, 440, 40), CPoint(400, 40), D | L, FALSE,
         CSize(150, 100), CRect(290, 40, 440, 140), D | L, FALSE},
        // A context menu at a point in the lower half opens upwards.
        {"context menu bottom right", kWorkA, kMonitorA, CRect(), CPoint(1250, 950), D, FALSE, CSize(150, 200),
         CRect(1130, 750, 1280, 950), D, FALSE},
        {"context menu", kWorkA, kMonitorA, CRect(), CPoint(200, 200), D, FALSE, CSize(150, 200),
         CRect(200, 200, 350, 400), D, FALSE},
        {"context menu to the left", kWorkA, kMonitorA, CRect(), CPoint(200, 200), D | L, FALSE, CSize(150, 200),
         CRect(50, 200, 200, 400), D | L, FALSE},
        // Over the taskbar the monitor's area serves as the work area.
        {"context menu over the taskbar", kWorkA, kMonitorA, CRect(), CPoint(200, 1010), D, FALSE, CSize(150, 100),
         CRect(200, 910, 350, 1010), D, FALSE},
        // On the second monitor its own work area counts.
        {"second monitor", kWorkB, kMonitorB, CRect(2500, 20, 2540, 40), CPoint(2500, 40), D, FALSE, CSize(150, 200),
         CRect(2410, 40, 2560, 240), D | L, FALSE},
        {"second monitor left edge", kWorkB, kMonitorB, CRect(1300, 50, 1400, 70), CPoint(1300, 50), L, FALSE,
         CSize(120, 100), CRect(1400, 50, 1520, 150), 0, FALSE},
    };
    for (const Case& c : cases)
    {
        XTPPopupPlacement placement;
        placement.rcWork = c.rcWork;
        placement.rcMonitor = c.rcMonitor;
        placement.rcExclude = c.rcExclude;
        placement.rcExcludeBeside = CRect(c.rcExclude.left, c.rcExclude.top, c.rcExclude.right, c.rcExclude.bottom);
        placement.ptPopup = c.ptPopup;
        placement.nFlags = c.nFlags;
        placement.bCover = c.bCover;
        const CRect rc = XTPCalcPopupRect(placement, c.size);
        EXPECT_EQ(Text(rc), Text(c.expected)) << c.lpszName;
        EXPECT_EQ(placement.nFlags, c.nFlagsAfter) << c.lpszName;
        EXPECT_EQ(placement.bScroll, c.bScroll) << c.lpszName;
        EXPECT_EQ(placement.ptPopup, rc.TopLeft()) << c.lpszName;
    }
}

TEST(PopupPlacementTest, ACoveringMenuTallerThanTheScreenAsksForALayoutAgain)
{
    XTPPopupPlacement placement;
    placement.rcWork = kWorkA;
    placement.rcMonitor = kMonitorA;
    placement.rcExclude = CRect(100, 50, 250, 70);
    placement.rcExcludeBeside = placement.rcExclude;
    placement.ptPopup = CPoint(250, 50);
    placement.bCover = TRUE;
    const CRect rc = XTPCalcPopupRect(placement, CSize(120, 2000));
    EXPECT_TRUE(placement.bRelayout);
    EXPECT_FALSE(placement.bScroll);
    EXPECT_EQ(rc.top, 0);
}

} // namespace
