#include "CXTPCommandBars.h"

#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "CommandBarsTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// The test frame with a third bar, "Letters", whose buttons show their
// captions: "Sa&ve" (Save), "Zoom" (New, no '&') and "&Find" (New). Bars:
// 0 the menu bar, 1 Standard, 2 Letters.
class AccessKeyTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pLetters = m_pBars->Add("Letters", xtpBarTop);
        ASSERT_NE(m_pLetters, nullptr);
        AddCaptionButton(m_pLetters, kSave, "Sa&ve");
        AddCaptionButton(m_pLetters, kNew, "Zoom");
        AddCaptionButton(m_pLetters, kNew, "&Find");
        Settle();
        ::SetForegroundWindow(*m_pFrame);
        ::SetFocus(*m_pFrame);
        ASSERT_EQ(m_pBars->GetCount(), 3);
        ASSERT_EQ(m_pBars->GetAt(2), m_pLetters);
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        for (int i = 0; i < m_pBars->GetCount(); ++i)
            m_pBars->GetAt(i)->EndTracking();
        CommandBarsFrameTest::TearDown();
    }
    static void AddCaptionButton(CXTPToolBar* pBar, int nId, const char* lpszCaption)
    {
        CXTPControl* pButton = NewButton(nId, lpszCaption);
        pButton->SetStyle(xtpButtonCaption);
        pBar->GetControls()->Append(pButton);
    }
    void Press(WORD wVk)
    {
        ASSERT_TRUE(PlayInput([wVk] {
            SendKey(wVk, FALSE);
            SendKey(wVk, TRUE);
        }));
    }
    void PressWith(WORD wModifier, WORD wVk)
    {
        ASSERT_TRUE(PlayInput([wModifier, wVk] {
            SendKey(wModifier, FALSE);
            SendKey(wVk, FALSE);
            SendKey(wVk, TRUE);
            SendKey(wModifier, TRUE);
        }));
    }
    // Alt pressed and released, then Ctrl+Tab: the menu bar takes the
    // keyboard and hands it to the next toolbar, Standard.
    void FocusStandardByKeyboard()
    {
        Press(VK_MENU);
        ASSERT_TRUE(m_pMenuBar->IsTrackingMode());
        PressWith(VK_CONTROL, VK_TAB);
        ASSERT_TRUE(m_pToolBar->IsTrackingMode());
        ASSERT_FALSE(m_pMenuBar->IsTrackingMode());
    }
    CXTPPopupBar* FileMenu() const
    {
        return dynamic_cast<CXTPPopupBar*>(dynamic_cast<CXTPControlPopup*>(m_pMenuBar->GetControl(0))->GetCommandBar());
    }

    CXTPToolBar* m_pLetters = nullptr;
};

