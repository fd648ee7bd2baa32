// Theme 6 drawing from the generated looks. The test look paints part k of
// image i (its place in the generator's table) flat RGB(i, k, 0x5A), so a
// pixel sampled inside a drawn part says which image and part the theme
// chose. Samples stay clear of texts and glyphs.

#include "CXTPRibbonSkinTheme.h"

#include "CModuleState.h"
#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CXTPControlComboBox.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"
#include "CXTPControlEdit.h"
#include "CXTPDwmApi.h"
#include "CXTPImageManager.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPOffice2007Image.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonBarFrameHelper.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonPopups.h"
#include "CXTPRibbonSystemButton.h"
#include "CXTPRibbonTab.h"
#include "CXTPStatusBar.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "SkinPartSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using skin_samples::kBackground;
using skin_samples::Describe;
using skin_samples::Part;

// A 32-bit DIB section with a memory DC on it.
class DibCanvas
{
public:
    // Builds a top-down 32-bit DIB: the negative height puts row 0 at the top, so pixel (x, y) is
    // the DWORD at index y * cx + x of m_pBits, which is how At and Alpha read it. Selecting the
    // bitmap into a memory DC makes every GDI call on DC() write straight into those bits. Clear
    // then paints the background, so any pixel a later draw leaves alone reads as kBackground.
    DibCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        // A negative height gives top-down rows, so the first DWORD of m_pBits is the top-left
        // pixel.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hDC = ::CreateCompatibleDC(nullptr);
        // m_hOld keeps the DC's original bitmap so the destructor can put it back before the DC
        // and the DIB are deleted.
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Clear();
    }
    // Tears down in reverse order. The DIB is deselected first, because a bitmap still selected
    // into a DC should not be deleted. Then the DC goes, then the bitmap, and with it the memory
    // m_pBits points to.
    ~DibCanvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
        ::DeleteObject(m_hBitmap);
    }
    // CDC::FromHandle hands back a temporary wrapper, so callers use the pointer at once rather
    // than keep it across message pumping.
    CDC* DC() { return CDC::FromHandle(m_hDC); }
    // Every check in the tests compares against kBackground, so a pixel that still has this colour
    // after a draw means the theme drew nothing there.
    void Clear() { DC()->FillSolidRect(0, 0, m_cx, m_cy, kBackground); }
    // Reads one pixel straight from the DIB memory. GDI may batch drawing calls, so GdiFlush runs
    // first to make the bits current. The DWORD holds blue in bits 0-7, green in 8-15 and red in
    // 16-23, while a COLORREF keeps red lowest, so the bytes are reordered: 0x00123456 becomes
    // RGB(0x12, 0x34, 0x56). The alpha byte is dropped. Nothing checks bounds: x must lie in [0,
    // cx) and y in [0, cy).
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD v = m_pBits[static_cast<size_t>(y) * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    COLORREF At(CPoint pt) const { return At(pt.x, pt.y); }
    // The alpha a composited caption shows the pixel with (0: glass).
    int Alpha(CPoint pt) const
    {
        ::GdiFlush();
        // Returns the top byte of the DWORD, 0 to 255. Like At, it flushes GDI first and relies on
        // the point being inside the canvas.
        return static_cast<int>(m_pBits[static_cast<size_t>(pt.y) * m_cx + pt.x] >> 24);
    }
    // Writes the whole canvas, all m_cy rows, through the test helpers' PNG writer.
    BOOL WritePng(LPCSTR lpszName) const { return WritePixelsPng(m_pBits, m_cx, m_cy, lpszName); }
    // The top rows as the desktop would compose them: pixels left
    // transparent show the glass colour.
    BOOL WriteOverGlassPng(LPCSTR lpszName, int cy, COLORREF clrGlass) const
    {
        ::GdiFlush();
        // Copies only the first cy rows, so cy must not exceed the canvas height. The canvas
        // itself is left unchanged.
        std::vector<DWORD> pixels(m_pBits, m_pBits + static_cast<size_t>(m_cx) * cy);
        // Packs the glass colour in the DIB's byte order (red in bits 16-23, blue lowest) with
        // alpha 0, so it can replace a pixel as it stands.
        const DWORD dwGlass = (GetRValue(clrGlass) << 16) | (GetGValue(clrGlass) << 8) | GetBValue(clrGlass);
        // A pixel whose alpha byte is zero counts as glass and is replaced; any other pixel keeps
        // its colour and alpha. For example, 0x00FF0000 (red with alpha 0) becomes the glass
        // colour, while 0xFF00FF00 stays as it is.
        for (DWORD& v : pixels)
            v = (v >> 24) ? v : dwGlass;
        return WritePixelsPng(pixels.data(), m_cx, cy, lpszName);
    }

private:
    int m_cx, m_cy;
    // Points into the DIB owned by m_hBitmap, so it is valid only while that bitmap lives, which
    // is the canvas's lifetime.
    DWORD* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
};


// A control whose popup can be marked open without a bar, and which can be
// held pressed without the mouse.
template <class TControl>
class CStated : public TControl
{
public:
    using TControl::TControl;
    // Writes the base's m_bPopup directly, so the theme sees an open popup although no popup bar
    // was created or shown. The tests set it back to FALSE before the control is released or used
    // again.
    void SetOpen(BOOL bOpen) { this->m_bPopup = bOpen; }
    // Writes m_bPressed directly. The option and scroll button tests pass 0 or 1 to hold a pressed
    // state without any mouse capture.
    void SetPressedState(int nPressed) { this->m_bPressed = nPressed; }
};
using COpenablePopup = CStated<CXTPControlPopup>;

// A bar of the given kind and place on a window of its own at (0, 0).
class CWindowedBar : public CXTPPopupBar
{
public:
    // Type and position are set before a window exists. The STATIC popup window, cx by cy at (0,
    // 0), is never shown; it only gives the theme's fills a client rectangle of that size to
    // measure.
    CWindowedBar(XTPBarType type, XTPBarPosition position, int cx, int cy)
    {
        SetType(type);
        SetBarPosition(position);
        Attach(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr));
    }
    ~CWindowedBar() override
    {
        // Detach unhooks the bar from its handle and returns it, and the window is then destroyed
        // here. If no window was attached, nothing is destroyed.
        if (HWND hWnd = Detach())
            ::DestroyWindow(hWnd);
    }
};

// Gives the id an opaque icon of one colour in the image manager.
void AddSolidIcon(CXTPImageManager* pManager, UINT nId, int cx, int cy, COLORREF clr)
{
    // Builds the icon's colour plane as a top-down 32-bit DIB of cx by cy pixels, laid out like
    // DibCanvas.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    DWORD* pBits = nullptr;
    HBITMAP hColor = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    // An ASSERT in a void helper returns from the helper only. gtest records the failure, but the
    // calling test keeps running.
    ASSERT_NE(hColor, nullptr);
    // Writes the colour in the DIB's byte order (red in bits 16-23) with a zero alpha byte.
    for (int i = 0; i < cx * cy; ++i)
        pBits[i] = (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
    // CreateBitmap expects monochrome rows padded to 16-bit words, hence (cx + 15) / 16 * 2 bytes
    // per row: 48 wide gives 6 bytes, 19 wide gives 4. With every AND-mask bit zero, the colour
    // plane shows everywhere.
    std::vector<BYTE> mask(static_cast<size_t>((cx + 15) / 16) * 2 * cy, 0);  // every pixel opaque
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, mask.data());
    // Describes an icon (TRUE, not a cursor) with its hotspot at (0, 0), the AND mask and the
    // colour bitmap.
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    CXTPStateImage image;
    // CreateIconIndirect copies both bitmaps into the new icon, which is why the two are deleted
    // right after.
    image.AdoptIcon(::CreateIconIndirect(&info));
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    // Registers the icon under nId. The tests then point a control's icon id at that number.
    ASSERT_TRUE(pManager->AddImage(image, nId));
}

// The theme over the test look (or its partial INI).
class RibbonSkinPartsTest : public ::testing::Test
{
protected:
    // Order matters here. The look must be bound to the module before the theme points at it, and
    // RefreshMetrics reads the look's colours and metrics, so it runs last. m_look is a fixture
    // member, so it outlives every use the theme makes of it during the test.
    void SetUp() override
    {
        m_hModule = ::LoadLibraryA("lantrove_ribbon_testskin.dll");
        ASSERT_NE(m_hModule, nullptr);
        ASSERT_TRUE(m_look.SetHandle(m_hModule));
        m_pTheme = new CXTPRibbonSkinTheme();
        m_pTheme->resources = &m_look;
        m_pTheme->RefreshMetrics();
    }
    // The theme is reference counted and released first, while m_look is still bound. The look is
    // then unbound, so it no longer refers to the module when FreeLibrary unloads it. The null
    // checks cover a SetUp that stopped at a failed ASSERT.
    void TearDown() override
    {
        if (m_pTheme)
            m_pTheme->InternalRelease();
        m_look.SetHandle(nullptr);
        if (m_hModule)
            ::FreeLibrary(m_hModule);
    }
    // Rebinds the same module under its "PARTIAL_INI" description, then re-reads the metrics so
    // the theme's cached colours switch to their fallbacks. A test must call it before any draw
    // that should show the partial look.
    void UsePartialLook()
    {
        ASSERT_TRUE(m_look.SetHandle(m_hModule, "PARTIAL_INI"));
        m_pTheme->RefreshMetrics();
    }

    HMODULE m_hModule = nullptr;
    CXTPOffice2007Resources m_look;
    CXTPRibbonSkinTheme* m_pTheme = nullptr;
    // At 240 by 160 the canvas holds every sample point of the parts tests; the widest reach is
    // the menu rectangles, which end at x = 150.
    DibCanvas m_canvas{240, 160};
};
}  // namespace

// Loads the real look next to the fixture's test look and checks both against the generator's
// table, skin::kImages. It then checks the test look's pixel coding directly.
TEST_F(RibbonSkinPartsTest, BothLooksHoldEveryImageInItsPartsAndTheColourKeys)
{
    HMODULE hLook = ::LoadLibraryA("lantrove_ribbon_skin.dll");
    ASSERT_NE(hLook, nullptr);
    CXTPOffice2007Resources look;
    ASSERT_TRUE(look.SetHandle(hLook));
    // Checks the real look first, then the fixture's test look; both must pass every check.
    for (CXTPOffice2007Resources* pLook : {&look, &m_look})
    {
        for (const skin::Image& image : skin::kImages)
        {
            CXTPOffice2007Image* pImage = pLook->GetImage(image.name);
            ASSERT_NE(pImage, nullptr) << image.name;
            EXPECT_EQ(pImage->GetWidth(), image.cx) << image.name;
            // A look image stacks its parts one above another, so its height is the part height
            // times the part count, and its width is one part's width.
            EXPECT_EQ(pImage->GetHeight(), image.cy * image.parts) << image.name;
            // Magenta marks the transparent pixels: no alpha channel.
            EXPECT_FALSE(pImage->IsAlpha()) << image.name;
        }
        // Colour keys of the "Ribbon" section that the theme reads. XTP_COLOR_UNSET would mean the
        // look lacks that key.
        for (const char* key : {"RibbonFace", "TabNormalText", "TabSelectedText", "GroupCaptionText", "RibbonText",
                                "ControlEditNormal", "MinimizedFrameEdgeHighLight", "MinimizedFrameEdgeShadow",
                                "RecentFileListBackground", "RecentFileListEdgeShadow", "RecentFileListEdgeHighLight",
                                "GroupClientText", "MenuPopupText", "ControlHighlightText"})
            EXPECT_NE(pLook->GetColor("Ribbon", key), XTP_COLOR_UNSET) << key;
        for (const char* key : {"BorderActive0", "BorderInactive3", "CaptionTextActive", "TooltipLight"})
            EXPECT_NE(pLook->GetColor("Window", key), XTP_COLOR_UNSET) << key;
    }
    // The test look's pixels name their image and part.
    CXTPOffice2007Image* pTab = m_look.GetImage("RIBBONTAB");
    ASSERT_NE(pTab, nullptr);
    m_canvas.Clear();
    // Draws part 4 of the image's six, stretched over 40 by 24 with zero sizing margins and
    // without a transparent colour.
    pTab->DrawImage(m_canvas.DC(), CRect(0, 0, 40, 24), pTab->GetSource(4, 6), CRect(0, 0, 0, 0));
    // The centre pixel carries the test look's code for RIBBONTAB, part 4.
    EXPECT_PART(m_canvas.At(20, 12), Part("RIBBONTAB", 4));
    // DrawImage keeps the look's magenta, and the test look's part has magenta at its corner, so
    // (0, 0) stays magenta instead of taking the part's code.
    EXPECT_EQ(m_canvas.At(0, 0), RGB(255, 0, 255));
    // The binding is dropped before FreeLibrary, so the local resources object no longer refers to
    // the unloaded module.
    look.SetHandle(nullptr);
    ::FreeLibrary(hLook);
}

