#include "CXTPKeyboardTipWnd.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(KeyboardTipTextTest, SharedLettersAreToldApartByTheNextFreeCharacterOfTheCaption)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> captions;
        std::vector<const char*> texts;  // own texts given before ("" none)
        std::vector<const char*> expected;
    } cases[] = {
        {"distinct mnemonics", {"&File", "&Edit", "&Help"}, {"", "", ""}, {"F", "E", "H"}},
        {"no ampersand: the first letter", {"Help", "e&xit"}, {"", ""}, {"H", "X"}},
        {"an ampersand at the end counts as none", {"Save&"}, {""}, {"S"}},
        {"File and Format share F", {"&File", "&Format"}, {"", ""}, {"F&", "FF"}},
        {"three share S", {"&Save", "&Select", "&Sort"}, {"", "", ""}, {"S&", "SS", "SO"}},
        {"no character left: a counter", {"&A", "&A", "&A", "&A"}, {"", "", "", ""}, {"A&", "AA", "A1", "A2"}},
        {"an own text takes part", {"&Print", "&Paste"}, {"P", ""}, {"P&", "PP"}},
        {"empty caption stays empty", {"", "&Go"}, {"", ""}, {"", "G"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<CString> captions;
        std::vector<CString> texts;
        for (const char* p : c.captions)
            captions.push_back(p);
        for (const char* p : c.texts)
            texts.push_back(p);
        XTPAssignKeyboardTipTexts(texts, captions);
        ASSERT_EQ(texts.size(), c.expected.size());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            EXPECT_STREQ(static_cast<LPCTSTR>(texts[i]), c.expected[i]) << i;
        }
    }
}

class KeyboardTipTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pBars->GetOptions()->bKeyboardTipsEnabled = TRUE;
        ::SetForegroundWindow(*m_pFrame);
        ::SetFocus(*m_pFrame);
        // The cursor rests on "&File", which the mouse thus has hot: the
        // keyboard must still make the selection its own (its menus then
        // select their first item and show their tips).
        const CPoint pt = ScreenCentre(m_pMenuBar, m_pMenuBar->GetControl(0));
        ASSERT_TRUE(PlayInput([pt] { SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y); }));
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        if (m_pBars)
            m_pBars->HideKeyboardTips();
        CommandBarsFrameTest::TearDown();
    }
    void Press(WORD wVk)
    {
        ASSERT_TRUE(PlayInput([wVk] {
            SendKey(wVk, FALSE);
            SendKey(wVk, TRUE);
        }));
    }
    // The tips now shown: text per owner caption (controls) or title (bars).
    std::string TipsOf(CXTPCommandBar* pBar) const
    {
        if (m_pBars->GetKeyboardTipsBar() != pBar)
            return "(not this bar)";
        std::string strTips;
        for (int i = 0; i < m_pBars->GetKeyboardTipCount(); ++i)
        {
            CXTPKeyboardTipWnd* pTip = m_pBars->GetKeyboardTip(i);
            strTips += std::string(pTip->GetCaption()) + "=" + std::string(pTip->GetTipText()) + ";";
        }
        return strTips;
    }
    CXTPPopupBar* MenuPopup(int nIndex) const
    {
        return dynamic_cast<CXTPPopupBar*>(
            static_cast<CXTPControlPopup*>(m_pMenuBar->GetControl(nIndex))->GetCommandBar());
    }
};

TEST_F(KeyboardTipTest, AltShowsTheMenuBarsTipsAndTheirLettersWalkTheMenus)
{
    // Alt alone: the menu bar takes the keyboard and names its menus and
    // the other visible bar.
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_MENU, FALSE);
        SendKey(VK_MENU, TRUE);
    }));
    ASSERT_TRUE(PumpUntil([this] { return m_pBars->GetKeyboardTipsBar() == m_pMenuBar; }));
    EXPECT_EQ(TipsOf(m_pMenuBar), "&File=F;&Edit=E;&Window=W;&Help=H;Standard=S;");
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pMenuBar), 1);

    // Each tip stands at its control's left + 12 and bottom - 11, shown,
    // top-most, and lets the mouse through.
    CXTPKeyboardTipWnd* pFileTip = m_pBars->GetKeyboardTip(0);
    CRect rcTip;
    ::GetWindowRect(pFileTip->GetSafeHwnd(), &rcTip);
    CPoint ptAnchor(m_pMenuBar->GetControl(0)->GetRect().left + 12, m_pMenuBar->GetControl(0)->GetRect().bottom - 11);
    ::ClientToScreen(m_pMenuBar->GetSafeHwnd(), &ptAnchor);
    EXPECT_EQ(rcTip.TopLeft(), ptAnchor);
    EXPECT_GE(rcTip.Width(), 16);
    EXPECT_GE(rcTip.Height(), 15);
    EXPECT_TRUE(::IsWindowVisible(pFileTip->GetSafeHwnd()));
    EXPECT_TRUE(::GetWindowLongA(pFileTip->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(::SendMessageA(pFileTip->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(rcTip.left + 2, rcTip.top + 2)),
              HTTRANSPARENT);
    // Drawn by the theme: its tip background with the text in its colour.
    PumpFor(50);
    CDibSurface surface(rcTip.Width(), rcTip.Height(), RGB(1, 2, 3));
    ::SendMessageA(pFileTip->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                   PRF_CLIENT);
    CXTPPaintManager* pTheme = m_pBars->GetPaintManager();
    EXPECT_EQ(surface.Pixel(2, 2), pTheme->GetColor(COLOR_INFOBK));
    int nText = 0;
    for (int y = 0; y < rcTip.Height(); ++y)
        for (int x = 0; x < rcTip.Width(); ++x)
            nText += surface.Pixel(x, y) == pTheme->GetColor(COLOR_INFOTEXT) ? 1 : 0;
    EXPECT_GT(nText, 0);
    WriteFramePng("commandbars-keyboard-tips.png");

    // Its letter opens the File menu, whose own tips follow.
    Press('F');
    CXTPPopupBar* pFile = MenuPopup(0);
    ASSERT_TRUE(PumpUntil([this, pFile] { return m_pBars->GetKeyboardTipsBar() == pFile; }));
    EXPECT_TRUE(pFile->IsVisible());
    EXPECT_EQ(pFile->GetSelectedIndex(), 0);
    const std::string strFileTips = TipsOf(pFile);
    EXPECT_NE(strFileTips.find("&New=N;&Open...=O;&Save=S;"), std::string::npos) << strFileTips;
    EXPECT_NE(strFileTips.find("E&xit=X;"), std::string::npos) << strFileTips;
    EXPECT_EQ(strFileTips.find("Standard"), std::string::npos) << strFileTips;

    // Esc closes the menu and the menu bar's tips come back.
    Press(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([this] { return m_pBars->GetKeyboardTipsBar() == m_pMenuBar; }));
    EXPECT_FALSE(pFile->IsVisible());
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);
    EXPECT_EQ(m_pBars->GetKeyboardLevel(), 0);
}

