#pragma once

#include "CDC.h"
#include "CXTPColorTable.h"

#include <memory>

class CXTPTabManager;
class CXTPTabManagerItem;
class CXTPTabNavigateButton;
class CXTPTabPaintManager;
class CXTPUxTheme;

// Every colour a tab strip is painted with, and the fills that depend on
// colours alone. RefreshMetrics writes standard values only, so a custom
// value a client sets survives it; an effective colour of -1 is no colour
// and lines in it are not drawn. Owned by one paint manager.
class CXTPTabColorSet
{
public:
    CXTPTabColorSet() = default;
    virtual ~CXTPTabColorSet() = default;
    CXTPTabColorSet(const CXTPTabColorSet&) = delete;
    CXTPTabColorSet& operator=(const CXTPTabColorSet&) = delete;

    // Refreshes the colour table, then sets every standard value.
    virtual void RefreshMetrics();
    virtual void SetItemTextColor(CDC* pDC, CXTPTabManagerItem* pItem);
    virtual void FillHeaderFace(CDC* pDC, CRect rc, CXTPTabManager* pManager);
    virtual void FillClientFace(CDC* pDC, CRect rc, CXTPTabManager* pManager);
    virtual void DrawButtonItem(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem);
    // Fills the face and returns its colour (-1: drawn by the theme).
    virtual COLORREF FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem);
    virtual void ExcludeClientCorners(CDC* pDC, CRect rc, CXTPTabManager* pManager);
    // The frame of a navigate button by state; sets the glyph's text
    // colour and may move the rectangle.
    virtual void DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc);
    virtual COLORREF GetItemColor(CXTPTabManagerItem* pItem);
    virtual BOOL IsThemeUsed();

    // A gradient across the strip from c1 at its outer edge to c2; c1 = -2
    // fills the classic checkerboard.
    void FillGradient(CDC* pDC, CRect rc, COLORREF clr1, COLORREF clr2, int nPosition);
    void SetPaintManager(CXTPTabPaintManager* pPaintManager) { m_pPaintManager = pPaintManager; }
    CXTPTabPaintManager* GetPaintManager() const { return m_pPaintManager; }

    CXTPGradientValue m_clrHeaderFace;
    CXTPGradientValue m_clrPanelFace;  // the docking auto-hide panel
    CXTPColorValue m_clrFrameBorder;
    CXTPColorValue m_clrControlFace;
    CXTPColorValue m_clrPaneFace;
    CXTPColorValue m_clrHighlight;
    CXTPColorValue m_clrSelectedFace;
    CXTPColorValue m_clrHotFace;
    CXTPColorValue m_clrPressedFace;
    CXTPColorValue m_clrNormalFace;
    CXTPColorValue m_clrNormalText;
    CXTPColorValue m_clrInactiveText;
    CXTPColorValue m_clrSelectedText;
    CXTPColorValue m_clrHotText;
    CXTPColorValue m_clrDisabledText;
    CXTPGradientValue m_clrSelectedButtonFace;
    CXTPGradientValue m_clrSelectedButtonFrame;
    CXTPColorValue m_clrButtonHighlight;
    CXTPColorValue m_clrButtonShadow;
    CXTPColorValue m_clrButtonDarkShadow;
    CXTPColorValue m_clrOutline;
    CXTPColorValue m_clrSelectedOutline;
    CXTPColorValue m_clrInnerLight1;
    CXTPColorValue m_clrInnerLight2;
    CXTPColorValue m_clrSelectedEdge[6];
    CXTPColorValue m_clrNormalEdge[6];

protected:
    // The paint manager's appearance number, or -1 without one.
    int GetAppearance() const;
    int GetPosition(CXTPTabManager* pManager) const;
    CXTPTabPaintManager* m_pPaintManager = nullptr;
};

// Style 1: classic 3-D colours.
class CXTPTabColorSetStyle1 : public CXTPTabColorSet
{
public:
    void RefreshMetrics() override;
    void DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc) override;
};

// Style 2: headers in the table's derived colour 48.
class CXTPTabColorSetDefault : public CXTPTabColorSet
{
public:
    void RefreshMetrics() override;
    void DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc) override;
};

// Style 4: the Windows XP colour scheme in force, with fixed colours for
// the blue, olive and silver schemes.
class CXTPTabColorSetXPScheme : public CXTPTabColorSet
{
public:
    void RefreshMetrics() override;
    COLORREF FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem) override;
    void DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc) override;

    CXTPColorValue m_clrNavigateFrame;
    BOOL m_bSchemeColors = FALSE;  // fixed scheme colours are in force

protected:
    // The faces with the fixed scheme colours or the table's.
    void RefreshXPScheme();
    // The fixed colours of the blue, olive or silver scheme.
    void ApplyFixedScheme(int nScheme);
};

// Style 8: the system's visual styles for tabs and toolbar buttons.
class CXTPTabColorSetVisualStyles : public CXTPTabColorSetStyle1
{
public:
    CXTPTabColorSetVisualStyles();
    ~CXTPTabColorSetVisualStyles() override;

    void RefreshMetrics() override;
    COLORREF FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem) override;
    void FillClientFace(CDC* pDC, CRect rc, CXTPTabManager* pManager) override;
    void ExcludeClientCorners(CDC* pDC, CRect rc, CXTPTabManager* pManager) override;
    void DrawButtonItem(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem) override;
    void DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc) override;
    BOOL IsThemeUsed() override;

private:
    // Draws a top-strip tab part turned for the strip's position.
    void DrawTurnedThemePart(CDC* pDC, CRect rc, int nPart, int nState, int nPosition);

    std::unique_ptr<CXTPUxTheme> m_themeTab;
    std::unique_ptr<CXTPUxTheme> m_themeToolbar;
};

// Style 16: white selected faces; the XP scheme's colours when allowed.
class CXTPTabColorSetStyle16 : public CXTPTabColorSetXPScheme
{
public:
    void RefreshMetrics() override;
    COLORREF FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem) override;

    BOOL m_bTintedFaces = FALSE;  // item faces are gradients
};

// Style 32: the Office 2007 look's colours and button images.
class CXTPTabColorSetOffice2007 : public CXTPTabColorSetXPScheme
{
public:
    void RefreshMetrics() override;
    void DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc) override;
};

// The gradient of the XP-scheme item faces: 30 % of the colour mixed with
// white at the outer edge, the colour itself at the inner edge.
COLORREF XTPTabFaceLightColor(COLORREF clrFace);
