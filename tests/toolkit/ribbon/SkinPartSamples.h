#pragma once

// Reading pixels drawn from the test look: part k of image i (its place in
// the generator's table) is flat RGB(i, k, 0x5A), so a sampled pixel names
// the image and part that were drawn there.

#include "SkinImageTable.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace skin_samples
{
// What a test canvas holds where nothing was drawn.
constexpr COLORREF kBackground = RGB(1, 2, 3);

// The colour of part k of the named image in the test look.
inline COLORREF Part(const char* lpszName, int k)
{
    const int i = skin::FindImage(lpszName);
    EXPECT_GE(i, 0) << lpszName;
    return static_cast<COLORREF>(skin::TestColor(i, k));
}

// "IMAGE part k" for a colour of the test look, "nothing" for the canvas's
// background, else the colour's value.
inline std::string Describe(COLORREF clr)
{
    if (clr == kBackground)
        return "nothing";
    if (GetBValue(clr) == 0x5A && GetRValue(clr) < skin::kImageCount)
        return std::string(skin::kImages[GetRValue(clr)].name) + " part " + std::to_string(GetGValue(clr));
    char sz[32];
    std::snprintf(sz, sizeof(sz), "RGB(%d, %d, %d)", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return sz;
}
}  // namespace skin_samples

#define EXPECT_PART(actual, expected) EXPECT_EQ(skin_samples::Describe(actual), skin_samples::Describe(expected))
