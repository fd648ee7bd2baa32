/*
 * Checks CXTPImageManagerIcon and CXTPImageManagerIconSet. The tests cover how an icon's state
 * images fall back on each other, and the faded, disabled and shadow images derived from the
 * normal image for both masked icons and 32-bit alpha bitmaps. They also cover clipped drawing,
 * drawing through alpha and in one colour, lookup by width within a set, and storing and loading
 * through CArchive, including an old schema and damaged records. Pictures come from the helpers
 * below, and pixels are read back from a white canvas.
 */
#include "CXTPColorTable.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIconSet.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"
#include "XTPBitmapFunctions.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// An icon that holds a reference of its own for the test.
struct IconHolder
{
    // The icon is created with a reference that the destructor gives back through InternalRelease,
    // so each test frees its icon even when an ASSERT returns early.
    CXTPImageManagerIcon* pIcon;
    // The width defaults to 16 and the height is 16, with no owning icon set.
    explicit IconHolder(int nWidth = 16) : pIcon(new CXTPImageManagerIcon(1, nWidth, 16, static_cast<CXTPImageManagerIconSet*>(nullptr))) {}
    ~IconHolder() { pIcon->InternalRelease(); }
    CXTPImageManagerIcon* operator->() { return pIcon; }
};

// A 16 x 16 icon: black on the left half, mid-grey on the right, with a
// transparent last column.
HICON GreyIcon()
{
    // The second lambda is the mask, and it is false only for column 15.
    return MakeIcon(16, 16, [](int x, int) { return x < 8 ? RGB(0, 0, 0) : RGB(128, 128, 128); },
                    [](int x, int) { return x < 15; });
}

// A 16 x 16 alpha bitmap: opaque black, except a half-transparent row 8.
HBITMAP BlackAlphaBitmap()
{
    // The top byte is the alpha: 0x80 on row 8 and 0xFF everywhere else, with black colour
    // channels.
    return MakeAlphaBitmap(16, 16, [](int, int y) { return y == 8 ? 0x80000000u : 0xFF000000u; });
}

// The pixel (x, y) of an image drawn alone onto white.
COLORREF DrawnPixel(CXTPImageManagerIcon* pIcon, CXTPStateImage& image, int x, int y)
{
    // A fresh canvas per call, so earlier draws never show through.
    CTestCanvas canvas(16, 16);
    pIcon->Draw(canvas.GetDC(), 0, 0, image);
    return canvas.Pixel(x, y);
}

} // namespace

TEST(CXTPImageManagerIcon, StatesFallBackToHotAndNormal)
{
    IconHolder icon;
    CXTPStateImage normal, hot;
    normal.AdoptIcon(GreyIcon());
    hot.AdoptIcon(GreyIcon());
    icon->SetNormalImage(normal);
    icon->SetHotImage(hot);
    EXPECT_EQ(icon->GetCheckedImage().GetIcon(), icon->GetHotImage().GetIcon());
    EXPECT_EQ(icon->GetPressedImage().GetIcon(), icon->GetHotImage().GetIcon());
    EXPECT_NE(icon->GetHotImage().GetIcon(), icon->GetNormalImage().GetIcon());
    // Asking for state 7 yields the normal image itself, while xtpImageHot yields the hot image.
    EXPECT_EQ(&icon->GetImage(7), &icon->GetNormalImage());
    EXPECT_EQ(&icon->GetImage(xtpImageHot), &icon->GetHotImage());
    EXPECT_EQ(icon->GetWidth(), 16);
    EXPECT_FALSE(icon->IsAlphaIcon());
    EXPECT_FALSE(icon->HasDisabledImage());
    // GetDisabledImage(FALSE) only returns what already exists; with TRUE it creates the disabled
    // image, which HasDisabledImage then reports.
    EXPECT_FALSE(icon->GetDisabledImage(FALSE).GetIcon());
    EXPECT_TRUE(icon->GetDisabledImage(TRUE).GetIcon());
    EXPECT_TRUE(icon->HasDisabledImage());
    // The setters store copies, not the caller's handles.
    EXPECT_NE(icon->GetNormalImage().GetIcon(), normal.GetIcon());
}

