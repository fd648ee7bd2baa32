#pragma once

#include "CXTPRibbonFrameHelper.h"

#include <vector>

class CXTPDwmFunctions;
class CXTPRibbonBar;

// The ribbon's frame helper: ties a ribbon that draws the frame's caption to
// its frame window. It answers the image-skin theme's questions while the
// frame's non-client area is painted, keeps the frame's window region (or
// the composition margins) in step with the frame's size, and handles the
// frame's non-client messages through a subclass of the frame window. While
// the frame is standard (no ribbon takes its caption) the helper draws the
// whole non-client area itself, caption band and caption buttons included,
// and answers its hit tests and mouse.
class CXTPRibbonBarFrameHelper : public CXTPRibbonFrameHelper
{
public:
    // Subclasses the frame; pDwm is the composition library (tests give a
    // fake one), null for the process's.
    CXTPRibbonBarFrameHelper(CXTPRibbonBar* pRibbon, HWND hFrame, CXTPDwmFunctions* pDwm = nullptr);
    ~CXTPRibbonBarFrameHelper() override;

    CXTPRibbonBar* GetRibbonBar() const { return m_pRibbon; }
    CXTPDwmFunctions* GetDwm() const { return m_pDwm; }

    // Sets the pending flag and posts WM_IDLEUPDATECMDUI to the frame; the
    // frame recalculates itself when it handles that message, outside any
    // layout in progress.
    void DelayRecalcFrame();
    BOOL IsRecalcPending() const { return m_bRecalcPending; }
    // Forgets the region size and the pending flag, makes the frame
    // recompute its non-client area, lays it out and redraws the ribbon.
    void RecalcFrame();
    // The frame's region (or composition margins) for a window of cx x cy;
    // nothing when the size is unchanged unless bForce. TRUE when the
    // region or margin call succeeded.
    BOOL UpdateFrameRegion(int cx, int cy, BOOL bForce = FALSE);
    void RefreshFrameRegion();

    // The ribbon's caption height when the frame is not standard.
    int GetCaptionHeight() const override;

    // TRUE while the helper draws and handles the non-client area of a
    // standard frame: no composition, the image-skin theme, a frame with a
    // caption that is not a minimised top-level window (the system keeps
    // that one).
    BOOL IsSkinnedStandardFrame() const;
    // Places the standard frame's caption buttons in window coordinates,
    // right to left from the right border, each a square as tall as the
    // title band; hot and pressed states stay with their ids.
    void LayoutCaptionButtons();
    // The non-client hit code of a standard frame at a point in window
    // coordinates.
    int HitTestStandardFrame(CPoint ptWindow) const;

    // The frame's caption buttons right to left (close, restore or maximise,
    // minimise): whether each shows and is enabled, from the frame's style
    // and system menu; none under composition. No rectangles.
    static std::vector<CXTPFrameCaptionButton> CaptionButtonsOf(HWND hFrame, BOOL bComposition);
    // A double click on the caption: a maximised or minimised frame is
    // restored, else one with an enabled maximise box is maximised.
    static void OnCaptionDoubleClick(HWND hFrame);
    static BOOL IsSystemMenuItemGreyed(HWND hFrame, UINT nId);

    BOOL composition = FALSE;  // desktop composition is on for this frame
    int recalcCount = 0;       // delayed recalculations carried out

protected:
    BOOL RibbonTakesCaption() const override;
    int GetRibbonCaptionHeight() const override;

private:
    static LRESULT CALLBACK FrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallFrame(UINT message, WPARAM wParam, LPARAM lParam);
    int CalcBorder() const;
    void PaintFrame();
    LRESULT OnStandardFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* pbHandled);
    // The index of the visible caption button under a screen point, or -1.
    int CaptionButtonAt(CPoint ptScreen) const;
    // Sets the hot and pressed states of the button with the id (the others
    // lose theirs) and repaints when something changed.
    void SetCaptionButtonState(UINT nId, BOOL bHot, BOOL bPressed);
    // Holds the pressed button until the left button is released: drawn
    // hot and pressed while the mouse is over it; a release over it posts
    // WM_SYSCOMMAND with its id.
    void TrackCaptionButton(int nIndex);

    CXTPRibbonBar* m_pRibbon;
    CXTPDwmFunctions* m_pDwm;
    WNDPROC m_pfnOldProc = nullptr;
    CSize m_szLast;
    BOOL m_bRecalcPending = FALSE;
    BOOL m_bInUpdate = FALSE;
    // Set while a caption button is held; the destructor clears it.
    BOOL* m_pbAlive = nullptr;
};
