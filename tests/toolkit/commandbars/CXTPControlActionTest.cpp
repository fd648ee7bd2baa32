/*
 * Tests the action list of a command bars object and how controls bind to its actions. The fixture
 * gives a test bar attached to a command bars object made with new. Each test adds actions by id
 * and controls to the bar. It then checks what the controls show, and how they behave as actions
 * change or are removed. TearDown empties the bar's controls before it releases the command bars,
 * which owns the actions.
 */
#include "CXTPControlAction.h"

#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CommandBarsTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

class ActionsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_bar.SetCommandBars(m_pCommandBars); }
    void TearDown() override
    {
        m_bar.GetControls()->RemoveAll();
        m_pCommandBars->InternalRelease();
    }
    CXTPControlActions* Actions() { return m_pCommandBars->GetActions(); }

    // Created with new and given back through InternalRelease in TearDown, not deleted.
    CXTPCommandBars* m_pCommandBars = new CXTPCommandBars;
    CTestBar m_bar;
};

TEST_F(ActionsTest, ActionsStaySortedAndAreFoundById)
{
    // Ids are added out of order to prove the list sorts them; 0xFFFFFFE is the largest id that
    // Add accepts in the next test.
    const int ids[] = {500, 20, 0xFFFFFFE, 300, 1, 21, 499};
    for (int nId : ids)
        Actions()->Add(nId);
    // Adding an id that is already present returns the existing action, so the count stays at 7.
    EXPECT_EQ(Actions()->Add(300), Actions()->FindAction(300));  // find, not a second one
    ASSERT_EQ(Actions()->GetCount(), 7);
    for (int i = 1; i < Actions()->GetCount(); ++i)
        EXPECT_LT(Actions()->GetAt(i - 1)->GetID(), Actions()->GetAt(i)->GetID());
    for (int nId : ids)
    {
        SCOPED_TRACE(nId);
        ASSERT_NE(Actions()->FindAction(nId), nullptr);
        EXPECT_EQ(Actions()->FindAction(nId)->GetID(), nId);
    }
    // None of these ids were added; 0, negative ids and 0xFFFFFFF are also ids that Add refuses.
    for (int nId : {0, -5, 0xFFFFFFF, 2, 22, 501})
    {
        SCOPED_TRACE(nId);
        EXPECT_EQ(Actions()->FindAction(nId), nullptr);
    }
}

// An id that no search finds gets no action: each call would otherwise make
// another one.
TEST_F(ActionsTest, IdsOutsideTheRangeGetNoAction)
{
    Actions()->Add(7);
    for (int nId : {0, 0, -3, 0xFFFFFFF, 0xFFFFFFF})
    {
        SCOPED_TRACE(nId);
        EXPECT_EQ(Actions()->Add(nId), nullptr);
        EXPECT_EQ(Actions()->GetCount(), 1);
    }
    EXPECT_NE(Actions()->Add(0xFFFFFFE), nullptr);
    EXPECT_EQ(Actions()->GetCount(), 2);
}

TEST_F(ActionsTest, ControlsShowTheActionsTextsAndSetActionRestores)
{
    CXTPControlAction* pAction = Actions()->Add(100);
    pAction->SetPrompt("Prints the file\nPrint");
    pAction->SetCaption("&Print\tCtrl+P");
    EXPECT_EQ(pAction->GetCaption(), CString("&Print"));

    // After SetAction, the control takes its id and texts from the action. Example: the prompt
    // "Prints the file\nPrint" gives the description "Prints the file" and the tooltip "Print".
    // The caption "&Print\tCtrl+P" is cut at the TAB to "&Print".
    CXTPControl* pControl = m_bar.GetControls()->Add(NewButton(5, "Mine"), 5);
    pControl->SetTooltip("Own tip");
    pControl->SetAction(pAction);
    EXPECT_EQ(pControl->GetID(), 100);
    EXPECT_EQ(pControl->GetCaption(), CString("&Print"));
    EXPECT_EQ(pControl->GetTooltip(), CString("Print"));
    EXPECT_EQ(pControl->GetDescription(), CString("Prints the file"));

    // Its own texts win over the action's.
    pControl->SetCaption("&Mine");
    EXPECT_EQ(pControl->GetCaption(), CString("&Mine"));

    // An action without a caption gives its tooltip.
    CXTPControlAction* pOther = Actions()->Add(101);
    pOther->SetTooltip("Tip only");
    // A control added with the id of an existing action is bound to it without any SetAction call.
    CXTPControl* pSecond = m_bar.GetControls()->Add(new CXTPControlButton, 101);
    EXPECT_EQ(pSecond->GetAction(), pOther);
    EXPECT_EQ(pSecond->GetCaption(), CString("Tip only"));

    // Unbinding empties the action's control list and leaves the control enabled and unchecked.
    pControl->SetAction(nullptr);
    EXPECT_EQ(pAction->GetCount(), 0);
    EXPECT_EQ(pControl->GetEnabledState(), 1);
    EXPECT_EQ(pControl->GetCheckedState(), 0);
}

TEST_F(ActionsTest, ACaptionChangeLaysOutTheBarsOfItsControls)
{
    // With actions enabled, adding a control for an id that has no action creates one.
    m_pCommandBars->EnableActions(TRUE);
    CXTPControl* pControl = m_bar.GetControls()->Add(new CXTPControlButton, 700);
    ASSERT_NE(pControl->GetAction(), nullptr);
    // The flags are cleared so that only the caption change can set the layout flag.
    m_bar.ClearIdleFlags();
    pControl->GetAction()->SetCaption("&New");
    EXPECT_TRUE(m_bar.GetIdleFlags() & CXTPCommandBar::xtpIdleLayout);
    m_bar.ClearIdleFlags();
    pControl->GetAction()->SetCaption("&New\tCtrl+N");  // the same caption once cut at the TAB
    EXPECT_FALSE(m_bar.GetIdleFlags() & CXTPCommandBar::xtpIdleLayout);
}

TEST_F(ActionsTest, AnInvisibleActionHidesAllItsControls)
{
    CXTPControlAction* pAction = Actions()->Add(800);
    CXTPControl* pFirst = m_bar.GetControls()->Add(new CXTPControlButton, 800);
    CXTPControl* pSecond = m_bar.GetControls()->Add(new CXTPControlButton, 800);
    pAction->SetVisible(FALSE);
    EXPECT_FALSE(pFirst->IsVisible());
    EXPECT_FALSE(pSecond->IsVisible(0xFFFFFFFF));
    EXPECT_EQ(m_bar.GetControls()->GetVisibleCount(), 0);
}

TEST_F(ActionsTest, RemovingTheActionsDetachesTheirControls)
{
    CXTPControlAction* pAction = Actions()->Add(900);
    CXTPControl* pControl = m_bar.GetControls()->Add(new CXTPControlButton, 900);
    ASSERT_EQ(pControl->GetAction(), pAction);
    // RemoveAll also unbinds every control that still pointed at a removed action.
    Actions()->RemoveAll();
    EXPECT_EQ(pControl->GetAction(), nullptr);
    EXPECT_EQ(pControl->GetEnabledState(), 1);
    EXPECT_EQ(Actions()->GetCount(), 0);
}

} // namespace