TEST_F(RibbonSkinPartsTest, ToolbarRectanglesTakeTheirImageByHeightAndTheirPartByState)
{
    struct Case
    {
        const char* what;
        int nHeight;
        BOOL bSelected, bPressed, bEnabled, bChecked, bPopuped;
        const char* image;  // null: nothing drawn
        int nPart;
    };
    // The columns follow DrawRectangle's arguments. From the rows: a height of 32 or less takes
    // TOOLBARBUTTONS22 and 33 or more takes TOOLBARBUTTONS50. The part is 0 when hot, 1 when
    // pressed under the mouse or by keyboard, 2 when checked or its popup is open, and 3 when
    // checked and hot. A disabled control is drawn for selection values 2 and 3, named keyboard in
    // the rows, but not for 1.
    const Case cases[] = {
        {"idle", 32, 0, 0, 1, 0, 0, nullptr, 0},
        {"hot, 32 high", 32, 1, 0, 1, 0, 0, "TOOLBARBUTTONS22", 0},
        {"hot, 33 high", 33, 1, 0, 1, 0, 0, "TOOLBARBUTTONS50", 0},
        {"pressed under the mouse", 22, 1, 1, 1, 0, 0, "TOOLBARBUTTONS22", 1},
        {"pressed, mouse away", 22, 0, 1, 1, 0, 0, "TOOLBARBUTTONS22", 0},
        {"pressed by keyboard", 22, 0, 2, 1, 0, 0, "TOOLBARBUTTONS22", 1},
        {"popup open", 22, 1, 0, 1, 0, 1, "TOOLBARBUTTONS22", 2},
        {"checked", 22, 0, 0, 1, 1, 0, "TOOLBARBUTTONS22", 2},
        {"checked and hot", 22, 1, 0, 1, 1, 0, "TOOLBARBUTTONS22", 3},
        {"checked and hot, 50", 40, 1, 0, 1, 1, 0, "TOOLBARBUTTONS50", 3},
        {"checked, pressed", 22, 1, 1, 1, 1, 0, "TOOLBARBUTTONS22", 1},
        {"disabled, hovered", 22, 1, 0, 0, 0, 0, nullptr, 0},
        {"disabled, keyboard", 22, 2, 0, 0, 0, 0, "TOOLBARBUTTONS22", 0},
        {"disabled, keyboard, 33", 33, 3, 0, 0, 0, 0, "TOOLBARBUTTONS50", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_canvas.Clear();
        // A rectangle 60 pixels wide whose height picks the image. With a height of 33, its centre
        // is (40, 26).
        const CRect rc(10, 10, 70, 10 + c.nHeight);
        m_pTheme->DrawRectangle(m_canvas.DC(), rc, c.bSelected, c.bPressed, c.bEnabled, c.bChecked, c.bPopuped,
                                xtpBarTypeNormal, xtpBarTop);
        // When the row has no image, the centre must still show the background.
        EXPECT_PART(m_canvas.At(rc.CenterPoint()), c.image ? Part(c.image, c.nPart) : kBackground);
    }
}

TEST_F(RibbonSkinPartsTest, MenuRectanglesCheckTheUpperOrLowerHalfAndSelectBySize)
{
    struct Case
    {
        const char* what;
        int nHeight;
        BOOL bSelected, bEnabled, bChecked;
        const char* image;
        int nPart;
    };
    // From the rows: a checked item takes MENUCHECKEDITEM, part 1 when disabled. A selected item
    // takes the 22 image at 22 high and the 54 image at 33 or 40. A disabled item is drawn only
    // for selection values 2 and 3, from MENUSELECTEDDISABLEDITEM; with 1 it shows nothing.
    const Case cases[] = {
        {"checked", 22, 0, 1, 1, "MENUCHECKEDITEM", 0},
        {"checked, disabled", 22, 0, 0, 1, "MENUCHECKEDITEM", 1},
        {"selected", 22, 1, 1, 0, "MENUSELECTEDITEM22", 0},
        {"selected, 33 high", 33, 1, 1, 0, "MENUSELECTEDITEM54", 0},
        {"disabled under the mouse", 22, 1, 0, 0, nullptr, 0},
        {"disabled by keyboard", 22, 2, 0, 0, "MENUSELECTEDDISABLEDITEM22", 0},
        {"disabled by keyboard, 40 high", 40, 3, 0, 0, "MENUSELECTEDDISABLEDITEM54", 0},
        {"idle", 22, 0, 1, 0, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_canvas.Clear();
        const CRect rc(10, 10, 150, 10 + c.nHeight);
        // Pressed and popuped stay FALSE here; only selection, enablement and check state vary on
        // a popup bar.
        m_pTheme->DrawRectangle(m_canvas.DC(), rc, c.bSelected, FALSE, c.bEnabled, c.bChecked, FALSE,
                                xtpBarTypePopup, xtpBarPopup);
        EXPECT_PART(m_canvas.At(rc.CenterPoint()), c.image ? Part(c.image, c.nPart) : kBackground);
    }
}

TEST_F(RibbonSkinPartsTest, MenuItemsDrawTheirSplitStripSubMenuGlyphAndLabelBand)
{
    struct Case
    {
        const char* what;
        XTPControlType type;
        int nSelected;
        BOOL bEnabled, bOpen;
        const char* strip;  // at the split strip's corner; null: nothing
        int nStrip;
        const char* glyph;  // at the sub-menu glyph's centre; null: nothing
        int nGlyph;
    };
    // From the rows: a sub-menu glyph is part 0, or 1 when disabled. A split item's strip is
    // MENUSPLITDROPDOWN part 1 when selected, part 2 when selected and open, and part 0 otherwise,
    // including every disabled row. A selected plain button fills both sample points with
    // MENUSELECTEDITEM22.
    const Case cases[] = {
        {"sub-menu", xtpControlPopup, 0, 1, 0, nullptr, 0, "MENUPOPUPGLYPH", 0},
        {"sub-menu, disabled", xtpControlPopup, 0, 0, 0, nullptr, 0, "MENUPOPUPGLYPH", 1},
        {"sub-menu, selected", xtpControlPopup, 1, 1, 0, "MENUSELECTEDITEM22", 0, "MENUPOPUPGLYPH", 0},
        {"split", xtpControlSplitButtonPopup, 0, 1, 0, "MENUSPLITDROPDOWN", 0, "MENUPOPUPGLYPH", 0},
        {"split, selected", xtpControlSplitButtonPopup, 1, 1, 0, "MENUSPLITDROPDOWN", 1, "MENUPOPUPGLYPH", 0},
        {"split, selected and open", xtpControlSplitButtonPopup, 1, 1, 1, "MENUSPLITDROPDOWN", 2, "MENUPOPUPGLYPH", 0},
        {"split, open away from the mouse", xtpControlSplitButtonPopup, 0, 1, 1, "MENUSPLITDROPDOWN", 0,
         "MENUPOPUPGLYPH", 0},
        {"split, disabled by keyboard", xtpControlSplitButtonPopup, 2, 0, 0, "MENUSPLITDROPDOWN", 0, "MENUPOPUPGLYPH",
         1},
        {"split, disabled under the mouse", xtpControlSplitButtonPopup, 1, 0, 1, "MENUSPLITDROPDOWN", 0,
         "MENUPOPUPGLYPH", 1},
        {"button, selected", xtpControlButton, 1, 1, 0, "MENUSELECTEDITEM22", 0, "MENUSELECTEDITEM22", 0},
    };
    // A real bar window for the items to sit on. Each item is appended to its controls before it
    // is drawn.
    CWindowedBar bar(xtpBarTypePopup, xtpBarPopup, 160, 60);
    const CRect rc(10, 10, 150, 32);
    // The strip's top-left corner inside its rim, clear of the glyph; the
    // glyph's centre, 14 pixels from the right edge at its own width of 4.
    const CPoint ptStrip(rc.right - m_pTheme->popupSplitDropWidth + 3, rc.top + 3);
    // For this rc the glyph sample is x = 150 - 12 = 138, and the row centre is y = (10 + 32) / 2
    // = 21.
    const CPoint ptGlyph(rc.right - 12, rc.CenterPoint().y);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh item for each row, so no state carries over between rows. It joins the bar
        // before its rectangle and states are set, and it is removed again after sampling.
        COpenablePopup* pItem = new COpenablePopup();
        pItem->SetType(c.type);
        bar.GetControls()->Append(pItem);
        pItem->SetRect(rc);
        pItem->SetEnabled(c.bEnabled);
        pItem->SetSelected(c.nSelected);
        pItem->SetOpen(c.bOpen);
        m_canvas.Clear();
        m_pTheme->DrawPopupBarControl(m_canvas.DC(), pItem, TRUE);
        EXPECT_PART(m_canvas.At(ptStrip), c.strip ? Part(c.strip, c.nStrip) : kBackground);
        EXPECT_PART(m_canvas.At(ptGlyph), c.glyph ? Part(c.glyph, c.nGlyph) : kBackground);
        // The open flag is cleared before the item leaves the bar.
        pItem->SetOpen(FALSE);
        bar.GetControls()->Remove(pItem);
    }
    // The label and the split item below share this one cleared canvas, so the picture written at
    // the end shows both.
    m_canvas.Clear();
    // A label's band: colour 56 with a grey line along its bottom.
    COpenablePopup* pLabel = new COpenablePopup();
    pLabel->SetType(xtpControlLabel);
    bar.GetControls()->Append(pLabel);
    // 22 rows high, placed below the item rectangle used above, which ends at y = 32.
    pLabel->SetRect(CRect(10, 40, 150, 62));
    m_pTheme->DrawPopupBarControl(m_canvas.DC(), pLabel, TRUE);
    // Rows 45 and 60 lie inside the band. Row 61 is its last row (bottom 62 minus 1) and takes the
    // grey line. Row 62 is outside the rectangle.
    EXPECT_EQ(m_canvas.At(140, 45), m_pTheme->GetColor(56));
    EXPECT_EQ(m_canvas.At(140, 60), m_pTheme->GetColor(56));
    EXPECT_EQ(m_canvas.At(140, 61), RGB(197, 197, 197));
    EXPECT_EQ(m_canvas.At(140, 62), kBackground);
    // A split item, selected and open, above it for the picture.
    COpenablePopup* pSplit = new COpenablePopup();
    pSplit->SetType(xtpControlSplitButtonPopup);
    bar.GetControls()->Append(pSplit);
    pSplit->SetRect(rc);
    pSplit->SetSelected(TRUE);
    pSplit->SetOpen(TRUE);
    m_pTheme->DrawPopupBarControl(m_canvas.DC(), pSplit, TRUE);
    pSplit->SetOpen(FALSE);
    m_canvas.WritePng("ribbon-skin-menu-items.png");
}

TEST_F(RibbonSkinPartsTest, CaptionButtonsLeaveTheLooksMagentaOut)
{
    struct Case
    {
        const char* what;
        int nWidth;
        UINT nCommand;
        BOOL bHot, bPressed, bActive;
        const char* glyph;
        int nPart;
    };
    // The glyph size follows the button width, with the same rule CaptionGlyphPixel uses below: 14
    // or less takes the 13 image, more than 26 takes the 23 image, anything else the 17. The part
    // is 0 active, 1 hot, 2 pressed under the mouse and 3 inactive.
    const Case cases[] = {
        {"close, 20 wide", 20, SC_CLOSE, FALSE, FALSE, TRUE, "FRAMECAPTIONCLOSE17", 0},
        {"minimise, hot", 20, SC_MINIMIZE, TRUE, FALSE, TRUE, "FRAMECAPTIONMINIMIZE17", 1},
        {"maximise, pressed under the mouse, 27 wide", 27, SC_MAXIMIZE, TRUE, TRUE, TRUE, "FRAMECAPTIONMAXIMIZE23", 2},
        {"restore, inactive, 14 wide", 14, SC_RESTORE, FALSE, FALSE, FALSE, "FRAMECAPTIONRESTORE13", 3},
    };
    // Theme 5 paints a standard skinned frame's buttons, theme 6 the
    // ribbon's: both the same way.
    CXTPImageSkinTheme* pFrameTheme = new CXTPImageSkinTheme();
    // A second theme over the same test look, released at the end of the test. RefreshMetrics runs
    // after resources is set, as in SetUp.
    pFrameTheme->resources = &m_look;
    pFrameTheme->RefreshMetrics();
    // Theme 6 is used through its base type, so both themes go through the same
    // DrawFrameCaptionButton call.
    for (CXTPImageSkinTheme* pTheme : {pFrameTheme, static_cast<CXTPImageSkinTheme*>(m_pTheme)})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(pTheme == pFrameTheme ? "theme 5" : "theme 6");
            // A square button at (20, 20), c.nWidth on each side.
            const CRect rc(20, 20, 20 + c.nWidth, 20 + c.nWidth);
            m_canvas.Clear();
            pTheme->DrawFrameCaptionButton(m_canvas.DC(), rc, c.nCommand, c.bHot, c.bPressed, c.bActive);
            // The glyph's width comes from the generator's table, not from the theme.
            const int nSize = skin::kImages[skin::FindImage(c.glyph)].cx;
            // The glyph's top-left corner when centred. For a 20-wide button and the 17 image, (20
            // - 17) / 2 = 1 puts it at (21, 21).
            const CPoint ptGlyph(rc.left + (c.nWidth - nSize) / 2, rc.top + (c.nWidth - nSize) / 2);
            EXPECT_PART(m_canvas.At(rc.CenterPoint()), Part(c.glyph, c.nPart));
            // The glyph's magenta rim lets the button's frame (or nothing) show.
            const COLORREF clrBehind = c.bHot || c.bPressed ? Part("FRAMECAPTIONBUTTON", c.bHot && c.bPressed ? 1 : 0)
                                                             : kBackground;
            // When hot and pressed, the rim shows FRAMECAPTIONBUTTON part 1. When only hot or only
            // pressed, it shows part 0. With neither, it shows the background. The glyph's first
            // and last pixels both lie in its rim.
            EXPECT_PART(m_canvas.At(ptGlyph), clrBehind);
            EXPECT_PART(m_canvas.At(ptGlyph.x + nSize - 1, ptGlyph.y + nSize - 1), clrBehind);
            // The button frame's own magenta corner lets nothing show.
            EXPECT_PART(m_canvas.At(rc.TopLeft()), kBackground);
        }
    }
    pFrameTheme->InternalRelease();
}

TEST_F(RibbonSkinPartsTest, CheckAndRadioMarksAndTheDropDownGlyphPickTheirParts)
{
    struct Case
    {
        const char* what;
        BOOL bSelected, bPressed, bEnabled;
        int nChecked;
        int nCheckPart, nRadioPart;
    };
    // Check box parts are 0 normal, 1 hot, 2 pressed and 3 disabled. A checked mark adds 4, and an
    // indeterminate one adds 8 (8, or 11 when disabled). The radio mark uses the same first eight
    // parts but draws indeterminate as checked (4, or 7 when disabled).
    const Case cases[] = {
        {"normal", 0, 0, 1, 0, 0, 0},
        {"hot", 1, 0, 1, 0, 1, 1},
        {"pressed", 1, 1, 1, 0, 2, 2},
        {"disabled", 0, 0, 0, 0, 3, 3},
        {"checked", 0, 0, 1, 1, 4, 4},
        {"checked, hot", 1, 0, 1, 1, 5, 5},
        {"checked, disabled", 0, 0, 0, 1, 7, 7},
        {"indeterminate", 0, 0, 1, 2, 8, 4},
        {"indeterminate, disabled", 0, 0, 0, 2, 11, 7},
    };
    // The rectangle is 13 by 13, the size DrawCheckBoxMark must return.
    const CRect rc(20, 20, 33, 33);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_canvas.Clear();
        EXPECT_EQ(m_pTheme->DrawCheckBoxMark(m_canvas.DC(), rc, TRUE, c.bSelected, c.bPressed, c.nChecked, c.bEnabled),
                  CSize(13, 13));
        EXPECT_PART(m_canvas.At(rc.CenterPoint()), Part("TOOLBARBUTTONCHECKBOX", c.nCheckPart));
        m_canvas.Clear();
        m_pTheme->DrawRadioButtonMark(m_canvas.DC(), rc, TRUE, c.bSelected, c.bPressed, c.nChecked, c.bEnabled);
        EXPECT_PART(m_canvas.At(rc.CenterPoint()), Part("TOOLBARBUTTONRADIOBUTTON", c.nRadioPart));
    }
    // The drop-down glyph: 3 disabled, 1 selected, else 0, around (x, y).
    const struct
    {
        BOOL bSelected, bEnabled;
        int nPart;
    } arrows[] = {{0, 1, 0}, {1, 1, 1}, {1, 0, 3}, {0, 0, 3}};
    for (const auto& a : arrows)
    {
        m_canvas.Clear();
        // No control is passed, and the glyph is placed around (50, 50), so that pixel must fall
        // on it. A disabled arrow is part 3 whether selected or not.
        m_pTheme->DrawPopupArrow(m_canvas.DC(), nullptr, 50, 50, a.bSelected, FALSE, a.bEnabled, FALSE);
        EXPECT_PART(m_canvas.At(50, 50), Part("TOOLBARBUTTONDROPDOWNGLYPH", a.nPart));
    }
}

TEST_F(RibbonSkinPartsTest, StatusBarAndPopupFramesAndBands)
{
    // A bare window of 200 by 22 with no status-bar panes, for FillStatusBar to measure.
    HWND hBar = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 22, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hBar, nullptr);
    CWnd* pBar = CWnd::FromHandle(hBar);
    // A bar without panes is light all over.
    m_canvas.Clear();
    m_pTheme->FillStatusBar(m_canvas.DC(), pBar);
    // Both samples are light. Without panes there is no first pane to end the light part and no
    // divider.
    EXPECT_PART(m_canvas.At(100, 11), Part("STATUSBARLIGHT", 0));
    EXPECT_PART(m_canvas.At(75, 11), Part("STATUSBARLIGHT", 0));
    // The grip sits at the bottom right, 4 pixels above the bottom.
    m_canvas.Clear();
    m_pTheme->DrawStatusBarGripper(m_canvas.DC(), CRect(0, 0, 100, 40));
    // In the 100 by 40 rectangle, (94, 30) falls on the grip, while (94, 37) is within the bottom
    // 4 rows and stays clear.
    EXPECT_PART(m_canvas.At(94, 30), Part("STATUSBARGRIPPER", 0));
    EXPECT_PART(m_canvas.At(94, 37), kBackground);
    ::DestroyWindow(hBar);

    // Bar fills by kind and place; the gradient theme's fill is no part.
    struct FillCase
    {
        const char* what;
        XTPBarType type;
        XTPBarPosition position;
        BOOL bFlat;
        const char* image;  // null: the gradient theme's fill
    };
    // From the rows: a popup takes POPUPBARFRAME whether toolbars are flat or not. A docked
    // toolbar takes the horizontal face at top or bottom and the vertical face at left or right. A
    // flat toolbar and a floating one get the gradient theme's fill.
    const FillCase fills[] = {
        {"popup", xtpBarTypePopup, xtpBarPopup, FALSE, "POPUPBARFRAME"},
        {"popup, flat toolbars", xtpBarTypePopup, xtpBarPopup, TRUE, "POPUPBARFRAME"},
        {"toolbar at the top", xtpBarTypeNormal, xtpBarTop, FALSE, "TOOLBARFACEHORIZONTAL"},
        {"toolbar at the bottom", xtpBarTypeNormal, xtpBarBottom, FALSE, "TOOLBARFACEHORIZONTAL"},
        {"toolbar at the left", xtpBarTypeNormal, xtpBarLeft, FALSE, "TOOLBARFACEVERTICAL"},
        {"toolbar at the right", xtpBarTypeNormal, xtpBarRight, FALSE, "TOOLBARFACEVERTICAL"},
        {"flat toolbar", xtpBarTypeNormal, xtpBarTop, TRUE, nullptr},
        {"floating toolbar", xtpBarTypeNormal, xtpBarFloating, FALSE, nullptr},
    };
    for (const FillCase& c : fills)
    {
        SCOPED_TRACE(c.what);
        // A fresh bar window for each row, destroyed when the iteration ends.
        CWindowedBar bar(c.type, c.position, 120, 60);
        // flatToolBars is a theme setting read during the fill. It is reset after the loop, so the
        // fills later in this test see toolbars that are not flat.
        m_pTheme->flatToolBars = c.bFlat;
        m_canvas.Clear();
        m_pTheme->FillCommandBar(m_canvas.DC(), &bar);
        // The pixels are compared as descriptions. A part's pixel must describe like Part(c.image,
        // 0), and the gradient fill must describe as a plain colour.
        const std::string strCentre = Describe(m_canvas.At(60, 30));
        // When no image is expected, rfind at position 0 only matches at the start, so this is a
        // starts-with test for "RGB(".
        if (c.image)
            EXPECT_EQ(strCentre, Describe(Part(c.image, 0)));
        else
            EXPECT_EQ(strCentre.rfind("RGB(", 0), 0u) << strCentre;
    }
    // Restored so the rest of this test, and the fixture's theme, see toolbars that are not flat.
    m_pTheme->flatToolBars = FALSE;

    // The more popup's own frame; a group's popup is covered to its edges
    // by the groups' fill, inflated beyond its window.
    CWindowedBar popup(xtpBarTypePopup, xtpBarPopup, 120, 60);
    m_canvas.Clear();
    // The more popup's own frame image fills the centre of the 120 by 60 window.
    m_pTheme->FillMorePopupBar(m_canvas.DC(), &popup);
    EXPECT_PART(m_canvas.At(60, 30), Part("MOREPOPUPBARFRAME", 0));
    m_canvas.Clear();
    // Called with no first bar (nullptr). The samples at (0, 0) and (119, 59), the window's first
    // and last pixels, show that the fill reaches every edge.
    m_pTheme->FillGroupPopupBar(m_canvas.DC(), nullptr, &popup);
    EXPECT_PART(m_canvas.At(60, 30), Part("RIBBONGROUPS", 0));
    EXPECT_PART(m_canvas.At(0, 0), Part("RIBBONGROUPS", 0));
    EXPECT_PART(m_canvas.At(119, 59), Part("RIBBONGROUPS", 0));

    // The band of hidden commands: flat, a grey line at its right edge and
    // a light one beyond.
    m_canvas.Clear();
    // The samples show the band ending at column 39 with a grey line. Column 40, just past it, is
    // light, and column 41 is untouched. Inside, the flat fill is RGB(0xE9, 0xEE, 0xEE).
    m_pTheme->FillBand(m_canvas.DC(), 10, 10, 30, 40, TRUE);
    EXPECT_EQ(m_canvas.At(20, 30), RGB(0xE9, 0xEE, 0xEE));
    EXPECT_EQ(m_canvas.At(39, 30), RGB(197, 197, 197));
    EXPECT_EQ(m_canvas.At(40, 30), RGB(245, 245, 245));
    EXPECT_EQ(m_canvas.At(41, 30), kBackground);

    // A separator on a popup: a grey line two pixels above its control and
    // a light one below it; a wrapped one spans its row.
    CXTPControl* pItem = popup.GetControls()->Add(xtpControlButton, 1);
    // One button on the popup. Its rectangle and its row rectangle both span y 30 to 52 across the
    // full 120-pixel width.
    pItem->SetRect(CRect(0, 30, 120, 52));
    pItem->SetRowRect(CRect(0, 30, 120, 52));
    for (BOOL bWrap : {FALSE, TRUE})
    {
        SCOPED_TRACE(bWrap ? "wrapped" : "beside the icons");
        pItem->SetWrap(bWrap);
        m_canvas.Clear();
        // Both forms return 2 by 2. The grey line sits at y 28, the light one at y 29, and row 30,
        // the control's top, stays untouched.
        EXPECT_EQ(m_pTheme->DrawCommandBarSeparator(m_canvas.DC(), &popup, pItem, TRUE), CSize(2, 2));
        EXPECT_EQ(m_canvas.At(100, 28), RGB(197, 197, 197));
        EXPECT_EQ(m_canvas.At(100, 29), RGB(245, 245, 245));
        EXPECT_EQ(m_canvas.At(100, 30), kBackground);
        // Only a wrapped one reaches into the icon column.
        EXPECT_EQ(m_canvas.At(1, 28), bWrap ? RGB(197, 197, 197) : kBackground);
    }
}

