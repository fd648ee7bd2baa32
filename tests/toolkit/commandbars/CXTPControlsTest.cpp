/*
 * Exercises the control collection behind a command bar: adding, inserting, removing and retyping
 * controls, lookup and hit testing, keyboard navigation, shared actions, loading from Win32 menus,
 * change tracking against a snapshot, archive round trips and the sizes the collection's layouts
 * report. Each test builds on ControlsTest, which binds a test bar to a freshly allocated
 * command-bars container before any control is added. Results are checked through Ids, which lists
 * the ids in order, and InvariantFault, which must return an empty string. MenuTest extends the
 * fixture with a prepared popup menu, and two free helpers save and load a collection through an
 * archive.
 */
#include "CXTPControls.h"

#include "CMenu.h"
#include "CXTPCommandBars.h"
#include "CXTPControlAction.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchangeArchive.h"
#include "CommandBarsTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A collection with its bar and container, released at the end.
class ControlsTest : public ::testing::Test
{
protected:
    // The bar is bound to the container before any test adds controls, so actions created or
    // enabled on m_pCommandBars are reachable when Add runs.
    void SetUp() override { m_bar.SetCommandBars(m_pCommandBars); }
    // The bar's controls are removed while the container still exists; only then is the fixture's
    // own reference to the container, taken by the new at the field, dropped.
    void TearDown() override
    {
        m_bar.GetControls()->RemoveAll();
        m_pCommandBars->InternalRelease();
    }

    CXTPControls* Controls() { return m_bar.GetControls(); }
    // The id goes to Add as well as to NewButton; the result is whatever Add returns, which is the
    // control now in the collection.
    CXTPControl* Append(int nId) { return Controls()->Add(NewButton(nId), nId); }
    void Fill(std::initializer_list<int> ids)
    {
        for (int nId : ids)
            Append(nId);
    }

    // The container is reference counted and released through InternalRelease in TearDown, never
    // deleted directly.
    CXTPCommandBars* m_pCommandBars = new CXTPCommandBars;
    CTestBar m_bar;
};

// Each step changes the collection; after every step the order and the
// invariants (index, collection, bar) hold.
TEST_F(ControlsTest, InvariantsHoldAfterEveryChange)
{
    // One row of the script: a trace name, the change to apply, and the full id order expected
    // after it.
    struct Step
    {
        const char* name;
        std::function<void(CXTPControls*)> change;
        std::vector<int> expected;
    };
    // The rows run in sequence on one collection, so each expected list is the previous one plus
    // this change. For example, with ids {3, 1, 2, 4} InsertAt(…, 4) appends because 4 equals the
    // count, and RemoveAt(5) on five controls leaves the order unchanged.
    const Step steps[] = {
        {"append", [](CXTPControls* p) { p->Add(NewButton(1), 1); }, {1}},
        {"append again", [](CXTPControls* p) { p->Add(NewButton(2), 2); }, {1, 2}},
        {"insert at 0", [](CXTPControls* p) { p->Add(NewButton(3), 3, nullptr, 0); }, {3, 1, 2}},
        {"insert at -1 appends", [](CXTPControls* p) { p->Add(NewButton(4), 4, nullptr, -1); }, {3, 1, 2, 4}},
        {"insert at the count appends", [](CXTPControls* p) { p->InsertAt(NewButton(5), 4); }, {3, 1, 2, 4, 5}},
        {"insert past the count appends", [](CXTPControls* p) { p->InsertAt(NewButton(6), 99); },
         {3, 1, 2, 4, 5, 6}},
        {"insert in the middle", [](CXTPControls* p) { p->InsertAt(NewButton(7), 2); }, {3, 1, 7, 2, 4, 5, 6}},
        {"remove the first", [](CXTPControls* p) { p->RemoveAt(0); }, {1, 7, 2, 4, 5, 6}},
        {"remove the last", [](CXTPControls* p) { p->Remove(p->GetAt(5)); }, {1, 7, 2, 4, 5}},
        {"remove out of range", [](CXTPControls* p) { p->RemoveAt(5); }, {1, 7, 2, 4, 5}},
        {"move to the front",
         [](CXTPControls* p) {
             // Index 3 holds id 4 here; moving it gives {4, 1, 7, 2, 5}.
             CXTPControl* pControl = p->GetAt(3);
             // Remove drops the collection's reference (see the release test below), so this extra
             // one keeps the control alive until InsertAt places it again.
             pControl->InternalAddRef();
             p->Remove(pControl);
             p->InsertAt(pControl, 0);
         },
         {4, 1, 7, 2, 5}},
        {"clone to the end", [](CXTPControls* p) { p->AddClone(p->GetAt(1)); }, {4, 1, 7, 2, 5, 1}},
        {"change the type", [](CXTPControls* p) { p->SetControlType(2, xtpControlPopup); }, {4, 1, 7, 2, 5, 1}},
        {"renumber", [](CXTPControls* p) { p->Renumber(); }, {4, 1, 7, 2, 5, 1}},
        {"remove all", [](CXTPControls* p) { p->RemoveAll(); }, {}},
    };
    // SCOPED_TRACE labels any failure with the step's name; a failing step does not stop the later
    // ones.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change(Controls());
        EXPECT_EQ(Ids(Controls()), step.expected);
        EXPECT_EQ(InvariantFault(Controls()), "");
    }
}

