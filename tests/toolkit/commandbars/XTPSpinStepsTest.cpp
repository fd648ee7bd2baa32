/*
 * Tests the spin-button arithmetic of CXTPSpinSteps: how the step grows the longer a button is
 * held, and how Spin turns an edit box's text, a step and a direction into the next value.
 */
#include "XTPSpinSteps.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

TEST(XTPSpinStepsTest, StepGrowsWhileTheButtonIsHeld)
{
    // Each pair is a hold time in milliseconds and its step: 1 below 2048, 5 from 2048 through
    // 5119, and 20 from 5120 on, with no larger step even after ten minutes.
    const struct
    {
        long long nElapsedMs;
        int nStep;
    } cases[] = {{0, 1}, {530, 1}, {2047, 1}, {2048, 5}, {5119, 5}, {5120, 20}, {600000, 20}};
    for (const auto& c : cases)
    {
        // The elapsed time names the failing case in the test output.
        SCOPED_TRACE(std::to_string(c.nElapsedMs));
        EXPECT_EQ(CXTPSpinSteps::StepForElapsed(c.nElapsedMs), c.nStep);
    }
}

TEST(XTPSpinStepsTest, SpinAddsAndSnapsToTheStep)
{
    // Spin adds step times direction to the parsed text, then moves on one at a time to the next
    // multiple of the step in the same direction, as in 7 + 5 = 12, then 15.
    const struct
    {
        const char* lpszText;
        int nStep;
        int nDirection;
        int nResult;
    } cases[] = {
        {"7", 5, -1, 0},       // 2, then 1, 0
        {"7", 5, +1, 15},      // 12, then 13, 14, 15
        {"7", 1, +1, 8},
        {"-7", 5, -1, -15},
        {"-3", 5, +1, 5},
        {"40", 20, +1, 60},
        {"  42x", 20, +1, 80},
        {"abc", 1, +1, 1},     // other text starts from 0
        {"", 1, -1, -1},
        {"2147483647", 1, +1, INT_MAX},
        {"2147483647", 20, +1, INT_MAX},
        {"-2147483648", 1, -1, INT_MIN},
        {"99999999999", 1, +1, INT_MAX},
        {"99999999999", 1, -1, INT_MAX},
        {"-99999999999999999999999", 5, +1, INT_MIN},
        {"2147483646", 1, +1, INT_MAX},
    };
    // The text is parsed leniently, so leading spaces and trailing junk in "  42x" still give 42,
    // 42 + 20 = 62, then 80; results stop at INT_MAX and INT_MIN rather than wrapping.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.lpszText) + " step " + std::to_string(c.nStep));
        EXPECT_EQ(CXTPSpinSteps::Spin(c.lpszText, c.nStep, c.nDirection), c.nResult);
    }
}

}  // namespace