TEST_F(RibbonSkinPartsTest, ContextColoursAboveSevenUseTheBareNames)
{
    struct Case
    {
        int nColor;
        const char* client;
        const char* tab;
    };
    // Context colour 0 means no context and the plain ribbon images. Colours 1 and 7 pick named
    // colours. Colour 9, above seven, drops the colour from the name. Only the client image is
    // sampled here.
    const Case cases[] = {
        {0, "RIBBONGROUPS", "RIBBONTAB"},
        {1, "CONTEXTTABBLUECLIENT", "CONTEXTTABBLUE"},
        {7, "CONTEXTTABORANGECLIENT", "CONTEXTTABORANGE"},
        {9, "CONTEXTTABCLIENT", "CONTEXTTAB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nColor);
        // A standalone tab that is in no ribbon, released at the end of each row. Only its context
        // colour matters to the fill.
        CXTPRibbonTab* pTab = new CXTPRibbonTab();
        pTab->SetContextColor(c.nColor);
        m_canvas.Clear();
        m_pTheme->FillRibbonGroups(m_canvas.DC(), pTab, CRect(10, 10, 200, 100));
        EXPECT_PART(m_canvas.At(100, 50), Part(c.client, 0));
        pTab->InternalRelease();
    }
}

TEST_F(RibbonSkinPartsTest, APartialLookSkipsWhatItLacksAndDrawsTheRest)
{
    UsePartialLook();
    // No "Ribbon" keys: the colours come from the theme's table.
    EXPECT_EQ(m_pTheme->m_clrRibbonFace, m_pTheme->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(m_pTheme->m_clrRecentFileListBackground, m_pTheme->GetColor(COLOR_WINDOW));
    // A 33-pixel button has no image: nothing; a 32-pixel one still draws.
    m_canvas.Clear();
    // Rows 10 to 43 make it 33 high, which would need the 50 image the partial look lacks, so its
    // centre (30, 26) stays background.
    m_pTheme->DrawRectangle(m_canvas.DC(), CRect(10, 10, 60, 43), TRUE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeNormal,
                            xtpBarTop);
    EXPECT_PART(m_canvas.At(30, 26), kBackground);
    // Rows 10 to 42 make it 32 high, which takes the 22 image the partial look has; its centre is
    // (125, 26).
    m_pTheme->DrawRectangle(m_canvas.DC(), CRect(100, 10, 150, 42), TRUE, FALSE, TRUE, FALSE, FALSE,
                            xtpBarTypeNormal, xtpBarTop);
    EXPECT_PART(m_canvas.At(125, 26), Part("TOOLBARBUTTONS22", 0));
    // Without its own frame the more popup takes the popup frame.
    CWindowedBar popup(xtpBarTypePopup, xtpBarPopup, 120, 60);
    m_canvas.Clear();
    m_pTheme->FillMorePopupBar(m_canvas.DC(), &popup);
    // The partial look has no MOREPOPUPBARFRAME, so the centre shows POPUPBARFRAME instead.
    EXPECT_PART(m_canvas.At(60, 30), Part("POPUPBARFRAME", 0));
}

namespace
{
// Returns a new button without keeping or releasing a reference here. Each caller hands it
// straight to a group or a control list.
CXTPControl* NewSkinButton(int nId, LPCSTR lpszCaption)
{
    CXTPControlButton* pButton = new CXTPControlButton();
    pButton->SetID(nId);
    pButton->SetCaption(lpszCaption);
    pButton->SetType(xtpControlButton);
    return pButton;
}

// A frame with a ribbon in theme 6, the process-wide look being the test
// look (or, for the pictures, the look itself).
class RibbonSkinFrameTest : public ::testing::Test
{
protected:
    // The process-wide look is bound before SetTheme, so the ribbon theme it creates reads the
    // test look. The ribbon classes are registered before any window is made, and the frame gets
    // its command bars before the ribbon is added. The tabs built are Home (Clipboard and Font
    // groups), Insert (Pages) and Design, a context tab of colour 1 with its own header caption.
    // One quick-access button is added.
    void SetUp() override
    {
        m_hTestLook = ::LoadLibraryA("lantrove_ribbon_testskin.dll");
        ASSERT_NE(m_hTestLook, nullptr);
        ASSERT_TRUE(GetOffice2007Resources()->SetHandle(m_hTestLook));
        XTPRegisterRibbonClasses();
        CXTPPaintManager::SetTheme(xtpThemeRibbon);
        // dynamic_cast yields null unless the current theme really is the ribbon skin theme, which
        // the ASSERT then catches.
        m_pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(CXTPPaintManager::GetCurrentTheme());
        ASSERT_NE(m_pTheme, nullptr);
        m_pFrame = new CXTPMDIFrameWnd;
        ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(m_pFrame->InitCommandBars());
        m_pRibbon = AddRibbonBar(m_pFrame->GetCommandBars(), "The Ribbon");
        ASSERT_NE(m_pRibbon, nullptr);
        m_pHome = m_pRibbon->InsertTab(0, "&Home");
        m_pClipboard = m_pHome->GetGroups()->Add("Clipboard", 1);
        m_pClipboard->Add(NewSkinButton(100, "Paste"), TRUE);
        m_pClipboard->Add(NewSkinButton(101, "Cut"));
        CXTPRibbonCommandGroup* pFont = m_pHome->GetGroups()->Add("Font", 2);
        pFont->Add(NewSkinButton(110, "Bold"));
        pFont->Add(NewSkinButton(111, "Italic"));
        m_pInsert = m_pRibbon->InsertTab(1, "&Insert");
        m_pInsert->GetGroups()->Add("Pages", 10)->Add(NewSkinButton(200, "Cover"), TRUE);
        m_pDesign = m_pRibbon->InsertTab(2, "&Design");
        // Context colour 1 is the one the tests below sample as the CONTEXTTABBLUE images.
        m_pDesign->SetContextColor(1);
        m_pDesign->SetContextCaption("Table Tools");
        m_pDesign->GetGroups()->Add("Table Styles", 30)->Add(NewSkinButton(300, "Banded Rows"), TRUE);
        m_pRibbon->GetQuickAccessControls()->Append(NewSkinButton(57600, "New"));
        ::SetWindowPos(*m_pFrame, nullptr, 470, 620, 800, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        // The frame is shown without activation. The test that needs the frame active, for hot
        // tracking, brings it forward itself.
        m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
    }
    // A test may already have destroyed the frame, hence the IsWindow check. The process-wide look
    // is rebound to the application's own module before the test look's library is freed, so
    // nothing is left pointing into unloaded code.
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(*m_pFrame))
            m_pFrame->DestroyWindow();
        CXTPPaintManager::ReleaseCurrentTheme();
        GetOffice2007Resources()->SetHandle(AfxGetInstanceHandle());
        if (m_hTestLook)
            ::FreeLibrary(m_hTestLook);
    }
    // Lays out first, then pumps the messages that layout posts. Next it redraws the frame and
    // every child synchronously, then pumps again for the paint traffic that follows. Afterwards,
    // control rectangles and window pixels are current.
    void Settle()
    {
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        ::RedrawWindow(*m_pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpUntilIdle();
    }
    // The ribbon drawn into the canvas.
    void Draw()
    {
        // Renders the ribbon off-screen into the canvas over the ribbon window's client rectangle,
        // so the samples use ribbon client coordinates. The canvas is cleared first, so stale
        // pixels cannot pass a check.
        CRect rc;
        ::GetClientRect(m_pRibbon->GetSafeHwnd(), &rc);
        m_canvas.Clear();
        m_pRibbon->DrawCommandBar(m_canvas.DC(), rc);
    }
    void Select(CXTPRibbonTab* pTab)
    {
        // Settles after switching tabs, so the new tab's groups are laid out before a test reads
        // their rectangles.
        m_pRibbon->GetControlTab()->SetSelectedItem(pTab);
        Settle();
    }

    HMODULE m_hTestLook = nullptr;
    CXTPRibbonSkinTheme* m_pTheme = nullptr;
    CXTPMDIFrameWnd* m_pFrame = nullptr;
    CXTPRibbonBar* m_pRibbon = nullptr;
    CXTPRibbonTab* m_pHome = nullptr;
    CXTPRibbonTab* m_pInsert = nullptr;
    CXTPRibbonTab* m_pDesign = nullptr;
    CXTPRibbonCommandGroup* m_pClipboard = nullptr;
    // At 800 by 200 the canvas holds the ribbon's client area, since the frame is 800 wide.
    DibCanvas m_canvas{800, 200};
};
}  // namespace

TEST_F(RibbonSkinFrameTest, TabsTakeTheirImageAndPartBySelection)
{
    // From the rows: a selected tab is RIBBONTAB part 3, selected and hot is part 4, and only hot
    // is part 1. A tab that is neither gets no RIBBONTAB part. The Design context tab takes
    // CONTEXTTABBLUE with the same parts.
    struct Case
    {
        const char* what;
        int nSelected;  // 0 Home, 1 Insert, 2 Design
        int nHot;       // -1: none
        BOOL bFocused;
        // The tab whose rectangle is sampled. It need not be the selected or the hot one.
        int nSampled;
        const char* image;  // null: nothing
        int nPart;
    };
    // The focused parts follow XTPRibbonTabPart (its own tests): the strip
    // is focused only in the bar's tracking mode.
    const Case cases[] = {
        {"selected", 0, -1, FALSE, 0, "RIBBONTAB", 3},
        {"selected, hot", 0, 0, FALSE, 0, "RIBBONTAB", 4},
        {"hot", 0, 1, FALSE, 1, "RIBBONTAB", 1},
        {"neither", 0, -1, FALSE, 1, nullptr, 0},
        {"context, selected", 2, -1, FALSE, 2, "CONTEXTTABBLUE", 3},
        {"context, selected and hot", 2, 2, FALSE, 2, "CONTEXTTABBLUE", 4},
        {"context, hot", 0, 2, FALSE, 2, "CONTEXTTABBLUE", 1},
        {"context, neither", 0, -1, FALSE, 2, nullptr, 0},
    };
    // Hot tracking follows the pointer only in the active frame.
    ::SetForegroundWindow(*m_pFrame);
    // Waits for the frame to become the foreground window, pumping messages meanwhile, for at most
    // 10000 ms. The unsigned subtraction of GetTickCount values stays correct across a counter
    // wraparound.
    const DWORD dwStart = ::GetTickCount();
    while (::GetForegroundWindow() != m_pFrame->GetSafeHwnd() && ::GetTickCount() - dwStart < 10000)
    {
        PumpUntilIdle();
        ::Sleep(10);
    }
    // The loop can time out, so the ASSERT stops the test if the frame never came forward.
    ASSERT_EQ(::GetForegroundWindow(), m_pFrame->GetSafeHwnd());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The index order matches nSelected, nHot and nSampled: 0 Home, 1 Insert, 2 Design.
        CXTPRibbonTab* const tabs[] = {m_pHome, m_pInsert, m_pDesign};
        Select(tabs[c.nSelected]);
        // The pointer over the hot tab, or away from the strip.
        const CPoint ptHot = c.nHot >= 0 ? tabs[c.nHot]->GetRect().CenterPoint() : CPoint(-100, -100);
        // Moves the pointer through the tab control's own handler, so hot tracking changes without
        // real mouse input. The point (-100, -100) lies outside the ribbon, so no tab is hot.
        m_pRibbon->GetControlTab()->PerformMouseMove(m_pRibbon->GetSafeHwnd(), ptHot);
        m_pRibbon->GetControlTab()->SetFocused(c.bFocused);
        Draw();
        const CRect rc = tabs[c.nSampled]->GetRect();
        // Inside the image's top-left corner, clear of the caption.
        const CPoint pt(rc.left + 3, rc.top + 4);
        // When no image is expected, find returns 0 only if the description starts with RIBBONTAB.
        // Any other result passes, including npos.
        if (c.image)
            EXPECT_PART(m_canvas.At(pt), Part(c.image, c.nPart));
        else
            EXPECT_NE(Describe(m_canvas.At(pt)).find("RIBBONTAB"), 0u) << Describe(m_canvas.At(pt));
        // Focus and pointer are reset, so the next row starts with no hot or focused tab.
        m_pRibbon->GetControlTab()->SetFocused(FALSE);
        m_pRibbon->GetControlTab()->PerformMouseMove(m_pRibbon->GetSafeHwnd(), CPoint(-100, -100));
    }
    // The context tab is the first and the last of its group: a separator
    // at both of its edges.
    Select(m_pHome);
    // With Home selected, the Design tab is drawn alone in its context group, so both its first
    // and its last columns carry the separator.
    Draw();
    const CRect rcDesign = m_pDesign->GetRect();
    EXPECT_PART(m_canvas.At(rcDesign.left, rcDesign.CenterPoint().y), Part("CONTEXTTABSEPARATOR", 0));
    EXPECT_PART(m_canvas.At(rcDesign.right - 1, rcDesign.CenterPoint().y), Part("CONTEXTTABSEPARATOR", 0));
    // Tabs squeezed below their captions' width: a line at the right edge,
    // sampled above the caption.
    CXTPRibbonTab* pLong = nullptr;
    // Four long tabs after Design. Together they need more room than the 800-pixel frame gives, so
    // the strip squeezes them. pLong ends up as the last one inserted.
    for (int i = 0; i < 4; ++i)
        pLong = m_pRibbon->InsertTab(3 + i, "A tab with a long caption");
    Settle();
    Draw();
    const CRect rcLong = pLong->GetRect();
    // The separator sample below only means something if the tab really is narrower than its
    // content, which this ASSERT makes sure of.
    ASSERT_LT(rcLong.Width(), pLong->GetContentLength());
    EXPECT_PART(m_canvas.At(rcLong.right - 1, rcLong.top + 3), Part("RIBBONTABSEPARATOR", 0));
    // A tab at its full width has none.
    const CRect rcHome = m_pHome->GetRect();
    ASSERT_GE(rcHome.Width(), m_pHome->GetContentLength());
    // Compared as descriptions, so a failure message names the part that was found.
    EXPECT_NE(Describe(m_canvas.At(rcHome.right - 1, rcHome.top + 3)), Describe(Part("RIBBONTABSEPARATOR", 0)));
}

TEST_F(RibbonSkinFrameTest, GroupsAndTheirFillsFollowTheTabAndTheHighlight)
{
    Select(m_pHome);
    m_pRibbon->SetHighlightedGroup(nullptr);
    Draw();
    // The same rectangle is sampled again after highlighting; only the parts are expected to
    // change.
    CRect rc = m_pClipboard->GetRect();
    EXPECT_PART(m_canvas.At(rc.left + 3, rc.top + 3), Part("RIBBONGROUPCLIENT", 0));
    // Inside the group, top + 3 lies in its client area and bottom - 3 in its caption strip.
    EXPECT_PART(m_canvas.At(rc.left + 3, rc.bottom - 3), Part("RIBBONGROUPCAPTION", 0));
    const CRect rcGroups = m_pRibbon->GetGroupsRect();
    // 5 pixels in from the right of the groups' rectangle, beyond the last group, so only the fill
    // shows.
    EXPECT_PART(m_canvas.At(rcGroups.right - 5, rcGroups.top + 5), Part("RIBBONGROUPS", 0));

    // Highlighting switches both the client image and the caption image of the group to part 1.
    m_pRibbon->SetHighlightedGroup(m_pClipboard);
    Draw();
    EXPECT_PART(m_canvas.At(rc.left + 3, rc.top + 3), Part("RIBBONGROUPCLIENT", 1));
    EXPECT_PART(m_canvas.At(rc.left + 3, rc.bottom - 3), Part("RIBBONGROUPCAPTION", 1));
    m_pRibbon->SetHighlightedGroup(nullptr);

    // A context tab's groups and fill take the context images.
    Select(m_pDesign);
    Draw();
    // The Design tab's only group.
    CXTPRibbonCommandGroup* pStyles = m_pDesign->GetGroups()->GetAt(0);
    rc = pStyles->GetRect();
    EXPECT_PART(m_canvas.At(rc.left + 3, rc.top + 3), Part("CONTEXTTABGROUPCLIENT", 0));
    EXPECT_PART(m_canvas.At(rc.left + 3, rc.bottom - 3), Part("CONTEXTTABGROUPCAPTION", 0));
    // rcGroups was measured on the Home tab and is reused here, so this relies on both tabs laying
    // their groups out in the same rectangle.
    EXPECT_PART(m_canvas.At(rcGroups.right - 5, rcGroups.top + 5), Part("CONTEXTTABBLUECLIENT", 0));
    Select(m_pHome);
}

TEST_F(RibbonSkinFrameTest, TheCaptionRowTakesTheFrameImagesOrUnderCompositionIsBlackBehindTheGlassArea)
{
    // The composition library the helper uses: the fake beside the tests.
    CXTPDwmFunctions fake("lantrove_fake_system.dll");
    // Composition calls go to the fake library this object loads. The helper's composition flag
    // can then be turned on or off whatever the system does.
    ASSERT_NE(::GetModuleHandleA("lantrove_fake_system.dll"), nullptr);
    const COLORREF kBlack = RGB(0, 0, 0);
    struct Piece
    {
        const char* image;  // null: black; empty: not sampled
        int nPart;
    };
    // An empty image name marks a point that is not sampled; a null name means the pixel must be
    // black.
    const Piece kUnsampled = {"", 0};
    // From the rows: the ends and middle take FRAMETOPLEFT, FRAMETOPCENTER and FRAMETOPRIGHT, part
    // 0 active and part 1 inactive. Under composition those three are black and the quick-access
    // area takes its DWM image. The row without a helper samples only the middle and the
    // quick-access area.
    struct Case
    {
        const char* what;
        BOOL bHelper, bComposition, bActive;
        Piece left, field, right, quickArea;
        const char* png;
    };
    // Without a helper the quick-access area reaches the left end and the
    // stretched centre image its right end: only its middle is sampled.
    const Case cases[] = {
        {"caption row without a frame helper", FALSE, FALSE, TRUE, kUnsampled, {"FRAMETOPCENTER", 0}, kUnsampled,
         {"RIBBONQUICKACCESSAREA", 0}, "ribbon-skin-caption-row.png"},
        {"active frame", TRUE, FALSE, TRUE, {"FRAMETOPLEFT", 0}, {"FRAMETOPCENTER", 0}, {"FRAMETOPRIGHT", 0},
         {"RIBBONQUICKACCESSAREA", 0}, "ribbon-skin-caption-active.png"},
        {"inactive frame", TRUE, FALSE, FALSE, {"FRAMETOPLEFT", 1}, {"FRAMETOPCENTER", 1}, {"FRAMETOPRIGHT", 1},
         {"RIBBONQUICKACCESSAREA", 0}, "ribbon-skin-caption-inactive.png"},
        {"composited", TRUE, TRUE, TRUE, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {"RIBBONQUICKACCESSAREADWM", 0},
         "ribbon-skin-caption-composited.png"},
        {"composited, inactive", TRUE, TRUE, FALSE, {nullptr, 0}, {nullptr, 0}, {nullptr, 0},
         {"RIBBONQUICKACCESSAREADWM", 0}, "ribbon-skin-caption-composited-inactive.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The helper is enabled at the first row that wants one and is never disabled inside the
        // loop, so the row without a helper must come first. The ASSERT below catches any other
        // order.
        if (c.bHelper && !m_pRibbon->GetFrameHelper())
            m_pRibbon->EnableFrameTheme(TRUE, &fake);
        CXTPRibbonBarFrameHelper* pHelper = m_pRibbon->GetFrameHelper();
        ASSERT_EQ(pHelper != nullptr, c.bHelper);
        // The composition flag is set directly on the helper. After Settle, IsDwmEnabled must
        // report the same value.
        if (pHelper)
            pHelper->composition = c.bComposition;
        Settle();
        ASSERT_EQ(m_pRibbon->IsDwmEnabled(), c.bComposition);
        const CRect rcCaption = m_pRibbon->GetCaptionRect();
        const CRect rcQuick = m_pRibbon->GetQuickAccessRect();
        // These guards keep every sample point inside the canvas. The caption starts at or below
        // row 0, its left end plus 5 is not negative, it is more than 10 rows high, and the
        // quick-access area reaches past x = 8.
        ASSERT_GE(rcCaption.top, 0);
        ASSERT_GE(rcCaption.left + 5, 0);
        ASSERT_GT(rcCaption.Height(), 10);
        ASSERT_GT(rcQuick.right, 8);
        m_canvas.Clear();
        // With a helper, the whole frame caption is drawn for the row's active state. Without one,
        // only the ribbon's caption bar is drawn.
        if (c.bHelper)
            m_pTheme->DrawRibbonFrameCaption(m_canvas.DC(), m_pRibbon, c.bActive);
        else
            m_pTheme->DrawRibbonCaptionBar(m_canvas.DC(), m_pRibbon);
        m_canvas.WritePng(c.png);
        // Skips pieces with an empty name. Otherwise it expects the part's code, or black for a
        // null image, and labels any failure with where.
        auto check = [this, kBlack](const char* where, CPoint pt, const Piece& piece) {
            if (piece.image && !*piece.image)
                return;
            EXPECT_PART(m_canvas.At(pt), piece.image ? Part(piece.image, piece.nPart) : kBlack) << where;
        };
        // The ends at mid height, clear of the frame icon (from 10); the
        // middle in the unstretched top rows, above the title. The caption
        // buttons are drawn apart.
        const int y = rcCaption.CenterPoint().y;
        check("left", CPoint(rcCaption.left + 5, y), c.left);
        check("middle", CPoint(rcCaption.CenterPoint().x, rcCaption.top + 2), c.field);
        check("right", CPoint(rcCaption.right - 5, y), c.right);
        // The area behind the quick-access bar, from the frame's border
        // down, inside its right margin.
        const int nTop = pHelper ? pHelper->frameBorder : rcCaption.top;
        // With a helper, the quick-access area starts at the helper's frameBorder; without one, at
        // the caption's top. The sample is the area's vertical middle, 8 pixels in from its right
        // end.
        check("quick-access area", CPoint(rcQuick.right - 8, nTop + m_pRibbon->GetQuickAccessHeight() / 2), c.quickArea);
        // The context tab's header, left of its caption.
        const std::vector<XTPRibbonTabGroupHeader*> headers = m_pRibbon->GetTabGroupHeaders();
        // Only the Design tab has a context header, so exactly one is expected.
        ASSERT_EQ(headers.size(), 1u);
        check("header", CPoint(headers[0]->rcHeader.left + 3, headers[0]->rcHeader.top + 3), {"ContextTabBLUEHeader", 0});
    }
    // Turned off in this order: composition first, then the frame theme, then a settle, so later
    // steps see the plain frame.
    m_pRibbon->GetFrameHelper()->composition = FALSE;
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
}

TEST_F(RibbonSkinFrameTest, TheStatusBarIsLightUnderItsFirstPaneThenTheDividerThenDark)
{
    // Created on the frame, then destroyed and deleted at the end of the test.
    CXTPStatusBar* pStatus = new CXTPStatusBar;
    ASSERT_TRUE(pStatus->Create(m_pFrame));
    // The first pane stretches, the second keeps a quarter of the screen.
    const UINT ids[] = {0, 0};
    // Two panes, both with id 0.
    ASSERT_TRUE(pStatus->SetIndicators(ids, 2));
    Settle();
    CRect rc, rcFirst;
    ::GetClientRect(pStatus->GetSafeHwnd(), &rc);
    pStatus->GetItemRect(0, &rcFirst);
    // The light part ends 3 pixels short of the first pane's right edge, where the 4-wide divider
    // starts. For example, a first pane ending at 600 gives nLightRight 597, a divider over
    // columns 597 to 600, and a dark sample halfway between 601 and the bar's right edge.
    const int nLightRight = rcFirst.right - 3;
    // These guards leave at least 20 pixels on each side of the divider, so the light and dark
    // samples cannot fall on it.
    ASSERT_GT(nLightRight, 20);
    ASSERT_LT(nLightRight + 20, rc.right);
    m_canvas.Clear();
    m_pTheme->FillStatusBar(m_canvas.DC(), pStatus);
    const int y = rc.CenterPoint().y;
    EXPECT_PART(m_canvas.At(nLightRight / 2, y), Part("STATUSBARLIGHT", 0));
    // The divider at its own width of 4, inside its rim.
    EXPECT_PART(m_canvas.At(nLightRight + 1, y), Part("STATUSBARDEVIDER", 0));
    EXPECT_PART(m_canvas.At(nLightRight + 2, y), Part("STATUSBARDEVIDER", 0));
    EXPECT_PART(m_canvas.At((nLightRight + 4 + rc.right) / 2, y), Part("STATUSBARDARK", 0));
    pStatus->DestroyWindow();
    delete pStatus;
}

TEST_F(RibbonSkinFrameTest, TheSystemButtonTakesTheLargeImageFromFiftyFivePixels)
{
    // CStated lets the test mark the button open without creating its menu.
    CStated<CXTPRibbonControlSystemButton>* pButton = new CStated<CXTPRibbonControlSystemButton>();
    pButton->SetCaption("&File");
    m_pRibbon->SetSystemButton(pButton);
    Settle();
    struct Case
    {
        const char* what;
        CRect rc;
        BOOL bSelected;
        BOOL bPartial;
        const char* image;
        int nPart;
        int nImageWidth;
        BOOL bOpen;
    };
    // From the rows: only the 55 by 55 rectangle takes FRAMESYSTEMBUTTON52, which is 52 wide.
    // Dropping to 54 in either dimension, or using a look without the large image, takes the
    // 40-wide FRAMESYSTEMBUTTON. The part is 0 idle, 1 selected and 2 open.
    const Case cases[] = {
        {"55 x 55", CRect(0, 0, 55, 55), FALSE, FALSE, "FRAMESYSTEMBUTTON52", 0, 52, FALSE},
        {"55 x 55, hot", CRect(0, 0, 55, 55), TRUE, FALSE, "FRAMESYSTEMBUTTON52", 1, 52, FALSE},
        {"55 x 55, open", CRect(0, 0, 55, 55), TRUE, FALSE, "FRAMESYSTEMBUTTON52", 2, 52, TRUE},
        {"54 x 55", CRect(0, 0, 54, 55), FALSE, FALSE, "FRAMESYSTEMBUTTON", 0, 40, FALSE},
        {"55 x 54", CRect(0, 0, 55, 54), TRUE, FALSE, "FRAMESYSTEMBUTTON", 1, 40, FALSE},
        {"55 x 54, open", CRect(0, 0, 55, 54), FALSE, FALSE, "FRAMESYSTEMBUTTON", 2, 40, TRUE},
        {"55 x 55 without the large image", CRect(0, 0, 55, 55), FALSE, TRUE, "FRAMESYSTEMBUTTON", 0, 40, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rebinds the process-wide look for each row, to the partial description or the default
        // one. The test ends by rebinding the default.
        ASSERT_TRUE(GetOffice2007Resources()->SetHandle(m_hTestLook, c.bPartial ? "PARTIAL_INI" : nullptr));
        pButton->SetSelected(c.bSelected);
        pButton->SetOpen(c.bOpen);
        m_canvas.Clear();
        m_pTheme->DrawRibbonSystemButton(m_canvas.DC(), pButton, c.rc);
        // Left of the centred frame icon, inside the image.
        const int x = (c.rc.Width() - c.nImageWidth) / 2 + 3;
        // The sample is 3 pixels inside the centred image's left edge. At 55 wide with the 52
        // image, that gives (55 - 52) / 2 + 3 = 4; at 54 wide with the 40 image, (54 - 40) / 2 + 3
        // = 10.
        EXPECT_PART(m_canvas.At(x, c.rc.Height() / 2), Part(c.image, c.nPart));
        // Reset, so the next row starts idle and closed.
        pButton->SetSelected(FALSE);
        pButton->SetOpen(FALSE);
    }
    GetOffice2007Resources()->SetHandle(m_hTestLook);
}

TEST_F(RibbonSkinFrameTest, QuickAccessButtonsFollowTheirState)
{
    CXTPControl* pCustomize = m_pRibbon->GetCustomizeButton();
    // The customise button must be shown for its rectangle to mean anything.
    ASSERT_TRUE(pCustomize->IsVisible());
    Draw();
    EXPECT_PART(m_canvas.At(pCustomize->GetRect().CenterPoint()), Part("RIBBONQUICKACCESSBUTTON", 0));
    pCustomize->SetSelected(TRUE);
    Draw();
    EXPECT_PART(m_canvas.At(pCustomize->GetRect().CenterPoint()), Part("RIBBONQUICKACCESSBUTTON", 1));
    pCustomize->SetSelected(FALSE);

    // Both buttons by state: 2 open, 1 selected, else 0.
    const struct
    {
        int nSelected;
        BOOL bOpen;
        int nPart;
    } states[] = {{0, FALSE, 0}, {1, FALSE, 1}, {1, TRUE, 2}, {0, TRUE, 2}};
    // A loose popup control, in no bar, at 13 by 22. Both draw calls use only its rectangle and
    // states.
    COpenablePopup* pButton = new COpenablePopup();
    pButton->SetRect(CRect(10, 10, 23, 32));
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.nPart);
        pButton->SetSelected(state.nSelected);
        pButton->SetOpen(state.bOpen);
        m_canvas.Clear();
        m_pTheme->DrawQuickAccessCustomizeButton(m_canvas.DC(), pButton);
        // (12, 13) is 2 pixels in and 3 down from the corner, inside both images. An open button
        // takes part 2 with or without selection.
        EXPECT_PART(m_canvas.At(12, 13), Part("RIBBONQUICKACCESSBUTTON", state.nPart));
        m_canvas.Clear();
        m_pTheme->DrawQuickAccessMoreButton(m_canvas.DC(), pButton);
        EXPECT_PART(m_canvas.At(12, 13), Part("RIBBONQUICKACCESSMORE", state.nPart));
    }
    // Closed before the reference is released.
    pButton->SetOpen(FALSE);
    pButton->InternalRelease();
}

namespace
{
// What a window shows at a point of its client area (bWindow: of its whole
// window, the frame's borders and caption included).
COLORREF WindowPixel(HWND hWnd, CPoint pt, BOOL bWindow = FALSE)
{
    // GetWindowDC measures from the window's top-left corner, frame included, while GetDC measures
    // from the client area's. GetPixel reads what is on screen, so the window must be visible and
    // uncovered at that point; outside the DC's clipping it returns CLR_INVALID.
    HDC hDC = bWindow ? ::GetWindowDC(hWnd) : ::GetDC(hWnd);
    const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
    ::ReleaseDC(hWnd, hDC);
    return clr;
}

// A piece of the look as a theme draws it: part nPart of nParts of the named
// image over a rectangle with its sizing margins; a transparent piece
// leaves the look's magenta out.
struct LookLayer
{
    const char* name;
    int nPart;
    int nParts;
    CRect rc;
    // The sizing margins passed with the source rectangle to the draw call.
    CRect margins;
    // TRUE draws with magenta as the transparent colour; FALSE draws the image as it is.
    BOOL bTransparent;
};

// The colour at a point after the pieces were drawn, in order, over a flat
// colour: what the look itself gives there.
COLORREF LayeredPixel(COLORREF clrUnder, std::initializer_list<LookLayer> layers, CPoint pt)
{
    // Starts as the 1 by 1 rectangle at pt, so the point is always inside, then grows to hold
    // every layer. For example, pt (500, 40) and one layer (0, 30, 800, 60) give rcAll (0, 30,
    // 800, 60), an 800 by 30 canvas, and the pixel is read at (500, 10).
    CRect rcAll(pt, CSize(1, 1));
    for (const LookLayer& layer : layers)
        rcAll.UnionRect(rcAll, layer.rc);
    // A canvas the size of the union. Its constructor's background is painted over at once with
    // clrUnder.
    DibCanvas canvas(rcAll.Width(), rcAll.Height());
    canvas.DC()->FillSolidRect(0, 0, rcAll.Width(), rcAll.Height(), clrUnder);
    for (const LookLayer& layer : layers)
    {
        // Images come from the process-wide look, so the caller must have bound the look whose
        // pixels it compares with.
        CXTPOffice2007Image* pImage = GetOffice2007Resources()->GetImage(layer.name);
        EXPECT_NE(pImage, nullptr) << layer.name;
        // A missing image counts as a failure, but the remaining layers are still drawn.
        if (!pImage)
            continue;
        CRect rc = layer.rc;
        // Moves the layer from window coordinates into canvas coordinates.
        rc.OffsetRect(-rcAll.left, -rcAll.top);
        const CRect rcSrc = pImage->GetSource(layer.nPart, layer.nParts);
        if (layer.bTransparent)
            pImage->DrawImageTransparent(canvas.DC(), rc, rcSrc, layer.margins, RGB(255, 0, 255));
        else
            pImage->DrawImage(canvas.DC(), rc, rcSrc, layer.margins);
    }
    return canvas.At(pt.x - rcAll.left, pt.y - rcAll.top);
}

// A point where the glyph of a frame caption button of the look is drawn
// (not its magenta), and the colour it has there.
bool CaptionGlyphPixel(const CXTPFrameCaptionButton& button, int nState, CPoint* pPoint, COLORREF* pColor)
{
    // Uses the sizes the caption-button test above expects: 14 or less gives 13, more than 26
    // gives 23, anything else 17. A 20-wide close button thus looks up "FRAMECAPTIONCLOSE17".
    const int nSize = button.rect.Width() <= 14 ? 13 : button.rect.Width() > 26 ? 23 : 17;
    CString strName;
    // Only SC_CLOSE picks the close image; any other id picks the minimise image.
    strName.Format("FRAMECAPTION%s%i", button.id == SC_CLOSE ? "CLOSE" : "MINIMIZE", nSize);
    CXTPOffice2007Image* pGlyph = GetOffice2007Resources()->GetImage(strName);
    if (!pGlyph)
        return false;
    // Takes state nState of the glyph's 5 stacked parts.
    const CRect rcSrc = pGlyph->GetSource(nState, 5);
    // The glyph's top-left corner, centred in the button. A 20-wide button with a 17-wide part
    // puts it 1 pixel in.
    const CPoint ptGlyph(button.rect.left + (button.rect.Width() - rcSrc.Width()) / 2,
                         button.rect.top + (button.rect.Height() - rcSrc.Height()) / 2);
    // Draws the part alone on its own canvas with the magenta left out, so every pixel still
    // showing the background is not glyph.
    DibCanvas canvas(rcSrc.Width(), rcSrc.Height());
    pGlyph->DrawImageTransparent(canvas.DC(), CRect(CPoint(0, 0), rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0),
                                 RGB(255, 0, 255));
    // Scans the rows top to bottom and each row left to right. The first pixel that differs from
    // kBackground is the result, placed at the glyph's offset inside the button. A glyph pixel
    // that happens to equal kBackground is passed over.
    for (int y = 0; y < rcSrc.Height(); ++y)
        for (int x = 0; x < rcSrc.Width(); ++x)
            if (canvas.At(x, y) != kBackground)
            {
                *pPoint = ptGlyph + CPoint(x, y);
                *pColor = canvas.At(x, y);
                return true;
            }
    // Reached when the part drew nothing over the background.
    return false;
}
}  // namespace

// Pictures of the ribbon in the look itself, each checked where the look's
// pieces show: the caption row, a selected context tab under its header,
// the minimised ribbon and its tab popup, the system menu, a menu, the frame
// the helper draws and, at 249 pixels, the standard frame without ribbon.
TEST_F(RibbonSkinFrameTest, PicturesOfTheFrameInTheLook)
{
    // Binds the real look process-wide and refreshes the theme's metrics, so the cached colours
    // match it. At the end the test look is rebound and this library freed.
    HMODULE hLook = ::LoadLibraryA("lantrove_ribbon_skin.dll");
    ASSERT_NE(hLook, nullptr);
    ASSERT_TRUE(GetOffice2007Resources()->SetHandle(hLook));
    m_pTheme->RefreshMetrics();
    // The Clipboard group stays highlighted for the first picture and for the caption-strip sample
    // below.
    m_pRibbon->SetHighlightedGroup(m_pClipboard);
    Settle();
    EXPECT_TRUE(WriteWindowPng(*m_pFrame, "ribbon-skin-frame.png"));
    HWND hRibbon = m_pRibbon->GetSafeHwnd();
    CRect rcRibbon;
    ::GetClientRect(hRibbon, &rcRibbon);
    // W is the ribbon's client width and K is a group's caption strip height, both used to place
    // the samples below.
    const int W = rcRibbon.Width();
    const int K = m_pTheme->m_nGroupCaptionHeight;
    {
        SCOPED_TRACE("the caption row, the tab row and the highlighted group");
        const CRect rcCaption = m_pRibbon->GetCaptionRect();
        // 30 pixels in from the right end, halfway down the caption.
        const CPoint ptCaption(W - 30, rcCaption.CenterPoint().y);
        // The screen pixel must equal FRAMETOPCENTER part 0 of 2, stretched over the caption
        // rectangle raised by one row, with margins of 5 above and 3 below, over the ribbon face
        // colour.
        EXPECT_EQ(WindowPixel(hRibbon, ptCaption),
                  LayeredPixel(m_pTheme->m_clrRibbonFace,
                               {{"FRAMETOPCENTER", 0, 2, CRect(rcCaption.left, rcCaption.top - 1, rcCaption.right,
                                                              rcCaption.bottom),
                                 CRect(0, 5, 0, 3), FALSE}},
                               ptCaption));
        const CRect rcTabs = m_pRibbon->GetTabControlRect();
        // Near the right end of the tab row, past every tab: plain ribbon face.
        EXPECT_EQ(WindowPixel(hRibbon, CPoint(W - 4, rcTabs.top + 4)), m_pTheme->m_clrRibbonFace);
        const CRect rcGroup = m_pClipboard->GetRect();
        // Halfway down the group's caption strip, 3 pixels in from its left edge.
        const CPoint ptStrip(rcGroup.left + 3, rcGroup.bottom - K / 2);
        // Two layers in drawing order: the groups' fill, then the highlighted caption's part 1 of
        // 2 over the strip's K rows. Both are drawn with the magenta left out.
        EXPECT_EQ(WindowPixel(hRibbon, ptStrip),
                  LayeredPixel(m_pTheme->m_clrRibbonFace,
                               {{"RIBBONGROUPS", 0, 1, m_pRibbon->GetGroupsRect(), CRect(8, 8, 8, 8), TRUE},
                                {"RIBBONGROUPCAPTION", 1, 2,
                                 CRect(rcGroup.left, rcGroup.bottom - K, rcGroup.right, rcGroup.bottom),
                                 CRect(5, 5, 5, 5), TRUE}},
                               ptStrip));
    }

    Select(m_pDesign);
    EXPECT_TRUE(WriteWindowPng(*m_pFrame, "ribbon-skin-context-tab.png"));
    {
        SCOPED_TRACE("a selected context tab under its header");
        const std::vector<XTPRibbonTabGroupHeader*> headers = m_pRibbon->GetTabGroupHeaders();
        ASSERT_EQ(headers.size(), 1u);
        const CRect rcHeader = headers[0]->rcHeader;
        // 3 pixels in from the header's right edge, on its middle row.
        const CPoint ptHeader(rcHeader.right - 3, rcHeader.CenterPoint().y);
        EXPECT_EQ(WindowPixel(hRibbon, ptHeader),
                  LayeredPixel(m_pTheme->m_clrRibbonFace,
                               {{"ContextTabBLUEHeader", 0, 1, rcHeader, CRect(1, 1, 1, 1), FALSE}}, ptHeader));
        const CRect rcGroups = m_pRibbon->GetGroupsRect();
        // 20 pixels in from the right of the groups' rectangle on its middle row, past the Design
        // tab's only group.
        const CPoint ptGroups(rcGroups.right - 20, rcGroups.CenterPoint().y);
        EXPECT_EQ(WindowPixel(hRibbon, ptGroups),
                  LayeredPixel(m_pTheme->m_clrRibbonFace,
                               {{"CONTEXTTABBLUECLIENT", 0, 1, rcGroups, CRect(8, 8, 8, 8), TRUE}}, ptGroups));
    }
    Select(m_pHome);

    // Minimised, with the Insert tab's groups in the tab popup.
    m_pRibbon->SetMinimized(TRUE);
    Settle();
    // The Insert tab is clicked by sending button messages straight to the ribbon window. This
    // opens its groups in the tab popup without moving the real mouse.
    const CPoint ptInsert = m_pInsert->GetRect().CenterPoint();
    ::SendMessageA(hRibbon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptInsert.x, ptInsert.y));
    ::SendMessageA(hRibbon, WM_LBUTTONUP, 0, MAKELPARAM(ptInsert.x, ptInsert.y));
    Settle();
    CXTPCommandBar* pTabPopup = m_pRibbon->GetControlTab()->GetCommandBar();
    ASSERT_NE(pTabPopup, nullptr);
    // The screen samples below need the popup to be visible.
    ASSERT_TRUE(::IsWindowVisible(pTabPopup->GetSafeHwnd()));
    ::RedrawWindow(pTabPopup->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(WriteWindowPng(*m_pFrame, "ribbon-skin-minimised-tab-popup.png"));
    {
        SCOPED_TRACE("the minimised ribbon and its tab popup");
        ::GetClientRect(hRibbon, &rcRibbon);
        // Minimised, the ribbon's last two rows form its edge: shadow at bottom - 2 and highlight
        // at bottom - 1, checked 4 pixels in from the right.
        EXPECT_EQ(WindowPixel(hRibbon, CPoint(W - 4, rcRibbon.bottom - 2)), m_pTheme->m_clrMinimizedFrameEdgeShadow);
        EXPECT_EQ(WindowPixel(hRibbon, CPoint(W - 4, rcRibbon.bottom - 1)), m_pTheme->m_clrMinimizedFrameEdgeHighLight);
        CRect rcPopup;
        ::GetClientRect(pTabPopup->GetSafeHwnd(), &rcPopup);
        // 20 pixels in from the right of the popup's client area, on its middle row.
        const CPoint ptPopup(rcPopup.right - 20, rcPopup.CenterPoint().y);
        EXPECT_EQ(WindowPixel(pTabPopup->GetSafeHwnd(), ptPopup),
                  LayeredPixel(m_pTheme->m_clrRibbonFace,
                               {{"RIBBONGROUPS", 0, 1,
                                 static_cast<CXTPRibbonTabPopupToolBar*>(pTabPopup)->GetGroupsRect(),
                                 CRect(8, 8, 8, 8), TRUE}},
                               ptPopup));
    }
    // Popups are closed and the ribbon restored before the next picture.
    m_pFrame->GetCommandBars()->CloseAllPopups();
    m_pRibbon->SetMinimized(FALSE);
    Settle();

    // The system menu: commands, recent files and two bottom buttons.
    CXTPRibbonControlSystemButton* pButton = new CXTPRibbonControlSystemButton();
    // A new system button carrying the system menu. The list caption gets the wrap-row flag, and
    // the last two entries are the menu's bottom buttons.
    pButton->SetCaption("&File");
    CXTPRibbonSystemPopupBar* pMenu = new CXTPRibbonSystemPopupBar();
    pMenu->SetCommandBars(m_pFrame->GetCommandBars());
    pMenu->GetControls()->Add(xtpControlButton, 57600)->SetCaption("&New");
    pMenu->GetControls()->Add(xtpControlButton, 57601)->SetCaption("&Open...");
    pMenu->GetControls()->Add(xtpControlButton, 57603)->SetCaption("&Save");
    CXTPRibbonControlSystemPopupBarListCaption* pCaption = new CXTPRibbonControlSystemPopupBarListCaption();
    pCaption->SetCaption("Recent Documents");
    pCaption->SetFlags(pCaption->GetFlags() | xtpFlagWrapRow);
    pMenu->GetControls()->Append(pCaption);
    pMenu->GetControls()->Add(new CXTPRibbonControlSystemPopupBarButton(), 57665)->SetCaption("Options");
    pMenu->GetControls()->Add(new CXTPRibbonControlSystemPopupBarButton(), 57666)->SetCaption("Exit");
    pButton->SetCommandBar(pMenu);
    // The menu was handed to the button, so the local reference is given up.
    pMenu->InternalRelease();
    m_pRibbon->SetSystemButton(pButton);
    Settle();
    // Opens the button's popup by its index among the ribbon's controls.
    EXPECT_TRUE(m_pRibbon->SetPopuped(pButton->GetIndex()));
    Settle();
    ::RedrawWindow(pMenu->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(WriteWindowPng(pMenu->GetSafeHwnd(), "ribbon-skin-system-menu.png"));
    {
        SCOPED_TRACE("the system menu");
        CRect rcMenu;
        ::GetClientRect(pMenu->GetSafeHwnd(), &rcMenu);
        // 3 pixels in from the right, middle row: on the menu's border, which RIBBONSYSTEMMENU
        // draws with margins of 6, 18, 6 and 29 over black.
        const CPoint ptBorder(rcMenu.right - 3, rcMenu.CenterPoint().y);
        EXPECT_EQ(WindowPixel(pMenu->GetSafeHwnd(), ptBorder),
                  LayeredPixel(RGB(0, 0, 0), {{"RIBBONSYSTEMMENU", 0, 1, rcMenu, CRect(6, 18, 6, 29), FALSE}},
                               ptBorder));
        // The recent-files row, 3 pixels in from its right end and 2 down, shows the list
        // background colour.
        const CRect rcRecent = pCaption->GetRowRect();
        EXPECT_EQ(WindowPixel(pMenu->GetSafeHwnd(), CPoint(rcRecent.right - 3, rcRecent.top + 2)),
                  m_pTheme->m_clrRecentFileListBackground);
    }
    m_pFrame->GetCommandBars()->CloseAllPopups();
    Settle();

    // A menu with a checked item, a label, a sub-menu and a split item, the
    // split one under the mouse with its strip lit.
    CXTPControlPopup* pPaste = new CXTPControlPopup();
    // A popup control added to the Clipboard group. Manual update keeps command handling from
    // changing its state.
    pPaste->SetID(150);
    pPaste->SetCaption("Paste Options");
    pPaste->SetFlags(pPaste->GetFlags() | xtpFlagManualUpdate);
    m_pClipboard->Add(pPaste, TRUE);
    CXTPPopupBar* pOptions = CXTPPopupBar::CreatePopupBar(m_pFrame->GetCommandBars());
    CXTPControl* pKeep = pOptions->GetControls()->Add(xtpControlButton, 151);
    pKeep->SetCaption("&Keep Formatting");
    pKeep->SetChecked(TRUE);
    pOptions->GetControls()->Add(xtpControlButton, 152)->SetCaption("&Text Only");
    pOptions->GetControls()->Add(xtpControlLabel, 153)->SetCaption("Recent");
    CXTPControl* pSpecial = pOptions->GetControls()->Add(xtpControlPopup, 154);
    pSpecial->SetCaption("&Special");
    CXTPControl* pSplit = pOptions->GetControls()->Add(xtpControlSplitButtonPopup, 155);
    pSplit->SetCaption("&Default Paste");
    CXTPControl* pDisabled = pOptions->GetControls()->Add(xtpControlButton, 156);
    pDisabled->SetCaption("&Link");
    // The disabled item gives the picture a greyed row. It keeps that state because of the
    // manual-update flags set just below.
    pDisabled->SetEnabled(FALSE);
    // Enabled as set here: no handler decides.
    for (int i = 0; i < pOptions->GetControlCount(); ++i)
        pOptions->GetControl(i)->SetFlags(pOptions->GetControl(i)->GetFlags() | xtpFlagManualUpdate);
    // The popup bar is handed to the control, and the local reference is released on the next
    // line.
    pPaste->SetCommandBar(pOptions);
    pOptions->InternalRelease();
    Settle();
    // Opens the Paste popup by its index among the ribbon's controls.
    EXPECT_TRUE(m_pRibbon->SetPopuped(pPaste->GetIndex()));
    Settle();
    // The split item is selected through the bar, as the mouse would select it.
    pOptions->SetSelected(pSplit->GetIndex());
    // Past the selection's fade.
    for (const DWORD dwStart = ::GetTickCount(); ::GetTickCount() - dwStart < 400;)
    {
        // Keeps the message loop running for 400 ms in 20 ms steps, so the fade's timers can fire
        // before the redraw.
        PumpUntilIdle();
        ::Sleep(20);
    }
    ::RedrawWindow(pOptions->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(WriteWindowPng(pOptions->GetSafeHwnd(), "ribbon-skin-menu.png"));
    {
        SCOPED_TRACE("the menu's frame");
        CRect rcOptions;
        ::GetClientRect(pOptions->GetSafeHwnd(), &rcOptions);
        // 2 pixels in from the right, middle row: the popup frame drawn with margins of 4 over
        // black.
        const CPoint ptFrame(rcOptions.right - 2, rcOptions.CenterPoint().y);
        EXPECT_EQ(WindowPixel(pOptions->GetSafeHwnd(), ptFrame),
                  LayeredPixel(RGB(0, 0, 0), {{"POPUPBARFRAME", 0, 1, rcOptions, CRect(4, 4, 4, 4), FALSE}}, ptFrame));
    }
    m_pFrame->GetCommandBars()->CloseAllPopups();
    Settle();

    // The frame drawn by the ribbon's helper, and at 249 pixels, where the
    // ribbon hides and the frame is standard again.
    m_pFrame->SetWindowText("Lantrove");
    // From here on the helper draws the frame. The window text gives the title rectangle used
    // below.
    m_pRibbon->EnableFrameTheme();
    Settle();
    EXPECT_TRUE(WriteWindowPng(*m_pFrame, "ribbon-skin-frame-helper.png"));
    CXTPRibbonBarFrameHelper* pHelper = m_pRibbon->GetFrameHelper();
    ASSERT_NE(pHelper, nullptr);
    // The widths of the top corner images bound the stretched centre piece in both caption
    // samples.
    CXTPOffice2007Image* pTopLeft = GetOffice2007Resources()->GetImage("FRAMETOPLEFT");
    CXTPOffice2007Image* pTopRight = GetOffice2007Resources()->GetImage("FRAMETOPRIGHT");
    ASSERT_TRUE(pTopLeft && pTopRight);
    {
        SCOPED_TRACE("the frame's caption drawn by the ribbon");
        const CRect rcCaption = m_pRibbon->GetCaptionRect();
        const CXTPControl* pMinimize = m_pRibbon->GetControls()->FindControl(SC_MINIMIZE);
        ASSERT_NE(pMinimize, nullptr);
        // Halfway between the title's right end and the minimise button's left edge, 3 below the
        // caption's top, where only the frame background shows.
        const CPoint ptFree((m_pRibbon->GetTitleRect().right + pMinimize->GetRect().left) / 2, rcCaption.top + 3);
        // Part 0 for an active frame and 1 for an inactive one, following whatever activation the
        // helper reports at this moment.
        const int nPart = pHelper->active ? 0 : 1;
        EXPECT_EQ(WindowPixel(hRibbon, ptFree),
                  LayeredPixel(RGB(0, 0, 0),
                               {{"FRAMETOPCENTER", nPart, 2,
                                 CRect(rcCaption.left + pTopLeft->GetWidth(), rcCaption.top,
                                       rcCaption.right - pTopRight->GetWidth(), rcCaption.bottom),
                                 CRect(0, 5, 0, 3), FALSE}},
                               ptFree));
        // The close button's glyph, in the state of an inactive or active
        // frame.
        const CXTPControl* pClose = m_pRibbon->GetControls()->FindControl(SC_CLOSE);
        ASSERT_NE(pClose, nullptr);
        // A caption button record filled from the ribbon's close control, so CaptionGlyphPixel can
        // pick the same glyph the ribbon draws.
        CXTPFrameCaptionButton close;
        close.id = SC_CLOSE;
        close.rect = pClose->GetRect();
        CPoint ptGlyph;
        COLORREF clrGlyph = 0;
        // State 0 when the frame is active and 3 when it is not.
        ASSERT_TRUE(CaptionGlyphPixel(close, pHelper->active ? 0 : 3, &ptGlyph, &clrGlyph));
        EXPECT_EQ(WindowPixel(hRibbon, ptGlyph), clrGlyph);
    }
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 800, 249, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    // At 249 pixels high the ribbon hides.
    EXPECT_FALSE(m_pRibbon->IsRibbonVisible());
    EXPECT_TRUE(WriteWindowPng(*m_pFrame, "ribbon-skin-frame-249.png"));
    {
        SCOPED_TRACE("the standard frame at 249 pixels");
        CRect rcHidden;
        ::GetWindowRect(hRibbon, &rcHidden);
        // The hidden ribbon window is zero pixels high.
        EXPECT_EQ(rcHidden.Height(), 0);
        // The helper falls back to the standard frame, whose pixels are read in window coordinates
        // (bWindow TRUE).
        ASSERT_TRUE(pHelper->IsStandardFrame());
        CRect rcFrame;
        ::GetWindowRect(*m_pFrame, &rcFrame);
        const int nCaption = pHelper->GetCaptionHeight();
        const int nPart = pHelper->active ? 0 : 1;
        // Halfway across, 4 rows above the caption's bottom.
        const CPoint ptCaption(rcFrame.Width() / 2, nCaption - 4);
        EXPECT_EQ(WindowPixel(*m_pFrame, ptCaption, TRUE),
                  LayeredPixel(RGB(0, 0, 0),
                               {{"FRAMETOPCENTER", nPart, 2,
                                 CRect(pTopLeft->GetWidth(), 0, rcFrame.Width() - pTopRight->GetWidth(), nCaption),
                                 CRect(0, 5, 0, 3), FALSE}},
                               ptCaption));
        // Every visible close button of the standard frame must show its glyph, in state 3 unless
        // it is enabled and the frame is active. bClose proves that at least one such button was
        // checked.
        bool bClose = false;
        for (const CXTPFrameCaptionButton& button : pHelper->captionButtons)
        {
            if (button.id != SC_CLOSE || !button.visible)
                continue;
            bClose = true;
            CPoint ptGlyph;
            COLORREF clrGlyph = 0;
            ASSERT_TRUE(CaptionGlyphPixel(button, button.enabled && pHelper->active ? 0 : 3, &ptGlyph, &clrGlyph));
            EXPECT_EQ(WindowPixel(*m_pFrame, ptGlyph, TRUE), clrGlyph);
        }
        EXPECT_TRUE(bClose);
    }
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 800, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame size is restored first, then the helper is turned off and the layout settled. Only
    // then is the test look rebound and the real look's library freed.
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
    GetOffice2007Resources()->SetHandle(m_hTestLook);
    ::FreeLibrary(hLook);
}

namespace
{
// The pixels of a colour inside a rectangle of the canvas.
int CountPixels(const DibCanvas& canvas, const CRect& rc, COLORREF clr)
{
    // Counts exact colour matches over the half-open rectangle [left, right) by [top, bottom),
    // which must lie inside the canvas.
    int nCount = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            nCount += canvas.At(x, y) == clr ? 1 : 0;
    return nCount;
}

// A host's own control of a fixed size.
class CFixedSizeButton : public CXTPControlButton
{
public:
    // The manual-update flag keeps command handling from changing its enabled state.
    explicit CFixedSizeButton(CSize sz) : m_sz(sz) { m_dwFlags |= xtpFlagManualUpdate; }
    // The layout sees this fixed size whatever the DC.
    CSize GetSize(CDC*) override { return m_sz; }
    // Draws nothing, so any pixels in its rectangle come from the theme's separators and customise
    // frames.
    void Draw(CDC*) override {}

private:
    CSize m_sz;
};
}  // namespace

// The strip is drawn by the theme's tab paint manager: every tab's image,
// then its caption, the selected tab's in "TabSelectedText" and the others'
// in "TabNormalText" (never the ribbon's own text colour), 7 pixels apart;
// a mnemonic is underlined only while the keyboard cues show.
TEST_F(RibbonSkinFrameTest, TheTabStripDrawsItsCaptionsInTheTabColours)
{
    // 7 pixels between one tab's right edge and the next tab's left edge.
    EXPECT_EQ(m_pInsert->GetRect().left - m_pHome->GetRect().right, 7);
    EXPECT_EQ(m_pDesign->GetRect().left - m_pInsert->GetRect().right, 7);
    const COLORREF clrSelected = m_pTheme->m_clrTabSelectedText;
    const COLORREF clrNormal = m_pTheme->m_clrTabNormalText;
    // The cached colours must equal the look's keys, and the normal colour must differ from the
    // selected colour and from the ribbon text colour. Otherwise the pixel counts below could not
    // tell them apart.
    ASSERT_EQ(clrSelected, GetOffice2007Resources()->GetColor("Ribbon", "TabSelectedText"));
    ASSERT_EQ(clrNormal, GetOffice2007Resources()->GetColor("Ribbon", "TabNormalText"));
    ASSERT_NE(clrSelected, clrNormal);
    ASSERT_NE(clrNormal, m_pTheme->m_clrRibbonText);
    CXTPCommandBars* pBars = m_pFrame->GetCommandBars();
    // The state set with 0 is the one the counts below call "with cues". The test restores 0 at
    // its end.
    pBars->SetKeyboardCuesShow(0);
    Draw();
    m_canvas.WritePng("ribbon-skin-tab-strip.png");
    // Home is selected, so its caption uses only the selected colour, and Insert's uses only the
    // normal colour.
    EXPECT_GT(CountPixels(m_canvas, m_pHome->GetRect(), clrSelected), 0);
    EXPECT_EQ(CountPixels(m_canvas, m_pHome->GetRect(), clrNormal), 0);
    const int nInsertWithCues = CountPixels(m_canvas, m_pInsert->GetRect(), clrNormal);
    EXPECT_GT(nInsertWithCues, 0);
    EXPECT_EQ(CountPixels(m_canvas, m_pInsert->GetRect(), clrSelected), 0);
    // The selected tab's image lies under its caption.
    const CRect rcHome = m_pHome->GetRect();
    EXPECT_PART(m_canvas.At(rcHome.left + 3, rcHome.top + 4), Part("RIBBONTAB", 3));
    // Without the cues the mnemonic's underline is gone, the letters stay.
    pBars->SetKeyboardCuesShow(1);
    Draw();
    const int nInsertWithoutCues = CountPixels(m_canvas, m_pInsert->GetRect(), clrNormal);
    EXPECT_GT(nInsertWithoutCues, 0);
    // After SetKeyboardCuesShow(1), Insert must show fewer normal-colour pixels, but not none: the
    // letters remain, and the difference is the underline.
    EXPECT_LT(nInsertWithoutCues, nInsertWithCues);
    pBars->SetKeyboardCuesShow(0);
}

// The controls without group: one that begins a group gets the theme's
// separator before it (a line in colour 39, 4 pixels left of it, over its
// row less 4 at both ends); in customise mode the control being customised
// gets two nested black frames.
TEST_F(RibbonSkinFrameTest, ControlsOnTheTabRowGetSeparatorsAndCustomiseFrames)
{
    // Two fixed-size buttons appended to the ribbon's own control list, outside any group.
    CXTPControls* pControls = m_pRibbon->GetControls();
    CXTPControl* pFirst = pControls->Add(new CFixedSizeButton(CSize(30, 18)), 501);
    CXTPControl* pSecond = pControls->Add(new CFixedSizeButton(CSize(30, 18)), 502);
    pSecond->SetBeginGroup(TRUE);
    Settle();
    Draw();
    const CRect rcSecond = pSecond->GetRect();
    // The 6 pixels between the buttons make room for the separator.
    EXPECT_EQ(rcSecond.left - pFirst->GetRect().right, 6);
    const CRect rcRow = pSecond->GetRowRect();
    // 4 pixels left of the second button, at the middle of its row: colour 39.
    EXPECT_EQ(m_canvas.At(rcSecond.left - 4, (rcRow.top + rcRow.bottom) / 2), m_pTheme->GetColor(39));
    // Two rows below the row's top, the pixel matches the one 2 columns further left, where no
    // line is, so the line does not reach that row.
    EXPECT_EQ(m_canvas.At(rcSecond.left - 4, rcRow.top + 2), m_canvas.At(rcSecond.left - 6, rcRow.top + 2))
        << "the line stops 4 pixels inside the row";

    CXTPCommandBars* pBars = m_pFrame->GetCommandBars();
    pBars->SetCustomizeMode(TRUE);
    // The first button becomes the one being customised.
    pBars->SetDragControl(pFirst);
    Draw();
    const CRect rcFirst = pFirst->GetRect();
    // Samples the frame's top row and the row below it (the two nested frames), its left column
    // and the column 2 in from the right; all must be black.
    for (const CPoint& pt : {CPoint(rcFirst.CenterPoint().x, rcFirst.top), CPoint(rcFirst.CenterPoint().x, rcFirst.top + 1),
                             CPoint(rcFirst.left, rcFirst.CenterPoint().y), CPoint(rcFirst.right - 2, rcFirst.CenterPoint().y)})
        EXPECT_EQ(m_canvas.At(pt), RGB(0, 0, 0)) << pt.x << "," << pt.y;
    // The second button is not being customised, so its top shows no frame.
    EXPECT_NE(m_canvas.At(rcSecond.CenterPoint().x, rcSecond.top), RGB(0, 0, 0));
    pBars->SetDragControl(nullptr);
    pBars->SetCustomizeMode(FALSE);
}

// A tab with an image shows its icon before its caption while the strip
// shows icons; a tab without one, or with icons off, shows none.
TEST_F(RibbonSkinFrameTest, ATabWithAnImageShowsItsIcon)
{
    const COLORREF clrIcon = RGB(200, 20, 20);
    const UINT nIconId = 4711;
    CBitmap bitmap;
    // A 16 by 16 bitmap compatible with the canvas DC.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(m_canvas.DC(), 16, 16));
    {
        CDC dc;
        // A temporary DC for filling the bitmap. The bitmap is deselected before the DC is
        // deleted.
        dc.Attach(::CreateCompatibleDC(m_canvas.DC()->GetSafeHdc()));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 16, clrIcon);
        dc.FillSolidRect(0, 0, 1, 1, RGB(255, 0, 255));  // the transparent corner
        dc.SelectObject(pOld);
        ::DeleteDC(dc.Detach());
    }
    CXTPImageManager* pImages = m_pRibbon->GetControlTab()->GetImageManager();
    ASSERT_NE(pImages, nullptr);
    // The icon is added to the tab control's own image manager under nIconId.
    ASSERT_TRUE(pImages->AddImagesFromBitmap(&bitmap, &nIconId, 1));
    CXTPTabPaintManager* pTabPaint = m_pRibbon->GetControlTab()->GetPaintManager();
    // Icons must be on at the start, or the first half of the test would show nothing.
    ASSERT_TRUE(pTabPaint->m_bShowIcons);
    // Insert's width without an icon, for the comparison below.
    const int nPlainWidth = m_pInsert->GetRect().Width();
    m_pInsert->SetImage(nIconId);
    Settle();
    Draw();
    m_canvas.WritePng("ribbon-skin-tab-icon.png");
    // The tab must widen by at least the icon's 16 pixels.
    EXPECT_GE(m_pInsert->GetRect().Width(), nPlainWidth + 16) << "room for the icon";
    // The bitmap holds 255 icon-coloured pixels (256 less the magenta corner). At least 225 of
    // them must reach the canvas inside Insert's rectangle.
    EXPECT_GE(CountPixels(m_canvas, m_pInsert->GetRect(), clrIcon), 15 * 15);
    // Home has no image, so it shows none of the icon's colour.
    EXPECT_EQ(CountPixels(m_canvas, m_pHome->GetRect(), clrIcon), 0);

    // Icons are turned off on the paint manager and the layout redone. At the end they are turned
    // on again and the image removed, so the strip is plain again.
    pTabPaint->m_bShowIcons = FALSE;
    Settle();
    Draw();
    EXPECT_EQ(CountPixels(m_canvas, m_pInsert->GetRect(), clrIcon), 0);
    pTabPaint->m_bShowIcons = TRUE;
    m_pInsert->SetImage(CXTPRibbonTab::kNoImage);
}

// A group's option button sits in the square at the right of its caption
// strip, drawn from "RIBBONOPTIONBUTTON", and goes while the group is
// collapsed; removing all the ribbon's controls keeps it.
TEST_F(RibbonSkinFrameTest, AGroupsOptionButtonSitsAtTheRightOfItsCaption)
{
    m_pClipboard->ShowOptionButton(TRUE);
    Settle();
    CXTPControl* pOption = m_pClipboard->GetControlOption();
    ASSERT_NE(pOption, nullptr);
    // The option control carries the group's id, and FromControl leads from it back to the group.
    EXPECT_EQ(pOption->GetID(), m_pClipboard->GetID());
    EXPECT_EQ(CXTPRibbonCommandGroup::FromControl(pOption), m_pClipboard);
    EXPECT_TRUE(pOption->IsVisible());
    const CRect rcGroup = m_pClipboard->GetRect();
    const int K = m_pTheme->m_nGroupCaptionHeight;
    // The square is K by K at the group's bottom right, one pixel in from its right edge.
    const CRect rcSquare(rcGroup.right - K - 1, rcGroup.bottom - K, rcGroup.right - 1, rcGroup.bottom);
    const CRect rcOption = pOption->GetRect();
    EXPECT_EQ(rcOption.Size(), CSize(15, 14));
    // Centred in the square. With K = 22, for example, the 15 by 14 button sits 3 pixels right and
    // 4 down from the square's corner.
    EXPECT_EQ(rcOption.TopLeft(), CPoint(rcSquare.left + (K - 15) / 2, rcSquare.top + (K - 14) / 2));
    Draw();
    EXPECT_PART(m_canvas.At(rcOption.CenterPoint()), Part("RIBBONOPTIONBUTTON", 0));

    // Collapsed (thirty more buttons leave no room for it), the group shows
    // its popup button alone.
    for (int i = 0; i < 30; ++i)
        m_pClipboard->Add(NewSkinButton(600 + i, "More"));
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Thirty extra buttons in a frame 300 pixels wide leave the group no room, so it reduces.
    Settle();
    ASSERT_TRUE(m_pClipboard->IsReduced());
    EXPECT_FALSE(pOption->IsVisible());

    // Removing every control from the ribbon's list.
    m_pRibbon->GetControls()->RemoveAll();
    EXPECT_EQ(m_pClipboard->GetControlOption(), pOption);
    // The option control must still be in the ribbon's control list after RemoveAll.
    bool bKept = false;
    for (int i = 0; i < m_pRibbon->GetControls()->GetCount(); ++i)
        bKept = bKept || m_pRibbon->GetControls()->GetAt(i) == pOption;
    EXPECT_TRUE(bKept);
}

TEST_F(RibbonSkinFrameTest, StripsAndSplitPiecesFollowTheirPlaceAndState)
{
    // A group joined into strips (on a tab that is not laid out): A B C | D E | F.
    CXTPRibbonCommandGroup* pGroup = m_pInsert->GetGroups()->Add("Strips", 40);
    // The group is on the Insert tab, which is not selected, so each control is drawn at a
    // rectangle set here rather than one from layout.
    pGroup->SetControlsGrouping(TRUE);
    CXTPControl* controls[6];
    for (int i = 0; i < 6; ++i)
        controls[i] = pGroup->Add(NewSkinButton(400 + i, "S"));
    controls[3]->SetBeginGroup(TRUE);
    controls[5]->SetBeginGroup(TRUE);
    // BeginGroup on D and F splits the controls into the strips A B C, D E and F, which gives
    // these places.
    const char* const places[] = {"LEFT", "CENTER", "RIGHT", "LEFT", "RIGHT", "SINGLE"};
    // Each control is drawn alone at the same 22 by 22 rectangle, centre (21, 21).
    const CRect rc(10, 10, 32, 32);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        controls[i]->SetRect(rc);
        m_canvas.Clear();
        m_pTheme->DrawControlEntry(m_canvas.DC(), controls[i]);
        // The image name is the prefix plus the control's place, e.g. "TOOLBARBUTTONSSPECIALLEFT"
        // for A.
        EXPECT_PART(m_canvas.At(rc.CenterPoint()), Part((std::string("TOOLBARBUTTONSSPECIAL") + places[i]).c_str(), 0));
    }
    struct StateCase
    {
        const char* what;
        int nSelected;
        BOOL bChecked, bEnabled;
        int nPart;
    };
    // Drawn on the centre piece B: 0 idle, 1 hot, 3 checked and 4 checked and hot. Disabled gives
    // 0, or 1 when selected with the value 2 that the row calls keyboard.
    const StateCase states[] = {
        {"idle", 0, 0, 1, 0},          {"hot", 1, 0, 1, 1},
        {"checked", 0, 1, 1, 3},       {"checked and hot", 1, 1, 1, 4},
        {"disabled", 0, 0, 0, 0},      {"disabled, keyboard", 2, 0, 0, 1},
    };
    for (const StateCase& c : states)
    {
        SCOPED_TRACE(c.what);
        CXTPControl* pControl = controls[1];
        pControl->SetEnabled(c.bEnabled);
        pControl->SetChecked(c.bChecked);
        pControl->SetSelected(c.nSelected);
        m_canvas.Clear();
        m_pTheme->DrawControlEntry(m_canvas.DC(), pControl);
        EXPECT_PART(m_canvas.At(rc.CenterPoint()), Part("TOOLBARBUTTONSSPECIALCENTER", c.nPart));
        // Reset after each row, so the next one starts from an enabled, unchecked, unselected
        // control.
        pControl->SetSelected(0);
        pControl->SetChecked(FALSE);
        pControl->SetEnabled(TRUE);
    }

    // Split buttons: the button piece and the drop-down strip at the right.
    CXTPControlButton* pPlain = new CXTPControlButton();
    // A plain split button in the Clipboard group, outside any strip.
    pPlain->SetType(xtpControlSplitButtonPopup);
    m_pClipboard->Add(pPlain);
    CXTPControlButton* pJoined = new CXTPControlButton();
    pJoined->SetType(xtpControlSplitButtonPopup);
    pGroup->Add(pJoined);  // last of the strip after F: F is its left end
    struct SplitCase
    {
        const char* what;
        int nSelected;
        BOOL bChecked, bEnabled;
        const char *button, *drop;  // plain pieces, null: nothing
        int nButton, nDrop;
        int nJoinedButton, nJoinedDrop;  // strip pieces (shifted by one)
    };
    // The plain pieces come from TOOLBARBUTTONSSPLIT22 and its drop-down image; nothing is drawn
    // when idle or when disabled under the mouse, and the drop-down piece shows only when hot. The
    // joined button's parts run one above the plain ones (1, 3, 4, 6 for 0, 2, 3, 5), and it draws
    // part 0 where the plain one draws nothing.
    const SplitCase splits[] = {
        {"idle", 0, 0, 1, nullptr, nullptr, 0, 0, 0, 0},
        {"hot", 1, 0, 1, "TOOLBARBUTTONSSPLIT22", "TOOLBARBUTTONSSPLITDROPDOWN22", 0, 0, 1, 1},
        {"checked", 0, 1, 1, "TOOLBARBUTTONSSPLIT22", nullptr, 2, 0, 3, 0},
        {"checked and hot", 1, 1, 1, "TOOLBARBUTTONSSPLIT22", "TOOLBARBUTTONSSPLITDROPDOWN22", 3, 0, 4, 1},
        {"disabled, keyboard", 2, 0, 0, "TOOLBARBUTTONSSPLIT22", nullptr, 5, 0, 6, 0},
        {"disabled, mouse", 1, 0, 0, nullptr, nullptr, 0, 0, 0, 0},
    };
    const CRect rcSplit(10, 10, 70, 32);
    // ptButton is 4 pixels in, at the left piece's middle row. ptDrop is 2 pixels inside the
    // drop-down strip's left edge and 3 below the top.
    const CPoint ptButton(14, 21), ptDrop(rcSplit.right - m_pTheme->m_nSplitDropDownWidth + 2, 13);
    for (const SplitCase& c : splits)
    {
        SCOPED_TRACE(c.what);
        for (CXTPControlButton* pControl : {pPlain, pJoined})
        {
            pControl->SetRect(rcSplit);
            pControl->SetEnabled(c.bEnabled);
            pControl->SetChecked(c.bChecked);
            pControl->SetSelected(c.nSelected);
            m_canvas.Clear();
            m_pTheme->DrawSplitButtonFrame(m_canvas.DC(), pControl, rcSplit);
            if (pControl == pPlain)
            {
                EXPECT_PART(m_canvas.At(ptButton), c.button ? Part(c.button, c.nButton) : kBackground);
                EXPECT_PART(m_canvas.At(ptDrop), c.drop ? Part(c.drop, c.nDrop) : kBackground);
            }
            else
            {
                EXPECT_PART(m_canvas.At(ptButton), Part("TOOLBARBUTTONSSPECIALSPLITCENTER", c.nJoinedButton));
                EXPECT_PART(m_canvas.At(ptDrop), Part("TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", c.nJoinedDrop));
            }
            pControl->SetSelected(0);
            pControl->SetChecked(FALSE);
            pControl->SetEnabled(TRUE);
        }
    }

    // A large split button: the drop-down is the strip of the caption at
    // its bottom.
    CStated<CXTPControlPopup>* pLarge = new CStated<CXTPControlPopup>();
    // A large split button held through CStated, so it can be marked open without a popup.
    pLarge->SetType(xtpControlSplitButtonPopup);
    pLarge->SetStyle(4);
    // 50 by 66 at (10, 10).
    const CRect rcLarge(10, 10, 60, 76);
    pLarge->SetRect(rcLarge);
    // When hot, both pieces take part 0; when open, both take part 4.
    const struct
    {
        BOOL bOpen;
        int nPart;
    } larges[] = {{FALSE, 0}, {TRUE, 4}};
    for (const auto& c : larges)
    {
        SCOPED_TRACE(c.bOpen ? "large, open" : "large, hot");
        pLarge->SetSelected(TRUE);
        pLarge->SetOpen(c.bOpen);
        m_canvas.Clear();
        m_pTheme->DrawSplitButtonFrame(m_canvas.DC(), pLarge, rcLarge);
        // 4 pixels in from the top-left corner lies on the button piece, and 4 in from the
        // bottom-left on the drop-down strip at the bottom.
        EXPECT_PART(m_canvas.At(rcLarge.left + 4, rcLarge.top + 4), Part("TOOLBARBUTTONSSPLIT50", c.nPart));
        EXPECT_PART(m_canvas.At(rcLarge.left + 4, rcLarge.bottom - 4), Part("TOOLBARBUTTONSSPLITDROPDOWN50", c.nPart));
    }
    // Closed before release.
    pLarge->SetOpen(FALSE);
    pLarge->InternalRelease();
}

TEST_F(RibbonSkinPartsTest, CombosAndSpinEditsTakeTheirDropDownAndSpinParts)
{
    struct Case
    {
        const char* what;
        int nSelected;
        BOOL bEnabled;
        BOOL bOpen;  // the combo's list open (an edit has none)
        int nDropPart, nSpinState;
        COLORREF clrField;
    };
    // The rows are built from the theme the fixture made in SetUp. The field takes m_clrEditNormal
    // only when idle; selected or open takes the window colour, and disabled the button face. The
    // drop-down part is 0 idle, 2 selected, 3 open and 4 disabled.
    const Case cases[] = {
        {"idle", 0, 1, 0, 0, 0, m_pTheme->m_clrEditNormal},
        {"selected", 1, 1, 0, 2, 1, m_pTheme->GetColor(COLOR_WINDOW)},
        {"disabled", 0, 0, 0, 4, 4, m_pTheme->GetColor(COLOR_BTNFACE)},
        {"open", 0, 1, 1, 3, 0, m_pTheme->GetColor(COLOR_WINDOW)},
        {"open under the mouse", 1, 1, 1, 3, 1, m_pTheme->GetColor(COLOR_WINDOW)},
    };
    // Without this difference, the idle and selected field checks could not tell the two cases
    // apart.
    ASSERT_NE(m_pTheme->m_clrEditNormal, m_pTheme->GetColor(COLOR_WINDOW));
    // CStated lets the test mark the combo's list open without a list window.
    CStated<CXTPControlComboBox>* pCombo = new CStated<CXTPControlComboBox>();
    CXTPControlEdit* pEdit = new CXTPControlEdit();
    // The edit shows spin buttons, which are sampled below.
    pEdit->ShowSpinButtons(TRUE);
    const CRect rc(10, 10, 130, 32);
    pCombo->SetRect(rc);
    pEdit->SetRect(rc);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both controls take the same enabled and selected states in each row.
        for (CXTPControl* pControl : {static_cast<CXTPControl*>(pCombo), static_cast<CXTPControl*>(pEdit)})
        {
            pControl->SetEnabled(c.bEnabled);
            pControl->SetSelected(c.nSelected);
        }
        pCombo->SetOpen(c.bOpen);
        m_canvas.Clear();
        m_pTheme->DrawComboBoxControl(m_canvas.DC(), pCombo, TRUE);
        // The strip's corner, clear of the arrow; the field left of the text.
        EXPECT_PART(m_canvas.At(rc.right - 15 + 2, rc.top + 2), Part("TOOLBARBUTTONSCOMBODROPDOWN", c.nDropPart));
        // The field colour is checked only for enabled rows.
        if (c.bEnabled)
        {
            EXPECT_EQ(m_canvas.At(rc.left + 2, rc.top + 11), c.clrField);
        }
        // An edit has no list, so rows with the list open skip it.
        if (c.bOpen)
            continue;
        m_canvas.Clear();
        m_pTheme->DrawEditControl(m_canvas.DC(), pEdit, TRUE);
        // The upper spin button's part is the spin state (0 idle, 1 selected, 4 disabled). The
        // lower button's part is 5 higher, so the image holds the upper parts first.
        EXPECT_PART(m_canvas.At(rc.right - 9, rc.top + 5), Part("TOOLBARBUTTONSPIN", c.nSpinState));
        EXPECT_PART(m_canvas.At(rc.right - 9, rc.bottom - 5), Part("TOOLBARBUTTONSPIN", 5 + c.nSpinState));
        if (c.bEnabled)
        {
            EXPECT_EQ(m_canvas.At(rc.left + 2, rc.top + 11), c.clrField);
        }
    }
    pCombo->SetOpen(FALSE);
    pCombo->InternalRelease();
    pEdit->InternalRelease();
}