TEST(CXTPImageManagerIcon, GeneratedImagesOfAnIcon)
{
    IconHolder icon;
    CXTPStateImage normal;
    normal.AdoptIcon(GreyIcon());
    icon->SetNormalImage(normal);

    // Expected pixels: faded black draws as 76 grey; disabled keeps black and turns the 128 grey
    // into 180; the transparent column 15 stays white in each image.
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetFadedImage(), 2, 2), RGB(76, 76, 76));
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetFadedImage(), 15, 2), kWhite);
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetDisabledImage(), 10, 2), RGB(180, 180, 180));
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetDisabledImage(), 2, 2), RGB(0, 0, 0));
    // The shadow is colour 31 of the colour table with each channel scaled by 0.75.
    COLORREF clr = GetColorTable()->GetColor(31);
    COLORREF clrShadow = RGB(GetRValue(clr) * 0.75, GetGValue(clr) * 0.75, GetBValue(clr) * 0.75);
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetShadowImage(), 2, 2), clrShadow);
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetShadowImage(), 15, 2), kWhite);

    // A setter drops the generated images; the next request makes them anew.
    icon->SetHotImage(CXTPStateImage());
    EXPECT_FALSE(icon->HasDisabledImage());
    EXPECT_NE(icon->GetFadedImage().GetIcon(), nullptr);

    icon->ClearDerivedImages();
    // With a fresh disabled image built from white and blue, the black pixel at (2, 2) draws blue.
    icon->CreateDisabledImage(RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0xFF));
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetDisabledImage(), 2, 2), RGB(0, 0, 0xFF));
}

TEST(CXTPImageManagerIcon, GeneratedImagesOfAnAlphaBitmap)
{
    IconHolder icon;
    CXTPStateImage normal;
    normal.AdoptBitmap(BlackAlphaBitmap());
    icon->SetNormalImage(normal);
    ASSERT_TRUE(icon->IsAlphaIcon());

    // Faded black is 76 whatever the alpha; drawn over white at alpha 128
    // the premultiplied pixel blends with the background.
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetFadedImage(), 2, 2), RGB(76, 76, 76));
    // At alpha 128, premultiplied black leaves the white background at 255 * (255 - 128) / 255 =
    // 127, allowed to be off by one.
    COLORREF clrBlended = DrawnPixel(icon.pIcon, icon->GetNormalImage(), 2, 8);
    EXPECT_NEAR(GetRValue(clrBlended), 127, 1);
    EXPECT_EQ(DrawnPixel(icon.pIcon, icon->GetDisabledImage(), 2, 2), RGB(0, 0, 0));

    std::vector<BYTE> bits;
    CSize size;
    // The index 8 * 16 * 4 + 3 is the fourth byte of the first pixel of row 8 (16 pixels of 4
    // bytes per row), where the half-transparent 0x80 alpha was set.
    ASSERT_TRUE(GetBitmapBits32(icon->GetShadowImage().GetBitmap(), bits, size));
    EXPECT_EQ(bits[8 * 16 * 4 + 3], 0x80);  // the shadow keeps the outline
}

TEST(CXTPImageManagerIcon, AlphaBitmapRowsAboveTheTopAreCut)
{
    IconHolder icon;
    CXTPStateImage normal;
    // Rows 0..3 are blue and rows 4..15 green.
    normal.AdoptBitmap(MakeAlphaBitmap(16, 16, [](int, int y) { return y < 4 ? 0xFF0000FFu : 0xFF00FF00u; }));
    icon->SetNormalImage(normal);
    CTestCanvas canvas(16, 16);
    // Drawn four rows up, image row 4 lands on canvas row 0 and image row 15 on row 11, so row 12
    // stays white.
    icon->Draw(canvas.GetDC(), 0, -4, icon->GetNormalImage());
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0xFF, 0));
    EXPECT_EQ(canvas.Pixel(0, 11), RGB(0, 0xFF, 0));
    EXPECT_EQ(canvas.Pixel(0, 12), kWhite);
    // An image drawn wholly above the canvas must be cut to nothing without failing.
    icon->Draw(canvas.GetDC(), 0, -20, icon->GetNormalImage());
}