TEST_F(ControlsTest, SetControlTypeReplacesTheControlKeepingItsValues)
{
    Fill({10, 11});
    CXTPControl* pOld = Controls()->GetAt(0);
    pOld->SetBeginGroup(TRUE);
    pOld->SetTag(42);

    // The replacement must carry over the tag and the group start and sit at the same position, so
    // the ids stay {10, 11}.
    CXTPControl* pPopup = Controls()->SetControlType(pOld, xtpControlPopup);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)));
    EXPECT_EQ(pPopup->GetType(), xtpControlPopup);
    EXPECT_EQ(pPopup->GetTag(), 42);
    EXPECT_TRUE(pPopup->GetBeginGroup());
    EXPECT_EQ(Ids(Controls()), (std::vector<int>{10, 11}));

    // Between popup kinds only the type changes.
    EXPECT_EQ(Controls()->SetControlType(pPopup, xtpControlSplitButtonPopup), pPopup);
    // A second change between popup kinds returns the same object, so pPopup is still usable here.
    EXPECT_EQ(pPopup->GetType(), xtpControlSplitButtonPopup);
}

// The count of 2 is the collection's reference plus the test's own. Removing through a foreign
// collection or with nullptr must leave it at 2; the real Remove drops it to 1 and unlinks the
// control from both collection and parent, and the final InternalRelease frees it.
TEST_F(ControlsTest, RemovingReleasesTheCollectionsReference)
{
    CXTPControl* pControl = Append(1);
    pControl->InternalAddRef();
    ASSERT_EQ(RefCount(pControl), 2);

    CXTPControls other;
    other.Remove(pControl);  // not its control: ignored
    Controls()->Remove(nullptr);
    EXPECT_EQ(RefCount(pControl), 2);

    Controls()->Remove(pControl);
    EXPECT_EQ(RefCount(pControl), 1);
    EXPECT_EQ(pControl->GetControls(), nullptr);
    EXPECT_EQ(pControl->GetParent(), nullptr);
    EXPECT_EQ(Controls()->GetCount(), 0);
    pControl->InternalRelease();
}

