#include "CXTPMenuBar.h"

#include "CDocTemplate.h"
#include "CMenu.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPMenuBarMDIMenus.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPPopupShadowManager.h"
#include "CommandBarsFrameFixture.h"
#include "CommandBarsTestHelpers.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

const int kExtra = 40500;
const int kDesignExtra = 40600;
const UINT kDefaultMenu = 128;
const UINT kDesignMenu = 129;

// The frame of the fixture with two document templates: the default menu's
// (128, as the application's) and a second one (129, "&Design").
class MenuBarTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pDefault.reset(new CMultiDocTemplate(kDefaultMenu, nullptr, RUNTIME_CLASS(CMDIChildWnd), nullptr));
        m_pDesign.reset(new CMultiDocTemplate(kDesignMenu, nullptr, RUNTIME_CLASS(CMDIChildWnd), nullptr));
        ASSERT_NE(m_pDefault->m_hMenuShared, nullptr);
        ASSERT_NE(m_pDesign->m_hMenuShared, nullptr);
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        CommandBarsFrameTest::TearDown();
        m_pDefault.reset();
        m_pDesign.reset();
    }
    // A document frame of the template, shown and activated as the
    // framework shows a new document's frame.
    CMDIChildWnd* OpenChild(CMultiDocTemplate* pTemplate)
    {
        CFrameWnd* pChild = pTemplate->CreateNewFrame(nullptr, nullptr);
        EXPECT_NE(pChild, nullptr);
        if (!pChild)
            return nullptr;
        pTemplate->InitialUpdateFrame(pChild, nullptr, TRUE);
        Settle();
        return dynamic_cast<CMDIChildWnd*>(pChild);
    }
    void CloseChild(CMDIChildWnd* pChild)
    {
        pChild->DestroyWindow();
        Settle();
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < m_pMenuBar->GetControlCount(); ++i)
            if (!m_pMenuBar->GetControl(i)->GetTemporary())
                captions.push_back(static_cast<LPCTSTR>(m_pMenuBar->GetControl(i)->GetCaption()));
        return captions;
    }
    // Adds a button of the id to the menu bar, as a user's customization.
    void AddButton(int nId, LPCTSTR lpszCaption)
    {
        CXTPControl* pControl = m_pMenuBar->GetControls()->Add(xtpControlButton, nId);
        pControl->SetCaption(lpszCaption);
    }

    std::unique_ptr<CMultiDocTemplate> m_pDefault;
    std::unique_ptr<CMultiDocTemplate> m_pDesign;
};

const std::vector<std::string> kDefaultCaptions = {"&File", "&Edit", "&Window", "&Help"};

// A document of the template the bar was loaded from installs its own copy
// of the same menu: the bar keeps the controls it shows, customized ones
// included, and stays changed.
TEST_F(MenuBarTest, ACustomizedMenuStaysWhileAChildOfItsTemplateComesAndGoes)
{
    for (const BOOL bCustomizeAvail : {FALSE, TRUE})
    {
        SCOPED_TRACE(bCustomizeAvail ? "customization available" : "no customization");
        TearDown();
        SetUp();
        m_pBars->SetCustomizeAvail(bCustomizeAvail);
        AddButton(kExtra, "Extra");
        ASSERT_TRUE(m_pMenuBar->IsChanged());
        std::vector<std::string> customized = kDefaultCaptions;
        customized.push_back("Extra");
        ASSERT_EQ(Captions(), customized);

        CMDIChildWnd* pChild = OpenChild(m_pDefault.get());
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), kDefaultMenu);
        EXPECT_EQ(Captions(), customized);
        CloseChild(pChild);
        EXPECT_EQ(Captions(), customized);
        EXPECT_TRUE(m_pMenuBar->IsChanged());
        EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
    }
}