TEST(CXTPImageManagerIcon, DrawsThroughAlphaAndInOneColour)
{
    IconHolder icon;
    CXTPStateImage normal;
    normal.AdoptIcon(GreyIcon());
    icon->SetNormalImage(normal);
    icon->SetDrawThroughAlpha(TRUE);
    CTestCanvas canvas(16, 16);
    // Drawn through alpha, black stays black and the masked-out column stays white.
    icon->DrawNormal(canvas.GetDC(), 0, 0);
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(15, 2), kWhite);

    CTestCanvas mono(16, 16);
    // With red as the colour, every opaque pixel turns red and the transparent column is left
    // alone.
    icon->DrawMonochrome(mono.GetDC(), CPoint(0, 0), CSize(), icon->GetNormalImage(), RGB(0xFF, 0, 0));
    EXPECT_EQ(mono.Pixel(2, 2), RGB(0xFF, 0, 0));
    EXPECT_EQ(mono.Pixel(15, 2), kWhite);
}

TEST(CXTPImageManagerIconSet, FindsIconsByWidth)
{
    // The set is created with new and given back with InternalRelease at the end; its icons are 16
    // and 32 wide.
    auto pSet = new CXTPImageManagerIconSet(7, nullptr);
    CXTPImageManagerIcon* p16 = pSet->GetOrCreateIcon(16);
    CXTPImageManagerIcon* p32 = pSet->GetOrCreateIcon(32);
    struct Case
    {
        UINT nWidth;
        BOOL bNearest;
        CXTPImageManagerIcon* pExpected;
    };
    // Each case is a width, whether the nearest width may be taken, and the icon expected: 20
    // finds 16 only when nearest is allowed, and 30 with nearest finds 32.
    const Case cases[] = {
        {16, FALSE, p16}, {20, TRUE, p16}, {20, FALSE, nullptr}, {0, FALSE, p16}, {1, FALSE, p32}, {30, TRUE, p32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pSet->GetIcon(c.nWidth, c.bNearest), c.pExpected) << c.nWidth;

    // A removed icon is skipped when choosing the smallest, but it still matches its exact width
    // until RefreshIcons drops it.
    p16->SetRemoved(TRUE);
    EXPECT_EQ(pSet->GetIcon(0), p32);   // the smallest live icon
    EXPECT_EQ(pSet->GetIcon(16), p16);  // an exact width is found anyway
    pSet->RefreshIcons();
    EXPECT_EQ(pSet->GetIcon(16, FALSE), nullptr);
    pSet->RemoveAll();
    EXPECT_EQ(pSet->GetIcon(16), nullptr);
    pSet->InternalRelease();
}

TEST(CXTPImageManagerIcon, StoredAndLoadedIconsKeepTheirPictures)
{
    IconHolder icon;
    CXTPStateImage normal, hot, pressed;
    normal.AdoptIcon(GreyIcon());
    hot.AdoptBitmap(BlackAlphaBitmap());
    pressed.AdoptIcon(GreyIcon());
    icon->SetNormalImage(normal);
    icon->SetHotImage(hot);
    icon->SetPressedImage(pressed);
    // StoreBytes runs Serialize into a storing archive and gives back the bytes; LoadBytes reads
    // them back and reports the archive exception cause, none on success.
    Bytes bytes = StoreBytes([&](CArchive& ar) { icon->Serialize(ar); });

    IconHolder loaded;
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException::none);
    EXPECT_EQ(loaded->GetHeight(), 16);
    // An icon comes back as an icon (its alpha, if any, is lost); an alpha
    // bitmap keeps its alpha.
    ASSERT_TRUE(loaded->GetNormalImage().GetIcon());
    EXPECT_EQ(DrawnPixel(loaded.pIcon, loaded->GetNormalImage(), 10, 3), RGB(128, 128, 128));
    EXPECT_EQ(DrawnPixel(loaded.pIcon, loaded->GetNormalImage(), 15, 3), kWhite);
    ASSERT_TRUE(loaded->GetHotImage().IsAlpha());
    std::vector<BYTE> bits;
    CSize size;
    ASSERT_TRUE(GetBitmapBits32(loaded->GetHotImage().GetBitmap(), bits, size));
    EXPECT_EQ(bits[8 * 16 * 4 + 3], 0x80);
    EXPECT_TRUE(loaded->GetPressedImage().GetIcon());
    EXPECT_TRUE(loaded->GetCheckedImage().IsAlpha());  // none stored: falls back to hot
}

