#pragma once

#include "CDC.h"
#include "CFrameWnd.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPPropExchange.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Named values in memory, by section path ("Summary\Panes"), for the
// named form of the property exchange.
class CDockingTestExchange : public CXTPPropExchange
{
public:
    typedef std::map<std::string, std::string> CValues;

    CDockingTestExchange(CValues* pValues, BOOL bLoading, const std::string& strPath = "");
    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override;

private:
    CValues* m_pValues;
    std::string m_strPath;
};

// The manager's layout saved to, and loaded from, named values in memory.
CDockingTestExchange::CValues SaveLayoutNamed(CXTPDockingPaneManager& manager);
BOOL LoadLayoutNamed(CXTPDockingPaneManager& manager, CDockingTestExchange::CValues values);

// A frame arranged as the application arranges its own: the output pane
// (703) at the bottom, the solution explorer (701) at the left and the
// properties pane (702) to its right, theme 9, menu buttons on every pane;
// it creates pane windows when they are first shown and hides panes
// instead of closing them. Owned by the test (the object does not delete
// itself).
class CDockingTestFrame : public CFrameWnd
{
    // Declared first: the reference below names it.
    std::unique_ptr<CXTPDockingPaneManager> m_pOwnedManager;

public:
    // The manager: a plain one, or a test's own kind.
    explicit CDockingTestFrame(
        std::unique_ptr<CXTPDockingPaneManager> pManager = std::make_unique<CXTPDockingPaneManager>());
    // Creates the visible frame at rc (screen) with its client window.
    BOOL Build(const CRect& rc);
    CXTPDockingPaneTabbedContainer* ContainerOf(int nPaneID);
    // A rectangle of a child window in the frame's client coordinates.
    CRect ChildRect(HWND hWnd) const;

    CXTPDockingPaneManager& m_paneManager;
    CWnd m_wndClient;
    std::map<int, std::unique_ptr<CWnd>> m_paneWindows;
    std::vector<int> m_actions;   // action codes in the order heard
    int m_nVetoAction = -1;       // an action code the frame vetoes
    int m_nVetoDirection = -1;    // ActionDocking is vetoed only for this direction
    BOOL m_bHideOnClose = TRUE;

protected:
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()
};

// A colour as six hexadecimal digits (blue, green, red), for messages.
std::string Hex(COLORREF clr);
// Each channel of c lies between those of a and b.
bool Between(COLORREF c, COLORREF a, COLORREF b);

// A 32-bit DIB section with a memory DC drawing into it, filled with
// magenta at first.
class CDibCanvas
{
public:
    CDibCanvas(int nWidth, int nHeight);
    ~CDibCanvas();
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;

    CDC* DC() { return &m_dc; }
    COLORREF Pixel(int x, int y) const;
    void CopyTo(CDibCanvas& target, int x, int y);
    // The part rc of this canvas to (x, y) of the target.
    void CopyPartTo(CDibCanvas& target, const CRect& rc, int x, int y);
    BOOL WritePng(LPCSTR lpszName);

private:
    int m_nWidth;
    int m_nHeight;
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDC m_dc;
};

// A test around a CDockingTestFrame at (20, 20, 820, 620) on the screen, in
// the foreground; the pointer is parked in the screen's corner first, so
// that no button starts hot.
class CDockingFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildFrame(std::make_unique<CXTPDockingPaneManager>()); }
    void TearDown() override;
    void BuildFrame(std::unique_ptr<CXTPDockingPaneManager> pManager);
    CXTPDockingPaneManager& Manager() { return m_pFrame->m_paneManager; }
    BOOL Heard(int nAction) const;

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};

// While alive, sliding windows keep their eight animation steps, but their
// timers would first fire long after a test ends: a slow machine cannot
// advance them while a test pumps, and the test drives the ticks itself.
class CSlowSlidingAnimation
{
public:
    CSlowSlidingAnimation();
    ~CSlowSlidingAnimation();
    CSlowSlidingAnimation(const CSlowSlidingAnimation&) = delete;
    CSlowSlidingAnimation& operator=(const CSlowSlidingAnimation&) = delete;

private:
    int m_nInterval;
    int m_nDuration;
};

// Takes the mouse capture when it receives WM_APP (posted from a helper
// thread while a modal loop holds the capture).
class CCaptureThief : public CWnd
{
protected:
    LRESULT OnApp(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The screen point at the middle of a container's caption button, once the
// container has painted (which places its buttons); (-1, -1) while the
// button is not shown.
CPoint CaptionButtonPoint(CXTPDockingPaneTabbedContainer* pContainer, int nButtonID);

// Moves the pointer to a screen point and clicks the left button there.
void ClickAt(CPoint ptScreen);
// Moves the pointer without clicking.
void MovePointerTo(CPoint ptScreen);

// A helper thread that drives real input (SendInput) while the main thread
// sits in a modal loop (a drag, a menu, the window switcher) checks the
// main thread's state through this window: a sent message runs on the main
// thread inside whatever loop it is in, so the check sees a settled state.
// Nothing waits for time to pass: every wait is for a condition, bounded
// generously only so that a broken build fails instead of hanging.
class CMainThreadProbe : public CWnd
{
public:
    BOOL CreateProbe();
    // From the helper thread: TRUE once fn returned TRUE on the main thread.
    BOOL WaitFor(const std::function<BOOL()>& fn, DWORD dwBoundMs = 20000);
    // From the helper thread: runs fn on the main thread.
    void Run(const std::function<void()>& fn);
    // From the helper thread: waits until the main thread has taken every
    // key and mouse message queued for it (and so has handled them).
    BOOL WaitInputTaken() { return WaitFor([]() { return HIWORD(::GetQueueStatus(QS_INPUT)) == 0; }); }

protected:
    LRESULT OnRun(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Runs work on a helper thread while the main thread runs onMain (which
// may enter a modal loop) and then keeps dispatching messages; returns once
// work has finished.
void RunWithPump(const std::function<void(CMainThreadProbe& probe)>& work,
                 const std::function<void()>& onMain = nullptr);

// Makes the window the foreground window and waits (bounded) until it is:
// keys go to the foreground thread, and only its capture holds the mouse.
void BringToForeground(HWND hWnd);

// On the main thread, inside its loop: releases the left button with real
// input and takes the release out of this thread's queue, as when the
// release goes to another window.
void ReleaseElsewhere();

// Real input, one event at a time.
void SendMouseButton(DWORD dwFlags);
void SendKeyEvent(WORD wVk, BOOL bUp);
void SendAbsoluteMove(CPoint ptScreen);
