/*
 * Tests the theme manager: clients that name the same factory class share one factory and one
 * style, switching to a new theme updates the style's metrics before each client is told,
 * destroying a manager detaches clients of its factories, and a style can capture a parent's
 * pixels as the background of transparent child windows. The test style, factory and client append
 * to s_events, so the order of metric updates and change notices can be compared.
 */
#include "CWnd.h"
#include "CXTThemeManager.h"
#include "CXTPDrawKit.h"
#include "CDC.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Events in call order; tests clear it before the steps they check.
std::vector<std::string> s_events;

class CTestStyle : public CXTThemeManagerStyle
{
public:
    explicit CTestStyle(int nTheme) : m_nTheme(nTheme) {}
    // Logs the theme this style was made for, which ties each metrics update to one style.
    void UpdateMetrics() override { s_events.push_back("metrics " + std::to_string(m_nTheme)); }

    int m_nTheme;
};

class CTestFactory : public CXTThemeManagerStyleFactory
{
    DECLARE_DYNCREATE(CTestFactory)

public:
    // Returns a new CTestStyle for every call, tagged with the theme number.
    CXTThemeManagerStyle* CreateStyle(int nTheme) override { return new CTestStyle(nTheme); }
};

// Lets the factory be created from RUNTIME_CLASS(CTestFactory).
IMPLEMENT_DYNCREATE(CTestFactory, CXTThemeManagerStyleFactory)

class CTestClient : public CXTThemeManagerClient
{
public:
    // Every CTestClient names the same factory class, which the first test expects to resolve to
    // one shared factory.
    explicit CTestClient(const char* name) : m_name(name) { SetFactoryClass(RUNTIME_CLASS(CTestFactory)); }
    void OnThemeChanged() override
    {
        // Reads the theme from the client's current style, so the log shows whether the new style
        // was in place when the client was told.
        int nTheme = static_cast<CTestStyle*>(GetStyle())->m_nTheme;
        s_events.push_back(m_name + " changed to " + std::to_string(nTheme));
    }

    std::string m_name;
};

} // namespace

TEST(CXTThemeManager, ClientsOfOneKindShareAFactoryAndAStyle)
{
    CTestClient first("first"), second("second");
    EXPECT_EQ(first.GetFactory(), second.GetFactory());
    EXPECT_EQ(first.GetStyle(), second.GetStyle());
    EXPECT_TRUE(GetThemeManager()->IsLiveFactory(first.GetFactory()));
}

TEST(CXTThemeManager, SwitchingTellsEveryClientOnceAfterTheNewStyle)
{
    CTestClient first("first"), second("second");
    // The current theme is taken first so the test can switch to the next one and back.
    int nTheme = GetThemeManager()->GetTheme();
    // Makes sure a style exists before the switch.
    first.GetStyle();
    s_events.clear();
    GetThemeManager()->SwitchTheme(nTheme);
    // Switching to the theme already in use changes nothing and tells no one.
    EXPECT_TRUE(s_events.empty());

    GetThemeManager()->SwitchTheme(nTheme + 1);
    std::string strNew = std::to_string(nTheme + 1);
    // One metrics update comes first, then one notice per client, the later-created client first.
    EXPECT_EQ(s_events, (std::vector<std::string>{"metrics " + strNew, "second changed to " + strNew,
                                                   "first changed to " + strNew}));
    // Restores the theme so later tests start from it.
    GetThemeManager()->SwitchTheme(nTheme);
}

TEST(CXTThemeManager, AManagerGoingAwayLeavesNoClientPointingAtItsFactories)
{
    // A client of a manager's shared factory that outlives the manager, as
    // controls do at exit, must not keep the deleted factory.
    class CLateClient : public CXTThemeManagerClient
    {
    public:
        void Use(CXTThemeManagerStyleFactory* pFactory)
        {
            // Joins the factory directly instead of through SetFactoryClass.
            m_pSharedFactory = pFactory;
            pFactory->AddClient(this);
        }
    };
    CLateClient client;
    {
        // A local manager rather than the one GetThemeManager returns, so it can be destroyed
        // inside the test.
        CXTThemeManager manager;
        CXTThemeManagerStyleFactory* pFactory = manager.GetSharedFactory(RUNTIME_CLASS(CTestFactory));
        ASSERT_TRUE(pFactory);
        // Asking again for the same class returns the same factory.
        EXPECT_EQ(manager.GetSharedFactory(RUNTIME_CLASS(CTestFactory)), pFactory);
        client.Use(pFactory);
        EXPECT_NE(client.GetStyle(), nullptr);
    }
    // Once the manager's scope ends the client holds neither a factory nor a style.
    EXPECT_EQ(client.GetFactory(), nullptr);
    EXPECT_EQ(client.GetStyle(), nullptr);
}

