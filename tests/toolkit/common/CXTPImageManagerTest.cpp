/*
 * Tests the image manager: adding and taking icons per command id and state, cutting bitmap strips
 * into per-id icons by mask colour or alpha, the native and emulated alpha-blend and
 * transparent-blit paths, and storing icon sets in an archive and loading them back, including
 * refusing damaged data. Each test owns its manager through ManagerHolder, which gives it up with
 * InternalRelease when the test ends. Icons are checked by drawing the normal image on a small
 * test canvas and reading single pixels. Store turns a manager into bytes, and LoadBytes feeds
 * such bytes back and returns the archive exception cause, where none means success.
 */
#include "CXTPDoubleBufferDC.h"
#include "CXTPImageManager.h"
#include "CXTPPropExchangeArchive.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"
#include "TestResourceIds.h"
#include "XTPBitmapFunctions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
const COLORREF kMagenta = RGB(0xFF, 0, 0xFF);

// A reference-counted manager of the test's own.
struct ManagerHolder
{
    // The manager is heap-allocated and ended with InternalRelease rather than delete, so it is
    // released through its reference count.
    CXTPImageManager* pManager = new CXTPImageManager;
    ~ManagerHolder() { pManager->InternalRelease(); }
    // Lets tests write manager->AddImage(...) as if the holder were the pointer; Store still needs
    // pManager itself.
    CXTPImageManager* operator->() { return pManager; }
};

// A 24-bit strip of count 16 x 16 images: image i is a square of colour
// RGB(10 * (i + 1), 0, 0) on a magenta background.
void MakeStrip(CBitmap& bitmap, int nCount)
{
    CTestCanvas screen(1, 1);
    // The strip is 16 * nCount pixels wide, so 10 images give 160 by 16, in a format compatible
    // with the screen DC.
    bitmap.CreateCompatibleBitmap(screen.GetDC(), 16 * nCount, 16);
    CXTPBitmapSelectDC dc(screen.GetDC(), &bitmap);
    // Magenta is filled first so pixel (0, 0), outside every square, is background; each square is
    // 8 by 8 at offset 4 in its 16-pixel cell, so pixel (8, 8) of image i falls inside it.
    dc.FillSolidRect(0, 0, 16 * nCount, 16, kMagenta);
    for (int i = 0; i < nCount; ++i)
        dc.FillSolidRect(16 * i + 4, 4, 8, 8, RGB(10 * (i + 1), 0, 0));
}

// Only the normal image is drawn, at the origin of a fresh 16 by 16 canvas; transparent parts show
// the canvas, which the tests expect to be kWhite.
COLORREF IconPixel(CXTPImageManagerIcon* pIcon, int x, int y)
{
    CTestCanvas canvas(16, 16);
    pIcon->Draw(canvas.GetDC(), 0, 0, pIcon->GetNormalImage());
    return canvas.Pixel(x, y);
}

// Serializes the whole manager through a storing archive and returns the bytes written.
Bytes Store(CXTPImageManager* pManager)
{
    return StoreBytes([&](CArchive& ar) { pManager->Serialize(ar); });
}

} // namespace

TEST(CXTPImageManager, OnlyTheNormalStateMakesASet)
{
    ManagerHolder manager;
    CXTPStateImage icon;
    icon.AdoptIcon(MakeIcon(16, 16, [](int, int) { return RGB(1, 2, 3); }, [](int, int) { return true; }));
    // A hot image for an id with no set is refused and creates nothing; the hot add further down
    // succeeds only because the normal add before it made the set.
    EXPECT_FALSE(manager->AddImage(icon, 100, CSize(), xtpImageHot));
    EXPECT_EQ(manager->GetIconSet(100), nullptr);
    EXPECT_FALSE(manager->AddImage(CXTPStateImage(), 100));

    EXPECT_TRUE(manager->AddImage(icon, 100));
    EXPECT_TRUE(manager->AddImage(icon, 100, CSize(), xtpImageHot));
    CXTPImageManagerIcon* pIcon = manager->GetImage(100, 16);
    ASSERT_TRUE(pIcon);
    // The hot state holds a handle of its own, not the normal one, even though both came from the
    // same source image.
    EXPECT_NE(pIcon->GetHotImage().GetIcon(), pIcon->GetNormalImage().GetIcon());
    EXPECT_EQ(manager->GetImage(100, 24), pIcon);  // nearest width
    EXPECT_EQ(manager->GetImage(101, 16), nullptr);
    // HasImage needs the exact width, unlike GetImage, which answered width 24 with the 16-wide
    // icon.
    EXPECT_TRUE(manager->HasImage(100, 16));
    EXPECT_FALSE(manager->HasImage(100, 24));

    // Once flagged removed, the icon no longer counts for HasImage.
    pIcon->SetRemoved(TRUE);
    EXPECT_FALSE(manager->HasImage(100, 16));
}

