/*
 * Runs the options property sheet modally over a real frame, document and view. It drives the
 * sheet's Edit, Font and Color pages with clicks and keys from a script that runs inside the
 * sheet's own message loop. Settings go to an in-memory profile, so tests can count writes and
 * read keys. Message boxes are answered by a callback that records their text and returns a chosen
 * answer. The Color page tests work on scheme files in a temporary folder, and a tip list box is
 * tested apart. A script must end the sheet, by OK, Cancel or a posted quit, since DoModal returns
 * only then.
 */
#include "CXTPSyntaxEditPropertiesDlg.h"

#include "CFrameWnd.h"
#include "CWinThread.h"
#include "CXTPColorTable.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditView.h"
#include "SyntaxEditDialogTestHelpers.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const int kApplyButton = 0x3021;  // the system sheet's Apply button

// Runs a function from inside the sheet's own message loop: a message
// posted before the loop starts reaches this window once the sheet shows.
class CScriptWnd : public CWnd
{
public:
    std::function<void()> m_script;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_APP is the message RunSheet posts to this window.
        if (message == WM_APP && m_script)
        {
            // The function is moved out and the member cleared before the call, so it runs once
            // even if its own pumping brings further messages here.
            auto script = std::move(m_script);
            m_script = nullptr;
            script();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PropertiesDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installs m_profile as the settings store before the draw manager reloads its settings.
        XTPSetSyntaxEditProfile(&m_profile);
        GetSyntaxEditDrawManager()->LoadSettings();
        m_pDoc = new CXTPSyntaxEditDoc;
        CCreateContext context;
        // The frame builds a view of this class and attaches it to m_pDoc through the context.
        context.m_pNewViewClass = RUNTIME_CLASS(CXTPSyntaxEditView);
        context.m_pCurrentDoc = m_pDoc;
        m_pFrame = new CFrameWnd;
        RECT rc = {20, 20, 620, 520};
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, nullptr, nullptr, 0,
                                     &context));
        // View 0 is the one the frame just created.
        m_pView = static_cast<CXTPSyntaxEditView*>(m_pDoc->GetView(0));
        ASSERT_TRUE(m_pDoc->OnNewDocument());
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        // A hidden popup (no WS_VISIBLE) that only receives RunSheet's WM_APP.
        const char* pszClass = "LantroveSheetScript";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = pszClass;
        AfxRegisterClass(&wc);
        ASSERT_TRUE(m_script.CreateEx(0, pszClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        PumpMessages();
        AfxSetMessageBoxAnswer([this](LPCTSTR lpszText, UINT) {
            m_messages.push_back(lpszText);
            return m_nAnswer;
        });
        // Writes made while the frame and view were built are not counted.
        m_profile.m_nWrites = 0;
    }
    void TearDown() override
    {
        // Cleared first so no sheet pointer stays registered after the sheet is gone.
        SetPreTranslators({});
        m_script.DestroyWindow();
        if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        PumpMessages();
        AfxSetMessageBoxAnswer(nullptr);
        // The profile is detached and the settings reloaded, so later tests never read this
        // fixture's member.
        XTPSetSyntaxEditProfile(nullptr);
        GetSyntaxEditDrawManager()->LoadSettings();
    }
    // Opens the sheet modally and runs the script in its loop; the script
    // ends it (or leaves that to the test's clicks).
    INT_PTR RunSheet(CXTPSyntaxEditPropertiesDlg& dlg, std::function<void()> script)
    {
        // Kept so the click helpers can find the sheet's buttons and tab control.
        m_pSheet = &dlg;
        m_script.m_script = [this, script] {
            // The sheet is registered with the helpers' pre-translation only while the script
            // runs.
            SetPreTranslators({m_pSheet});
            ::SetForegroundWindow(m_pSheet->GetSafeHwnd());
            PumpMessages();
            script();
            SetPreTranslators({});
        };
        // Posted before DoModal: the message waits in the queue until the sheet's modal loop
        // dispatches it, so the script runs with the sheet open.
        m_script.PostMessage(WM_APP);
        return dlg.DoModal();
    }
    HWND Item(CWnd& page, int nID) { return ::GetDlgItem(page.GetSafeHwnd(), nID); }
    void Click(HWND hWnd) { ClickAt(WindowScreenRect(hWnd).CenterPoint()); }
    void ClickSheetButton(int nID) { Click(::GetDlgItem(m_pSheet->GetSafeHwnd(), nID)); }
    void ClickTab(int nPage)
    {
        HWND hTab = reinterpret_cast<HWND>(m_pSheet->SendMessage(PSM_GETTABCONTROL));
        RECT rc = {};
        ::SendMessageA(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(nPage), reinterpret_cast<LPARAM>(&rc));
        CPoint pt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::ClientToScreen(hTab, &pt);
        ClickAt(pt);
    }
    void TypeInto(HWND hEdit, const char* pszText)
    {
        ::SetFocus(hEdit);
        ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
        PumpMessages();
        TypeText(pszText);
    }
    void SavePicture(const char* pszName)
    {
        PumpMessages();
        CScreenPicture picture(WindowScreenRect(m_pSheet->GetSafeHwnd()));
        EXPECT_TRUE(picture.WritePng(std::string(LANTROVE_PICTURE_DIR "/") + pszName));
    }
    // Picks an entry of a colour combo with the keyboard: the arrow opens the
    // list, Home goes to the first entry, then nDown steps, Enter takes it.
    void PickColor(HWND hCombo, int nDown)
    {
        ::SetFocus(hCombo);
        PumpMessages();
        PressKey(VK_DOWN);
        PressKey(VK_HOME);
        for (int i = 0; i < nDown; ++i)
            PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    }
    // Reads an int under "Settings\" in the profile, or -1 if the key was never written;
    // Int("TabSize") looks up "Settings\TabSize".
    int Int(const char* pszKey) { return m_profile.m_ints.count(std::string("Settings\\") + pszKey) ? m_profile.m_ints[std::string("Settings\\") + pszKey] : -1; }

    CTextMemoryProfile m_profile;
    CXTPSyntaxEditDoc* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CXTPSyntaxEditView* m_pView = nullptr;
    CScriptWnd m_script;
    // Points at a sheet that lives only as long as the test's DoModal call.
    CPropertySheet* m_pSheet = nullptr;
    std::vector<std::string> m_messages;
    // The answer every message box gets; tests change it to pick Yes or No.
    int m_nAnswer = IDOK;
};

