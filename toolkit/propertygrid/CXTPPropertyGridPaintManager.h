#pragma once

#include "CCmdTarget.h"
#include "CGdiObject.h"
#include "CXTPColorTable.h"
#include "CXTPUxTheme.h"

class CDC;
class CXTPPropertyGrid;
class CXTPPropertyGridInplaceButton;
class CXTPPropertyGridItem;
class CXTPPropertyGridItemConstraint;

// The fonts and the eight colours of a grid; handed from one paint
// manager to the next when the theme changes, so custom colours and fonts
// survive it.
class CXTPPropertyGridItemMetrics : public CCmdTarget
{
public:
    // Every custom colour becomes unset.
    void ResetCustomColors();

    CFont m_fontNormal;
    CFont m_fontBold;
    CXTPColorValue m_clrHelpBack;
    CXTPColorValue m_clrHelpFore;
    CXTPColorValue m_clrLine;  // category rows, their items' gutter, grid lines, inactive selection
    CXTPColorValue m_clrFore;
    CXTPColorValue m_clrCategoryFore;
    CXTPColorValue m_clrBack;
    CXTPColorValue m_clrReadOnlyFore;
    CXTPColorValue m_clrVerbFace;  // link colour
    UINT m_uTextFormat = DT_SINGLELINE | DT_VCENTER;
};

// In-place button looks.
enum XTPPropertyGridButtonStyle
{
    xtpGridButtonsDefault = 0,  // classic three-dimensional
    xtpGridButtonsThemed = 1,   // visual styles when active
    xtpGridButtonsFlat = 2,
};

// Draws everything a grid shows and answers the in-place edit's colour and
// font questions. Theme 0; the other themes derive from it.
class CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridPaintManager(CXTPPropertyGrid* pGrid);
    virtual ~CXTPPropertyGridPaintManager();
    CXTPPropertyGridPaintManager(const CXTPPropertyGridPaintManager&) = delete;
    CXTPPropertyGridPaintManager& operator=(const CXTPPropertyGridPaintManager&) = delete;

    // Makes the paint manager of theme 0 to 7; null for another number.
    static CXTPPropertyGridPaintManager* CreateTheme(int nTheme, CXTPPropertyGrid* pGrid);

    virtual COLORREF GetItemTextColor(CXTPPropertyGridItem* pItem, BOOL bValuePart);
    virtual COLORREF GetItemBackColor(CXTPPropertyGridItem* pItem, BOOL bValuePart);
    virtual CFont* GetItemFont(CXTPPropertyGridItem* pItem, BOOL bValueFont);
    virtual void DrawGrid(CDC* pDC);
    virtual void FillView(CDC* pDC);
    virtual void DrawViewBorder(CDC* pDC, RECT& rc, BOOL bAdjust);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void DrawInplaceListItem(CDC* pDC, CXTPPropertyGridItemConstraint* pConstraint, CRect rc, BOOL bSelected);
    virtual void AdjustItemValueRect(CXTPPropertyGridItem* /*pItem*/, RECT& /*rc*/) {}
    virtual void AdjustItemCaptionRect(CXTPPropertyGridItem* /*pItem*/, RECT& /*rc*/) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual void DrawInplaceButton(CDC* pDC, CXTPPropertyGridInplaceButton* pButton);
    virtual void RefreshMetrics();
    virtual void DrawExpandButton(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcRow);
    virtual void DrawCategoryBackground(CDC* pDC, CRect rc);
    virtual void DrawItemValue(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcValue);
    virtual void DrawItemCaption(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcCaption);
    virtual void DrawInplaceButtons(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcValue);

    CXTPPropertyGridItemMetrics* GetItemMetrics() const { return m_pMetrics; }
    // Takes over another paint manager's metrics (one reference).
    void SetItemMetrics(CXTPPropertyGridItemMetrics* pMetrics);
    CXTPPropertyGrid* GetGrid() const { return m_pGrid; }
    int GetButtonStyle() const { return m_nButtonStyle; }
    // The view's background: the metrics' custom colour when set, else the theme's.
    COLORREF GetBackColor() const { return m_pMetrics->m_clrBack; }

    COLORREF m_clrFace = 0;
    COLORREF m_clrShadow = 0;  // the view border

protected:
    // The keyboard focus is in the view, a child of it, or a window it owns.
    BOOL IsViewFocused() const;
    // The divider x of the view.
    int GetDividerPos() const;
    // Draws an ordinary row's body: value, selection, gutters, grid lines, caption, buttons.
    void DrawOrdinaryRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, BOOL bSelected);
    // The rows' common frame: fill, then the theme's row drawing, then copy.
    virtual void DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState);

    int m_nButtonStyle = xtpGridButtonsDefault;
    CXTPUxTheme m_themeTree;
    CXTPUxTheme m_themeButton;
    CXTPUxTheme m_themeCombo;
    CXTPPropertyGrid* m_pGrid;
    CFont m_fontNormal;
    CFont m_fontUnderline;
    CXTPPropertyGridItemMetrics* m_pMetrics = nullptr;
};

// Theme 1: visual-style buttons and glyphs, the border by the XP scheme.
class CXTPPropertyGridThemeVisualStyle : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeVisualStyle(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;
};

// Theme 2: visual-style buttons, colours of the XP scheme in force.
class CXTPPropertyGridThemeXPScheme : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeXPScheme(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;
};

// Theme 3: full-width category bands with shadow lines.
class CXTPPropertyGridThemeBands : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeBands(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;

protected:
    void DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState) override;
};

// Theme 4: one glyph column; categories drawn like rows.
class CXTPPropertyGridThemeGlyphColumn : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeGlyphColumn(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;

protected:
    void DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState) override;
};

// Theme 5: etched divider, dotted row lines, raised selection.
class CXTPPropertyGridThemeEtched : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeEtched(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;

protected:
    void DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState) override;
};

// Theme 6, the application's: flat buttons, category rows in colour 30.
class CXTPPropertyGridThemeFlat : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeFlat(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;
};

// Theme 7: gradient category rows and boxed expand glyphs.
class CXTPPropertyGridThemeGradient : public CXTPPropertyGridPaintManager
{
public:
    explicit CXTPPropertyGridThemeGradient(CXTPPropertyGrid* pGrid);
    void RefreshMetrics() override;
    void DrawCategoryBackground(CDC* pDC, CRect rc) override;
    void DrawExpandButton(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcRow) override;
};