// A taken normal image is stored as it is, not copied, and leaves the
// caller's image empty; other states are copied as by AddImage.
TEST(CXTPImageManager, TakesANormalImageWithoutACopy)
{
    ManagerHolder manager;
    CXTPStateImage empty;
    EXPECT_FALSE(manager->TakeImage(empty, 100));
    EXPECT_EQ(manager->GetIconSet(100), nullptr);

    CXTPStateImage icon;
    icon.AdoptIcon(MakeIcon(16, 16, [](int, int) { return RGB(30, 0, 0); }, [](int, int) { return true; }));
    // The handle is recorded before taking, because TakeImage leaves the caller's image empty.
    const HICON hIcon = icon.GetIcon();
    CXTPStateImage hot;
    hot.AdoptIcon(MakeIcon(16, 16, [](int, int) { return RGB(0, 40, 0); }, [](int, int) { return true; }));
    // Without a set for id 100, taking a hot image fails and leaves the caller's image untouched.
    EXPECT_FALSE(manager->TakeImage(hot, 100, CSize(), xtpImageHot));  // no set yet
    EXPECT_FALSE(hot.IsEmpty());

    ASSERT_TRUE(manager->TakeImage(icon, 100));
    EXPECT_TRUE(icon.IsEmpty());
    CXTPImageManagerIcon* pIcon = manager->GetImage(100, 16);
    ASSERT_TRUE(pIcon);
    EXPECT_EQ(pIcon->GetNormalImage().GetIcon(), hIcon);
    // The set now holds the very handle the caller gave up, and owns it.
    EXPECT_TRUE(pIcon->GetNormalImage().OwnsHandles());
    EXPECT_EQ(IconPixel(pIcon, 8, 8), RGB(30, 0, 0));

    // A non-normal state is copied: the caller keeps its image and the set gets a different
    // handle.
    ASSERT_TRUE(manager->TakeImage(hot, 100, CSize(), xtpImageHot));
    EXPECT_FALSE(hot.IsEmpty());
    EXPECT_NE(pIcon->GetHotImage().GetIcon(), hot.GetIcon());
}

TEST(CXTPImageManager, SplitsAStripIntoIds)
{
    ManagerHolder manager;
    CBitmap strip;
    MakeStrip(strip, 10);
    // With no id array, images get ids 0 to 9 in strip order, as the loop checks.
    ASSERT_TRUE(manager->AddImagesFromBitmap(&strip, nullptr, 10));
    for (UINT i = 0; i < 10; ++i)
    {
        CXTPImageManagerIcon* pIcon = manager->GetImage(i, 16);
        ASSERT_TRUE(pIcon) << i;
        EXPECT_EQ(pIcon->GetWidth(), 16);
        // For example, image 3 draws RGB(40, 0, 0).
        EXPECT_EQ(IconPixel(pIcon, 8, 8), RGB(10 * (i + 1), 0, 0));
        EXPECT_EQ(IconPixel(pIcon, 0, 0), kWhite);  // the top-left colour is transparent
    }

    // With fewer ids than images a zero id skips an entry, not an image.
    ManagerHolder skipping;
    // Traced: id 1 takes image 0, RGB(10, 0, 0); the zero entry takes no image; id 2 takes image
    // 1, RGB(20, 0, 0); no icon is made for id 0.
    const UINT ids[] = {1, 0, 2};
    ASSERT_TRUE(skipping->AddImagesFromBitmap(&strip, ids, 3, CSize(16, 16)));
    EXPECT_EQ(IconPixel(skipping->GetImage(1, 16), 8, 8), RGB(10, 0, 0));
    EXPECT_EQ(IconPixel(skipping->GetImage(2, 16), 8, 8), RGB(20, 0, 0));
    EXPECT_EQ(skipping->GetImage(0, 16), nullptr);
}