TEST_F(PropertiesDlgTest, EditPageControlsReachTheirSettersAndProfileKeysOnApply)
{
    using P = CXTPSyntaxEditPropertiesPageEdit;
    struct Case
    {
        const char* name;
        int nControl;
        const char* key;
        std::function<int(CXTPSyntaxEditCtrl&)> value;
        int nOtherRadio = 0;  // a radio button: the one that turns the value off
    };
    // Each case gives a control, its profile key and a getter for the value it should change.
    const Case cases[] = {
        {"line numbers", P::IDC_LINE_NUMBERS, "LineNumbers", [](CXTPSyntaxEditCtrl& e) { return e.GetLineNumbers(); }},
        {"selection margin", P::IDC_SEL_MARGIN, "SelMargin", [](CXTPSyntaxEditCtrl& e) { return e.GetSelMargin(); }},
        {"auto indentation", P::IDC_AUTO_INDENT, "AutoIndent", [](CXTPSyntaxEditCtrl& e) { return e.GetAutoIndent(); }},
        {"colouring", P::IDC_SYNTAX_COLOR, "SyntaxColor", [](CXTPSyntaxEditCtrl& e) { return e.GetSyntaxColor(); }},
        {"thick caret", P::IDC_CARET_THICK, "WideCaret", [](CXTPSyntaxEditCtrl& e) { return e.GetWideCaret(); },
         P::IDC_CARET_THIN},
        {"insert spaces", P::IDC_INSERT_SPACES, "TabWithSpace",
         [](CXTPSyntaxEditCtrl& e) { return e.GetTabWithSpace(); }, P::IDC_KEEP_TABS},
        {"horizontal scroll bar", P::IDC_HORZ_SCROLL, "HScrollBar",
         [](CXTPSyntaxEditCtrl& e) { return e.GetHorzScrollBar(); }},
        {"vertical scroll bar", P::IDC_VERT_SCROLL, "VScrollBar",
         [](CXTPSyntaxEditCtrl& e) { return e.GetVertScrollBar(); }},
        {"automatic reload", P::IDC_AUTO_RELOAD, "AutoReload", [this](CXTPSyntaxEditCtrl&) {
             return m_pDoc->GetAutoReload();
         }},
    };
    CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Normalised to 0 or 1, so any nonzero BOOL from a getter compares equal.
        int nBefore = c.value(edit) ? 1 : 0;
        // Each case starts with an empty profile and no writes, so Int and the count see only this
        // sheet.
        m_profile.m_ints.clear();
        m_profile.m_nWrites = 0;
        CXTPSyntaxEditPropertiesDlg dlg(m_pView);
        int nWrites = 0;
        RunSheet(dlg, [&] {
            // A check box flips with one click. With a radio pair, clicking the button already on
            // changes nothing. So when the value is on, the other radio is clicked; when it is
            // off, the control itself. A thick caret that is on clicks IDC_CARET_THIN.
            Click(Item(dlg.m_Page1, c.nOtherRadio && nBefore ? c.nOtherRadio : c.nControl));
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), kApplyButton))) << "a change enables Apply";
            ClickSheetButton(kApplyButton);
            EXPECT_EQ(c.value(edit) ? 1 : 0, 1 - nBefore);
            EXPECT_EQ(Int(c.key), 1 - nBefore);
            // A second apply without a change writes nothing.
            nWrites = m_profile.m_nWrites;
            EXPECT_GT(nWrites, 0);
            // OnApply called directly, with nothing changed since the last apply, must succeed
            // without a write.
            EXPECT_TRUE(dlg.m_Page1.OnApply());
            EXPECT_EQ(m_profile.m_nWrites, nWrites);
            ClickSheetButton(IDCANCEL);
        });
        // nWrites was taken inside the script, after the apply.
        EXPECT_EQ(m_profile.m_nWrites, nWrites) << "Cancel after Apply writes nothing more";
    }
}