TEST_F(RibbonSkinPartsTest, TheExpandButtonTakesItsImageByBarAndItsPartByState)
{
    struct Case
    {
        const char* what;
        XTPBarPosition position;
        BOOL bOpen, bSelected;
        int nPart;
        int nGlyphColour;
    };
    // Parts: 0 idle, 1 selected, 2 open, with open winning over selection. The glyph takes colour
    // 45 when selected and not open and 46 otherwise. Its light copy always takes colour 20.
    const Case cases[] = {
        {"top, idle", xtpBarTop, FALSE, FALSE, 0, 46},
        {"top, selected", xtpBarTop, FALSE, TRUE, 1, 45},
        {"top, open", xtpBarTop, TRUE, TRUE, 2, 46},
        {"left, idle", xtpBarLeft, FALSE, FALSE, 0, 46},
        {"popup, selected", xtpBarPopup, FALSE, TRUE, 1, 45},
        {"right, open", xtpBarRight, TRUE, FALSE, 2, 46},
    };
    COpenablePopup* pButton = new COpenablePopup();
    // A popup bar created without command bars, used only for its position.
    CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pBar->SetBarPosition(c.position);
        // Every position except top counts as vertical here, popup included.
        const BOOL bVertical = c.position != xtpBarTop;
        // Measuring puts the button in the bar's last 12 pixels.
        CSize szBar(bVertical ? 22 : 200, bVertical ? 200 : 22);
        // Measuring (FALSE) draws nothing and returns 0 by 0, but it places the button in the
        // bar's last 12 pixels: (188, 1, 200, 22) across a 200-wide bar, or (0, 188, 22, 200) down
        // a 200-high one.
        EXPECT_EQ(m_pTheme->DrawSpecialControl(m_canvas.DC(), xtpButtonExpandToolbar, pButton, pBar, FALSE, &szBar),
                  CSize(0, 0));
        EXPECT_EQ(pButton->GetRect(), bVertical ? CRect(0, 188, 22, 200) : CRect(188, 1, 200, 22));
        // The button is then moved to a fixed rectangle and drawn (TRUE) without a size.
        const CRect rc = bVertical ? CRect(20, 10, 42, 23) : CRect(20, 10, 33, 32);
        pButton->SetRect(rc);
        pButton->SetOpen(c.bOpen);
        pButton->SetSelected(c.bSelected);
        m_canvas.Clear();
        m_pTheme->DrawSpecialControl(m_canvas.DC(), xtpButtonExpandToolbar, pButton, pBar, TRUE, nullptr);
        // 2 pixels in from the corner, clear of the glyph.
        EXPECT_PART(m_canvas.At(rc.left + 2, rc.top + 2),
                    Part(bVertical ? "TOOLBAREXPANDBUTTONVERTICAL" : "TOOLBAREXPANDBUTTONHORIZONTAL", c.nPart));
        // The glyph's bar, and its light copy one pixel down and right.
        const CPoint ptGlyph = bVertical ? CPoint(rc.left + 3, rc.top + 4) : CPoint(rc.CenterPoint().x, rc.bottom - 9);
        const CPoint ptLight = bVertical ? CPoint(rc.left + 4, rc.top + 9) : CPoint(rc.CenterPoint().x + 3, rc.bottom - 8);
        EXPECT_EQ(m_canvas.At(ptGlyph), m_pTheme->GetColor(c.nGlyphColour));
        EXPECT_EQ(m_canvas.At(ptLight), m_pTheme->GetColor(20));
    }
    m_canvas.WritePng("ribbon-skin-expand-button.png");
    pBar->InternalRelease();
    pButton->InternalRelease();
}