TEST_F(ControlsTest, FindAndHitTest)
{
    Fill({5, 6, 7});
    // Controls 1 and 2 overlap on (10,0)–(20,10), so which one HitTest returns depends on order
    // and visibility.
    Controls()->GetAt(0)->SetRect(CRect(0, 0, 10, 10));
    Controls()->GetAt(1)->SetRect(CRect(10, 0, 20, 10));
    Controls()->GetAt(2)->SetRect(CRect(10, 0, 20, 10));
    Controls()->GetAt(1)->SetFlags(xtpFlagSkipFocus);

    EXPECT_EQ(Controls()->FindControl(6), Controls()->GetAt(1));
    // An id of -1 returns the first control, and out-of-range indexes on either side give nullptr.
    EXPECT_EQ(Controls()->FindControl(-1), Controls()->GetAt(0));
    EXPECT_EQ(Controls()->FindControl(99), nullptr);
    EXPECT_EQ(Controls()->GetAt(3), nullptr);
    EXPECT_EQ(Controls()->GetAt(-1), nullptr);

    // A control that never takes the keyboard selection is still hit.
    EXPECT_EQ(Controls()->HitTest(CPoint(12, 5)), Controls()->GetAt(1));
    Controls()->GetAt(1)->SetVisible(FALSE);
    // With control 1 hidden, the same point falls through to control 2, the next control covering
    // it.
    EXPECT_EQ(Controls()->HitTest(CPoint(12, 5)), Controls()->GetAt(2));
    EXPECT_EQ(Controls()->HitTest(CPoint(50, 5)), nullptr);
}

TEST_F(ControlsTest, VisibleCountCountsWrappedControlsUnlessStrict)
{
    // Strict counting leaves out the wrapped control as well as the hidden one: 3 − 2 = 1;
    // non-strict leaves out only the hidden one: 3 − 1 = 2.
    Fill({1, 2, 3});
    Controls()->GetAt(0)->SetHideFlag(xtpHideWrap, TRUE);
    Controls()->GetAt(1)->SetVisible(FALSE);
    EXPECT_EQ(Controls()->GetVisibleCount(TRUE), 1);
    EXPECT_EQ(Controls()->GetVisibleCount(FALSE), 2);
}

// Keyboard navigation over controls in these states (index: state):
// 0 plain, 1 hidden, 2 never focused, 3 temporary, 4 disabled (still
// reached), 5 rarely used (hide 0x20), 6 scrolled out (hide 8).
TEST_F(ControlsTest, GetNextSkipsAndWraps)
{
    // Index equals id here, so the expected results in the table are also ids.
    Fill({0, 1, 2, 3, 4, 5, 6});
    Controls()->GetAt(1)->SetVisible(FALSE);
    Controls()->GetAt(2)->SetFlags(xtpFlagSkipFocus);
    Controls()->GetAt(3)->SetTemporary(TRUE);
    Controls()->GetAt(4)->SetEnabled(FALSE);
    Controls()->GetAt(5)->SetHideFlag(xtpHideExpand, TRUE);
    Controls()->GetAt(6)->SetHideFlag(xtpHideScroll, TRUE);

    struct Case
    {
        const char* name;
        int nStart;
        int nDirection;
        BOOL bSkipNoFocus;
        BOOL bSkipTemporary;
        BOOL bStrict;
        int nExpected;
    };
    // Worked example: from 0 forward with focus skipping on and temporaries allowed, 1 is hidden
    // and 2 is unfocusable, so 3 is taken. With temporaries skipped too, 3 is passed and disabled
    // 4 is taken. From 4 with strict on, 5 is skipped and 6 is taken, because the scroll hide
    // reason does not exclude it.
    const Case cases[] = {
        {"forward over hidden and unfocusable", 0, +1, TRUE, FALSE, TRUE, 3},
        {"temporary skipped too, disabled taken", 0, +1, TRUE, TRUE, TRUE, 4},
        {"unfocusable taken when not skipped", 0, +1, FALSE, FALSE, TRUE, 2},
        {"strict skips rarely used, scrolled out counts", 4, +1, TRUE, TRUE, TRUE, 6},
        {"not strict takes rarely used", 4, +1, TRUE, TRUE, FALSE, 5},
        {"forward wraps to the start", 6, +1, TRUE, TRUE, TRUE, 0},
        {"backward wraps to the end", 0, -1, TRUE, TRUE, TRUE, 6},
        {"backward from -1 starts at the last", -1, -1, TRUE, TRUE, TRUE, 6},
        {"forward from -1 starts at the first", -1, +1, TRUE, TRUE, TRUE, 0},
        {"backward over skipped ones", 4, -1, TRUE, TRUE, TRUE, 0},
        {"direction 0 gives the start", 2, 0, TRUE, TRUE, TRUE, 2},
    };
    // Each case starts from the same control states; GetNext reads them and changes none.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Controls()->GetNext(c.nStart, c.nDirection, c.bSkipNoFocus, c.bSkipTemporary, c.bStrict),
                  c.nExpected);
    }
}