// A child gets its parent's background painted only once it has WS_EX_TRANSPARENT, while capture
// depends on having a parent, so the parentless popup fails.
TEST(CXTThemeManager, CapturedBackgroundOnlyForTransparentWindows)
{
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, "XTPTestPlainClass", 0, nullptr);
    HWND hParent = ::CreateWindowExA(0, "XTPTestPlainClass", "", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
    HWND hChild = ::CreateWindowExA(0, "XTPTestPlainClass", "", WS_CHILD, 10, 10, 20, 20, hParent, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(hParent && hChild);
    CWnd child, parent;
    child.Attach(hChild);
    parent.Attach(hParent);
    CTestStyle style(0);
    CTestCanvas canvas(20, 20);
    // Without the transparent style nothing is painted and the canvas keeps its white fill.
    EXPECT_FALSE(style.PaintCapturedBackground(canvas.GetDC(), &child));
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(style.CaptureParentBackground(&child));
    EXPECT_FALSE(style.CaptureParentBackground(&parent));

    ::SetWindowLongA(hChild, GWL_EXSTYLE, WS_EX_TRANSPARENT);
    EXPECT_TRUE(style.PaintCapturedBackground(canvas.GetDC(), &child));
    BITMAP bm = {};
    style.m_bmpBackground.GetBitmap(&bm);
    // The captured bitmap has the child's width of 20.
    EXPECT_EQ(bm.bmWidth, 20);
    ::DestroyWindow(child.Detach());
    ::DestroyWindow(parent.Detach());
}

namespace {

const COLORREF kParentColour = RGB(0x30, 0x90, 0x60);

// A parent that paints itself in one colour.
class CColouredParent : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only WM_PAINT is handled here; every other message goes to the base procedure.
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, kParentColour);
        return 0;
    }
};

} // namespace

// End to end: the parent paints one solid colour, and the background painted onto a canvas the
// size of a child must match it.
TEST(CXTThemeManager, TransparentControlsPaintTheParentsPixels)
{
    CColouredParent parent;
    ASSERT_TRUE(parent.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr));
    CWnd transparent;
    CWnd opaque;
    ASSERT_TRUE(transparent.CreateEx(WS_EX_TRANSPARENT, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 30,
                                     parent.m_hWnd, nullptr));
    ASSERT_TRUE(opaque.CreateEx(0, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, 100, 20, 40, 30, parent.m_hWnd,
                                nullptr));
    // The parent paints, and pending messages are pumped, before anything is captured.
    parent.UpdateWindow();
    PumpUntilIdle();

    CXTThemeManagerStyle style;
    CTestCanvas canvas(40, 30, RGB(0xFF, 0xFF, 0xFF));
    // The opaque child is refused and the canvas stays white.
    EXPECT_FALSE(style.PaintCapturedBackground(canvas.GetDC(), &opaque));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(style.PaintCapturedBackground(canvas.GetDC(), &transparent));
    // The point (5, 5) and the far corner (39, 29) of the 40 by 30 canvas both show the parent's
    // colour.
    EXPECT_EQ(canvas.Pixel(5, 5), kParentColour);
    EXPECT_EQ(canvas.Pixel(39, 29), kParentColour);

    CWnd orphan;
    ASSERT_TRUE(orphan.CreateEx(0, TestWindowClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // A top-level window has no parent to capture from.
    EXPECT_FALSE(style.CaptureParentBackground(&orphan));
    orphan.DestroyWindow();
    parent.DestroyWindow();
}