TEST_F(RibbonSkinFrameTest, TheBarFillShowsTheQuickAccessFrameBelowAndClosesAMinimisedRibbon)
{
    // With the quick-access bar below the ribbon, the bar fill draws its frame.
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    Settle();
    Draw();
    const CRect rcQuick = m_pRibbon->GetQuickAccessRect();
    ASSERT_FALSE(rcQuick.IsRectEmpty());
    // The frame's left edge, left of the first control.
    EXPECT_PART(m_canvas.At(rcQuick.left + 1, rcQuick.top + 2), Part("RIBBONQUICKACCESSFRAME", 0));
    // Back above, then minimised, for the edge checks.
    m_pRibbon->ShowQuickAccessBelowRibbon(FALSE);
    m_pRibbon->SetMinimized(TRUE);
    Settle();
    Draw();
    CRect rc;
    ::GetClientRect(m_pRibbon->GetSafeHwnd(), &rc);
    // Minimised: shadow at bottom - 2, highlight at bottom - 1, and ribbon face at bottom - 4, all
    // 5 pixels in from the right.
    EXPECT_EQ(m_canvas.At(rc.right - 5, rc.bottom - 2), m_pTheme->m_clrMinimizedFrameEdgeShadow);
    EXPECT_EQ(m_canvas.At(rc.right - 5, rc.bottom - 1), m_pTheme->m_clrMinimizedFrameEdgeHighLight);
    EXPECT_EQ(m_canvas.At(rc.right - 5, rc.bottom - 4), m_pTheme->m_clrRibbonFace);
    m_pRibbon->SetMinimized(FALSE);
}

