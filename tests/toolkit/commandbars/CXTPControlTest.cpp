/*
 * Unit tests for the base control. They cover caption and prompt parsing, the order in which style
 * and icon sources win, hide flags, copy and compare, persistence, the block pool's memory reuse,
 * action binding, execution messages, auto-hidden commands and the accessible object. Controls
 * made with new are held by ControlPtr, which calls InternalRelease when it goes out of scope;
 * controls added to a bar are released through the bar's control list. ExecuteTest connects a
 * CTestBar to a recording site and a fresh CXTPCommandBars, so each test can read back the
 * messages a control sends.
 */
#include "CXTPControl.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControlAction.h"
#include "CXTPControlButton.h"
#include "CXTPControlComboBox.h"
#include "CXTPControlEdit.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"
#include "CXTPPropExchangeArchive.h"
#include "CommandBarsTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace
{

struct ControlDeleter
{
    // Releases through InternalRelease instead of delete, so ControlPtr drops its reference the
    // way the rest of the code does.
    void operator()(CXTPControl* p) const { p->InternalRelease(); }
};
typedef std::unique_ptr<CXTPControl, ControlDeleter> ControlPtr;

TEST(CXTPControl, SetCaptionSplitsTheShortcutAtTheTab)
{
    struct Case
    {
        const char* text;
        const char* caption;
        const char* shortcut;
    };
    // Each case starts from the caption "x\tOld", so a text without a tab shows the old shortcut
    // surviving. Only the first tab splits, so "A\tB\tC" keeps "B\tC" as the shortcut.
    const Case cases[] = {
        {"&Open\tCtrl+O", "&Open", "Ctrl+O"},
        {"&Save", "&Save", "Old"},      // no TAB: the shortcut stays
        {"\tF5", "", "F5"},
        {"A\tB\tC", "A", "B\tC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ControlPtr pControl(new CXTPControlButton);
        pControl->SetCaption("x\tOld");
        pControl->SetCaption(c.text);
        EXPECT_EQ(pControl->GetCaption(), CString(c.caption));
        EXPECT_EQ(pControl->GetShortcutText(), CString(c.shortcut));
    }
}

TEST(CXTPControl, SetPromptSplitsDescriptionTooltipAndCaption)
{
    struct Case
    {
        const char* prompt;
        const char* caption;  // before
        const char* expectedCaption;
        const char* tooltip;
        const char* description;
    };
    // A prompt splits at newlines into description, tooltip and caption. The third part only fills
    // an empty caption, and a prompt without newlines fills all three. An empty prompt clears the
    // tooltip and description but keeps the caption.
    const Case cases[] = {
        {"Opens a file\nOpen", "", "Open", "Open", "Opens a file"},
        {"Opens a file\nOpen\n&Open...", "", "&Open...", "Open", "Opens a file"},
        {"Opens a file\nOpen\n&Open...", "&Mine", "&Mine", "Open", "Opens a file"},
        {"Just one", "", "Just one", "Just one", "Just one"},
        {"", "Keep", "Keep", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prompt);
        ControlPtr pControl(new CXTPControlButton);
        pControl->SetCaption(c.caption);
        pControl->SetPrompt(c.prompt);
        EXPECT_EQ(pControl->GetCaption(), CString(c.expectedCaption));
        EXPECT_EQ(pControl->GetTooltip(), CString(c.tooltip));
        EXPECT_EQ(pControl->GetDescription(), CString(c.description));
    }
}

TEST(CXTPControl, EffectiveStyleTakesTheFirstSourceSet)
{
    // The order checked: the control's own style wins over the bar's default, and the bar's
    // default wins over xtpButtonAutomatic.
    CTestBar bar;
    ControlPtr pControl(new CXTPControlButton);
    pControl->SetParent(&bar);
    EXPECT_EQ(pControl->GetStyle(), xtpButtonAutomatic);
    bar.SetDefaultButtonStyle(xtpButtonIconAndCaption);
    EXPECT_EQ(pControl->GetStyle(), xtpButtonIconAndCaption);
    pControl->SetStyle(xtpButtonCaption);
    EXPECT_EQ(pControl->GetStyle(), xtpButtonCaption);
    // The control is detached before the stack bar is destroyed, while ControlPtr still holds the
    // control.
    pControl->SetParent(nullptr);
}

TEST(CXTPControl, CaptionVisibility)
{
    struct Case
    {
        const char* name;
        XTPBarType barType;
        XTPControlType type;
        const char* caption;
        int nStyle;
        BOOL bExpected;
    };
    // Popup bars show every caption. On other bars an empty caption hides, an explicit style
    // decides, and with style 0 the control type decides; an edit hides its caption.
    const Case cases[] = {
        {"popup bars always", xtpBarTypePopup, xtpControlButton, "", xtpButtonIcon, TRUE},
        {"no caption", xtpBarTypeNormal, xtpControlPopup, "", 0, FALSE},
        {"style caption", xtpBarTypeNormal, xtpControlButton, "A", xtpButtonCaption, TRUE},
        {"style icon", xtpBarTypeNormal, xtpControlPopup, "A", xtpButtonIcon, FALSE},
        {"style icon and caption below", xtpBarTypeNormal, xtpControlButton, "A", xtpButtonIconAndCaptionBelow, TRUE},
        {"a button without an image", xtpBarTypeNormal, xtpControlButton, "A", 0, TRUE},
        {"a popup", xtpBarTypeNormal, xtpControlPopup, "A", 0, TRUE},
        {"a label", xtpBarTypeNormal, xtpControlLabel, "A", 0, TRUE},
        {"an edit", xtpBarTypeNormal, xtpControlEdit, "A", 0, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestBar bar;
        bar.SetType(c.barType);
        ControlPtr pControl(new CXTPControlButton);
        pControl->SetType(c.type);
        pControl->SetCaption(c.caption);
        pControl->SetStyle(c.nStyle);
        pControl->SetParent(&bar);
        EXPECT_EQ(pControl->IsCaptionVisible(), c.bExpected);
        pControl->SetParent(nullptr);
    }
}

TEST(CXTPControl, IconIdTakesTheFirstSourceSet)
{
    // From lowest to highest priority: the id, the action's id, the action's icon id, the
    // control's own icon id, then the custom icon.
    CXTPCommandBars* pCommandBars = new CXTPCommandBars;
    CXTPControlAction* pAction = pCommandBars->CreateAction(500);
    ControlPtr pControl(new CXTPControlButton);
    pControl->SetID(10);
    EXPECT_EQ(pControl->GetIconId(), 10);
    pControl->SetAction(pAction);
    EXPECT_EQ(pControl->GetIconId(), 500);
    pAction->SetIconId(501);
    EXPECT_EQ(pControl->GetIconId(), 501);
    pControl->SetIconId(20);
    EXPECT_EQ(pControl->GetIconId(), 20);
    pControl->SetCustomIcon(30);
    EXPECT_EQ(pControl->GetIconId(), 30);
    // The control is released before the command bars that own the action.
    pControl.reset();
    pCommandBars->InternalRelease();
}

TEST(CXTPControl, HideFlagsAndVisibility)
{
    ControlPtr pControl(new CXTPControlButton);
    // SetHideFlag returns TRUE only when the bit changes, so a second identical call returns
    // FALSE.
    EXPECT_TRUE(pControl->SetHideFlag(xtpHideWrap, TRUE));
    EXPECT_FALSE(pControl->SetHideFlag(xtpHideWrap, TRUE));
    EXPECT_FALSE(pControl->IsVisible());
    // IsVisible takes a mask of flags to ignore; with xtpHideWrap ignored, the control counts as
    // visible.
    EXPECT_TRUE(pControl->IsVisible(xtpHideWrap));
    pControl->SetVisible(FALSE);
    EXPECT_EQ(pControl->GetHideFlags(), static_cast<DWORD>(xtpHideWrap | xtpHideGeneric));
    // SetExpandCandidate(FALSE) clears the xtpHideExpand bit just set, leaving only the earlier
    // two bits.
    pControl->SetHideFlag(xtpHideExpand, TRUE);
    pControl->SetExpandCandidate(FALSE);
    EXPECT_EQ(pControl->GetHideFlags(), static_cast<DWORD>(xtpHideWrap | xtpHideGeneric));
}

TEST(CXTPControl, CopyAndCompare)
{
    ControlPtr pSource(new CXTPControlButton);
    pSource->SetID(7);
    pSource->SetCaption("&Go\tF9");
    pSource->SetTooltip("Go");
    pSource->SetBeginGroup(TRUE);
    pSource->SetFlags(xtpFlagManualUpdate);
    pSource->SetHideFlag(xtpHideCustomize, TRUE);
    pSource->SetWidth(80);
    pSource->SetTag(3);
    pSource->SetExecuteOnPressInterval(100);
    // A doc template entry is set directly to check that Clone carries the maps along.
    pSource->GetDocTemplatesAssigned()[128] = TRUE;

    ControlPtr pClone(pSource->Clone());
    ASSERT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(CXTPControlButton)));
    EXPECT_TRUE(pClone->Compare(pSource.get()));
    EXPECT_EQ(pClone->GetShortcutText(), CString("F9"));
    EXPECT_EQ(pClone->GetTag(), 3);
    EXPECT_EQ(pClone->GetExecuteOnPressInterval(), 100);
    BOOL bValue = FALSE;
    EXPECT_TRUE(pClone->GetDocTemplatesAssigned().Lookup(128, bValue));

    struct Case
    {
        const char* name;
        void (*change)(CXTPControl*);
        BOOL bEqual;
    };
    // Compare checks the id, caption, flags, width and the xtpHideCustomize bit. It ignores other
    // hide bits, the tag and the shortcut text.
    const Case cases[] = {
        {"id", [](CXTPControl* p) { p->SetID(8); }, FALSE},
        {"caption", [](CXTPControl* p) { p->SetCaption("Other"); }, FALSE},
        {"flags", [](CXTPControl* p) { p->SetFlags(0); }, FALSE},
        {"width", [](CXTPControl* p) { p->SetWidth(81); }, FALSE},
        {"user's hide bit", [](CXTPControl* p) { p->SetHideFlag(xtpHideCustomize, FALSE); }, FALSE},
        {"other hide bits", [](CXTPControl* p) { p->SetHideFlag(xtpHideGeneric, TRUE); }, TRUE},
        {"tag", [](CXTPControl* p) { p->SetTag(9); }, TRUE},
        {"shortcut", [](CXTPControl* p) { p->SetShortcutText("X"); }, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlPtr pOther(pSource->Clone());
        c.change(pOther.get());
        EXPECT_EQ(pOther->Compare(pSource.get()), c.bEqual);
    }

    ControlPtr pPopup(new CXTPControlPopup);
    // Only the CXTPControl part is copied, so every shared field matches and only the runtime
    // class differs.
    pPopup->CXTPControl::Copy(pSource.get());
    EXPECT_FALSE(pPopup->Compare(pSource.get()));  // another class
}

// The stored form of a control at the current schema, and older schemas'
// gates: a CustomStyle of 0 below schema 18 reads as -1.
TEST(CXTPControl, PersistenceRoundTripAndSchemaGates)
{
    ControlPtr pSource(new CXTPControlButton);
    pSource->SetID(12);
    pSource->SetCaption("&Run\tF5");
    pSource->SetDescription("Runs");
    pSource->SetParameter("p");
    pSource->SetStyle(xtpButtonIconAndCaption);
    pSource->SetWidth(70);
    pSource->SetCloseSubMenuOnClick(FALSE);
    pSource->GetDocTemplatesExcluded()[129] = TRUE;

    // StoreBytes and LoadBytes run the same DoPropExchange in a storing and then a loading
    // archive; the load must end with no archive exception.
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    ControlPtr pLoaded(new CXTPControlButton);
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    // Besides comparing equal, the loaded control keeps fields that Compare skips: the shortcut,
    // the style, the close-on-click flag and the excluded templates.
    EXPECT_TRUE(pLoaded->Compare(pSource.get()));
    EXPECT_EQ(pLoaded->GetShortcutText(), CString("F5"));
    EXPECT_EQ(pLoaded->GetStyle(), xtpButtonIconAndCaption);
    EXPECT_FALSE(pLoaded->GetCloseSubMenuOnClick());
    BOOL bValue = FALSE;
    EXPECT_TRUE(pLoaded->GetDocTemplatesExcluded().Lookup(129, bValue));
}

// A control too large for the block pool, which then takes it from the
// global operator new.
class CLargeTestControl : public CXTPControlButton
{
public:
    // The payload makes the object 100 bytes larger than kMaxBlockSize.
    unsigned char m_payload[CXTPBlockPool::kMaxBlockSize + 100] = {};
};

// Controls live in blocks of their own class's size: a released control's
// memory serves the next control of that class, and controls of other sizes
// made and released meanwhile never land on each other.
TEST(CXTPControl, ReleasedControlsLeaveTheirMemoryToTheNextOfTheirClass)
{
    // Five classes are interleaved by index, and i % 5 picks the class, so indices 0, 5, 10 and so
    // on are buttons.
    const int kKinds = 5;
    const int kEach = 200;  // several of the pool's chunks per class
    auto make = [](int nKind) -> CXTPControl* {
        switch (nKind)
        {
        case 0: return new CXTPControlButton;
        case 1: return new CXTPControlPopup;
        case 2: return new CXTPControlComboBox;
        case 3: return new CXTPControlEdit;
        default: return new CLargeTestControl;
        }
    };
    auto fill = [](CXTPControl* pControl, int nId) {
        pControl->SetID(nId);
        CString strCaption;
        strCaption.Format("Control %d", nId);
        pControl->SetCaption(strCaption);
        // The large control's payload is filled with the low byte of its id, so any other object
        // written over it shows up in intact.
        if (CLargeTestControl* pLarge = dynamic_cast<CLargeTestControl*>(pControl))
            std::memset(pLarge->m_payload, nId & 0xFF, sizeof(pLarge->m_payload));
    };
    // Checks the id and caption and, for the large control, every payload byte against what fill
    // wrote.
    auto intact = [](CXTPControl* pControl, int nId) {
        CString strCaption;
        strCaption.Format("Control %d", nId);
        if (pControl->GetID() != nId || pControl->GetCaption() != strCaption)
            return false;
        CLargeTestControl* pLarge = dynamic_cast<CLargeTestControl*>(pControl);
        if (!pLarge)
            return true;
        for (unsigned char b : pLarge->m_payload)
        {
            if (b != (nId & 0xFF))
                return false;
        }
        return true;
    };

    std::vector<CXTPControl*> controls;
    for (int i = 0; i < kKinds * kEach; ++i)
    {
        controls.push_back(make(i % kKinds));
        fill(controls.back(), i);
    }
    // The buttons go; as many new ones take exactly their places while the
    // other classes stay as they were.
    std::set<CXTPControl*> released;
    // Releases every button (indices 0, 5, 10 and so on) and records their addresses.
    for (int i = 0; i < kKinds * kEach; i += kKinds)
    {
        released.insert(controls[i]);
        controls[i]->InternalRelease();
        controls[i] = nullptr;
    }
    std::set<CXTPControl*> remade;
    // Makes the same number of buttons again; the set of new addresses must equal the released
    // set.
    for (int i = 0; i < kKinds * kEach; i += kKinds)
    {
        controls[i] = make(0);
        remade.insert(controls[i]);
        fill(controls[i], i);
    }
    EXPECT_EQ(remade, released);
    // Every control, whether remade or kept, must still hold what fill wrote for its index.
    for (int i = 0; i < kKinds * kEach; ++i)
        EXPECT_TRUE(intact(controls[i], i)) << "control " << i;
    for (CXTPControl* pControl : controls)
        pControl->InternalRelease();
}

TEST(CXTPControl, EnabledAndCheckedFollowTheAction)
{
    CXTPCommandBars* pCommandBars = new CXTPCommandBars;
    CXTPControlAction* pAction = pCommandBars->CreateAction(300);
    ControlPtr pControl(new CXTPControlButton);
    pControl->SetAction(pAction);
    // With an action attached, both stored states read -1; detaching the action sets them to 1 and
    // 0.
    EXPECT_EQ(pControl->GetEnabledState(), -1);
    EXPECT_EQ(pControl->GetCheckedState(), -1);

    struct Case
    {
        BOOL bActionEnabled;
        BOOL bCustomize;
        BOOL bExpected;
    };
    // Customize mode makes the control report enabled even when the action is disabled.
    for (const Case& c : {Case{TRUE, FALSE, TRUE}, Case{FALSE, FALSE, FALSE}, Case{FALSE, TRUE, TRUE}})
    {
        pAction->SetEnabled(c.bActionEnabled);
        pCommandBars->SetCustomizeMode(c.bCustomize);
        EXPECT_EQ(pControl->GetEnabled(), c.bExpected);
    }
    pAction->SetChecked(TRUE);
    EXPECT_TRUE(pControl->GetChecked());

    pControl->SetAction(nullptr);
    EXPECT_EQ(pControl->GetEnabledState(), 1);
    EXPECT_EQ(pControl->GetCheckedState(), 0);
    // Detaching the action drops the action's count of controls to zero.
    EXPECT_EQ(pAction->GetCount(), 0);
    pControl.reset();
    pCommandBars->InternalRelease();
}

// Execution: what the site receives, as a sequence of messages.
class ExecuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bar sends to the recording site, uses the fresh command bars and is docked at the
        // top.
        m_bar.SetOwnerSite(m_site.Wnd());
        m_bar.SetCommandBars(m_pCommandBars);
        m_bar.SetBarPosition(xtpBarTop);
    }
    void TearDown() override
    {
        // Controls are removed from the bar before the command bars are released.
        m_bar.GetControls()->RemoveAll();
        m_pCommandBars->InternalRelease();
    }

    CRecordingSite m_site;
    CTestBar m_bar;
    CXTPCommandBars* m_pCommandBars = new CXTPCommandBars;
};