TEST_F(AccessKeyTest, TheSearchFollowsTheBarsAndTheKeyboardCueBits)
{
    // The menu bar gets one button without '&' whose caption shows: a first
    // letter answers on the menu bar even while it does not track.
    AddCaptionButton(m_pMenuBar, kNew, "Go");
    Settle();
    const int nGo = m_pMenuBar->GetControlCount() - 1;
    enum
    {
        kNone = -1,
        kMenu = 0,
        kLetters = 2
    };
    struct Case
    {
        int nUse;         // "KeyboardCuesUse"
        int nFrom;        // the bar searched from
        BOOL bTracking;   // that bar tracks, nothing selected
        UINT nKey;
        int nBar;         // the bar of the control found, kNone for none
        int nControl;
        BOOL bDuplicate;
    };
    const Case cases[] = {
        // '&' matches: bit 1 lets the walk go on to the other visible bars.
        {1, kMenu, FALSE, 'F', kMenu, 0, TRUE},  // "&File", then "&Find" shares F
        {0, kMenu, FALSE, 'F', kMenu, 0, FALSE},
        {1, kMenu, FALSE, 'V', kLetters, 0, FALSE},
        {0, kMenu, FALSE, 'V', kNone, 0, FALSE},
        {1, kLetters, TRUE, 'F', kLetters, 2, TRUE},  // "&Find" first, "&File" after the wrap
        {1, kLetters, TRUE, 'E', kMenu, 1, FALSE},    // "&Edit" reached through the wrap
        {0, kLetters, TRUE, 'E', kNone, 0, FALSE},
        {5, kLetters, TRUE, 'E', kMenu, 1, FALSE},  // bit 4 leaves '&' matches alone
        // First letters: on the menu bar or a tracking bar, and not with bit 4.
        {1, kMenu, FALSE, 'G', kMenu, nGo, FALSE},
        {5, kMenu, FALSE, 'G', kNone, 0, FALSE},
        {1, kMenu, FALSE, 'Z', kNone, 0, FALSE},  // Letters neither is the menu bar nor tracks
        {1, kLetters, TRUE, 'Z', kLetters, 1, FALSE},
        {5, kLetters, TRUE, 'Z', kNone, 0, FALSE},
        {4, kLetters, TRUE, 'Z', kNone, 0, FALSE},
        {1, kLetters, TRUE, 'G', kMenu, nGo, FALSE},  // the menu bar's first letter, reached by the walk
        {1, kLetters, TRUE, 'Q', kNone, 0, FALSE},
    };
    for (const Case& c : cases)
    {
        m_pBars->GetOptions()->keyboardCuesUse = c.nUse;
        CXTPToolBar* pFrom = m_pBars->GetAt(c.nFrom);
        if (c.bTracking)
            pFrom->SetTrackingMode(1, FALSE, TRUE);
        BOOL bDuplicate = !c.bDuplicate;
        CXTPControl* pFound = m_pBars->FindAccessKeyControl(pFrom, c.nKey, &bDuplicate);
        pFrom->EndTracking();
        const std::string strCase = "use " + std::to_string(c.nUse) + " from " + std::to_string(c.nFrom) + " key " +
                                    std::string(1, static_cast<char>(c.nKey));
        if (c.nBar == kNone)
        {
            EXPECT_EQ(pFound, nullptr) << strCase;
            continue;
        }
        EXPECT_EQ(pFound, m_pBars->GetAt(c.nBar)->GetControl(c.nControl))
            << strCase << " found " << (pFound ? static_cast<const char*>(pFound->GetCaption()) : "") << " on "
            << (pFound ? static_cast<const char*>(pFound->GetParent()->GetTitle()) : "");
        EXPECT_EQ(bDuplicate, c.bDuplicate) << strCase;
    }
}

TEST_F(AccessKeyTest, ASharedFirstLetterDoesNotMakeALoneAmpersandMatchShared)
{
    // Two first-letter matches before one '&' match: the '&' match wins and
    // is activated, its letter being its own.
    m_pLetters->GetControl(0)->SetCaption("Zap");
    m_pLetters->GetControl(2)->SetCaption("&Zed");
    m_pLetters->SetTrackingMode(1, FALSE, TRUE);
    BOOL bDuplicate = TRUE;
    EXPECT_EQ(m_pBars->FindAccessKeyControl(m_pLetters, 'Z', &bDuplicate), m_pLetters->GetControl(2));
    EXPECT_FALSE(bDuplicate);
    // Without the '&' match the first letters are shared.
    m_pLetters->GetControl(2)->SetCaption("Find");
    EXPECT_EQ(m_pBars->FindAccessKeyControl(m_pLetters, 'Z', &bDuplicate), m_pLetters->GetControl(0));
    EXPECT_TRUE(bDuplicate);
}