TEST_F(KeyboardTipTest, TypingNarrowsTheTipsAndTheLastLetterActivatesItsOwner)
{
    CXTPToolBar* pBar = m_pBars->Add("Format", xtpBarTop);
    ASSERT_NE(pBar, nullptr);
    struct Item
    {
        const char* caption;
        int id;
    } items[] = {{"&File", kNew}, {"&Format", kSave}, {"&Edit", kCut}};
    for (const Item& item : items)
        pBar->GetControls()->Add(xtpControlButton, item.id)->SetCaption(item.caption);
    Settle();

    ASSERT_TRUE(m_pBars->SetToolBarFocus(pBar));
    ASSERT_TRUE(PumpUntil([this, pBar] { return m_pBars->GetKeyboardTipsBar() == pBar; }));
    EXPECT_EQ(TipsOf(pBar), "&File=F&;&Format=FF;&Edit=E;Toolbar Options=T;Menu Bar=M;Standard=S;");

    // F: only the tips that begin with F stay.
    Press('F');
    EXPECT_EQ(TipsOf(pBar), "&File=F&;&Format=FF;");
    EXPECT_EQ(m_pFrame->m_nSave, 0);
    // F again ends "FF": Format runs, File does not.
    Press('F');
    EXPECT_EQ(m_pFrame->m_nSave, 1);
    EXPECT_EQ(m_pFrame->m_nNew, 0);
}

TEST_F(KeyboardTipTest, ABarsTipGivesThatBarTheKeyboardAndTipsNeedTheOption)
{
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pMenuBar));
    ASSERT_TRUE(PumpUntil([this] { return m_pBars->GetKeyboardTipsBar() == m_pMenuBar; }));
    // S names the Standard toolbar: it takes the keyboard and shows its tips.
    Press('S');
    EXPECT_TRUE(m_pToolBar->IsTrackingMode());
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    m_pToolBar->EndTracking();
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);

    // Esc with tips of level 2 goes back to level 1 and keeps the keyboard.
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pMenuBar));
    ASSERT_TRUE(PumpUntil([this] { return m_pBars->GetKeyboardTipsBar() == m_pMenuBar; }));
    m_pBars->ShowKeyboardTips(m_pMenuBar, 2);
    ASSERT_EQ(m_pBars->GetKeyboardTipLevel(m_pMenuBar), 2);
    Press(VK_ESCAPE);
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pMenuBar), 1);
    EXPECT_GT(m_pBars->GetKeyboardTipCount(), 0);
    EXPECT_TRUE(m_pMenuBar->IsTrackingMode());
    // Moving the selection puts the tips away.
    Press(VK_RIGHT);
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);
    m_pMenuBar->EndTracking();

    // Tips of a bar that goes away go with it.
    CXTPToolBar* pGone = m_pBars->Add("Gone", xtpBarTop);
    ASSERT_NE(pGone, nullptr);
    pGone->GetControls()->Add(xtpControlButton, kNew)->SetCaption("&New");
    Settle();
    m_pBars->ShowKeyboardTips(pGone, 1);
    ASSERT_EQ(m_pBars->GetKeyboardTipsBar(), pGone);
    ASSERT_GT(m_pBars->GetKeyboardTipCount(), 0);
    m_pBars->Remove(pGone);
    EXPECT_EQ(m_pBars->GetKeyboardTipsBar(), nullptr);
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);

    // With the option off no tips show.
    m_pBars->GetOptions()->bKeyboardTipsEnabled = FALSE;
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pMenuBar));
    PumpFor(50);
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);
    m_pBars->ShowKeyboardTips(m_pMenuBar, 1);
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);
    EXPECT_EQ(m_pBars->GetKeyboardTipsBar(), nullptr);
    m_pMenuBar->EndTracking();
}

} // namespace
