#pragma once

#include "CRect.h"

#include <vector>

class CDC;
class CXTPCommandBar;

// A command bar's back buffer and the cross-fades of its redraws. The back
// buffer holds the bar's whole client area as last drawn; with fading on a
// redraw of a rectangle becomes a fade from the old pixels to the new ones
// in five blended steps and a final exact copy, one step per tick of the
// bar's timer. With fading off (and no buffer kept) painting goes straight
// through a double buffer.
class CXTPControlFadeAnimation
{
public:
    static const UINT_PTR kTimerId = 707907;
    static const UINT kTimerMs = 50;

    explicit CXTPControlFadeAnimation(CXTPCommandBar* pBar);
    ~CXTPControlFadeAnimation();
    CXTPControlFadeAnimation(const CXTPControlFadeAnimation&) = delete;
    CXTPControlFadeAnimation& operator=(const CXTPControlFadeAnimation&) = delete;

    // The bar's "EnableAnimation" setting.
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    BOOL IsEnabled() const { return m_bEnabled; }
    // Keeps the back buffer even without fading.
    void SetKeepBuffer(BOOL bKeep) { m_bKeepBuffer = bKeep; }
    // Fading is on: the bar's setting or its theme's.
    BOOL IsFading() const;

    // A changed rectangle of the bar (animated or not); null drops the
    // buffer and invalidates the whole bar.
    void Redraw(LPCRECT lpRect, BOOL bAnimate);
    // WM_PAINT: the paint rectangle onto the paint DC.
    void Paint(CDC* pDC, const CRect& rcPaint);
    // The timer's tick: every pending fade draws its next step.
    void OnTimer();
    // Deletes every pending fade and stops the timer.
    void RemoveAll();
    // RemoveAll and deletes the back buffer (the bar was resized or rebuilt).
    void Reset();

    int GetFrameCount() const { return static_cast<int>(m_arrFrames.size()); }
    BOOL IsTimerOn() const { return m_bTimerOn; }
    BOOL HasBuffer() const { return m_hBuffer != nullptr; }
    // The blend weight of a step from 1 to 5 (out of 255).
    static int StepAlpha(int nStep) { return nStep * 255 / 6; }

private:
    struct Frame
    {
        std::vector<DWORD> newBits;
        std::vector<DWORD> oldBits;
        CRect rc;
        int nStep = 1;
        std::vector<CRect> exclusions;
    };

    CSize ClientSize() const;
    void DeleteBuffer();
    void RemoveFrames(const CRect& rc, BOOL bExclude);
    void AddFrame(Frame* pFrame);
    void DrawFrameStep(HDC hDC, Frame* pFrame);
    static void ReadBits(HDC hSource, const CRect& rc, std::vector<DWORD>& bits);
    static void WriteBits(HDC hDest, const CRect& rc, const std::vector<DWORD>& bits);

    CXTPCommandBar* m_pBar;
    HBITMAP m_hBuffer = nullptr;
    CSize m_szBuffer;
    BOOL m_bInvalid = TRUE;
    BOOL m_bTimerOn = FALSE;
    BOOL m_bEnabled = FALSE;
    BOOL m_bKeepBuffer = FALSE;
    std::vector<Frame*> m_arrFrames;  // owned
};