TEST_F(PropertiesDlgTest, TheTabSizeIsCheckedOnlyWhenThePageIsLeftAppliedOrClosed)
{
    using P = CXTPSyntaxEditPropertiesPageEdit;
    CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
    int nTabSize = edit.GetTabSize();
    struct Case
    {
        const char* typed;
        const char* how;  // "ok", "apply" or "page"
    };
    // 0 and 65 must each bring one prompt, through OK, Apply, and leaving the page for the Font
    // tab.
    const Case cases[] = {{"0", "ok"}, {"65", "apply"}, {"0", "page"}, {"65", "page"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " " + c.how);
        m_messages.clear();
        CXTPSyntaxEditPropertiesDlg dlg(m_pView);
        INT_PTR nResult = RunSheet(dlg, [&] {
            TypeInto(Item(dlg.m_Page1, P::IDC_TAB_SIZE), c.typed);
            EXPECT_TRUE(m_messages.empty()) << "no prompt while typing";
            if (std::string(c.how) == "ok")
                ClickSheetButton(IDOK);
            else if (std::string(c.how) == "apply")
                ClickSheetButton(kApplyButton);
            else
                ClickTab(1);
            // The callback answers at once, so the script goes on with the sheet still open.
            EXPECT_EQ(m_messages.size(), 1u) << "the range prompt";
            EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd())) << "the sheet stays";
            EXPECT_EQ(dlg.GetActiveIndex(), 0) << "on the Edit page";
            // A valid size then goes through.
            TypeInto(Item(dlg.m_Page1, P::IDC_TAB_SIZE), "8");
            ClickSheetButton(IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(edit.GetTabSize(), 8);
        EXPECT_EQ(Int("TabSize"), 8);
        // Restored so later cases and tests start from the original size.
        edit.SetTabSize(nTabSize);
    }
}

// A fixed-pitch TrueType face of this machine, empty when there is none.
std::string FixedTrueTypeFace()
{
    std::string face;
    HDC hDC = ::GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(
        hDC, &lf,
        [](const LOGFONTA* plf, const TEXTMETRICA*, DWORD dwType, LPARAM lParam) -> int {
            // The low two bits of lfPitchAndFamily hold the pitch; faces starting with '@' are the
            // vertical variants and are skipped.
            if ((dwType & TRUETYPE_FONTTYPE) && (plf->lfPitchAndFamily & 0x03) == FIXED_PITCH &&
                plf->lfFaceName[0] != '@')
            {
                *reinterpret_cast<std::string*>(lParam) = plf->lfFaceName;
                // Returning 0 stops the enumeration at the first match.
                return 0;
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&face), 0);
    ::ReleaseDC(nullptr, hDC);
    return face;
}

// The point sizes a raster face has on the screen.
std::vector<std::string> RasterSizes(const char* pszFace)
{
    struct Sizes
    {
        int nDpi;
        std::vector<std::string> sizes;
    } sizes{0, {}};
    HDC hDC = ::GetDC(nullptr);
    sizes.nDpi = ::GetDeviceCaps(hDC, LOGPIXELSY);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, pszFace, LF_FACESIZE);
    ::EnumFontFamiliesExA(
        hDC, &lf,
        [](const LOGFONTA*, const TEXTMETRICA* ptm, DWORD dwType, LPARAM lParam) -> int {
            auto* p = reinterpret_cast<Sizes*>(lParam);
            // TrueType faces list no fixed sizes, so only raster entries are counted.
            if (dwType & TRUETYPE_FONTTYPE)
                return 1;
            // Points from the cell height less internal leading, scaled by 72 / dpi: at 96 dpi a
            // 16-pixel height gives MulDiv(16, 72, 96) = 12, rounded to nearest.
            std::string size = std::to_string(::MulDiv(ptm->tmHeight - ptm->tmInternalLeading, 72, p->nDpi));
            // The same size can come from several charsets; it is kept once.
            if (std::find(p->sizes.begin(), p->sizes.end(), size) == p->sizes.end())
                p->sizes.push_back(size);
            return 1;
        },
        reinterpret_cast<LPARAM>(&sizes), 0);
    ::ReleaseDC(nullptr, hDC);
    return sizes.sizes;
}

std::vector<std::string> ComboTexts(HWND hCombo)
{
    std::vector<std::string> texts;
    int nCount = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        char sz[128] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        texts.emplace_back(sz);
    }
    return texts;
}

