/*
 * Keeps a command bar's whole client area in an off-screen bitmap and turns redraws of rectangles
 * into timed cross-fades. Paint fills or refreshes that buffer and copies it to the screen. Redraw
 * draws a changed rectangle into a scratch bitmap, updates the buffer, and then either queues a
 * Frame holding the rectangle's old and new pixels or copies the result straight to the bar. Each
 * tick of the bar's timer calls OnTimer, which advances every Frame one step until it ends with an
 * exact copy from the buffer. Frames and the buffer are owned here and freed by RemoveAll,
 * DeleteBuffer and Reset.
 */
#include "CXTPControlFadeAnimation.h"

#include "CDC.h"
#include "CXTPCommandBar.h"
#include "CXTPPaintManager.h"

#include <algorithm>
#include <cstring>

namespace
{
// A negative height makes the DIB top-down, so the first DWORD of the bits is the rectangle's
// top-left pixel, matching the row order ReadBits copies out and WriteBits sends back.
BITMAPINFO TopDownInfo(const CRect& rc)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = rc.Width();
    info.bmiHeader.biHeight = -rc.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A memory DC with a bitmap selected, restored and freed at the end.
class CMemoryDC
{
public:
    CMemoryDC(HDC hReference, HBITMAP hBitmap) : m_hDC(::CreateCompatibleDC(hReference))
    {
        // The previously selected object is kept so the destructor can select it back, which
        // deselects the caller's bitmap; GDI needs that before the bitmap can be deleted, hence
        // the inner scopes that end before each DeleteObject.
        m_hOld = ::SelectObject(m_hDC, hBitmap);
    }
    ~CMemoryDC()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// The bar's client DC, released at the end.
class CBarDC
{
public:
    explicit CBarDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~CBarDC() { ::ReleaseDC(m_hWnd, m_hDC); }
    CBarDC(const CBarDC&) = delete;
    CBarDC& operator=(const CBarDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};
} // namespace

CXTPControlFadeAnimation::CXTPControlFadeAnimation(CXTPCommandBar* pBar) : m_pBar(pBar)
{
}

CXTPControlFadeAnimation::~CXTPControlFadeAnimation()
{
    // Frees every pending frame, stops the timer and deletes the buffer.
    Reset();
}

BOOL CXTPControlFadeAnimation::IsFading() const
{
    // Either the bar's own setting or the paint manager's animateHighlights turns fading on.
    return m_bEnabled || m_pBar->GetPaintManager()->animateHighlights;
}

CSize CXTPControlFadeAnimation::ClientSize() const
{
    CRect rc;
    ::GetClientRect(m_pBar->GetSafeHwnd(), &rc);
    return rc.Size();
}

void CXTPControlFadeAnimation::DeleteBuffer()
{
    if (m_hBuffer)
        ::DeleteObject(m_hBuffer);
    m_hBuffer = nullptr;
    m_szBuffer = CSize();
}

void CXTPControlFadeAnimation::ReadBits(HDC hSource, const CRect& rc, std::vector<DWORD>& bits)
{
    BITMAPINFO info = TopDownInfo(rc);
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(hSource, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // The vector is sized and zeroed before the DIB is checked, so a failed CreateDIBSection still
    // yields width x height zero pixels, e.g. 200 entries for a 20 x 10 rectangle.
    bits.assign(static_cast<size_t>(rc.Width()) * static_cast<size_t>(rc.Height()), 0);
    if (!hDib)
        return;
    {
        // GdiFlush makes sure the batched BitBlt has reached the DIB's memory before the bits are
        // copied out.
        CMemoryDC dib(hSource, hDib);
        ::BitBlt(dib.Get(), 0, 0, rc.Width(), rc.Height(), hSource, rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        std::memcpy(bits.data(), pBits, bits.size() * sizeof(DWORD));
    }
    ::DeleteObject(hDib);
}

void CXTPControlFadeAnimation::WriteBits(HDC hDest, const CRect& rc, const std::vector<DWORD>& bits)
{
    BITMAPINFO info = TopDownInfo(rc);
    ::SetDIBitsToDevice(hDest, rc.left, rc.top, static_cast<DWORD>(rc.Width()), static_cast<DWORD>(rc.Height()), 0, 0,
                        0, static_cast<UINT>(rc.Height()), bits.data(), &info, DIB_RGB_COLORS);
}

void CXTPControlFadeAnimation::Redraw(LPCRECT lpRect, BOOL bAnimate)
{
    HWND hWnd = m_pBar->GetSafeHwnd();
    // Null drops the buffer and marks it invalid, so the next Paint rebuilds it for the whole
    // client area.
    if (!lpRect)
    {
        DeleteBuffer();
        m_bInvalid = TRUE;
        if (hWnd)
            ::InvalidateRect(hWnd, nullptr, FALSE);
        return;
    }
    CRect rc(lpRect);
    const CSize szClient = hWnd ? ClientSize() : CSize();
    rc.IntersectRect(rc, CRect(CPoint(0, 0), szClient));
    // Without a buffer of the current client size, with fading off, or with nothing left after
    // clipping to the client, the change is only invalidated and Paint draws it; Paint also
    // deletes a buffer of stale size.
    if (!m_hBuffer || !IsFading() || m_szBuffer != szClient || rc.IsRectEmpty())
    {
        m_bInvalid = TRUE;
        if (hWnd)
            ::InvalidateRect(hWnd, lpRect, FALSE);
        return;
    }

    CBarDC barDC(hWnd);
    HBITMAP hNew = ::CreateCompatibleBitmap(barDC.Get(), szClient.cx, szClient.cy);
    {
        CMemoryDC newDC(barDC.Get(), hNew);
        ::IntersectClipRect(newDC.Get(), rc.left, rc.top, rc.right, rc.bottom);
        // The new pixels are drawn, clipped to rc, into a scratch bitmap, leaving the buffer's old
        // pixels intact until they have been read.
        m_pBar->DrawCommandBar(CDC::FromHandle(newDC.Get()), rc);
        ::SelectClipRgn(newDC.Get(), nullptr);
        CMemoryDC bufferDC(barDC.Get(), m_hBuffer);
        if (bAnimate)
        {
            Frame* pFrame = new Frame;
            pFrame->rc = rc;
            ReadBits(newDC.Get(), rc, pFrame->newBits);
            // Old pixels are read from the buffer before the BitBlt below overwrites it with the
            // new ones; an unchanged rectangle creates no frame.
            ReadBits(bufferDC.Get(), rc, pFrame->oldBits);
            ::BitBlt(bufferDC.Get(), rc.left, rc.top, rc.Width(), rc.Height(), newDC.Get(), rc.left, rc.top, SRCCOPY);
            if (pFrame->newBits == pFrame->oldBits)
                delete pFrame;
            else
                AddFrame(pFrame);
        }
        else
        {
            // Pending fades lying wholly inside rc are deleted and partly overlapping ones get rc
            // as an exclusion, so their later steps do not paint stale blends over the fresh
            // pixels copied to the screen below.
            RemoveFrames(rc, TRUE);
            ::BitBlt(bufferDC.Get(), rc.left, rc.top, rc.Width(), rc.Height(), newDC.Get(), rc.left, rc.top, SRCCOPY);
            ::BitBlt(barDC.Get(), rc.left, rc.top, rc.Width(), rc.Height(), newDC.Get(), rc.left, rc.top, SRCCOPY);
        }
    }
    ::DeleteObject(hNew);
}

void CXTPControlFadeAnimation::RemoveFrames(const CRect& rc, BOOL bExclude)
{
    // After an erase the index stays put, because the next frame has moved into slot i.
    for (size_t i = 0; i < m_arrFrames.size();)
    {
        Frame* pFrame = m_arrFrames[i];
        CRect rcCommon;
        if (rcCommon.IntersectRect(pFrame->rc, rc))
        {
            if (rcCommon == pFrame->rc)
            {
                delete pFrame;
                m_arrFrames.erase(m_arrFrames.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (bExclude)
                pFrame->exclusions.push_back(rc);
        }
        ++i;
    }
}

void CXTPControlFadeAnimation::AddFrame(Frame* pFrame)
{
    // Older fades wholly inside the new one are dropped; partly overlapping ones keep running
    // without exclusions.
    RemoveFrames(pFrame->rc, FALSE);
    m_arrFrames.push_back(pFrame);
    // The timer is started once, however many frames are pending.
    if (!m_bTimerOn)
    {
        ::SetTimer(m_pBar->GetSafeHwnd(), kTimerId, kTimerMs, nullptr);
        m_bTimerOn = TRUE;
    }
    CBarDC barDC(m_pBar->GetSafeHwnd());
    // Step 1 is drawn at once, so the fade begins without waiting for the first tick.
    DrawFrameStep(barDC.Get(), pFrame);
}

void CXTPControlFadeAnimation::DrawFrameStep(HDC hDC, Frame* pFrame)
{
    // Steps 1 to 5 blend; step 6 copies the buffer's final pixels exactly, so rounding in the
    // blend leaves no residue. Each call advances nStep, and OnTimer deletes the frame when it
    // reaches 7.
    if (pFrame->nStep >= 6)
    {
        CMemoryDC bufferDC(hDC, m_hBuffer);
        ::BitBlt(hDC, pFrame->rc.left, pFrame->rc.top, pFrame->rc.Width(), pFrame->rc.Height(), bufferDC.Get(),
                 pFrame->rc.left, pFrame->rc.top, SRCCOPY);
    }
    else
    {
        const unsigned nAlpha = static_cast<unsigned>(StepAlpha(pFrame->nStep));
        std::vector<DWORD> blend(pFrame->newBits.size());
        for (size_t i = 0; i < blend.size(); ++i)
        {
            DWORD dwPixel = 0;
            for (int nShift = 0; nShift < 32; nShift += 8)
            {
                const unsigned nNew = (pFrame->newBits[i] >> nShift) & 0xFF;
                const unsigned nOld = (pFrame->oldBits[i] >> nShift) & 0xFF;
                // Each of the four bytes, the top one included, is weighted separately and the sum
                // shifted right by 8. At step 3 alpha is 127, so new 255 over old 0 gives 255*127
                // >> 8 = 126.
                dwPixel |= static_cast<DWORD>(((nNew * nAlpha + nOld * (255 - nAlpha)) >> 8) & 0xFF) << nShift;
            }
            blend[i] = dwPixel;
        }
        WriteBits(hDC, pFrame->rc, blend);
    }
    ++pFrame->nStep;
}

void CXTPControlFadeAnimation::OnTimer()
{
    HWND hWnd = m_pBar->GetSafeHwnd();
    if (hWnd && !m_arrFrames.empty())
    {
        CBarDC barDC(hWnd);
        for (size_t i = 0; i < m_arrFrames.size();)
        {
            Frame* pFrame = m_arrFrames[i];
            // SaveDC and RestoreDC keep one frame's excluded rectangles from clipping the next
            // frame's drawing.
            const int nSaved = ::SaveDC(barDC.Get());
            for (const CRect& rcExclude : pFrame->exclusions)
                ::ExcludeClipRect(barDC.Get(), rcExclude.left, rcExclude.top, rcExclude.right, rcExclude.bottom);
            // With the buffer gone there is nothing to finish from, so the frame is pushed to step
            // 7 and removed without drawing.
            if (m_hBuffer)
                DrawFrameStep(barDC.Get(), pFrame);
            else
                pFrame->nStep = 7;
            ::RestoreDC(barDC.Get(), nSaved);
            if (pFrame->nStep >= 7)
            {
                delete pFrame;
                m_arrFrames.erase(m_arrFrames.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
    }
    // The timer stops once no frames remain; the flag is cleared even when the window no longer
    // exists.
    if (m_arrFrames.empty() && m_bTimerOn)
    {
        if (hWnd)
            ::KillTimer(hWnd, kTimerId);
        m_bTimerOn = FALSE;
    }
}

void CXTPControlFadeAnimation::RemoveAll()
{
    for (Frame* pFrame : m_arrFrames)
        delete pFrame;
    m_arrFrames.clear();
    if (m_bTimerOn)
    {
        if (m_pBar->GetSafeHwnd())
            ::KillTimer(m_pBar->GetSafeHwnd(), kTimerId);
        m_bTimerOn = FALSE;
    }
}

void CXTPControlFadeAnimation::Reset()
{
    RemoveAll();
    DeleteBuffer();
    m_bInvalid = TRUE;
}

void CXTPControlFadeAnimation::Paint(CDC* pDC, const CRect& rcPaint)
{
    const CSize szClient = ClientSize();
    // A buffer of a different client size cannot be copied from, so it is dropped here and rebuilt
    // below when buffering is needed.
    if (m_hBuffer && m_szBuffer != szClient)
        DeleteBuffer();
    HDC hDC = pDC->GetSafeHdc();
    // A zero or negative client size draws nothing and leaves m_bInvalid unchanged.
    if (szClient.cx <= 0 || szClient.cy <= 0)
        return;
    // With fading off and no buffer kept, the bar is double-buffered only for this paint and
    // pending fades are discarded.
    if (!m_bKeepBuffer && !IsFading())
    {
        DeleteBuffer();
        // Drawn off screen and copied in one step, so the bar does not
        // flicker.
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, szClient.cx, szClient.cy);
        {
            CMemoryDC memDC(hDC, hBitmap);
            ::IntersectClipRect(memDC.Get(), rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
            m_pBar->DrawCommandBar(CDC::FromHandle(memDC.Get()), rcPaint);
            ::BitBlt(hDC, rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), memDC.Get(), rcPaint.left,
                     rcPaint.top, SRCCOPY);
        }
        ::DeleteObject(hBitmap);
        RemoveAll();
    }
    else if (m_bInvalid || !m_hBuffer)
    {
        CRect rcDraw = rcPaint;
        // A new buffer holds no valid pixels, so the whole client area is drawn into it, not only
        // rcPaint.
        if (!m_hBuffer)
        {
            m_hBuffer = ::CreateCompatibleBitmap(hDC, szClient.cx, szClient.cy);
            m_szBuffer = szClient;
            rcDraw = CRect(CPoint(0, 0), szClient);
        }
        CMemoryDC bufferDC(hDC, m_hBuffer);
        ::IntersectClipRect(bufferDC.Get(), rcDraw.left, rcDraw.top, rcDraw.right, rcDraw.bottom);
        m_pBar->DrawCommandBar(CDC::FromHandle(bufferDC.Get()), rcDraw);
        ::SelectClipRgn(bufferDC.Get(), nullptr);
        ::BitBlt(hDC, rcDraw.left, rcDraw.top, rcDraw.Width(), rcDraw.Height(), bufferDC.Get(), rcDraw.left, rcDraw.top,
                 SRCCOPY);
        // The screen now shows final pixels, so pending fades would only repaint stale blends and
        // are dropped.
        RemoveAll();
    }
    else
    {
        // A valid buffer is copied whole to the screen without redrawing the bar.
        CMemoryDC bufferDC(hDC, m_hBuffer);
        ::BitBlt(hDC, 0, 0, szClient.cx, szClient.cy, bufferDC.Get(), 0, 0, SRCCOPY);
    }
    m_bInvalid = FALSE;
}