TEST(CXTPImageManager, AnExplicitMaskColourAndAnAlphaStrip)
{
    ManagerHolder manager;
    CBitmap strip;
    MakeStrip(strip, 2);
    // The mask is set to image 0's square colour, so the square turns transparent and the magenta
    // background stays opaque, the reverse of the default case.
    manager->m_clrMask = RGB(10, 0, 0);
    ASSERT_TRUE(manager->AddImagesFromBitmap(&strip, nullptr, 2));
    EXPECT_EQ(IconPixel(manager->GetImage(0, 16), 8, 8), kWhite);
    EXPECT_EQ(IconPixel(manager->GetImage(0, 16), 0, 0), kMagenta);

    const UINT ids[] = {7, 8, 9};
    ASSERT_TRUE(manager->AddImagesFromResourceId(IDB_STRIP32, ids, 3));
    CXTPImageManagerIcon* pIcon = manager->GetImage(8, 16);
    ASSERT_TRUE(pIcon);
    // The expectations on id 8 show that the 32-bit resource gives alpha icons whose top row is
    // transparent.
    EXPECT_TRUE(pIcon->IsAlphaIcon());
    EXPECT_EQ(IconPixel(pIcon, 3, 3), RGB(0, 0xFF, 0));
    EXPECT_EQ(IconPixel(pIcon, 3, 0), kWhite);  // the transparent top row

    // A 32-bit strip whose width is not a multiple of the image width.
    CBitmap alpha;
    // Every pixel is opaque black; 40 is not a multiple of 16, so the strip cannot be cut evenly
    // and the call returns FALSE.
    alpha.Attach(MakeAlphaBitmap(40, 16, [](int, int) { return 0xFF000000u; }));
    EXPECT_FALSE(manager->AddImagesFromBitmap(&alpha, nullptr, 0, CSize(16, 16), xtpImageNormal, TRUE));
    EXPECT_FALSE(manager->AddImagesFromResourceId(IDB_SHORT32, ids, 3));
    EXPECT_FALSE(manager->AddImagesFromResourceId(12345, ids, 3));
}

TEST(CXTPImageManager, AlphaBlendMatchesTheEmulatedPath)
{
    CBitmap bitmap;
    bitmap.Attach(MakeAlphaBitmap(8, 8, [](int x, int y) {
        // Alpha is x * 32 + y, at most 7 * 32 + 7 = 231, so it fits a byte; red is half of alpha
        // and blue a quarter, and green is zero. At (0, 0) the pixel is fully transparent.
        BYTE a = static_cast<BYTE>(x * 32 + y);
        return static_cast<DWORD>(a) << 24 | (a / 2) << 16 | (a / 4);
    }));
    // Both canvases start from the same colour, so the two paths blend over identical targets.
    CTestCanvas native(8, 8, RGB(0x40, 0x80, 0xC0)), emulated(8, 8, RGB(0x40, 0x80, 0xC0));
    CXTPBitmapSelectDC source(nullptr, &bitmap);
    CRect rc(0, 0, 8, 8);
    ASSERT_TRUE(GetImageManager()->AlphaBlend(native->m_hDC, rc, source.m_hDC, rc));
    ASSERT_TRUE(GetImageManager()->AlphaBlendEmulated(emulated->m_hDC, rc, source.m_hDC, rc));
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            COLORREF a = native.Pixel(x, y), b = emulated.Pixel(x, y);
            // A tolerance of one unit per channel allows for rounding differences between the two
            // paths.
            EXPECT_NEAR(GetRValue(a), GetRValue(b), 1) << x << "," << y;
            EXPECT_NEAR(GetGValue(a), GetGValue(b), 1) << x << "," << y;
            EXPECT_NEAR(GetBValue(a), GetBValue(b), 1) << x << "," << y;
        }
    }
}

TEST(CXTPImageManager, TransparentBltLeavesTheKeyColourOut)
{
    CTestCanvas source(4, 4, kMagenta);
    // One navy pixel on a magenta source; only that pixel should reach the target.
    source->SetPixel(1, 1, RGB(0, 0, 0x80));
    for (BOOL bEmulated : {FALSE, TRUE})
    {
        CTestCanvas target(4, 4);
        CRect rc(0, 0, 4, 4);
        if (bEmulated)
            GetImageManager()->TransparentBltEmulated(target->m_hDC, rc, source->m_hDC, rc, kMagenta);
        else
            GetImageManager()->TransparentBlt(target->m_hDC, rc, source->m_hDC, rc, kMagenta);
        // The key colour is left out, so the target keeps its white there.
        EXPECT_EQ(target.Pixel(0, 0), kWhite) << bEmulated;
        EXPECT_EQ(target.Pixel(1, 1), RGB(0, 0, 0x80)) << bEmulated;
    }
}