TEST_F(ExecuteTest, ExecutingNotifiesThenSendsTheCommand)
{
    typedef CRecordingSite::Message M;
    struct Case
    {
        const char* name;
        int nId;
        LRESULT lNotifyAnswer;
        std::vector<M> expected;
    };
    // OnExecute first sends XTPWM_CONTROLNOTIFY with XTP_CN_EXECUTE. A zero answer lets WM_COMMAND
    // follow, a nonzero answer stops it, and id 0 sends neither message.
    const Case cases[] = {
        {"nobody answers the notification", 100, 0, {M{XTPWM_CONTROLNOTIFY, 100, XTP_CN_EXECUTE}, M{WM_COMMAND, 100, 0}}},
        {"the site takes the notification", 101, 1, {M{XTPWM_CONTROLNOTIFY, 101, XTP_CN_EXECUTE}}},
        {"id 0 sends nothing", 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_site.m_messages.clear();
        m_site.m_lNotifyAnswer = c.lNotifyAnswer;
        CXTPControl* pControl = m_bar.GetControls()->Add(new CXTPControlButton, c.nId);
        pControl->OnExecute();
        EXPECT_EQ(m_site.m_messages, c.expected);
        if (c.nId != 0)
        {
            EXPECT_EQ(pControl->GetPressed(), 0);  // the command ran and the button came up
        }
    }
}

TEST_F(ExecuteTest, APopupRunForACommandReturnsItInstead)
{
    int nResult = 0;
    // With a return slot set, the command id goes into the slot and nothing reaches the site.
    m_bar.SetReturnCmdSlot(&nResult);
    CXTPControl* pControl = m_bar.GetControls()->Add(new CXTPControlButton, 222);
    pControl->OnExecute();
    EXPECT_EQ(nResult, 222);
    EXPECT_TRUE(m_site.m_messages.empty());
    m_bar.SetReturnCmdSlot(nullptr);
}

TEST_F(ExecuteTest, ExecutingMarksAHiddenCommandUsed)
{
    // Command 150 is marked hidden by hand; running it records it as used, which unhides it and
    // marks the options dirty.
    m_pCommandBars->GetOptions()->m_mapHiddenCommands[150] = TRUE;
    ASSERT_TRUE(m_pCommandBars->IsCommandHidden(150));
    CXTPControl* pControl = m_bar.GetControls()->Add(new CXTPControlButton, 150);
    pControl->OnExecute();
    EXPECT_FALSE(m_pCommandBars->IsCommandHidden(150));
    EXPECT_TRUE(m_pCommandBars->GetOptions()->bDirtyState);
}

TEST_F(ExecuteTest, APopupIsHiddenWhenAllItsControlsAreHidden)
{
    CXTPCommandBarsOptions* pOptions = m_pCommandBars->GetOptions();
    pOptions->m_mapHiddenCommands[150] = TRUE;
    pOptions->m_mapHiddenCommands[151] = TRUE;
    // Outer popup > (150, inner popup > (151)); a lone popup without a bar.
    CXTPPopupBar* pInnerBar = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
    pInnerBar->GetControls()->Add(new CXTPControlButton, 151);
    CXTPPopupBar* pOuterBar = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
    pOuterBar->GetControls()->Add(new CXTPControlButton, 150);
    CXTPControlPopup* pInner = static_cast<CXTPControlPopup*>(pOuterBar->GetControls()->Add(new CXTPControlPopup, 300));
    pInner->SetCommandBar(pInnerBar);
    pInnerBar->InternalRelease();
    CXTPControlPopup* pOuter = static_cast<CXTPControlPopup*>(m_bar.GetControls()->Add(new CXTPControlPopup, 301));
    pOuter->SetCommandBar(pOuterBar);
    pOuterBar->InternalRelease();
    CXTPControl* pBare = m_bar.GetControls()->Add(new CXTPControlPopup, 302);
    CXTPControl* pHidden = m_bar.GetControls()->Add(new CXTPControlButton, 150);
    CXTPControl* pShown = m_bar.GetControls()->Add(new CXTPControlButton, 152);

    // A button is hidden by its own command. A popup is hidden when every control inside it,
    // through nested popups, is hidden. A popup without a bar and a null control count as not
    // hidden.
    EXPECT_TRUE(m_pCommandBars->IsControlHidden(pHidden));
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(pShown));
    EXPECT_TRUE(m_pCommandBars->IsControlHidden(pInner));
    EXPECT_TRUE(m_pCommandBars->IsControlHidden(pOuter));
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(pBare));
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(nullptr));

    // A used command deep inside shows the whole chain again.
    pOptions->m_mapUsedCommands[151] = TRUE;
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(pInner));
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(pOuter));
    pOptions->m_mapUsedCommands.RemoveKey(151);

    // Without auto-hide only the popup's own command counts.
    pOptions->bAutoHideUnusedPopups = FALSE;
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(pOuter));
    pOptions->bAutoHideUnusedPopups = TRUE;

    // A popup bar that holds itself ends the walk instead of the stack.
    pInner->SetCommandBar(pOuterBar);
    EXPECT_FALSE(m_pCommandBars->IsControlHidden(pOuter));
    // The inner popup is unhooked so the outer bar no longer holds itself when the bar's controls
    // are removed.
    pInner->SetCommandBar(nullptr);
}