TEST_F(AccessKeyTest, HiddenBarsDisabledControlsAndHiddenCaptionsDoNotAnswer)
{
    struct Case
    {
        const char* lpszWhat;
        void (*change)(CXTPToolBar* pLetters, CXTPControl* pSave);
    };
    const Case cases[] = {
        {"bar hidden", [](CXTPToolBar* pLetters, CXTPControl*) { pLetters->SetVisible(FALSE); }},
        {"control disabled", [](CXTPToolBar*, CXTPControl* pSave) { pSave->SetEnabled(FALSE); }},
        {"icon only", [](CXTPToolBar*, CXTPControl* pSave) { pSave->SetStyle(xtpButtonIcon); }},
        {"control hidden", [](CXTPToolBar*, CXTPControl* pSave) { pSave->SetVisible(FALSE); }},
    };
    CXTPControl* pSave = m_pLetters->GetControl(0);
    ASSERT_EQ(m_pBars->FindAccessKeyControl(m_pMenuBar, 'V', nullptr), pSave);
    for (const Case& c : cases)
    {
        // No idle pass in between: it would enable Save again from its handler.
        c.change(m_pLetters, pSave);
        EXPECT_EQ(m_pBars->FindAccessKeyControl(m_pMenuBar, 'V', nullptr), nullptr) << c.lpszWhat;
        m_pLetters->SetVisible(TRUE);
        pSave->SetEnabled(TRUE);
        pSave->SetStyle(xtpButtonCaption);
        pSave->SetVisible(TRUE);
        Settle();
        ASSERT_EQ(m_pBars->FindAccessKeyControl(m_pMenuBar, 'V', nullptr), pSave) << c.lpszWhat;
    }
}

TEST_F(AccessKeyTest, ALetterTypedOnAToolbarOpensTheMenuOfThatLetter)
{
    // Without "&Find" the letter F names the File menu alone.
    m_pLetters->GetControl(2)->SetCaption("Fin&d");
    FocusStandardByKeyboard();
    Press('F');
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    EXPECT_TRUE(FileMenu()->IsVisible());
    EXPECT_FALSE(m_pToolBar->IsTrackingMode());
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());

    // Alt+F while the toolbar has the keyboard: the Alt closes the toolbar's
    // tracking and the letter reaches the frame.
    FocusStandardByKeyboard();
    PressWith(VK_MENU, 'F');
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    EXPECT_TRUE(FileMenu()->IsVisible());
    EXPECT_FALSE(m_pToolBar->IsTrackingMode());
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());

    // Alt held since before the toolbar took the keyboard: the Alt+F reaches
    // the toolbar, which hands it over.
    ASSERT_TRUE(PlayInput([] { SendKey(VK_MENU, FALSE); }));
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pToolBar));
    ASSERT_TRUE(PlayInput([] {
        SendKey('F', FALSE);
        SendKey('F', TRUE);
        SendKey(VK_MENU, TRUE);
    }));
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    EXPECT_TRUE(FileMenu()->IsVisible());
    EXPECT_FALSE(m_pToolBar->IsTrackingMode());
}

TEST_F(AccessKeyTest, ALetterSharedWithAToolbarButtonSelectsTheMenuWithoutOpeningIt)
{
    PressWith(VK_MENU, 'F');
    EXPECT_EQ(m_pMenuBar->GetTrackingMode(), 1);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), -1);
    // The same letter again moves on to the button, which is selected and
    // not run either.
    Press('F');
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_TRUE(m_pLetters->IsTrackingMode());
    EXPECT_EQ(m_pLetters->GetSelectedIndex(), 2);
    EXPECT_EQ(m_pFrame->m_nNew, 0);
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pLetters->IsTrackingMode());

    // Without bit 1 the menu bar's own letter is alone: the menu opens.
    m_pBars->GetOptions()->keyboardCuesUse = 0;
    PressWith(VK_MENU, 'F');
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
}