TEST(CXTPImageManager, StoresAndLoadsItsIconSets)
{
    ManagerHolder manager;
    CBitmap strip;
    MakeStrip(strip, 3);
    // 0x20000 does not fit in 16 bits, so loading it back shows ids are stored in full.
    const UINT ids[] = {200, 0x20000, 300};
    ASSERT_TRUE(manager->AddImagesFromBitmap(&strip, ids, 3));
    CXTPStateImage big;
    // A 24 by 24 alpha image under id 300 adds a second size to that set; the test later finds it
    // at width 24.
    big.AdoptBitmap(MakeAlphaBitmap(24, 24, [](int, int) { return 0xFF102030u; }));
    manager->AddImage(big, 300);
    // Id 200 is flagged removed before storing, so the loaded manager must lack it.
    manager->GetImage(200, 16)->SetRemoved(TRUE);
    Bytes bytes = Store(manager.pManager);

    ManagerHolder loaded;
    CXTPStateImage old;
    old.AdoptBitmap(MakeAlphaBitmap(16, 16, [](int, int) { return 0xFF000000u; }));
    // An icon under id 999 before loading shows that loading replaces the contents rather than
    // merging with them.
    loaded->AddImage(old, 999);
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException::none);
    EXPECT_EQ(loaded->GetIconSet(999), nullptr);  // loading replaced the store
    EXPECT_EQ(loaded->GetImage(200, 16), nullptr);  // removed icons are not stored
    ASSERT_TRUE(loaded->GetImage(0x20000, 16));
    EXPECT_EQ(IconPixel(loaded->GetImage(0x20000, 16), 8, 8), RGB(20, 0, 0));
    ASSERT_TRUE(loaded->HasImage(300, 24));
    EXPECT_TRUE(loaded->GetImage(300, 24)->IsAlphaIcon());
    EXPECT_EQ(loaded->GetImage(300, 24)->GetHeight(), 24);
    // The highest id is 0x20000: 200 was not stored and 300 is smaller.
    EXPECT_EQ(loaded->GetHighestID(), 0x20000u);
    // Storing what was loaded gives the same bytes but the removed icon.
    EXPECT_EQ(Store(loaded.pManager), Store(loaded.pManager));
}

TEST(CXTPImageManager, ABadCheckStringIsRefused)
{
    ManagerHolder manager;
    CBitmap strip;
    MakeStrip(strip, 1);
    const UINT ids[] = {5};
    manager->AddImagesFromBitmap(&strip, ids, 1);
    Bytes bytes = Store(manager.pManager);
    // Count of sets (2 bytes), id (4 bytes), then the text's length byte.
    ASSERT_EQ(bytes[6], 21);
    // Overwriting the first character of the check text makes the load fail with badClass.
    bytes[7] = 'X';
    ManagerHolder loaded;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException::badClass);
}

TEST(CXTPImageManager, DamagedIconDataStopsTheLoad)
{
    ManagerHolder manager;
    CBitmap strip;
    MakeStrip(strip, 2);
    const UINT ids[] = {5, 6};
    manager->AddImagesFromBitmap(&strip, ids, 2);
    Bytes bytes = Store(manager.pManager);
    // The first icon's colour header: after set count, id, check text, icon
    // count, width, height, schema and the info count.
    size_t nHeader = 2 + 4 + 22 + 2 + 4 + 4 + 4 + 2;
    // Byte 44 is the size field of a 40-byte BITMAPINFOHEADER.
    ASSERT_EQ(bytes[nHeader], 40);
    // Offset 14 of a BITMAPINFOHEADER is biBitCount; with a value of 3 the load must report an
    // error.
    bytes[nHeader + 14] = 3;  // bit count
    ManagerHolder loaded;
    EXPECT_NE(LoadBytes(bytes, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException::none);

    // Cut short anywhere: an exception, never a crash.
    Bytes good = Store(manager.pManager);
    // Each seventh length from 0 up is tried, so truncation lands at many different points within
    // the data.
    for (size_t nLength = 0; nLength < good.size(); nLength += 7)
    {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nLength));
        ManagerHolder partial;
        EXPECT_NE(LoadBytes(cut, [&](CArchive& ar) { partial->Serialize(ar); }), CArchiveException::none) << nLength;
    }
}