TEST_F(ControlsTest, GetNextWithNothingToTake)
{
    // An empty collection yields -1 rather than an index.
    EXPECT_EQ(Controls()->GetNext(-1, +1), -1);
    Fill({1, 2, 3});
    for (int i = 0; i < 3; ++i)
        Controls()->GetAt(i)->SetVisible(FALSE);
    EXPECT_EQ(Controls()->GetNext(-1, +1), -1);
    EXPECT_EQ(Controls()->GetNext(-1, -1), -1);
    // Only the start counts: the walk comes back to it.
    Controls()->GetAt(1)->SetVisible(TRUE);
    // With only the start visible, the walk returns to the start and gives it back instead of -1.
    EXPECT_EQ(Controls()->GetNext(1, +1), 1);
    EXPECT_EQ(Controls()->GetNext(1, -1), 1);
    // An action that hides its controls hides them from navigation too.
    CXTPControlAction* pAction = m_pCommandBars->CreateAction(2);
    // Index 1 holds id 2, matching the action's id; hiding the action removes that last visible
    // control from navigation.
    Controls()->GetAt(1)->SetAction(pAction);
    pAction->SetVisible(FALSE);
    EXPECT_EQ(Controls()->GetNext(-1, +1), -1);
}

TEST_F(ControlsTest, AddAttachesActionsOutsideTheReservedIds)
{
    // Actions are switched on so that Add may attach one; the cases show which ids never get one
    // even then.
    m_pCommandBars->EnableActions(TRUE);
    struct Case
    {
        int nId;
        BOOL bAction;
    };
    // The ids come in pairs on both sides of each boundary: 9099 and 35004 get an action while
    // 9150 and 35001 do not, and likewise 268435454 against 268435455, with 0 also getting none.
    const Case cases[] = {{100, TRUE}, {9150, FALSE}, {9099, TRUE}, {35001, FALSE}, {35004, TRUE},
                          {0, FALSE},  {268435454, TRUE}, {268435455, FALSE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nId);
        // Passing TRUE as the last argument marks the control temporary; the parameter string must
        // be stored whether or not an action was attached.
        CXTPControl* pControl = Controls()->Add(new CXTPControlButton, c.nId, "param", -1, TRUE);
        EXPECT_EQ(pControl->GetAction() != nullptr, c.bAction != FALSE);
        EXPECT_EQ(pControl->GetID(), c.nId);
        EXPECT_EQ(pControl->GetParameter(), CString("param"));
        EXPECT_TRUE(pControl->GetTemporary());
    }
}

TEST_F(ControlsTest, ControlsOfOneIdShareTheAction)
{
    m_pCommandBars->EnableActions(TRUE);
    CXTPControl* pFirst = Controls()->Add(new CXTPControlButton, 200);
    CXTPControl* pSecond = Controls()->Add(new CXTPControlButton, 200);
    ASSERT_NE(pFirst->GetAction(), nullptr);
    EXPECT_EQ(pFirst->GetAction(), pSecond->GetAction());
    // The shared action counts both controls that use it.
    EXPECT_EQ(pFirst->GetAction()->GetCount(), 2);

    // Without actions enabled an existing action is still taken.
    m_pCommandBars->EnableActions(FALSE);
    CXTPControl* pThird = Controls()->Add(new CXTPControlButton, 200);
    EXPECT_EQ(pThird->GetAction(), pFirst->GetAction());
    CXTPControl* pFourth = Controls()->Add(new CXTPControlButton, 201);
    EXPECT_EQ(pFourth->GetAction(), nullptr);
}