TEST_F(PropertiesDlgTest, FontPageListsTheSizesOfTheFace)
{
    using P = CXTPSyntaxEditPropertiesPageFont;
    std::string trueType = FixedTrueTypeFace();
    std::vector<std::string> rasterSizes = RasterSizes("Courier");
    struct Case
    {
        std::string face;
        std::vector<std::string> sizes;
    };
    std::vector<Case> cases;
    // A TrueType face is expected to list this fixed set of sizes.
    if (!trueType.empty())
        cases.push_back({trueType, {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                                    "48", "72"}});
    if (!rasterSizes.empty())
        cases.push_back({"Courier", rasterSizes});
    // At least one face must exist, or the test has nothing to check.
    ASSERT_FALSE(cases.empty()) << "no fixed-pitch face on this machine";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.face);
        LOGFONTA lf = GetSyntaxEditDrawManager()->GetLogFont();
        lstrcpynA(lf.lfFaceName, c.face.c_str(), LF_FACESIZE);
        m_pView->SetEditorFont(lf, FALSE);
        CXTPSyntaxEditPropertiesDlg dlg(m_pView);
        RunSheet(dlg, [&] {
            ClickTab(1);
            ASSERT_EQ(dlg.GetActiveIndex(), 1);
            std::vector<std::string> sizes = ComboTexts(Item(dlg.m_Page2, P::IDC_FONT_SIZE));
            std::vector<std::string> expected = c.sizes;
            // Sorted on both sides, so only the set of sizes is compared, not their order.
            std::sort(sizes.begin(), sizes.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sizes, expected);
            std::vector<std::string> faces = ComboTexts(Item(dlg.m_Page2, P::IDC_FONT_NAME));
            EXPECT_NE(std::find(faces.begin(), faces.end(), c.face), faces.end());
            if (c.face == trueType)
                SavePicture("syntaxedit-options-font.png");
            ClickSheetButton(IDCANCEL);
        });
    }
}

