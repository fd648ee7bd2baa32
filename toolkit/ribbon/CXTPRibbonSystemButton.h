#pragma once

#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"

class CRecentFileList;

// The application button at the top left of the ribbon; it opens the system
// menu, and a double click closes the frame.
class CXTPRibbonControlSystemButton : public CXTPControlPopup
{
    DECLARE_SERIAL(CXTPRibbonControlSystemButton)

public:
    CXTPRibbonControlSystemButton();
    void Draw(CDC* pDC) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    // The system menu overlaps the lower 18 pixels of a button in the
    // caption row.
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// The system menu: a column of commands, a right column (a recent-file list
// or a side page) and buttons along the bottom edge.
class CXTPRibbonSystemPopupBar : public CXTPPopupBar
{
    DECLARE_SERIAL(CXTPRibbonSystemPopupBar)

public:
    CXTPRibbonSystemPopupBar();
    CRect GetBorders() const override { return CRect(6, 18, 6, 29); }
    // The popup layout without the bottom buttons, which then go right
    // aligned along the bottom border, 6 pixels apart.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void FillBackground(CDC* pDC, const CRect& rcClient) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A side page of the system menu, at least as tall as the menu's item area.
class CXTPRibbonSystemPopupBarPage : public CXTPPopupBar
{
    DECLARE_SERIAL(CXTPRibbonSystemPopupBarPage)

public:
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // Opened from an item of the system menu, the page starts at the menu's
    // item area (its top border + 1) and one pixel further right.
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
};

// A button along the bottom edge of the system menu: measured and drawn as
// a toolbar button (22 x 22, 16 x 16 icons) on the menu's button image.
class CXTPRibbonControlSystemPopupBarButton : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPRibbonControlSystemPopupBarButton)

public:
    BOOL SkipsButtonFrame() const override { return TRUE; }
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    CSize GetButtonSize() const override { return CSize(22, 22); }
    CSize GetIconSize() const override { return CSize(16, 16); }
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// An entry of the system menu's right column.
class CXTPRibbonControlSystemPopupBarListItem : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPRibbonControlSystemPopupBarListItem)

public:
    CXTPRibbonControlSystemPopupBarListItem();
    CSize GetSize(CDC*) override { return CSize(m_nWidth, m_nHeight); }
    void Draw(CDC* pDC) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// The caption of the right column, underlined by two lines.
class CXTPRibbonControlSystemPopupBarListCaption : public CXTPControl
{
    DECLARE_SERIAL(CXTPRibbonControlSystemPopupBarListCaption)

public:
    CXTPRibbonControlSystemPopupBarListCaption();
    CSize GetSize(CDC*) override { return CSize(m_nWidth, m_nHeight); }
    void Draw(CDC* pDC) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// The recent-file list of the system menu: a caption followed by one item
// per recent file, rebuilt each time its bar lays out.
class CXTPRibbonControlSystemRecentFileList : public CXTPRibbonControlSystemPopupBarListCaption
{
    DECLARE_SERIAL(CXTPRibbonControlSystemRecentFileList)

public:
    void PrepareLayout(DWORD dwMode) override;
    BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
    // The application's recent-file list, or null.
    virtual CRecentFileList* GetRecentFileList() const;
    // The command id of the first file.
    virtual int GetFirstID() const { return 0xE110; }
    // Removes the items of the last build and puts one per file after this
    // control (none in customise mode).
    void UpdateList();
};