TEST_F(ControlsTest, AddByTypeMakesButtonsAndPopups)
{
    CXTPControl* pButton = Controls()->Add(xtpControlButton, 1);
    CXTPControl* pSplit = Controls()->Add(xtpControlSplitButtonPopup, 2);
    ASSERT_NE(pButton, nullptr);
    ASSERT_NE(pSplit, nullptr);
    EXPECT_EQ(pButton->GetType(), xtpControlButton);
    EXPECT_EQ(pSplit->GetType(), xtpControlSplitButtonPopup);
    // A split-button popup created by type gets its own popup bar, held by the control alone
    // (reference count 1).
    ASSERT_NE(pSplit->GetCommandBar(), nullptr);
    EXPECT_TRUE(pSplit->GetCommandBar()->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)));
    EXPECT_EQ(RefCount(pSplit->GetCommandBar()), 1);
    // Both type value 12 and xtpControlError make Add return nullptr without adding anything.
    EXPECT_EQ(Controls()->Add(static_cast<XTPControlType>(12), 3), nullptr);
    EXPECT_EQ(Controls()->Add(xtpControlError, 3), nullptr);
}

TEST_F(ControlsTest, CompareDuplicateAndSnapshot)
{
    Fill({1, 2, 3});
    // The snapshot records the current controls as the original that IsChanged compares against.
    Controls()->SnapshotOriginal();
    EXPECT_FALSE(Controls()->IsChanged());

    // Temporary controls take no part.
    CXTPControl* pTemporary = Controls()->Add(NewButton(9), 9, nullptr, -1, TRUE);
    EXPECT_FALSE(Controls()->IsChanged());
    // The duplicate leaves out the temporary control, has no parent, and carries the original
    // controls so that Compare can match it.
    CXTPControls* pDuplicate = Controls()->Duplicate();
    EXPECT_EQ(Ids(pDuplicate), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(InvariantFault(pDuplicate), "");
    EXPECT_EQ(pDuplicate->GetParent(), nullptr);
    ASSERT_NE(pDuplicate->GetOriginalControls(), nullptr);
    EXPECT_TRUE(pDuplicate->Compare(Controls()));
    pDuplicate->InternalRelease();
    // The temporary is removed so that it does not affect the cases below.
    Controls()->Remove(pTemporary);

    struct Case
    {
        const char* name;
        std::function<void(CXTPControls*)> change;
    };
    // Each case starts again from {1, 2, 3} with a fresh snapshot, so exactly one difference is
    // tested at a time.
    const Case cases[] = {
        {"a control added", [](CXTPControls* p) { p->Add(NewButton(4), 4); }},
        {"a control removed", [](CXTPControls* p) { p->RemoveAt(0); }},
        {"a caption changed", [](CXTPControls* p) { p->GetAt(1)->SetCaption("Other"); }},
        {"hidden by the user", [](CXTPControls* p) { p->GetAt(1)->SetHideFlag(xtpHideCustomize, TRUE); }},
        {"a group started", [](CXTPControls* p) { p->GetAt(2)->SetBeginGroup(TRUE); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controls()->RemoveAll();
        Fill({1, 2, 3});
        Controls()->SnapshotOriginal();
        c.change(Controls());
        EXPECT_TRUE(Controls()->IsChanged());
    }

    // Hide reasons other than the user's are not compared.
    Controls()->RemoveAll();
    Fill({1, 2});
    Controls()->SnapshotOriginal();
    // A wrap-hidden control differs from the snapshot only in a hide reason that Compare ignores,
    // so IsChanged stays FALSE.
    Controls()->GetAt(0)->SetHideFlag(xtpHideWrap, TRUE);
    EXPECT_FALSE(Controls()->IsChanged());
}

TEST_F(ControlsTest, WithoutSnapshotTheControlsCountAsChanged)
{
    // With no snapshot taken, even an empty collection reports a change.
    EXPECT_TRUE(Controls()->IsChanged());
}

// Menus -----------------------------------------------------------------------

class MenuTest : public ControlsTest
{
protected:
    // The menu holds one item of each kind the loader must map. A tab-separated tail becomes a
    // shortcut, except on the popup, where it supplies the id (57616). The separator becomes the
    // next item's group start, MF_MENUBREAK becomes xtpFlagWrapRow, SetMenuDefaultItem marks the
    // default item, and the item with id 0xFF00 yields no control. Detach passes ownership of the
    // submenu handle to m_menu.
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_TRUE(m_menu.CreatePopupMenu());
        ASSERT_TRUE(m_sub.CreatePopupMenu());
        ::AppendMenuA(m_sub.GetSafeHmenu(), MF_STRING, 300, "&Inner");
        ::AppendMenuA(m_sub.GetSafeHmenu(), MF_STRING, 301, "In&ner 2");

        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_STRING, 100, "&Open\tCtrl+O");
        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_STRING | MF_CHECKED, 101, "&Checked");
        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_STRING | MF_GRAYED, 102, "&Disabled");
        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_STRING, 0xFF00, "Skipped");
        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(m_sub.Detach()),
                      "&Recent\t57616");
        ::AppendMenuA(m_menu.GetSafeHmenu(), MF_STRING | MF_MENUBREAK, 103, "&Break");
        ::SetMenuDefaultItem(m_menu.GetSafeHmenu(), 103, FALSE);
    }
    void TearDown() override
    {
        ControlsTest::TearDown();
    }

    CMenu m_menu;
    CMenu m_sub;
};

