#pragma once

#include "CRect.h"

#include <windows.h>

#include <vector>

class CXTPCommandBars;
class CXTPCommandBar;
class CXTPPaintManager;

// One caption button of a skinned frame (close, minimise, maximise or
// restore), as the frame's non-client painting reads it.
struct CXTPFrameCaptionButton
{
    UINT id = 0;  // SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE or SC_RESTORE
    CRect rect;   // window coordinates
    BOOL visible = TRUE;
    BOOL enabled = TRUE;
    BOOL selected = FALSE;
    BOOL pressed = FALSE;
};

// What the image-skin theme asks of a skinned frame while it paints the
// frame's non-client area. The ribbon brings the full helper (region and
// composition upkeep); this is the part the theme calls.
class CXTPRibbonFrameHelper
{
public:
    virtual ~CXTPRibbonFrameHelper() = default;

    // FALSE for a maximised MDI child; TRUE when no ribbon takes the
    // caption; otherwise TRUE only for a minimised child window.
    virtual BOOL IsStandardFrame() const;
    // The border offset plus the theme's caption band height (a ribbon that
    // takes the caption answers its own).
    virtual int GetCaptionHeight() const;
    // FALSE unless the theme takes the status bar into the frame and the
    // frame has a visible status bar (id 59393) answering the status-bar
    // query message; then TRUE, with its window height in pnHeight.
    virtual BOOL GetStatusBarHeight(int* pnHeight) const;
    BOOL IsMaximizedMDIChild() const;

    // The theme of the command bars, else paintManager.
    CXTPPaintManager* GetPaintManager() const;

    HWND frame = nullptr;
    CXTPCommandBar* ribbonBar = nullptr;  // the ribbon, when one exists
    CXTPCommandBars* commandBars = nullptr;
    CXTPPaintManager* paintManager = nullptr;
    BOOL active = TRUE;
    int frameBorder = 0;  // pixels
    std::vector<CXTPFrameCaptionButton> captionButtons;

protected:
    // TRUE when a ribbon is there, visible, at the top and shows the
    // caption; the ribbon's helper answers this.
    virtual BOOL RibbonTakesCaption() const { return FALSE; }
    // The ribbon's caption height (asked only when RibbonTakesCaption).
    virtual int GetRibbonCaptionHeight() const { return 0; }
};

// The status bar's control id and the toolkit's status-bar query message.
constexpr UINT kStatusBarId = 59393;
constexpr UINT WM_XTP_STATUSBARQUERY = 0x2854;