TEST_F(RibbonSkinFrameTest, GroupOptionAndScrollButtonsTakeTheirImageAndPart)
{
    const CRect rc(10, 10, 52, 76);
    const CPoint ptCorner(rc.left + 2, rc.top + 2);  // clear of icon, caption and glyphs
    struct Case
    {
        const char* what;
        CXTPControl* pControl;
        const char* image;
        const char* selected;  // selected: the image on top and its part
        int nSelectedPart;
    };
    // A group popup control built for Clipboard but not part of its layout. Per the row below, the
    // theme draws it with the quick-access image.
    CXTPRibbonGroupControlPopup* pLoose = new CXTPRibbonGroupControlPopup(m_pClipboard);
    // Each control shows part 0 of its image when unselected and part 1 when selected.
    const Case cases[] = {
        {"collapsed group", m_pClipboard->GetControlGroupPopup(), "RIBBONGROUPBUTTON", "RIBBONGROUPBUTTON", 1},
        {"collapsed context group", m_pDesign->GetGroups()->GetAt(0)->GetControlGroupPopup(),
         "CONTEXTTABBLUEGROUPBUTTON", "CONTEXTTABBLUEGROUPBUTTON", 1},
        // Its own small frame takes the state; the toolbar drawing that
        // follows adds no frame over it.
        {"group button on the quick-access bar", pLoose, "RIBBONGROUPQUICKACCESS", "RIBBONGROUPQUICKACCESS", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.pControl, nullptr);
        c.pControl->SetRect(rc);
        m_canvas.Clear();
        m_pTheme->DrawRibbonGroupButton(m_canvas.DC(), c.pControl, TRUE);
        EXPECT_PART(m_canvas.At(ptCorner), Part(c.image, 0));
        c.pControl->SetSelected(TRUE);
        m_canvas.Clear();
        m_pTheme->DrawRibbonGroupButton(m_canvas.DC(), c.pControl, TRUE);
        EXPECT_PART(m_canvas.At(ptCorner), Part(c.selected, c.nSelectedPart));
        c.pControl->SetSelected(FALSE);
    }
    // The collapsed group's measure: at least 42 wide, three rows high.
    const CSize sz = m_pTheme->DrawRibbonGroupButton(m_canvas.DC(), m_pClipboard->GetControlGroupPopup(), FALSE);
    // FALSE only measures. The width is at least 42 and the height exactly three control rows.
    EXPECT_GE(sz.cx, 42);
    EXPECT_EQ(sz.cy, 3 * m_pTheme->m_nControlRowHeight);
    pLoose->InternalRelease();

    // Option and scroll buttons: 2 pressed, 1 selected, else 0.
    const struct
    {
        int nSelected, nPressed, nPart;
    } states[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 2}};
    // For option and scroll buttons the part is 2 whenever pressed, else 1 when selected, else 0.
    CStated<CXTPControlButton>* pOption = new CStated<CXTPControlButton>();
    pOption->SetRect(CRect(20, 20, 35, 34));
    for (const auto& state : states)
    {
        SCOPED_TRACE("option button " + std::to_string(state.nPart));
        pOption->SetSelected(state.nSelected);
        pOption->SetPressedState(state.nPressed);
        m_canvas.Clear();
        // It returns 15 by 14, and (27, 27) lies inside its rectangle at (20, 20).
        EXPECT_EQ(m_pTheme->DrawRibbonOptionButton(m_canvas.DC(), pOption, TRUE), CSize(15, 14));
        EXPECT_PART(m_canvas.At(27, 27), Part("RIBBONOPTIONBUTTON", state.nPart));
    }
    pOption->InternalRelease();

    // Scroll buttons, left and right, beside their glyph.
    for (BOOL bLeft : {TRUE, FALSE})
    {
        // Constructed with the side it scrolls to.
        CStated<CXTPRibbonScrollButton>* pScroll = new CStated<CXTPRibbonScrollButton>(bLeft);
        // 12 by 60 at the origin. (6, 12) lies on the button image and (6, 30) on its glyph.
        pScroll->SetRect(CRect(0, 0, 12, 60));
        for (const auto& state : states)
        {
            SCOPED_TRACE(std::string(bLeft ? "left " : "right ") + std::to_string(state.nPart));
            pScroll->SetSelected(state.nSelected);
            pScroll->SetPressedState(state.nPressed);
            m_canvas.Clear();
            m_pTheme->DrawRibbonScrollButton(m_canvas.DC(), pScroll, bLeft);
            EXPECT_PART(m_canvas.At(6, 12),
                        Part(bLeft ? "RIBBONGROUPSSCROLLLEFT" : "RIBBONGROUPSSCROLLRIGHT", state.nPart));
            EXPECT_PART(m_canvas.At(6, 30),
                        Part(bLeft ? "RIBBONGROUPSSCROLLLEFTGLYPH" : "RIBBONGROUPSSCROLLRIGHTGLYPH", state.nPart));
        }
        // The pressed state is cleared before release.
        pScroll->SetPressedState(0);
        pScroll->InternalRelease();
    }
}