TEST_F(MenuTest, LoadMenuMakesOneControlPerItem)
{
    ASSERT_TRUE(Controls()->FillFromMenu(&m_menu));
    EXPECT_EQ(InvariantFault(Controls()), "");
    // Six items and a separator give five controls: the separator and the 0xFF00 item add none,
    // and the popup takes 57616 from its text.
    ASSERT_EQ(Ids(Controls()), (std::vector<int>{100, 101, 102, 57616, 103}));

    struct Expected
    {
        XTPControlType type;
        const char* caption;
        const char* shortcut;
        BOOL bBeginGroup;
        BOOL bEnabled;
        BOOL bChecked;
        BOOL bDefault;
        DWORD dwFlags;
    };
    // The captions lose the text after the tab; only "&Open" keeps that text, as its shortcut.
    const Expected expected[] = {
        {xtpControlButton, "&Open", "Ctrl+O", FALSE, TRUE, FALSE, FALSE, 0},
        {xtpControlButton, "&Checked", "", FALSE, TRUE, TRUE, FALSE, 0},
        {xtpControlButton, "&Disabled", "", TRUE, FALSE, FALSE, FALSE, 0},
        {xtpControlPopup, "&Recent", "", FALSE, TRUE, FALSE, FALSE, 0},
        {xtpControlButton, "&Break", "", FALSE, TRUE, FALSE, TRUE, xtpFlagWrapRow},
    };
    // The loop runs to the collection's count, and the id check above ensures it matches the five
    // expected rows.
    for (int i = 0; i < Controls()->GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        CXTPControl* pControl = Controls()->GetAt(i);
        EXPECT_EQ(pControl->GetType(), e.type);
        EXPECT_EQ(pControl->GetCaption(), CString(e.caption));
        EXPECT_EQ(pControl->GetShortcutText(), CString(e.shortcut));
        EXPECT_EQ(pControl->GetBeginGroup(), e.bBeginGroup);
        EXPECT_EQ(pControl->GetEnabled(), e.bEnabled);
        EXPECT_EQ(pControl->GetChecked(), e.bChecked);
        EXPECT_EQ(pControl->IsItemDefault(), e.bDefault);
        EXPECT_EQ(pControl->GetFlags(), e.dwFlags);
    }

    // The submenu became the popup's bar, with its own controls.
    CXTPCommandBar* pBar = Controls()->GetAt(3)->GetCommandBar();
    // The popup's bar is titled with the popup's caption, holds the submenu's two items, and is
    // the parent of its own collection.
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetTitle(), CString("&Recent"));
    EXPECT_EQ(Ids(pBar->GetControls()), (std::vector<int>{300, 301}));
    EXPECT_EQ(InvariantFault(pBar->GetControls()), "");
    EXPECT_EQ(pBar->GetControls()->GetParent(), pBar);
}

// When a popup's text begins with a tab, nothing before it serves as the caption; the control gets
// id 0 and an empty caption instead of reading an id from the tail.
TEST_F(MenuTest, ATabFirstLeavesTextAndIdOfASubmenu)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 1, "x");
    ::AppendMenuA(menu.GetSafeHmenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "\t57616");
    CXTPControl* pControl = Controls()->AddMenuItem(&menu, 0);
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(pControl->GetID(), 0);
    EXPECT_EQ(pControl->GetCaption(), CString(""));
    // An index past the menu's items gives nullptr rather than a control.
    EXPECT_EQ(Controls()->AddMenuItem(&menu, 5), nullptr);
}