TEST_F(AccessKeyTest, TheAccessKeyOfAButtonInAnotherBarRunsIt)
{
    struct Case
    {
        int nUse;
        BOOL bAlt;     // Alt+V from the frame, else V typed on the focused Standard toolbar
        int nSaves;    // times Save ran
    };
    const Case cases[] = {
        {1, TRUE, 1},
        {1, FALSE, 1},
        {0, TRUE, 0},   // the search stays on the menu bar
        {0, FALSE, 0},  // the search stays on Standard
        {2, TRUE, 0},   // access keys off
    };
    for (const Case& c : cases)
    {
        m_pBars->GetOptions()->keyboardCuesUse = c.nUse;
        const int nBefore = m_pFrame->m_nSave;
        if (c.bAlt)
        {
            PressWith(VK_MENU, 'V');
        }
        else
        {
            ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pToolBar));
            Press('V');
        }
        EXPECT_EQ(m_pFrame->m_nSave - nBefore, c.nSaves) << c.nUse << " " << c.bAlt;
        if (c.nSaves)
        {
            EXPECT_FALSE(m_pToolBar->IsTrackingMode()) << c.nUse << " " << c.bAlt;
        }
        GetMouseTracker()->CloseAllTrackedPopups();
        for (int i = 0; i < m_pBars->GetCount(); ++i)
            m_pBars->GetAt(i)->EndTracking();
    }

    // A first letter runs its button only while that bar has the keyboard.
    m_pBars->GetOptions()->keyboardCuesUse = 1;
    PressWith(VK_MENU, 'Z');
    EXPECT_EQ(m_pFrame->m_nNew, 0);
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pLetters));
    Press('Z');
    EXPECT_EQ(m_pFrame->m_nNew, 1);
}

TEST_F(AccessKeyTest, NextVisibleBarAndToolbarFocusFollowTheVisibleBars)
{
    struct Case
    {
        BOOL bMenu, bStandard, bLetters;  // which bars are visible
        int nStart, nStep, nExpected;
    };
    const Case cases[] = {
        {TRUE, TRUE, TRUE, 0, 1, 1},
        {TRUE, TRUE, TRUE, 2, 1, 0},     // wraps past the end
        {TRUE, TRUE, TRUE, 0, -1, 2},    // wraps below 0
        {TRUE, TRUE, TRUE, -1, 1, 0},
        {TRUE, TRUE, TRUE, -1, -1, 2},
        {TRUE, FALSE, TRUE, 0, 1, 2},    // passes the hidden bar
        {TRUE, FALSE, TRUE, 2, -1, 0},
        {TRUE, FALSE, FALSE, 0, 1, 0},   // a single visible bar: the start
        {TRUE, FALSE, FALSE, 0, -1, 0},
        {TRUE, FALSE, FALSE, 1, 1, 0},   // from a hidden bar
        {FALSE, FALSE, FALSE, -1, 1, -1},
        {FALSE, FALSE, FALSE, -1, -1, -1},
        {FALSE, TRUE, FALSE, -1, -1, 1},
    };
    for (const Case& c : cases)
    {
        m_pMenuBar->SetVisible(c.bMenu);
        m_pToolBar->SetVisible(c.bStandard);
        m_pLetters->SetVisible(c.bLetters);
        Settle();
        EXPECT_EQ(m_pBars->FindNextVisibleBar(c.nStart, c.nStep), c.nExpected)
            << c.bMenu << c.bStandard << c.bLetters << " " << c.nStart << " " << c.nStep;
    }

    // Ctrl+Tab with a single visible bar keeps nothing from moving; a hidden
    // bar never takes the keyboard.
    m_pMenuBar->SetVisible(TRUE);
    m_pToolBar->SetVisible(FALSE);
    m_pLetters->SetVisible(FALSE);
    Settle();
    EXPECT_FALSE(m_pBars->SetToolBarFocus(m_pMenuBar, 1));
    EXPECT_FALSE(m_pBars->SetToolBarFocus(m_pLetters, 0));
    EXPECT_FALSE(m_pLetters->IsTrackingMode());

    // The next visible bar takes the keyboard with its first control
    // selected by keyboard; the bar before leaves tracking.
    m_pLetters->SetVisible(TRUE);
    Settle();
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pMenuBar));
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pMenuBar, 1));
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_EQ(m_pLetters->GetTrackingMode(), 1);
    EXPECT_EQ(m_pLetters->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pLetters->GetControl(0)->GetSelected(), 2);
}

} // namespace
