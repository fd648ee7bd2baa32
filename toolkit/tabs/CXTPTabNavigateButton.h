#pragma once

#include "CDC.h"
#include "CString.h"

class CXTPTabManager;
class CXTPTabManagerItem;

// When a navigate button shows. For a strip's own buttons Automatic means
// "when the manager says so"; for an item's close button "on the selected
// item only", and Always "on every item".
enum TabButtonVisibility
{
    ButtonHidden = 0,
    ButtonAutomatic = 1,
    ButtonAlways = 2
};

// Ids of the navigate buttons.
enum XTPTabNavigateButtonId
{
    xtpTabNavigateButtonLeft = 0,
    xtpTabNavigateButtonRight = 1,
    xtpTabNavigateButtonClose = 2,
    xtpTabNavigateButtonActiveFiles = 4
};

// A small button of a tab strip (scroll left, scroll right, close) or of
// one item (its close button). Owned by the manager or by the item; the
// layout writes its rectangle (empty: hidden), the manager hit-tests it and
// runs its click loop.
class CXTPTabNavigateButton
{
public:
    CXTPTabNavigateButton(CXTPTabManager* pOwner, UINT nID, TabButtonVisibility mode);
    // Clears the owner's hot button when it is this one; a click loop
    // running on this button learns that it is gone.
    virtual ~CXTPTabNavigateButton();
    CXTPTabNavigateButton(const CXTPTabNavigateButton&) = delete;
    CXTPTabNavigateButton& operator=(const CXTPTabNavigateButton&) = delete;

    // Subtracts the button's length along the strip when it shows.
    virtual void AdjustLength(int& nLength);
    virtual CSize GetSize() const;
    // Tracks a click with the mouse captured for hWnd; while the button is
    // held, OnExecute(TRUE) ticks every 20 ms.
    virtual void PerformClick(HWND hWnd, CPoint pt);
    // Places the button at the far end of the header and takes its room, or
    // empties its rectangle when it does not show.
    virtual void Reposition(CRect& rcHeader);
    virtual void DrawEntry(CDC* pDC, CRect rc) = 0;
    virtual void OnExecute(BOOL bTick);

    UINT GetId() const { return m_nID; }
    TabButtonVisibility GetMode() const { return m_mode; }
    void SetMode(TabButtonVisibility mode) { m_mode = mode; }
    CRect GetRect() const { return m_rc; }
    void SetRect(CRect rc) { m_rc = rc; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    BOOL IsPressed() const { return m_bPressed; }
    CXTPTabManagerItem* GetItem() const { return m_pItem; }
    void SetItem(CXTPTabManagerItem* pItem) { m_pItem = pItem; }
    CString GetTooltip() const { return m_strToolTip; }
    void SetTooltip(LPCTSTR lpszToolTip) { m_strToolTip = lpszToolTip; }
    CXTPTabManager* GetOwner() const { return m_pOwner; }
    // Draws frame, state and glyph through the paint manager when the
    // button has a rectangle.
    void Draw(CDC* pDC);

protected:
    // The base placement and visibility rule.
    BOOL IsShown();
    void PlaceAtEnd(CRect& rcHeader);

    UINT m_nID;
    TabButtonVisibility m_mode;
    CXTPTabManager* m_pOwner;
    CRect m_rc;
    BOOL m_bEnabled = TRUE;
    BOOL m_bPressed = FALSE;
    CString m_strToolTip;
    CXTPTabManagerItem* m_pItem = nullptr;

private:
    bool* m_pbDestroyed = nullptr;  // set by a running click loop
};

// Scrolls the items towards their start while held.
class CXTPTabNavigateScrollLeft : public CXTPTabNavigateButton
{
public:
    CXTPTabNavigateScrollLeft(CXTPTabManager* pOwner, TabButtonVisibility mode = ButtonAutomatic);
    void AdjustLength(int& nLength) override;
    void Reposition(CRect& rcHeader) override;
    void DrawEntry(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bTick) override;
};

// Scrolls the items towards their end while held.
class CXTPTabNavigateScrollRight : public CXTPTabNavigateButton
{
public:
    CXTPTabNavigateScrollRight(CXTPTabManager* pOwner, TabButtonVisibility mode = ButtonAutomatic);
    void AdjustLength(int& nLength) override;
    void Reposition(CRect& rcHeader) override;
    void DrawEntry(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bTick) override;
};

// Hands a completed click to the owner's ExecuteNavigateButton.
class CXTPTabNavigateClose : public CXTPTabNavigateButton
{
public:
    CXTPTabNavigateClose(CXTPTabManager* pOwner, TabButtonVisibility mode = ButtonHidden);
    void DrawEntry(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bTick) override;
};

// The visibility and enabled rules of the scroll buttons, shared with tests.
// Lengths are along the strip; margins are the header margins' start and end.
BOOL XTPIsScrollRightEnabled(int nItemsLength, int nOffset, int nStripLength, int nMarginStart, int nMarginEnd);
BOOL XTPAreScrollButtonsNeeded(int nItemsLength, int nOffset, int nStripLength, int nMarginStart, int nMarginEnd);