TEST_F(RibbonSkinFrameTest, CombosAndEditsInACompositedCaptionStayOpaqueOverTheGlass)
{
    // Composition goes through the fake library, as in the caption-row test.
    CXTPDwmFunctions fake("lantrove_fake_system.dll");
    ASSERT_NE(::GetModuleHandleA("lantrove_fake_system.dll"), nullptr);
    CXTPControlComboBox* pCombo = new CXTPControlComboBox();
    pCombo->SetID(500);
    // Fixed widths, so both controls fit in the caption's quick-access area.
    pCombo->SetWidth(90);
    CXTPControlEdit* pEdit = new CXTPControlEdit();
    pEdit->SetID(501);
    pEdit->SetWidth(80);
    // Enabled as made: the frame has no handlers for them.
    for (CXTPControl* pControl : {static_cast<CXTPControl*>(pCombo), static_cast<CXTPControl*>(pEdit)})
        pControl->SetFlags(pControl->GetFlags() | xtpFlagManualUpdate);
    // Appended to the quick-access bar, which in the composited caption puts both into the
    // caption, as the ASSERTs below make sure.
    m_pRibbon->GetQuickAccessControls()->Append(pCombo);
    m_pRibbon->GetQuickAccessControls()->Append(pEdit);
    m_pRibbon->EnableFrameTheme(TRUE, &fake);
    CXTPRibbonBarFrameHelper* pHelper = m_pRibbon->GetFrameHelper();
    ASSERT_NE(pHelper, nullptr);
    // Composition is forced on through the helper.
    pHelper->composition = TRUE;
    Settle();
    ASSERT_TRUE(m_pRibbon->IsDwmEnabled());
    ASSERT_TRUE(pCombo->IsVisible());
    ASSERT_TRUE(pEdit->IsVisible());
    ASSERT_TRUE(pCombo->IsInRibbonCaption());
    ASSERT_TRUE(pEdit->IsInRibbonCaption());
    Draw();
    // Only the top 60 rows. Transparent pixels are shown in a green glass colour for the picture
    // only; the checks below read the canvas itself.
    m_canvas.WriteOverGlassPng("ribbon-skin-caption-combo-composited-testlook.png", 60, RGB(120, 200, 120));

    // Inside each control: opaque, in the colours the theme drew; the
    // caption around them stays glass.
    const CRect rcCombo = pCombo->GetRect(), rcEdit = pEdit->GetRect();
    struct Sample
    {
        const char* where;
        CPoint pt;
        COLORREF clr;
    };
    // The field, 2 pixels in at mid height, is in the edit normal colour. The frames are colour
    // 53, at the combo's left column and the edit's right column. The combo's drop-down strip is
    // sampled 13 pixels in from its right end.
    const Sample samples[] = {
        {"combo field", CPoint(rcCombo.left + 2, rcCombo.CenterPoint().y), m_pTheme->m_clrEditNormal},
        {"combo frame", CPoint(rcCombo.left, rcCombo.CenterPoint().y), m_pTheme->GetColor(53)},
        {"combo drop-down strip", CPoint(rcCombo.right - 13, rcCombo.top + 2), Part("TOOLBARBUTTONSCOMBODROPDOWN", 0)},
        {"edit field", CPoint(rcEdit.left + 2, rcEdit.CenterPoint().y), m_pTheme->m_clrEditNormal},
        {"edit frame", CPoint(rcEdit.right - 1, rcEdit.CenterPoint().y), m_pTheme->GetColor(53)},
    };
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(s.where);
        // Each sample must be fully opaque, alpha 255.
        EXPECT_EQ(m_canvas.Alpha(s.pt), 255);
        EXPECT_PART(m_canvas.At(s.pt), s.clr);
    }
    const CRect rcCaption = m_pRibbon->GetCaptionRect();
    // The caption's middle, 2 rows below its top, must stay glass: alpha 0 and black.
    const CPoint ptGlass(rcCaption.CenterPoint().x, rcCaption.top + 2);
    EXPECT_EQ(m_canvas.Alpha(ptGlass), 0);
    EXPECT_EQ(m_canvas.At(ptGlass), RGB(0, 0, 0));

    // The picture in the look itself.
    HMODULE hLook = ::LoadLibraryA("lantrove_ribbon_skin.dll");
    ASSERT_NE(hLook, nullptr);
    // The real look is bound and the metrics refreshed, so the picture uses its colours. Both are
    // undone before its library is freed.
    ASSERT_TRUE(GetOffice2007Resources()->SetHandle(hLook));
    m_pTheme->RefreshMetrics();
    // An entry to select, so the picture shows text in the combo.
    pCombo->AddString("Calibri");
    pCombo->SetCurSel(0);
    Settle();
    Draw();
    m_canvas.WriteOverGlassPng("ribbon-skin-caption-combo-composited.png", 60, RGB(120, 200, 120));
    GetOffice2007Resources()->SetHandle(m_hTestLook);
    m_pTheme->RefreshMetrics();
    ::FreeLibrary(hLook);

    // Composition is turned off first, then the frame theme, then the layout settled.
    pHelper->composition = FALSE;
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
}

