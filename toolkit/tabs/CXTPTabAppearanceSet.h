#pragma once

#include "CDC.h"

class CXTPTabColorSet;
class CXTPTabManager;
class CXTPTabManagerItem;
class CXTPTabPaintManager;

// The shape of a tab strip: the height of a row of tabs, where header and
// client area lie, how they are filled and how one tab is drawn. The base
// carries the shared geometry; each appearance overrides what differs.
// Rectangles are stated for a top strip and turned for the others.
class CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceSet() = default;
    virtual ~CXTPTabAppearanceSet() = default;
    CXTPTabAppearanceSet(const CXTPTabAppearanceSet&) = delete;
    CXTPTabAppearanceSet& operator=(const CXTPTabAppearanceSet&) = delete;

    // Measures the caption height in the paint manager's normal font.
    virtual void RefreshMetrics();
    virtual CRect GetHeaderRect(CRect rcControl, CXTPTabManager* pManager);
    // The control less the header, overlapping it by one pixel.
    virtual CRect GetClientRect(CRect rcControl, CXTPTabManager* pManager);
    virtual CRect GetHeaderMargin();
    virtual CRect GetClientMargin();
    virtual int GetItemLength(CDC* pDC, CXTPTabManagerItem* pItem);
    virtual int GetItemHeight(CXTPTabManager* pManager);
    // The area the item paints.
    virtual CRect GetItemDrawRect(CXTPTabManagerItem* pItem);
    virtual void DrawTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    // Fills the header and the client frame; returns the header rectangle.
    virtual CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    virtual void RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    virtual void AdjustClientRect(CXTPTabManager* pManager, CRect& rcControl);
    virtual void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem);
    // Frames (0), group rectangles (1) and splitters (2, 3) of tab groups.
    virtual void DrawWorkspacePart(CDC* pDC, CRect* pRect, int nPart);
    // A mask of colour styles.
    virtual int GetSupportedColorStyles() { return 31; }
    virtual int GetDefaultColorStyle() { return 1; }

    // Rows of items, the gaps between them and the header margins.
    int GetHeaderHeight(CXTPTabManager* pManager);
    void SetPaintManager(CXTPTabPaintManager* pPaintManager) { m_pPaintManager = pPaintManager; }
    CXTPTabPaintManager* GetPaintManager() const { return m_pPaintManager; }
    CXTPTabColorSet* GetColorSet() const;

    CRect m_rcHeaderMargin{2, 3, 6, 0};
    int m_nRowGap = -2;  // negative: rows overlap
    int m_nItemTextHeight = 18;
    BOOL m_bDrawTowardSelected = FALSE;

protected:
    // The header face, then the client area filled and framed (top-left and
    // bottom-right colours) as the paint manager's client frame asks; with a
    // strip-side edge only, the client is filled when bFillClientOnEdge.
    CRect FillHeaderAndClient(CXTPTabManager* pManager, CDC* pDC, CRect rcControl, COLORREF clrTopLeft,
                              COLORREF clrBottomRight, BOOL bFillClientOnEdge);
    int GetPosition(const CXTPTabManagerItem* pItem) const;

    CXTPTabPaintManager* m_pPaintManager = nullptr;
};

// 0: the 3-D property-sheet tab.
class CXTPTabAppearanceStyle0 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle0();
    CRect GetClientMargin() override;
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetSupportedColorStyles() override { return 13; }

protected:
    void DrawSingleTab(CDC* pDC, CXTPTabManagerItem* pItem);
};

// 1: the 3-D shape for the selected and the hot item only.
class CXTPTabAppearanceStyle1 : public CXTPTabAppearanceStyle0
{
public:
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
};

// 6: rectangles.
class CXTPTabAppearanceStyle6 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle6();
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetSupportedColorStyles() override { return 7; }
    int GetDefaultColorStyle() override { return 2; }
};

// 2: rounded tabs.
class CXTPTabAppearanceStyle2 : public CXTPTabAppearanceStyle6
{
public:
    CXTPTabAppearanceStyle2();
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetDefaultColorStyle() override { return 1; }

    BOOL m_bSmoothCorners = TRUE;
    BOOL m_bFlatUnselected = FALSE;
};

// 3: tabs slanted on their start side.
class CXTPTabAppearanceStyle3 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle3();
    CRect GetHeaderMargin() override;
    CRect GetItemDrawRect(CXTPTabManagerItem* pItem) override;
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetSupportedColorStyles() override { return 21; }
    int GetDefaultColorStyle() override { return 4; }

    BOOL m_bHotOutline = FALSE;

protected:
    // The polygon face and the three outline polylines of a tab whose far
    // side is slanted too when bSymmetric.
    void DrawSlantedTab(CDC* pDC, CXTPTabManagerItem* pItem, BOOL bSymmetric);
};

// 4: buttons.
class CXTPTabAppearanceStyle4 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle4();
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetDefaultColorStyle() override { return 2; }
};

// 5: flat tabs with separators.
class CXTPTabAppearanceStyle5 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle5();
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetSupportedColorStyles() override { return 7; }
    int GetDefaultColorStyle() override { return 2; }
};

// 7: trapezoids.
class CXTPTabAppearanceStyle7 : public CXTPTabAppearanceStyle6
{
public:
    CXTPTabAppearanceStyle7();
    CRect GetHeaderMargin() override;
    CRect GetItemDrawRect(CXTPTabManagerItem* pItem) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
};

// 8: full-width bars stacked from the top, the client area after the
// selected one.
class CXTPTabAppearanceStyle8 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle8();
    CRect GetHeaderRect(CRect rcControl, CXTPTabManager* pManager) override;
    CRect GetClientRect(CRect rcControl, CXTPTabManager* pManager) override;
    void DrawTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void AdjustClientRect(CXTPTabManager* pManager, CRect& rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetSupportedColorStyles() override { return 5; }
};

// 9: tabs slanted on both sides, painted toward the selected one.
class CXTPTabAppearanceStyle9 : public CXTPTabAppearanceStyle3
{
public:
    CXTPTabAppearanceStyle9();
    CRect GetHeaderMargin() override;
    CRect GetItemDrawRect(CXTPTabManagerItem* pItem) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
};

// 10: the Office 2007 tab images; nothing without the look's resources.
class CXTPTabAppearanceStyle10 : public CXTPTabAppearanceSet
{
public:
    CXTPTabAppearanceStyle10();
    CRect FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override;
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override;
    int GetSupportedColorStyles() override { return 32; }
    int GetDefaultColorStyle() override { return 32; }
};

// The set of an appearance number (appearance 0's for any other number).
CXTPTabAppearanceSet* XTPCreateTabAppearanceSet(int nAppearance);