TEST_F(PropertiesDlgTest, FontPageStylesAndTheAutomaticColourReachTheEditor)
{
    using P = CXTPSyntaxEditPropertiesPageFont;
    // A non-automatic text colour first, so picking the automatic entry is a visible change to the
    // system window-text colour.
    GetSyntaxEditDrawManager()->SetColorText(RGB(200, 0, 0), FALSE);
    struct Case
    {
        int nStyle;  // item of the style list
        LONG nWeight;
        BYTE bItalic;
    };
    // Style items: 0 regular, 1 bold, 2 italic, 3 bold italic; each case differs from the one
    // before, so every sheet changes the font.
    const Case cases[] = {{3, FW_BOLD, 1}, {0, FW_NORMAL, 0}, {1, FW_BOLD, 0}, {2, FW_NORMAL, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nStyle);
        CXTPSyntaxEditPropertiesDlg dlg(m_pView);
        INT_PTR nResult = RunSheet(dlg, [&] {
            ClickTab(1);
            HWND hStyle = Item(dlg.m_Page2, P::IDC_FONT_STYLE);
            ::SetFocus(hStyle);
            PumpMessages();
            // Home then nStyle downs select item nStyle.
            PressKey(VK_HOME);
            for (int i = 0; i < c.nStyle; ++i)
                PressKey(VK_DOWN);
            // The text colour's automatic entry (the first one).
            PickColor(Item(dlg.m_Page2, P::IDC_COLOR_TEXT), 0);
            ClickSheetButton(IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        const LOGFONTA& lf = GetSyntaxEditDrawManager()->GetLogFont();
        EXPECT_EQ(lf.lfWeight, c.nWeight);
        EXPECT_EQ(lf.lfItalic, c.bItalic);
        EXPECT_EQ(GetSyntaxEditDrawManager()->GetColorText(), ::GetSysColor(COLOR_WINDOWTEXT));
    }
}

TEST_F(PropertiesDlgTest, AQuitPostedWhileTheSheetIsOpenEndsItAndStaysQueued)
{
    CXTPSyntaxEditPropertiesDlg dlg(m_pView);
    INT_PTR nResult = RunSheet(dlg, [&] {
        SavePicture("syntaxedit-options-edit.png");
        ::PostQuitMessage(7);
    });
    // DoModal gives -1 when a quit ends the sheet.
    EXPECT_EQ(nResult, -1);
    MSG msg;
    // PM_REMOVE takes the reposted quit out again, so it does not stay in the thread's queue.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is back in the queue";
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(::IsWindow(dlg.GetSafeHwnd()));
}

TEST(TipListBoxTest, OnlyItemsWiderThanTheListShowATip)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveTipListParent";
    AfxRegisterClass(&wc);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "LantroveTipListParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                nullptr));
    // A plain list box 100 pixels wide, with its font set before subclassing, so item widths
    // follow the default GUI font.
    HWND hList = ::CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10, 10, 100, 120,
                                   parent.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(hList, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    CXTPSyntaxEditTipListBox list;
    ASSERT_TRUE(list.SubclassWindow(hList));
    const std::string longText = "A rather long scheme title that needs a tip";
    list.AddString("short");
    list.AddString(longText.c_str());
    RECT rcItem = {};
    struct Case
    {
        int nItem;
        bool bTip;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.nItem);
        ::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(c.nItem), reinterpret_cast<LPARAM>(&rcItem));
        // A point 5 pixels into the item, halfway down.
        CPoint pt(rcItem.left + 5, (rcItem.top + rcItem.bottom) / 2);
        EXPECT_EQ(list.ShowTipAt(pt) != FALSE, c.bTip);
        CXTPSyntaxEditListBoxTipWnd* pTip = list.GetTipWnd();
        ASSERT_NE(pTip, nullptr);
        EXPECT_EQ(pTip->IsWindowVisible() != FALSE, c.bTip);
        if (!c.bTip)
            continue;
        HDC hDC = ::GetDC(hList);
        HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, longText.c_str(), static_cast<int>(longText.size()), &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(hList, hDC);
        CRect rcTip = WindowScreenRect(pTip->GetSafeHwnd());
        // The tip must be the text's extent in the same font plus one edge on each side.
        EXPECT_EQ(rcTip.Width(), size.cx + 2 * ::GetSystemMetrics(SM_CXEDGE)) << "as wide as its text";
        pTip->HideTip();
    }
    // Unsubclassed before the parent, and with it the list, is destroyed.
    list.UnsubclassWindow();
    parent.DestroyWindow();
}
}  // namespace

