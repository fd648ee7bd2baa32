#pragma once

#include "CDC.h"
#include "CXTPColorTable.h"
#include "CXTPUxTheme.h"
#include "CXTThemeManager.h"

#include <memory>

class CXTTabCtrlBase;
class CXTTabCtrlButtons;
struct CXTTabCtrlItem;
struct CXTTabCtrlButtonState;

// Makes the look of the XT tab control for the XT theme in force: 1 flat,
// 2 gradient, any other classic.
class CXTTabBaseThemeFactory : public CXTThemeManagerStyleFactory
{
    DECLARE_DYNCREATE(CXTTabBaseThemeFactory)

public:
    CXTThemeManagerStyle* CreateStyle(int nTheme) override;
};

// Look 0: the system control paints itself, except where visual styles
// would draw bottom or side tabs badly; classic 3-D drawing otherwise.
class CXTTabClassicLook : public CXTThemeManagerStyle
{
public:
    explicit CXTTabClassicLook(int nLook = 0);

    void UpdateMetrics() override;

    virtual void DrawTabCtrl(CDC* pDC, CXTTabCtrlBase* pBase);
    virtual COLORREF GetBackColor() const;
    virtual void UpdateChildStyle(CXTTabCtrlItem* pItem);
    virtual void DrawNavButton(CDC* pDC, CXTTabCtrlButtonState* pButton, COLORREF clrGlyph);
    virtual COLORREF DrawNavBackground(CDC* pDC, CXTTabCtrlButtons* pButtons);
    virtual void DrawBorder(CDC* pDC, CRect rcClient);
    virtual void DrawHeader(CDC* pDC, CXTTabCtrlBase* pBase, CRect rcHeader);
    virtual void DrawThemedItem(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected);
    virtual void DrawItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected);
    virtual void DrawTabItem(CDC* pDC, CXTTabCtrlBase* pBase, int nIndex);
    virtual void DrawItemIcon(CDC* pDC, CWnd* pCtrl, CRect& rcItem, int nIndex);
    virtual void DrawItemText(CDC* pDC, CWnd* pCtrl, CRect rcItem, int nIndex, BOOL bSelected, BOOL bBoldSelected);
    virtual CRect GetHeaderRect(CXTTabCtrlBase* pBase);
    virtual void UpdateNavButtons(CXTTabCtrlBase* pBase);
    virtual void DrawPageFrame(CDC* pDC, CRect rc);

    int GetLook() const { return m_nLook; }
    // The visual-style library that new looks ask (null: the system's); a
    // test fixes the state with a library of its choosing.
    static void SetDefaultUxThemeFunctions(CXTPUxThemeFunctions* pFunctions);
    BOOL IsVisualStyled();

    BOOL m_bSystemPaint = FALSE;
    BOOL m_bUseVisualStyles = TRUE;
    int m_nEdge = 2;
    CXTPColorValue m_clrNormalText;
    CXTPColorValue m_clrSelectedText;

protected:
    // 0 top, 1 bottom, 2 left, 3 right, from the control's styles.
    static int TabSide(CWnd* pCtrl);

    int m_nLook;
    std::unique_ptr<CXTPUxTheme> m_pTabTheme;
};

// Look 1: a flat band with separator lines and a raised selected tab.
class CXTTabFlatLook : public CXTTabClassicLook
{
public:
    explicit CXTTabFlatLook(int nLook = 1) : CXTTabClassicLook(nLook) {}

    void UpdateMetrics() override;
    void UpdateChildStyle(CXTTabCtrlItem* pItem) override;
    void DrawNavButton(CDC* pDC, CXTTabCtrlButtonState* pButton, COLORREF clrGlyph) override;
    COLORREF DrawNavBackground(CDC* pDC, CXTTabCtrlButtons* pButtons) override;
    void DrawBorder(CDC*, CRect) override {}
    void DrawHeader(CDC* pDC, CXTTabCtrlBase* pBase, CRect rcHeader) override;
    void DrawItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected) override;
    void DrawItemIcon(CDC* pDC, CWnd* pCtrl, CRect& rcItem, int nIndex) override;
    void DrawPageFrame(CDC* pDC, CRect rc) override;
};

// Look 2: gradient band and gradient faces in the XP scheme's colours.
class CXTTabGradientLook : public CXTTabFlatLook
{
public:
    explicit CXTTabGradientLook(int nLook = 2) : CXTTabFlatLook(nLook) {}

    void UpdateMetrics() override;
    COLORREF GetBackColor() const override;
    COLORREF DrawNavBackground(CDC* pDC, CXTTabCtrlButtons* pButtons) override;
    void DrawHeader(CDC* pDC, CXTTabCtrlBase* pBase, CRect rcHeader) override;
    void DrawItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected) override;
    void DrawPageFrame(CDC* pDC, CRect rc) override;
    virtual COLORREF FillItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected);

    CXTPGradientValue m_grcHeader;
    CXTPColorValue m_clrBorder;
    CXTPColorValue m_clrHighlight;
    CXTPColorValue m_clrDark;
    CXTPColorValue m_clrSelectedFace;
    CXTPColorValue m_clrFace;
};
