/*
 * Drives the accessibility interface, tooltips and status prompts of the command bars in the frame
 * fixture, which supplies a menu bar, a toolbar and a status bar. Child builds the VT_I4 child id
 * the accessibility calls take, and Narrow turns a returned BSTR into a string and frees it. Child
 * ids count from 1 while control indexes count from 0, so child 2 is control 1. The tooltip and
 * prompt tests switch options on the shared CXTPCommandBars and check what the toolbar reports.
 */
#include "CXTPCommandBar.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

VARIANT Child(long nChild)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = nChild;
    return var;
}

// Keeps only the low byte of each wide character; a null BSTR yields an empty string, and the BSTR
// is freed, so callers hand over ownership.
std::string Narrow(BSTR bstr)
{
    std::string text;
    for (const wchar_t* p = bstr; p && *p; ++p)
        text += static_cast<char>(*p);
    ::SysFreeString(bstr);
    return text;
}

TEST_F(CommandBarsFrameTest, BarsAnswerAccessibilityQueriesForThemselvesAndTheirControls)
{
    IAccessible* pMenu = &m_pMenuBar->m_xAccessible;
    IAccessible* pTool = &m_pToolBar->m_xAccessible;
    VARIANT role;
    ASSERT_EQ(pMenu->get_accRole(Child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUBAR);
    ASSERT_EQ(pTool->get_accRole(Child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TOOLBAR);
    ASSERT_EQ(pTool->get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUITEM);

    long nCount = 0;
    ASSERT_EQ(pMenu->get_accChildCount(&nCount), S_OK);
    EXPECT_EQ(nCount, m_pMenuBar->GetControlCount());
    BSTR bstr = nullptr;
    ASSERT_EQ(pMenu->get_accName(Child(CHILDID_SELF), &bstr), S_OK);
    EXPECT_EQ(Narrow(bstr), "Menu Bar");
    ASSERT_EQ(pMenu->get_accName(Child(1), &bstr), S_OK);
    EXPECT_EQ(Narrow(bstr), "File");
    // One past the last child is rejected rather than answered.
    EXPECT_EQ(pMenu->get_accName(Child(nCount + 1), &bstr), E_INVALIDARG);

    // Selecting control 1 changes the state reported for child 2 but not for child 1; both states
    // are compared as whole values.
    m_pMenuBar->SetSelected(1);
    VARIANT state;
    ASSERT_EQ(pMenu->get_accState(Child(2), &state), S_OK);
    EXPECT_EQ(state.lVal, 0x300086);
    ASSERT_EQ(pMenu->get_accState(Child(1), &state), S_OK);
    EXPECT_EQ(state.lVal, 0x300000);
    m_pMenuBar->SetSelected(-1);

    // The location of a control and a hit test at its centre.
    long x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(pMenu->accLocation(&x, &y, &cx, &cy, Child(2)), S_OK);
    const CRect rcEdit = m_pMenuBar->GetControl(1)->GetRect();
    EXPECT_EQ(cx, rcEdit.Width());
    EXPECT_EQ(cy, rcEdit.Height());
    VARIANT hit;
    // A hit at the control's centre returns a dispatch object, which the test must release.
    ASSERT_EQ(pMenu->accHitTest(x + cx / 2, y + cy / 2, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    ASSERT_NE(hit.pdispVal, nullptr);
    hit.pdispVal->Release();
    // A point far left of the bar finds nothing: S_FALSE with an empty VARIANT.
    ASSERT_EQ(pMenu->accHitTest(x - 10000, y, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST_F(CommandBarsFrameTest, AToolbarButtonsTooltipCarriesItsShortcutWhenTheOptionsAskForIt)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    pNew->SetTooltip("New");
    pNew->SetShortcutText("Ctrl+N");
    const CPoint point = pNew->GetRect().CenterPoint();
    struct Case
    {
        BOOL bScreenTips;
        BOOL bAccelTips;
        INT_PTR nHit;
        const char* lpszText;
    };
    // The shortcut is appended in brackets only when screen tips are on as well; with screen tips
    // off the button is not even a hit.
    const Case cases[] = {
        {TRUE, FALSE, kNew, "New"},
        {TRUE, TRUE, kNew, "New (Ctrl+N)"},
        {FALSE, TRUE, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        m_pBars->GetOptions()->bToolBarScreenTips = c.bScreenTips;
        m_pBars->GetOptions()->bToolBarAccelTips = c.bAccelTips;
        TTTOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        EXPECT_EQ(m_pToolBar->OnToolHitTest(point, &ti), c.nHit);
        if (c.lpszText)
        {
            ASSERT_NE(ti.lpszText, nullptr);
            EXPECT_STREQ(ti.lpszText, c.lpszText);
            EXPECT_EQ(ti.hwnd, m_pToolBar->GetSafeHwnd());
        }
        // The tip text is allocated by the bar and freed with free, except when it is the callback
        // marker.
        if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA)
            std::free(ti.lpszText);
    }
    // Away from every control there is no tip.
    EXPECT_EQ(m_pToolBar->OnToolHitTest(CPoint(-5, -5), nullptr), -1);
}

TEST_F(CommandBarsFrameTest, AHotControlsDescriptionIsTheStatusPromptUntilItIsLeft)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    pNew->SetDescription("Create a new design");
    pNew->SetHelpId(4242);
    // Reads the status bar's window text, which is where the prompt appears.
    auto statusText = [this] {
        char szText[64] = {};
        ::GetWindowTextA(m_pStatus->GetSafeHwnd(), szText, sizeof(szText));
        return std::string(szText);
    };
    // Selecting the button makes it the hot control, which shows its description and sets the help
    // id.
    m_pToolBar->SetSelected(pNew->GetIndex());
    EXPECT_EQ(statusText(), "Create a new design");
    EXPECT_EQ(m_pBars->GetHelpID(), 4242);
    m_pToolBar->SetSelected(-1);
    EXPECT_EQ(statusText(), "Ready");
    EXPECT_EQ(m_pBars->GetHelpID(), 0);

    // With descriptions turned off the prompt stays.
    m_pBars->GetOptions()->bShowStatusBarDescriptions = FALSE;
    // With descriptions off the prompt stays "Ready", though the help id is still set.
    m_pToolBar->SetSelected(pNew->GetIndex());
    EXPECT_EQ(statusText(), "Ready");
    EXPECT_EQ(m_pBars->GetHelpID(), 4242);
    m_pToolBar->SetSelected(-1);
}

} // namespace
