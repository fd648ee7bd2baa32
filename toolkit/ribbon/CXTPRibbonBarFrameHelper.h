#pragma once

#include "CXTPRibbonFrameHelper.h"

class CXTPDwmFunctions;
class CXTPRibbonBar;

// The ribbon's frame helper: ties a ribbon that draws the frame's caption to
// its frame window. It answers the image-skin theme's questions while the
// frame's non-client area is painted, keeps the frame's window region (or
// the composition margins) in step with the frame's size, and handles the
// frame's non-client messages through a subclass of the frame window.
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

    CXTPRibbonBar* m_pRibbon;
    CXTPDwmFunctions* m_pDwm;
    WNDPROC m_pfnOldProc = nullptr;
    CSize m_szLast;
    BOOL m_bRecalcPending = FALSE;
    BOOL m_bInUpdate = FALSE;
};