// With customization available every template keeps a menu of its own: a
// child of another template shows that template's menu as it is; coming
// back shows each customized menu again. Asking whether anything changed
// shows the default menu again, and the other template's menu is marked.
TEST_F(MenuBarTest, EachTemplateKeepsItsOwnCustomizedMenu)
{
    m_pBars->SetCustomizeAvail(TRUE);
    AddButton(kExtra, "Extra");
    std::vector<std::string> customized = kDefaultCaptions;
    customized.push_back("Extra");

    CMDIChildWnd* pDesign = OpenChild(m_pDesign.get());
    ASSERT_NE(pDesign, nullptr);
    EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), kDesignMenu);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&Design"}));
    EXPECT_FALSE(m_pMenuBar->GetControls()->IsChanged());
    AddButton(kDesignExtra, "More");
    const std::vector<std::string> designCustomized = {"&Design", "More"};

    CMDIChildWnd* pDefault = OpenChild(m_pDefault.get());
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), kDefaultMenu);
    EXPECT_EQ(Captions(), customized);

    m_pFrame->MDIActivate(pDesign);
    Settle();
    EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), kDesignMenu);
    EXPECT_EQ(Captions(), designCustomized);

    // Before a save: the default menu shows again, and both count.
    EXPECT_TRUE(m_pMenuBar->IsChanged());
    EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), kDefaultMenu);
    EXPECT_EQ(Captions(), customized);
    CXTPMenuBarMDIMenu* pDesignMenu = m_pMenuBar->GetMDIMenus()->Lookup(kDesignMenu);
    ASSERT_NE(pDesignMenu, nullptr);
    EXPECT_TRUE(pDesignMenu->IsChanged());
    EXPECT_EQ(m_pMenuBar->GetMDIMenus()->Lookup(kDefaultMenu), nullptr);

    // The Design menu, still set aside, shows again as it was left.
    m_pFrame->MDIActivate(pDefault);
    Settle();
    m_pFrame->MDIActivate(pDesign);
    Settle();
    EXPECT_EQ(Captions(), designCustomized);
    CloseChild(pDefault);
    CloseChild(pDesign);
    EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), kDefaultMenu);
    EXPECT_EQ(Captions(), customized);
}

// The menu the MDI client would install goes to the bar, and the frame never
// shows a Windows menu, except when the bar is hidden and the frame shows one
// of its own: then the framework's menu goes on to the frame.
TEST_F(MenuBarTest, TheFramesMenuFollowsTheBarsState)
{
    enum State
    {
        normal,
        keepMenu,
        customizing,
        hiddenWithoutFrameMenu,
        hiddenWithFrameMenu
    };
    struct Case
    {
        const char* name;
        State state;
        const char* lpszFirstCaption;
        bool bFrameGetsTheMenu;
    };
    const Case cases[] = {
        {"visible", normal, "&Design", false},
        {"Flags 0x400", keepMenu, "&File", false},
        {"in customize mode", customizing, "&File", false},
        {"hidden, the frame without a menu", hiddenWithoutFrameMenu, "&Design", false},
        {"hidden, the frame with a menu", hiddenWithFrameMenu, "&File", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        HWND hDialog = nullptr;
        CWnd dialog;
        switch (c.state)
        {
        case keepMenu:
            m_pMenuBar->SetFlags(0x400);
            break;
        case customizing:
            hDialog = ::CreateWindowExA(0, TestWindowClass(), "Customize", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
            dialog.Attach(hDialog);
            m_pBars->SetCustomizeMode(&dialog);
            break;
        case hiddenWithFrameMenu:
            ::SetMenu(*m_pFrame, m_pFrame->m_hMenuDefault);
            m_pMenuBar->SetVisible(FALSE);
            break;
        case hiddenWithoutFrameMenu:
            m_pMenuBar->SetVisible(FALSE);
            break;
        default:
            break;
        }
        CMDIChildWnd* pChild = OpenChild(m_pDesign.get());
        ASSERT_NE(pChild, nullptr);
        ASSERT_GT(m_pMenuBar->GetControlCount(), 0);
        EXPECT_STREQ(static_cast<LPCTSTR>(m_pMenuBar->GetControl(0)->GetCaption()), c.lpszFirstCaption);
        EXPECT_EQ(::GetMenu(*m_pFrame), c.bFrameGetsTheMenu ? m_pDesign->m_hMenuShared : nullptr);
        if (hDialog)
        {
            m_pBars->SetCustomizeMode(static_cast<CWnd*>(nullptr));
            dialog.Detach();
            ::DestroyWindow(hDialog);
        }
        ::SetMenu(*m_pFrame, nullptr);
        CloseChild(pChild);
    }
}

// A bar with a snapshot resets as a toolbar does; without one it loads the
// menu of its current key again, once the question is answered OK, and
// tells the site (0x2864).
TEST_F(MenuBarTest, ResetLoadsTheCurrentMenuAgainWhenThereIsNoSnapshot)
{
    struct Case
    {
        const char* name;
        bool bSnapshot;
        int nAnswer;
        bool bReset;
    };
    const Case cases[] = {
        {"no snapshot, Cancel", false, IDCANCEL, false},
        {"no snapshot, OK", false, IDOK, true},
        {"snapshot, OK", true, IDOK, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.bSnapshot)
            m_pMenuBar->GetControls()->SetOriginalControls(nullptr);
        m_pMenuBar->GetControls()->Remove(m_pMenuBar->GetControl(1));
        AddButton(kExtra, "Extra");
        const std::vector<std::string> customized = {"&File", "&Window", "&Help", "Extra"};
        ASSERT_EQ(Captions(), customized);
        int nResets = 0;
        ASSERT_TRUE(::SetWindowSubclass(*m_pFrame, CountResets, 1, reinterpret_cast<DWORD_PTR>(&nResets)));
        std::string strAsked;
        AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT nType) {
            strAsked = lpszText;
            EXPECT_EQ(nType, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
            return c.nAnswer;
        });
        m_pMenuBar->ResetToolBar(TRUE);
        AfxSetMessageBoxAnswer(nullptr);
        ::RemoveWindowSubclass(*m_pFrame, CountResets, 1);
        EXPECT_EQ(strAsked, "Are you sure you want to reset the changes made to the 'Menu Bar' toolbar?");
        EXPECT_EQ(nResets, c.bReset ? 1 : 0);
        EXPECT_EQ(Captions(), c.bReset ? kDefaultCaptions : customized);
    }
}

// The maximised child's controls follow the bar's own refresh timer, which
// the hooked windows post: no idle pass is needed. The hook moves with the
// active child.
TEST_F(MenuBarTest, TheMDIControlsAndTheChildHookFollowTheRefreshTimer)
{
    auto hasButtons = [this] {
        return m_pMenuBar->GetControls()->FindControl(CXTPMenuBar::ID_MDI_CLOSE) != nullptr &&
               m_pMenuBar->GetControls()->FindControl(CXTPMenuBar::ID_MDI_SYSMENU) != nullptr;
    };
    CMDIChildWnd* pFirst = OpenChild(m_pDefault.get());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(m_pMenuBar->GetHookedChild(), pFirst->GetSafeHwnd());
    CMDIChildWnd* pSecond = OpenChild(m_pDefault.get());
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(m_pMenuBar->GetHookedChild(), pSecond->GetSafeHwnd());

    // Only messages are dispatched from here on, no idle pass.
    m_pFrame->MDIMaximize(pSecond);
    EXPECT_TRUE(PumpUntil(hasButtons));
    m_pFrame->MDIRestore(pSecond);
    EXPECT_TRUE(PumpUntil([&] { return !hasButtons(); }));
    m_pFrame->MDIActivate(pFirst);
    EXPECT_TRUE(PumpUntil([&] { return m_pMenuBar->GetHookedChild() == pFirst->GetSafeHwnd(); }));
    CloseChild(pFirst);
    CloseChild(pSecond);
    EXPECT_EQ(m_pMenuBar->GetHookedChild(), nullptr);
}

// A child that answers the icon message (0x2860) with an icon of its own.
class CIconChild : public CMDIChildWnd
{
public:
    HICON m_hIcon = nullptr;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == XTPWM_GETCHILDICON)
        {
            *pResult = reinterpret_cast<LRESULT>(m_hIcon);
            return TRUE;
        }
        return CMDIChildWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// A 16 x 16 icon of one colour.
HICON SolidIcon(COLORREF clr)
{
    HBITMAP hColour = CreateSquareBitmap(clr, clr, 0);
    const std::vector<BYTE> zeros(32, 0);
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, zeros.data());
    ICONINFO info = {TRUE, 0, 0, hMask, hColour};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hMask);
    ::DeleteObject(hColour);
    return hIcon;
}