TEST_F(MenuTest, MenuItemsTakeActionsWithTheirTexts)
{
    m_pCommandBars->EnableActions(TRUE);
    // With actions enabled, each menu item's action takes the item's caption, without the tab and
    // shortcut part.
    ASSERT_TRUE(Controls()->FillFromMenu(&m_menu));
    CXTPControl* pOpen = Controls()->GetAt(0);
    ASSERT_NE(pOpen->GetAction(), nullptr);
    EXPECT_EQ(pOpen->GetAction()->GetCaption(), CString("&Open"));
    EXPECT_EQ(pOpen->GetCaption(), CString("&Open"));
}

// Persistence -------------------------------------------------------------------

Bytes StoreControls(CXTPControls* pControls)
{
    // DoPropExchange both saves and loads; the archive built by StoreBytes sets the direction.
    return StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pControls->DoPropExchange(&px);
    });
}

// Returns the archive exception cause, CArchiveException::none on success.
int LoadControls(CXTPControls* pControls, const Bytes& bytes)
{
    return LoadBytes(bytes, [&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pControls->DoPropExchange(&px);
    });
}

TEST_F(ControlsTest, LoadingRoundTripsTheControls)
{
    Fill({1, 2});
    Controls()->GetAt(0)->SetCaption("&First\tF1");
    Controls()->GetAt(1)->SetBeginGroup(TRUE);
    // The temporary id 3 is not written, so the loaded ids are {1, 2, 4}.
    Controls()->Add(NewButton(3), 3, nullptr, -1, TRUE);  // temporary: not saved
    Controls()->Add(xtpControlPopup, 4);
    const Bytes stored = StoreControls(Controls());

    CXTPControls loaded;
    ASSERT_EQ(LoadControls(&loaded, stored), CArchiveException::none);
    EXPECT_EQ(Ids(&loaded), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(InvariantFault(&loaded), "");
    // The caption "&First\tF1" comes back split into the caption "&First" and the shortcut "F1".
    EXPECT_EQ(loaded.GetAt(0)->GetCaption(), CString("&First"));
    EXPECT_EQ(loaded.GetAt(0)->GetShortcutText(), CString("F1"));
    EXPECT_TRUE(loaded.GetAt(1)->GetBeginGroup());
    EXPECT_TRUE(loaded.GetAt(2)->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)));
    // Compare matches the loaded copy against the source, even though the source still holds the
    // temporary control.
    EXPECT_TRUE(loaded.Compare(Controls()));
}

// Loading into a collection that holds controls removes and releases them
// first: none is left behind with a reference nobody will release.
TEST_F(ControlsTest, LoadingReplacesTheControlsAndReleasesThem)
{
    // The stored layout holds ids 1 and 2; the target starts with id 7 plus an extra reference, so
    // the release can be seen in its count.
    Fill({1, 2});
    const Bytes stored = StoreControls(Controls());

    CXTPControls target;
    CXTPControl* pOld = target.Add(NewButton(7), 7);
    pOld->InternalAddRef();
    ASSERT_EQ(RefCount(pOld), 2);
    ASSERT_EQ(LoadControls(&target, stored), CArchiveException::none);
    EXPECT_EQ(Ids(&target), (std::vector<int>{1, 2}));
    // Only the test's reference is left on the old control, which is also unlinked from the
    // collection.
    EXPECT_EQ(RefCount(pOld), 1);
    EXPECT_EQ(pOld->GetControls(), nullptr);
    pOld->InternalRelease();
}