namespace
{
// Two lexClass blocks: "test", with a display name and txt: colour and bold values, and "Plain",
// whose parent is test and which has no txt: values.
const char s_szScheme[] =
    "// test scheme\r\n"
    "lexClass:\r\n"
    "\tname\t\t= test\r\n"
    "\tDisplayName\t= 'Test Source'\r\n"
    "\ttxt:colorFG\t= 0x000080\r\n"
    "\ttxt:colorBK\t= 0xFFFFE0\r\n"
    "\ttxt:Bold\t= 1\r\n"
    "//:lexClass\r\n"
    "\r\n"
    "lexClass:\r\n"
    "\tname\t\t= Plain\r\n"
    "\tparent\t\t= test\r\n"
    "//:lexClass\r\n";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    // getline drops '\n' but keeps the '\r' of each CRLF, on both sides of every comparison alike.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path)
{
    // Binary, so CRLF reads back byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> ListTexts(HWND hList)
{
    std::vector<std::string> texts;
    int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        char sz[256] = "";
        ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        texts.emplace_back(sz);
    }
    return texts;
}

// The Color page over a settings file and a scheme file of a folder of the
// test's own, whose blocks the scheme store has read.
class ColorPageTest : public PropertiesDlgTest
{
protected:
    void SetUp() override
    {
        PropertiesDlgTest::SetUp();
        char szTemp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, szTemp);
        // The process id in the folder name keeps runs in parallel apart.
        m_folder = std::string(szTemp) + "lantrove-colorpage-" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        m_scheme = m_folder + "test.schclass";
        WriteFile(m_scheme, s_szScheme);
        WriteFile(m_folder + "plain.schclass", "");
        // Test has a title after ';' and Plain has none; the list test expects "Test files" and
        // "Plain".
        WriteFile(m_folder + "SyntaxEdit.ini",
                  "[Schemes]\r\nTest = test.schclass ; Test files\r\nPlain = plain.schclass\r\n");
        ASSERT_TRUE(m_pView->GetEditCtrl().GetEditBuffer()->SetConfigFile((m_folder + "SyntaxEdit.ini").c_str()));
        // Only test.schclass is loaded into the store, so Plain has no classes to list.
        ASSERT_TRUE(GetSchemeFileStore()->LoadFile(m_scheme.c_str(), TRUE));
    }
    void TearDown() override
    {
        ::SetFileAttributesA(m_scheme.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(m_scheme.c_str());
        ::DeleteFileA((m_folder + "plain.schclass").c_str());
        ::DeleteFileA((m_folder + "SyntaxEdit.ini").c_str());
        ::RemoveDirectoryA(m_folder.c_str());
        // The base is torn down last, after the files are gone.
        PropertiesDlgTest::TearDown();
    }
    // The page's values shown for the selected class.
    void OpenColorPage(CXTPSyntaxEditPropertiesDlg& dlg)
    {
        ClickTab(2);
        ASSERT_EQ(dlg.GetActiveIndex(), 2);
    }

    std::string m_folder;
    std::string m_scheme;
};

TEST_F(ColorPageTest, ListsTheSchemesUnderTheirTitlesAndTheClassesUnderTheirNames)
{
    using P = CXTPSyntaxEditPropertiesPageColor;
    CXTPSyntaxEditPropertiesDlg dlg(m_pView);
    RunSheet(dlg, [&] {
        OpenColorPage(dlg);
        // Test is listed by the title after ';', Plain by its name.
        EXPECT_EQ(ListTexts(Item(dlg.m_Page3, P::IDC_FILE_TYPE)), (std::vector<std::string>{"Test files", "Plain"}));
        // "Test Source" comes from DisplayName; the Plain class has none and shows its name.
        EXPECT_EQ(ListTexts(Item(dlg.m_Page3, P::IDC_ATTRIBUTES)), (std::vector<std::string>{"Test Source", "Plain"}));
        // The first class: its colours and styles.
        EXPECT_EQ(dlg.m_Page3.m_clrText, RGB(0, 0, 0x80));
        // The scheme's 0x000080 and 0xFFFFE0 read as 0xRRGGBB, giving blue 0x80 and RGB(0xFF,
        // 0xFF, 0xE0).
        EXPECT_EQ(dlg.m_Page3.m_clrBack, RGB(0xFF, 0xFF, 0xE0));
        EXPECT_EQ(dlg.m_Page3.m_bBold, 1);
        EXPECT_EQ(::IsDlgButtonChecked(dlg.m_Page3.GetSafeHwnd(), P::IDC_BOLD), BST_CHECKED);
        SavePicture("syntaxedit-options-color.png");
        // A class without "txt:" values shows the system colours.
        HWND hAttributes = Item(dlg.m_Page3, P::IDC_ATTRIBUTES);
        ::SetFocus(hAttributes);
        PumpMessages();
        PressKey(VK_DOWN);
        // The Plain class has no txt: values of its own and shows the system colours, although its
        // parent has them.
        EXPECT_EQ(dlg.m_Page3.m_clrText, ::GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(dlg.m_Page3.m_clrBack, ::GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(dlg.m_Page3.m_bBold, 0);
        // A scheme whose file was never read has no classes.
        HWND hTypes = Item(dlg.m_Page3, P::IDC_FILE_TYPE);
        ::SetFocus(hTypes);
        PumpMessages();
        // Down to the Plain scheme, whose file was never loaded.
        PressKey(VK_DOWN);
        EXPECT_TRUE(ListTexts(hAttributes).empty());
        EXPECT_FALSE(::IsWindowEnabled(Item(dlg.m_Page3, P::IDC_BOLD)));
        ClickSheetButton(IDCANCEL);
    });
    EXPECT_EQ(ReadFile(m_scheme), s_szScheme) << "a cancelled sheet writes nothing";
}

TEST_F(ColorPageTest, AppliedChangesRewriteOnlyTheirLines)
{
    using P = CXTPSyntaxEditPropertiesPageColor;
    CXTPSyntaxEditPropertiesDlg dlg(m_pView);
    INT_PTR nResult = RunSheet(dlg, [&] {
        OpenColorPage(dlg);
        PickColor(Item(dlg.m_Page3, P::IDC_COLOR_TEXT), 11);  // Red, after the automatic entry
        PickColor(Item(dlg.m_Page3, P::IDC_COLOR_BACK), 0);   // the automatic colour
        Click(Item(dlg.m_Page3, P::IDC_BOLD));                 // unticked
        EXPECT_EQ(dlg.m_Page3.m_clrText, RGB(255, 0, 0));
        EXPECT_EQ(dlg.m_Page3.m_bBold, 0);
        ClickSheetButton(IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    // Expected: the original lines without the colorBK and Bold lines, which the automatic colour
    // and the unticked box remove, and with only the colorFG line changed to hold 0xFF0000.
    std::vector<std::string> before = Lines(s_szScheme);
    std::vector<std::string> after = Lines(ReadFile(m_scheme));
    std::vector<std::string> expected;
    for (const std::string& line : before)
    {
        if (line.find("txt:colorBK") != std::string::npos || line.find("txt:Bold") != std::string::npos)
            continue;
        expected.push_back(line);
    }
    // Equal counts first, so the indexed loop below stays in range.
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        SCOPED_TRACE(expected[i]);
        if (expected[i].find("txt:colorFG") != std::string::npos)
            EXPECT_NE(after[i].find("0xFF0000"), std::string::npos);
        else
            EXPECT_EQ(after[i], expected[i]);
    }
}

TEST_F(ColorPageTest, AFileThatCannotBeWrittenIsNamedAndTheSheetStays)
{
    using P = CXTPSyntaxEditPropertiesPageColor;
    // Another program holds the file open without sharing: it cannot be
    // replaced. (A read-only file is no failure: the scheme store clears
    // the attribute and replaces it.)
    HANDLE hHeld = ::CreateFileA(m_scheme.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The handle shares nothing, so the scheme file cannot be replaced until it is closed after
    // the sheet.
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    CXTPSyntaxEditPropertiesDlg dlg(m_pView);
    INT_PTR nResult = RunSheet(dlg, [&] {
        OpenColorPage(dlg);
        Click(Item(dlg.m_Page3, P::IDC_BOLD));
        ClickSheetButton(IDOK);
        ASSERT_EQ(m_messages.size(), 1u);
        // The message names the file that failed.
        EXPECT_NE(m_messages[0].find("test.schclass"), std::string::npos) << m_messages[0];
        EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd())) << "the sheet stays open";
        EXPECT_EQ(dlg.GetActiveIndex(), 2);
        EXPECT_TRUE(dlg.m_Page3.m_bModified);
        ASSERT_NE(dlg.m_Page3.GetCurrentList(), nullptr);
        // Both the page and the class list stay marked modified after the failed write.
        EXPECT_TRUE(dlg.m_Page3.GetCurrentList()->m_nModified);
        ClickSheetButton(IDCANCEL);
    });
    ::CloseHandle(hHeld);
    EXPECT_EQ(nResult, IDCANCEL);
    // The held file is unchanged.
    EXPECT_EQ(ReadFile(m_scheme), s_szScheme);
}

// A Color page whose application opens the given answer.
class CTestColorPage : public CXTPSyntaxEditPropertiesPageColor
{
public:
    using CXTPSyntaxEditPropertiesPageColor::CXTPSyntaxEditPropertiesPageColor;
    BOOL m_bOpens = FALSE;
    std::string m_opened;

    // Records the path and returns the chosen result instead of opening anything.
    BOOL OpenSchemeDocument(LPCTSTR lpszPath) override
    {
        m_opened = lpszPath;
        return m_bOpens;
    }
};

TEST_F(ColorPageTest, OpenSchemaFileEndsTheSheetOnlyWhenAWindowOpened)
{
    using P = CXTPSyntaxEditPropertiesPageColor;
    struct Case
    {
        const char* name;
        BOOL bOpens;
        int nAnswer;
        INT_PTR nResult;  // 0: the sheet stays
        size_t nMessages;
    };
    // No: one prompt, nothing opened. Yes with a window opened: the sheet ends with IDCANCEL. Yes
    // with nothing opened: a second message, and the sheet stays.
    const Case cases[] = {
        {"No", TRUE, IDNO, 0, 1},
        {"Yes, opened", TRUE, IDYES, IDCANCEL, 1},
        {"Yes, nothing opens", FALSE, IDYES, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_nAnswer = c.nAnswer;
        // A bare sheet holding only the test page, so the script is set here rather than through
        // RunSheet.
        CPropertySheet sheet("Edit Options", m_pView);
        CTestColorPage page(m_pView);
        page.m_bOpens = c.bOpens;
        sheet.AddPage(&page);
        m_pSheet = &sheet;
        bool bStayed = false;
        m_script.m_script = [&] {
            SetPreTranslators({&sheet});
            PumpMessages();
            CRect rc;
            HWND hTypes = Item(page, P::IDC_FILE_TYPE);
            ::SendMessageA(hTypes, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
            CPoint pt = rc.CenterPoint();
            ::ClientToScreen(hTypes, &pt);
            // Clicks the first scheme in the list; the prompt comes during this click.
            ClickAt(pt, true);
            // IsEnded tells whether the sheet was told to close during the click.
            bStayed = !sheet.IsEnded();
            if (bStayed)
                ClickSheetButton(IDCANCEL);
        };
        m_script.PostMessage(WM_APP);
        INT_PTR nResult = sheet.DoModal();
        SetPreTranslators({});
        // IDCANCEL in every case, from the opening path or from the Cancel click.
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_EQ(bStayed, c.nResult == 0);
        ASSERT_EQ(m_messages.size(), c.nMessages);
        // The first message quotes the file name.
        EXPECT_NE(m_messages[0].find("\"test.schclass\""), std::string::npos) << m_messages[0];
        // The path is recorded only when the answer was Yes.
        EXPECT_EQ(page.m_opened.empty(), c.nAnswer != IDYES);
    }
}
}  // namespace