// The maximised child's system-menu popup: the child's own icon (message
// 0x2860 first), and one button per system command with the system menu's
// text, state and default item and a description from the string of the
// command; it never casts a shadow, and its popup keeps one pixel clear of
// it on every side.
TEST_F(MenuBarTest, TheSystemMenuPopupIsBuiltFromTheChildsSystemMenu)
{
    const COLORREF kIcon = RGB(220, 40, 160);
    const HICON hIcon = SolidIcon(kIcon);
    CIconChild* pChild = new CIconChild;
    pChild->m_hIcon = hIcon;
    ASSERT_TRUE(pChild->Create(nullptr, "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                               m_pFrame));
    HMENU hSysMenu = ::GetSystemMenu(*pChild, FALSE);
    ASSERT_NE(hSysMenu, nullptr);
    ::EnableMenuItem(hSysMenu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    ::SetMenuDefaultItem(hSysMenu, SC_CLOSE, FALSE);
    m_pFrame->MDIMaximize(pChild);
    Settle();

    CXTPControlPopup* pPopup =
        dynamic_cast<CXTPControlPopup*>(m_pMenuBar->GetControls()->FindControl(CXTPMenuBar::ID_MDI_SYSMENU));
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetIndex(), 0);
    EXPECT_EQ(pPopup->GetFlags(), 0x18u);
    EXPECT_TRUE(pPopup->GetTemporary());
    CXTPCommandBar* pItems = pPopup->GetCommandBar();
    ASSERT_NE(pItems, nullptr);

    // Every command of the system menu, in its order.
    std::vector<int> expectedIds;
    for (int i = 0; i < ::GetMenuItemCount(hSysMenu); ++i)
        if (::GetMenuItemID(hSysMenu, i) != 0)
            expectedIds.push_back(static_cast<int>(::GetMenuItemID(hSysMenu, i)));
    EXPECT_EQ(Ids(pItems->GetControls()), expectedIds);
    for (int i = 0; i < pItems->GetControlCount(); ++i)
    {
        CXTPControl* pItem = pItems->GetControl(i);
        SCOPED_TRACE(pItem->GetID());
        EXPECT_STREQ(pItem->GetRuntimeClass()->m_lpszClassName, "CXTPControlButton");
        EXPECT_TRUE(pItem->GetFlags() & xtpFlagManualUpdate);
        // The text before a tab is the caption, the rest the shortcut.
        char szText[256] = {};
        ::GetMenuStringA(hSysMenu, static_cast<UINT>(pItem->GetID()), szText, sizeof(szText), MF_BYCOMMAND);
        const std::string strText = szText;
        EXPECT_EQ(std::string(pItem->GetCaption()), strText.substr(0, strText.find('\t')));
        EXPECT_EQ(pItem->GetEnabled() != FALSE, pItem->GetID() != SC_SIZE);
        EXPECT_EQ(pItem->IsItemDefault() != FALSE, pItem->GetID() == SC_CLOSE);
    }
    CXTPControl* pClose = pItems->GetControls()->FindControl(SC_CLOSE);
    ASSERT_NE(pClose, nullptr);
    EXPECT_STREQ(pClose->GetDescription(), "Closes the active window");
    // A separator makes the next item begin a group.
    for (int i = 1; i < ::GetMenuItemCount(hSysMenu); ++i)
    {
        CXTPControl* pItem = pItems->GetControls()->FindControl(static_cast<int>(::GetMenuItemID(hSysMenu, i)));
        if (pItem)
        {
            EXPECT_EQ(pItem->GetBeginGroup() != FALSE, ::GetMenuItemID(hSysMenu, i - 1) == 0) << pItem->GetID();
        }
    }

    // The icon is the child's own.
    CRect rc = pPopup->GetRect();
    ASSERT_EQ(rc.Size(), CSize(16, 16));
    CDibSurface surface(ClientOf(m_pMenuBar).Width(), ClientOf(m_pMenuBar).Height(), RGB(255, 255, 255));
    PrintBar(m_pMenuBar, surface);
    EXPECT_EQ(ColorText(surface.Pixel(rc.left + 8, rc.top + 8)), ColorText(kIcon));

    CRect rcExclude = rc;
    pPopup->AdjustExcludeRect(rcExclude, FALSE);
    EXPECT_EQ(rcExclude, CRect(rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1));

    // Open, the popup casts its own shadow only.
    ASSERT_EQ(m_pBars->GetPaintManager()->shadowOptions, 3);
    ASSERT_TRUE(pPopup->SetPopup(TRUE));
    for (CXTPPopupShadowWnd* pShadow : GetPopupShadowManager()->GetShadows())
    {
        CRect rcShadow;
        ::GetWindowRect(pShadow->GetSafeHwnd(), &rcShadow);
        const CRect rcOpen = WindowOf(pItems);
        EXPECT_TRUE(rcShadow.top == rcOpen.bottom || rcShadow.left == rcOpen.right) << RectText(rcShadow);
    }
    EXPECT_EQ(GetPopupShadowManager()->GetShadows().size(), 2u);
    pPopup->SetPopup(FALSE);
    CloseChild(pChild);
    ::DestroyIcon(hIcon);
}

// Loading the bar adds the images of the system commands to the command
// bars' image manager: the close image is a cross on a transparent ground.
TEST_F(MenuBarTest, LoadingAddsTheSystemCommandImages)
{
    for (const UINT nID : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
        EXPECT_NE(m_pBars->GetImageManager()->GetImage(nID, 16), nullptr) << nID;
    CXTPImageManagerIcon* pClose = m_pBars->GetImageManager()->GetImage(SC_CLOSE, 16);
    ASSERT_NE(pClose, nullptr);
    CDibSurface surface(16, 16, RGB(255, 255, 255));
    pClose->Draw(surface.DC(), 0, 0, pClose->GetNormalImage(), 16u, 16u);
    EXPECT_EQ(surface.Pixel(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(surface.Pixel(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(surface.Pixel(11, 4), RGB(0, 0, 0));
    EXPECT_EQ(surface.Pixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(surface.Pixel(7, 2), RGB(255, 255, 255));
}

} // namespace