TEST_F(ControlsTest, ADamagedLayoutRaisesTheArchiveError)
{
    Fill({1, 2, 3});
    const Bytes stored = StoreControls(Controls());
    // Cuts at 0 bytes, 1 byte, half and all but the last byte must each end in endOfFile and leave
    // a consistent collection.
    for (size_t nCut : {size_t(0), size_t(1), stored.size() / 2, stored.size() - 1})
    {
        SCOPED_TRACE(nCut);
        CXTPControls target;
        EXPECT_EQ(LoadControls(&target, Bytes(stored.begin(), stored.begin() + nCut)),
                  CArchiveException::endOfFile);
        EXPECT_EQ(InvariantFault(&target), "");
    }
    // A count far beyond what follows: the controls are read one by one.
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    CXTPControls target;
    // Loading must stop at the first control that is missing and keep none of them, so the count
    // stays 0.
    EXPECT_EQ(LoadControls(&target, huge), CArchiveException::endOfFile);
    EXPECT_EQ(target.GetCount(), 0);
}

// Layouts through the collection ---------------------------------------------------

TEST_F(ControlsTest, EmptyBarsHaveTheirFixedSizes)
{
    // The border adds 4 to each dimension: the docked size goes from 23×22 to 27×26, and the popup
    // from 24×22 to 28×26. A single hidden control gives the same result as an empty bar.
    const CRect rcBorder(2, 2, 2, 2);
    EXPECT_EQ(Controls()->CalcDynamicSize(nullptr, 200, LM_HORZDOCK | LM_COMMIT, rcBorder), CSize(27, 26));
    EXPECT_EQ(Controls()->CalcPopupSize(nullptr, 0, rcBorder), CSize(28, 26));
    CXTPControl* pHidden = Append(1);
    pHidden->SetVisible(FALSE);
    EXPECT_EQ(Controls()->CalcDynamicSize(nullptr, 200, LM_HORZDOCK | LM_COMMIT, CRect()), CSize(23, 22));
    EXPECT_EQ(Controls()->CalcPopupSize(nullptr, 0, CRect()), CSize(24, 22));
}

TEST_F(ControlsTest, CommittedLayoutMovesAndHidesTheControls)
{
    for (int i = 0; i < 5; ++i)
    {
        CSizedControl* pControl = new CSizedControl;
        Controls()->Add(pControl, i + 1);
    }
    // Each CSizedControl here is 23×22. With a border of 2 the controls start at x = 2, 25, 48, 71
    // and 94; the fifth would end at 117, past 104 − 2 = 102, so with LM_HIDEWRAP it is marked
    // xtpHideWrap. The height is 22 + 4 = 26.
    const CSize size =
        Controls()->CalcDynamicSize(nullptr, 104, LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(size, CSize(104, 26));
    EXPECT_EQ(Controls()->GetAt(3)->GetRect(), CRect(71, 2, 94, 24));
    EXPECT_EQ(Controls()->GetAt(4)->GetHideFlags(), static_cast<DWORD>(xtpHideWrap));
    EXPECT_EQ(Controls()->GetAt(0)->GetRowRect(), CRect(2, 2, 102, 24));

    // With room again the wrapped reason goes.
    Controls()->CalcDynamicSize(nullptr, 300, LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(Controls()->GetAt(4)->GetHideFlags(), 0u);
    EXPECT_EQ(Controls()->GetAt(4)->GetRect(), CRect(94, 2, 117, 24));
}

TEST_F(ControlsTest, PopupLayoutClearsTheScrolledOutReason)
{
    for (int i = 0; i < 3; ++i)
    {
        CSizedControl* pControl = new CSizedControl;
        pControl->m_szFixed = CSize(100, 20);
        Controls()->Add(pControl, i + 1);
    }
    Controls()->GetAt(2)->SetHideFlag(xtpHideScroll, TRUE);
    // Width is 100 + 2 + 2 = 104; height is 3 + 3 × 20 + 3 = 66. The third control sits at y = 3 +
    // 40 = 43, and the popup layout clears its xtpHideScroll reason.
    EXPECT_EQ(Controls()->CalcPopupSize(nullptr, 0, CRect(2, 3, 2, 3)), CSize(104, 66));
    EXPECT_EQ(Controls()->GetAt(2)->GetRect(), CRect(2, 43, 102, 63));
    EXPECT_EQ(Controls()->GetAt(2)->GetHideFlags(), 0u);
}

} // namespace