TEST_F(RibbonSkinPartsTest, TextColoursComeFromTheLookOrTheTableAndTheGreysAndPopupFaceAreFixed)
{
    // The text keys the test look holds, each told apart from the table's
    // colour a look without them falls back to.
    const COLORREF clrTable = m_pTheme->GetColor(COLOR_BTNTEXT);
    const COLORREF clrGroupClient = m_look.GetColor("Ribbon", "GroupClientText");
    const COLORREF clrMenu = m_look.GetColor("Ribbon", "MenuPopupText");
    const COLORREF clrHighlight = m_look.GetColor("Ribbon", "ControlHighlightText");
    // Each key must exist and differ from the table's COLOR_BTNTEXT colour, or the fallback rows
    // could not be told apart from the test look's rows.
    for (COLORREF clr : {clrGroupClient, clrMenu, clrHighlight})
    {
        ASSERT_NE(clr, XTP_COLOR_UNSET);
        ASSERT_NE(clr, clrTable);
    }
    // Fixed colours, expected the same for both looks.
    const COLORREF kMenuGrey = RGB(0xA7, 0xA7, 0xA7), kBarGrey = RGB(0x86, 0x86, 0x86);
    const COLORREF kPopupFace = RGB(0xFA, 0xFA, 0xFA), kKnob = RGB(0xE9, 0xEE, 0xEE);
    COpenablePopup* pButton = new COpenablePopup();
    CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(nullptr);
    pBar->SetBarPosition(xtpBarTop);
    // The partial look is bound once, on the second pass, and stays bound until TearDown.
    for (BOOL bPartial : {FALSE, TRUE})
    {
        SCOPED_TRACE(bPartial ? "look without the ribbon's keys" : "test look");
        if (bPartial)
            UsePartialLook();
        // With the partial look, all three expected text colours fall back to the table's button
        // text colour.
        const COLORREF clrBar = bPartial ? clrTable : clrGroupClient;
        const COLORREF clrPopup = bPartial ? clrTable : clrMenu;
        const COLORREF clrHot = bPartial ? clrTable : clrHighlight;
        // As the theme reports them.
        struct Reported
        {
            const char* what;
            BOOL bSelected, bEnabled;
            XTPBarType type;
            XTPBarPosition position;
            COLORREF clr;
        };
        // Nothing is pressed, checked or popuped. Enabled text takes the bar's or the menu's
        // colour, and disabled text the fixed grey.
        const Reported reported[] = {
            {"control on a bar", FALSE, TRUE, xtpBarTypeNormal, xtpBarTop, clrBar},
            {"disabled control on a bar", FALSE, FALSE, xtpBarTypeNormal, xtpBarTop, kBarGrey},
            {"menu item", FALSE, TRUE, xtpBarTypePopup, xtpBarPopup, clrPopup},
            {"disabled menu item", FALSE, FALSE, xtpBarTypePopup, xtpBarPopup, kMenuGrey},
        };
        for (const Reported& r : reported)
            EXPECT_EQ(Describe(m_pTheme->GetRectangleTextColor(r.bSelected, FALSE, r.bEnabled, FALSE, FALSE, r.type,
                                                               r.position)),
                      Describe(r.clr))
                << r.what;
        // Table entries 45 and 47 follow the hot text colour, and 41 is the fixed popup face.
        EXPECT_EQ(Describe(m_pTheme->GetColor(45)), Describe(clrHot));
        EXPECT_EQ(Describe(m_pTheme->GetColor(47)), Describe(clrHot));
        EXPECT_EQ(Describe(m_pTheme->GetColor(41)), Describe(kPopupFace));

        // Drawn: the sideways arrow in the bar's text colour, enabled and
        // disabled; the expand glyph idle and hot.
        for (BOOL bEnabled : {TRUE, FALSE})
        {
            m_canvas.Clear();
            // The sample (41, 40) is one pixel right of the point the arrow is placed around.
            m_pTheme->DrawPopupArrow(m_canvas.DC(), pButton, 40, 40, FALSE, FALSE, bEnabled, TRUE);
            EXPECT_EQ(Describe(m_canvas.At(41, 40)), Describe(bEnabled ? clrBar : kBarGrey)) << "arrow " << bEnabled;
        }
        const CRect rc(20, 10, 33, 32);
        pButton->SetRect(rc);
        for (BOOL bSelected : {FALSE, TRUE})
        {
            pButton->SetSelected(bSelected);
            m_canvas.Clear();
            m_pTheme->DrawSpecialControl(m_canvas.DC(), xtpButtonExpandToolbar, pButton, pBar, TRUE, nullptr);
            // The expand glyph at the centre column, 9 rows above the bottom, as in the
            // expand-button test.
            EXPECT_EQ(Describe(m_canvas.At(rc.CenterPoint().x, rc.bottom - 9)), Describe(bSelected ? clrHot : clrBar))
                << "expand glyph " << bSelected;
        }
        pButton->SetSelected(FALSE);
        // The tear-off strip's rim in the popup face.
        m_canvas.Clear();
        // The strip's rim is sampled at (1, 1) and (50, 1).
        m_pTheme->DrawTearOffGripper(m_canvas.DC(), CRect(0, 0, 100, 9), FALSE, TRUE);
        EXPECT_EQ(Describe(m_canvas.At(1, 1)), Describe(kPopupFace));
        EXPECT_EQ(Describe(m_canvas.At(50, 1)), Describe(kPopupFace));
        // The knob behind a menu's expand chevrons is flat: a light and a
        // dark shade of its shape both take the one colour.
        const CRect rcExpand(20, 10, 120, 28);
        pButton->SetRect(rcExpand);
        m_canvas.Clear();
        m_pTheme->DrawSpecialControl(m_canvas.DC(), xtpButtonExpandMenu, pButton, pBar, TRUE, nullptr);
        // The knob's origin: 7 pixels left of the centre and 1 below the top.
        const CPoint ptKnob(rcExpand.CenterPoint().x - 7, rcExpand.top + 1);
        // These make sure the two knob samples fall where the shape has a light shade (198) and a
        // dark one (0); both must come out as kKnob.
        ASSERT_EQ(CXTPGradientTheme::GlyphShade(2, 7), 198);
        ASSERT_EQ(CXTPGradientTheme::GlyphShade(13, 12), 0);
        EXPECT_EQ(Describe(m_canvas.At(ptKnob.x + 2, ptKnob.y + 7)), Describe(kKnob));
        EXPECT_EQ(Describe(m_canvas.At(ptKnob.x + 13, ptKnob.y + 12)), Describe(kKnob));
    }
    m_canvas.WritePng("ribbon-skin-expand-menu-knob.png");
    pBar->InternalRelease();
    pButton->InternalRelease();
}

TEST_F(RibbonSkinFrameTest, ACollapsedGroupsButtonPutsASmallIconOnItsPlate)
{
    CXTPImageManager* pImages = m_pFrame->GetCommandBars()->GetImageManager();
    ASSERT_NE(pImages, nullptr);
    const COLORREF kIcon = RGB(0x21, 0x43, 0x65);
    CXTPControl* pButton = m_pClipboard->GetControlGroupPopup();
    ASSERT_NE(pButton, nullptr);
    // The same 42 by 66 rectangle as in the group-button test, so cx = 31 is the icon's column.
    const CRect rc(10, 10, 52, 76);
    pButton->SetRect(rc);
    const int cx = rc.CenterPoint().x;
    struct Case
    {
        int nWidth;
        BOOL bPlate;
    };
    // Narrower than 20 pixels: on the plate, 9 below the top; else alone, 4
    // below the top.
    const Case cases[] = {{16, TRUE}, {19, TRUE}, {20, FALSE}, {32, FALSE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nWidth) + " pixels wide");
        // Ids are 900 plus the width, e.g. 916, one icon per row.
        const UINT nId = 900 + static_cast<UINT>(c.nWidth);
        // A square solid icon, c.nWidth on each side.
        AddSolidIcon(pImages, nId, c.nWidth, c.nWidth, kIcon);
        pButton->SetIconId(static_cast<int>(nId));
        m_canvas.Clear();
        m_pTheme->DrawRibbonGroupButton(m_canvas.DC(), pButton, TRUE);
        const COLORREF clrBehind = c.bPlate ? Part("RIBBONGROUPBUTTONICON", 0) : Part("RIBBONGROUPBUTTON", 0);
        // The icon's top row: 9 below the button's top on the plate, 4 below when alone.
        const int yIcon = rc.top + (c.bPlate ? 9 : 4);
        EXPECT_PART(m_canvas.At(cx, yIcon - 1), clrBehind);
        EXPECT_PART(m_canvas.At(cx, yIcon), kIcon);
        // The icon's last row is still icon-coloured.
        EXPECT_PART(m_canvas.At(cx, yIcon + c.nWidth - 1), kIcon);
        // The left column of a centred icon: (10 + 52 - 16) / 2 = 23 for 16 wide, (62 - 32) / 2 =
        // 15 for 32 wide.
        const int xIcon = (rc.left + rc.right - c.nWidth) / 2;
        EXPECT_PART(m_canvas.At(xIcon, yIcon + 2), kIcon);
        EXPECT_PART(m_canvas.At(xIcon - 1, yIcon + 2), clrBehind);
        // The plate starts 2 below the button's top (its rim), above the icon.
        if (c.bPlate)
        {
            EXPECT_PART(m_canvas.At(cx, rc.top + 3), Part("RIBBONGROUPBUTTONICON", 0));
            EXPECT_PART(m_canvas.At(cx, rc.top + 1), Part("RIBBONGROUPBUTTON", 0));
        }
        // The button's corner around it.
        EXPECT_PART(m_canvas.At(rc.left + 2, rc.top + 2), Part("RIBBONGROUPBUTTON", 0));
    }
    m_canvas.WritePng("ribbon-skin-group-button-icons.png");
    // The icon id is cleared so the button is plain again.
    pButton->SetIconId(0);
}

TEST_F(RibbonSkinFrameTest, ACollapsedGroupsButtonShowsItsOpenPopup)
{
    // Groups enough to make the Home tab collapse some of them.
    for (int g = 0; g < 8; ++g)
    {
        // Eight groups with ids 40 and up, each holding three buttons added with TRUE, crowd the
        // tab.
        CXTPRibbonCommandGroup* pGroup = m_pHome->GetGroups()->Add(("Group " + std::to_string(g)).c_str(), 40 + g);
        for (int i = 0; i < 3; ++i)
            pGroup->Add(NewSkinButton(400 + 10 * g + i, ("Command " + std::to_string(i)).c_str()), TRUE);
    }
    Select(m_pHome);
    // Takes the first reduced group in tab order.
    CXTPRibbonCommandGroup* pReduced = nullptr;
    for (int i = 0; i < m_pHome->GetGroups()->GetCount() && !pReduced; ++i)
        if (m_pHome->GetGroups()->GetAt(i)->IsReduced())
            pReduced = m_pHome->GetGroups()->GetAt(i);
    ASSERT_NE(pReduced, nullptr);
    CXTPControl* pButton = pReduced->GetControlGroupPopup();
    ASSERT_TRUE(pButton->IsVisible());
    const CRect rc = pButton->GetRect();
    const CPoint ptCorner(rc.left + 2, rc.top + 2);
    Draw();
    EXPECT_PART(m_canvas.At(ptCorner), Part("RIBBONGROUPBUTTON", 0));

    // Clicks the group's button at its centre by sending messages to the ribbon window, which
    // opens the popup.
    const CPoint pt = rc.CenterPoint();
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpUntilIdle();
    // The popup must be open before drawing; the open button is expected to show part 2.
    ASSERT_TRUE(pButton->GetPopupOpen());
    Draw();
    EXPECT_PART(m_canvas.At(ptCorner), Part("RIBBONGROUPBUTTON", 2));
    // Closing every popup must leave this one reported as closed.
    m_pFrame->GetCommandBars()->CloseAllPopups();
    PumpUntilIdle();
    EXPECT_FALSE(pButton->GetPopupOpen());
}

TEST_F(RibbonSkinFrameTest, ASystemButtonIconWiderThanThirtyTwoPixelsIsDrawnAlone)
{
    CXTPImageManager* pImages = m_pFrame->GetCommandBars()->GetImageManager();
    const COLORREF kIcon = RGB(0x65, 0x43, 0x21);
    // Two solid icons in the same colour: 48 by 40 under id 948 and 32 by 32 under id 932.
    AddSolidIcon(pImages, 948, 48, 40, kIcon);
    AddSolidIcon(pImages, 932, 32, 32, kIcon);
    CStated<CXTPRibbonControlSystemButton>* pButton = new CStated<CXTPRibbonControlSystemButton>();
    pButton->SetCaption("&File");
    m_pRibbon->SetSystemButton(pButton);
    Settle();
    struct Case
    {
        const char* what;
        int nIconId, cx, cy;
        BOOL bSelected, bOpen;
        int nPart;  // of the button image behind a narrower icon
    };
    // The 48-wide icon is drawn alone, with no button image behind it (part -1 means background).
    // The 32-wide one sits over FRAMESYSTEMBUTTON52, part 0 idle and part 2 open.
    const Case cases[] = {
        {"48 wide", 948, 48, 40, FALSE, FALSE, -1},
        {"48 wide, hot", 948, 48, 40, TRUE, FALSE, -1},
        {"48 wide, open", 948, 48, 40, TRUE, TRUE, -1},
        {"32 wide", 932, 32, 32, FALSE, FALSE, 0},
        {"32 wide, open", 932, 32, 32, TRUE, TRUE, 2},
    };
    const CRect rc(0, 0, 55, 55);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pButton->SetIconId(c.nIconId);
        pButton->SetSelected(c.bSelected);
        pButton->SetOpen(c.bOpen);
        m_canvas.Clear();
        m_pTheme->DrawRibbonSystemButton(m_canvas.DC(), pButton, rc);
        // Centred.
        const CPoint ptIcon((rc.Width() - c.cx) / 2, (rc.Height() - c.cy) / 2);
        // Centring gives (3, 7) for the 48 by 40 icon and (11, 11) for the 32 by 32 one. The first
        // and last icon pixels must be icon-coloured, and the pixel diagonally past the last must
        // not be.
        EXPECT_PART(m_canvas.At(ptIcon), kIcon);
        EXPECT_PART(m_canvas.At(ptIcon.x + c.cx - 1, ptIcon.y + c.cy - 1), kIcon);
        EXPECT_NE(Describe(m_canvas.At(ptIcon.x + c.cx, ptIcon.y + c.cy)), Describe(kIcon));
        // Above the icon, inside where the button's image lies.
        const CPoint ptAbove(rc.CenterPoint().x, (rc.Height() - 52) / 2 + 3);
        // ptAbove.y = (55 - 52) / 2 + 3 = 4, above either icon's top (7 or 11) and inside where
        // the 52-pixel button image lies.
        ASSERT_LT(ptAbove.y, ptIcon.y);
        EXPECT_PART(m_canvas.At(ptAbove), c.nPart < 0 ? kBackground : Part("FRAMESYSTEMBUTTON52", c.nPart));
    }
    m_canvas.WritePng("ribbon-skin-system-button-wide-icon.png");
    // Closed, so the button is left in its idle state.
    pButton->SetOpen(FALSE);
}