TEST(CXTPImageManagerIcon, OldSchemaReadsOnlyNormalDisabledAndHot)
{
    IconHolder icon;
    CXTPStateImage normal;
    normal.AdoptIcon(GreyIcon());
    icon->SetNormalImage(normal);
    Bytes stored = StoreBytes([&](CArchive& ar) { icon->Serialize(ar); });
    // Schema 7, and the two records of checked and pressed left out.
    stored[4] = 7;
    // Each of the two dropped records is 4 bytes, so 8 come off the end.
    Bytes old(stored.begin(), stored.end() - 4 * 2);
    // A trailing marker byte: reading it back as 0x5A shows that the old-schema reader stopped
    // exactly at the end of its records.
    old.push_back(0x5A);

    IconHolder loaded;
    BYTE next = 0;
    ASSERT_EQ(LoadBytes(old, [&](CArchive& ar) {
                  loaded->Serialize(ar);
                  ar >> next;
              }),
              CArchiveException::none);
    EXPECT_EQ(next, 0x5A);
    EXPECT_TRUE(loaded->GetNormalImage().GetIcon());
}

TEST(CXTPImageManagerIcon, DamagedRecordsAreRefusedWithoutACrash)
{
    IconHolder icon;
    CXTPStateImage normal;
    normal.AdoptBitmap(BlackAlphaBitmap());
    icon->SetNormalImage(normal);
    Bytes stored = StoreBytes([&](CArchive& ar) { icon->Serialize(ar); });
    // After height and schema: the info count (2 bytes), then the header.
    const size_t nHeader = 8 + 2;
    struct Case
    {
        const char* what;
        size_t nOffset;
        BYTE value;
    };
    // Each case changes one byte of the stored alpha bitmap, and the load must end with an archive
    // error rather than succeed; offset 9 is the second byte of the info count.
    const Case cases[] = {
        {"bit count 64", nHeader + 14, 64},
        {"width beyond the limit", nHeader + 7, 0x40},
        {"pixel count beyond the stream", nHeader + 52 + 1, 0xF0},
        {"info count beyond the stream", 9, 0x7F},
    };
    for (const Case& c : cases)
    {
        Bytes damaged = stored;
        // A fresh copy per case, so only one byte differs from the valid record.
        damaged[c.nOffset] = c.value;
        IconHolder loaded;
        EXPECT_NE(LoadBytes(damaged, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException::none) << c.what;
    }
    // A header that claims a larger image than the pixels it has: only the
    // stored bytes are copied.
    Bytes shortImage = stored;
    shortImage[nHeader + 20] = 0xFF;
    shortImage[nHeader + 21] = 0xFF;
    IconHolder loaded;
    EXPECT_EQ(LoadBytes(shortImage, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException::none);
    EXPECT_TRUE(loaded->GetNormalImage().IsAlpha());
}
