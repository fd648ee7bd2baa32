#pragma once

// The control layout names its modes before the framework defines the same
// values as macros.
#include "XTPControlLayout.h"
#include "CControlBar.h"
#include "CXTPMDIFrameWnd.h"

#include <gtest/gtest.h>

#include <functional>

class CCmdUI;
class CDibSurface;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;
class CXTPMenuBar;
class CXTPToolBar;

enum
{
    kNew = 57600,
    kOpen = 57601,
    kSave = 57603,
    kCut = 57635
};

// The frame the application builds: commands New and Save have handlers,
// Open is disabled by its update handler, Cut has no handler at all.
class CTestMainFrame : public CXTPMDIFrameWnd
{
public:
    void OnNew() { ++m_nNew; }
    void OnSave() { ++m_nSave; }
    void OnUpdateOpen(CCmdUI* pCmdUI);
    int m_nNew = 0;
    int m_nSave = 0;
    DECLARE_MESSAGE_MAP()
};

// The status bar's place at the bottom of the frame.
class CStatusPlaceholder : public CControlBar
{
public:
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 20); }
};

// One mouse event through SendInput; a move goes to the screen point.
void SendMouse(DWORD dwFlags, int x = 0, int y = 0);
// One key pressed or released through SendInput.
void SendKey(WORD wVk, BOOL bUp);
// Dispatches messages for the time given (for settling only: no test
// result depends on it).
void PumpFor(int nMilliseconds);
// Dispatches messages until the condition holds; FALSE when it did not
// within the (generous) bound.
BOOL PumpUntil(const std::function<bool()>& condition, int nBoundMilliseconds = 20000);
// Plays the gesture on another thread while this one dispatches, and
// returns once the gesture is played and every input message it made has
// been handled; FALSE when that did not happen within the bound.
BOOL PlayInput(const std::function<void()>& gesture);
// Waits, on a player thread, until the given thread's mouse capture is (or
// is no longer) held; false when that did not happen within the bound.
bool WaitForCapture(DWORD dwThread, bool bHeld);
// A message-only window of the test thread: a player thread asks it, between
// two messages the test thread takes (inside whatever loop it runs then),
// whether no input waits and the pointer is at a point.
class CTestThreadProbe
{
public:
    CTestThreadProbe();
    ~CTestThreadProbe();
    CTestThreadProbe(const CTestThreadProbe&) = delete;
    CTestThreadProbe& operator=(const CTestThreadProbe&) = delete;
    // From the player: waits until the test thread has taken every input
    // message with the pointer at the point, twice in a row, so that no
    // report of an earlier pointer position comes after the next step; false
    // when that did not happen within the bound.
    bool WaitSettledAt(CPoint pt) const;

private:
    HWND m_hWnd = nullptr;
};
// A window subclass procedure that counts, in the int its reference data
// points to, the reset notices (0x2864) the window receives.
LRESULT CALLBACK CountResets(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR pCount);
// The sum of the channel differences.
int Distance(COLORREF a, COLORREF b);

// The test MDI frame as the application builds it: the status bar's
// placeholder, the menu bar "Menu Bar" and the "Standard" toolbar from the
// menu and toolbar resources 128, the XP-scheme theme.
class CommandBarsFrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Lays the frame out, runs the idle pass and paints.
    void Settle();
    CPoint ScreenCentre(CXTPCommandBar* pBar, CXTPControl* pControl) const;
    // A click pressed at one point and released at another.
    void Click(CPoint ptDown, CPoint ptUp);
    // The bar drawn through WM_PRINTCLIENT into a DIB section.
    void PrintBar(CXTPCommandBar* pBar, CDibSurface& surface);
    CRect ClientOf(CWnd* pWnd) const;
    CRect WindowOf(CWnd* pWnd) const;
    // What the frame shows on the screen, as a PNG beside the test program.
    void WriteFramePng(LPCSTR lpszFileName);

    CTestMainFrame* m_pFrame = nullptr;
    CStatusPlaceholder* m_pStatus = nullptr;
    CXTPCommandBars* m_pBars = nullptr;
    CXTPMenuBar* m_pMenuBar = nullptr;
    CXTPToolBar* m_pToolBar = nullptr;
};