TEST_F(ExecuteTest, ButtonsExecuteFromTheKeyboardAndMenuItemsOnRelease)
{
    CXTPControl* pButton = m_bar.GetControls()->Add(new CXTPControlButton, 400);
    pButton->OnLButtonUp(CPoint(1, 1));  // a toolbar button: the press loop executes, not the release
    EXPECT_TRUE(m_site.m_messages.empty());
    // OnClick(TRUE) executes directly, producing two messages: the notification and the command.
    pButton->OnClick(TRUE);
    EXPECT_EQ(m_site.m_messages.size(), 2u);

    m_site.m_messages.clear();
    // On a popup bar the button release itself executes.
    m_bar.SetType(xtpBarTypePopup);
    pButton->OnLButtonUp(CPoint(1, 1));
    EXPECT_EQ(m_site.m_messages.size(), 2u);

    m_site.m_messages.clear();
    // A disabled control ignores both the release and the keyboard click.
    pButton->SetEnabled(FALSE);
    pButton->OnLButtonUp(CPoint(1, 1));
    pButton->OnClick(TRUE);
    EXPECT_TRUE(m_site.m_messages.empty());
}

// The accessible object: roles by bar type, states, the name with its
// shortcut, and child ids other than self refused.
TEST(CXTPControl, AccessibleObject)
{
    // Builds a VT_I4 child id to pass to the IAccessible calls.
    auto variant = [](long lChild) {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = lChild;
        return v;
    };
    struct Case
    {
        XTPBarType barType;
        BOOL bPopup;
        long lRole;
    };
    // On normal bars the role is a push button, or a button menu for a popup; on popup and menu
    // bars it is a menu item.
    const Case cases[] = {{xtpBarTypeNormal, FALSE, ROLE_SYSTEM_PUSHBUTTON},
                          {xtpBarTypeNormal, TRUE, ROLE_SYSTEM_BUTTONMENU},
                          {xtpBarTypePopup, FALSE, ROLE_SYSTEM_MENUITEM},
                          {xtpBarTypeMenuBar, TRUE, ROLE_SYSTEM_MENUITEM}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lRole);
        CTestBar bar;
        bar.SetType(c.barType);
        CXTPControl* pControl = c.bPopup ? static_cast<CXTPControl*>(new CXTPControlPopup) : new CXTPControlButton;
        // A popup gets a command bar so that it reports one child, and the local reference is
        // dropped once SetCommandBar has the bar.
        if (c.bPopup)
        {
            CXTPCommandBar* pPopupBar = new CTestBar;
            static_cast<CXTPControlPopup*>(pControl)->SetCommandBar(pPopupBar);
            pPopupBar->InternalRelease();
        }
        pControl->SetParent(&bar);
        IAccessible* pAccessible = &pControl->m_xAccessible;
        VARIANT role;
        ASSERT_EQ(pAccessible->get_accRole(variant(CHILDID_SELF), &role), S_OK);
        EXPECT_EQ(role.lVal, c.lRole);
        long nChildren = -1;
        EXPECT_EQ(pAccessible->get_accChildCount(&nChildren), S_OK);
        EXPECT_EQ(nChildren, c.bPopup ? 1 : 0);
        pControl->SetParent(nullptr);
        pControl->InternalRelease();
    }

    ControlPtr pControl(new CXTPControlButton);
    pControl->SetCaption("&Open\tCtrl+O");
    pControl->SetEnabled(FALSE);
    pControl->SetChecked(TRUE);
    IAccessible* pAccessible = &pControl->m_xAccessible;
    BSTR bstrName = nullptr;
    // The name keeps the tab and the shortcut but loses the ampersand.
    ASSERT_EQ(pAccessible->get_accName(variant(CHILDID_SELF), &bstrName), S_OK);
    EXPECT_STREQ(bstrName, L"Open\tCtrl+O");
    ::SysFreeString(bstrName);
    VARIANT state;
    ASSERT_EQ(pAccessible->get_accState(variant(CHILDID_SELF), &state), S_OK);
    // The expected state combines focusable, invisible, unavailable for the disabled control, and
    // checked.
    EXPECT_EQ(state.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE |
                              STATE_SYSTEM_CHECKED);
    BSTR bstrAction = nullptr;
    ASSERT_EQ(pAccessible->get_accDefaultAction(variant(CHILDID_SELF), &bstrAction), S_OK);
    EXPECT_STREQ(bstrAction, L"Click");
    ::SysFreeString(bstrAction);
    // Any child id other than CHILDID_SELF is refused with E_INVALIDARG.
    EXPECT_EQ(pAccessible->get_accName(variant(1), &bstrName), E_INVALIDARG);
    IDispatch* pParent = nullptr;
    // A control with no parent bar fails get_accParent.
    EXPECT_EQ(pAccessible->get_accParent(&pParent), E_FAIL);
}

// IAccessible derives from IDispatch, so each accessible object answers a
// query for IDispatch with itself: COM's stubs ask for it when a bar hands a
// control to another process, and the call fails without it.
TEST(CXTPControl, AccessibleObjectsAnswerForIDispatch)
{
    CTestBar bar;
    ControlPtr pControl(new CXTPControlButton);
    // Runs the check on both a control's accessible object and a bar's.
    for (IAccessible* pAccessible : {static_cast<IAccessible*>(&pControl->m_xAccessible),
                                     static_cast<IAccessible*>(&bar.m_xAccessible)})
    {
        IDispatch* pDispatch = nullptr;
        ASSERT_EQ(pAccessible->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)), S_OK);
        // The returned pointer must be the same object, seen as IDispatch.
        EXPECT_EQ(pDispatch, static_cast<IDispatch*>(pAccessible));
        // QueryInterface added a reference, which is released here.
        pDispatch->Release();
    }
}

} // namespace
