#pragma once

#include "CCmdTarget.h"
#include "CDC.h"
#include "CString.h"

#include <memory>
#include <vector>

class CXTPTabAppearanceSet;
class CXTPTabColorSet;
class CXTPTabManager;
class CXTPTabManagerItem;
class CXTPTabNavigateButton;

// Sizing rules of the items.
enum XTPTabLayoutStyle
{
    xtpTabLayoutContentLength = 0,
    xtpTabLayoutCompressed = 1,
    xtpTabLayoutFixed = 2,
    xtpTabLayoutSelectedCaption = 3,
    xtpTabLayoutMultiRow = 4,
    xtpTabLayoutRotated = 5
};

// Appearance numbers and colour styles.
enum XTPTabAppearanceStyle
{
    xtpTabAppearance3D = 0,
    xtpTabAppearance3DSelected = 1,
    xtpTabAppearanceRounded = 2,
    xtpTabAppearanceSlanted = 3,
    xtpTabAppearanceButtons = 4,
    xtpTabAppearanceFlat = 5,
    xtpTabAppearanceRectangles = 6,
    xtpTabAppearanceTrapezoids = 7,
    xtpTabAppearanceStackedBars = 8,
    xtpTabAppearanceSymmetricSlanted = 9,
    xtpTabAppearanceOffice2007 = 10
};

enum XTPTabColorStyle
{
    xtpTabColorClassic = 1,
    xtpTabColorDefault = 2,
    xtpTabColorXPScheme = 4,
    xtpTabColorVisualStyles = 8,
    xtpTabColorStyle16 = 16,
    xtpTabColorOffice2007 = 32
};

// Tool-tip modes.
enum XTPTabToolTipMode
{
    xtpTabToolTipNever = 0,
    xtpTabToolTipAlways = 1,
    xtpTabToolTipTruncatedOnly = 2
};

// The layout and drawing engine of tab strips. It keeps the settings one
// family of strips shares, one appearance set (the shape of the tabs) and
// one colour set (every colour), lays the items of a tab manager out in a
// control rectangle and paints the strip. Reference counted; several tab
// managers may share one.
class CXTPTabPaintManager : public CCmdTarget
{
public:
    CXTPTabPaintManager();
    ~CXTPTabPaintManager() override;

    // The whole control, through the appearance set.
    virtual void PaintTabStrip(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    virtual void AdjustClientArea(CXTPTabManager* pManager, CRect* pRect);
    virtual void LayoutTabStrip(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    virtual void DrawNavigateButton(CDC* pDC, CXTPTabNavigateButton* pButton, CRect rc);
    // Measures (bDraw FALSE: returns the length) or paints (returns 0) the
    // icon, caption and buttons of an item.
    virtual int DrawItemContent(CDC* pDC, CXTPTabManagerItem* pItem, CRect rcItem, BOOL bDraw);
    virtual void RefreshMetrics();
    virtual void NotifyClients();
    virtual void DrawFocusRect(CDC* pDC, CXTPTabManagerItem* pItem, CRect rc);

    CXTPTabAppearanceSet* SetAppearance(int nAppearance);
    int GetAppearance() const { return m_nAppearance; }
    CXTPTabAppearanceSet* SetAppearanceSet(CXTPTabAppearanceSet* pAppearanceSet);
    CXTPTabAppearanceSet* GetAppearanceSet() const { return m_pAppearanceSet.get(); }
    CXTPTabColorSet* SetColor(int nColorStyle);
    int GetColor() const { return m_nColorStyle; }
    CXTPTabColorSet* SetColorSet(CXTPTabColorSet* pColorSet);
    CXTPTabColorSet* GetColorSet() const { return m_pColorSet.get(); }
    void SetPosition(int nPosition);
    int GetPosition() const { return m_nPosition; }
    void SetLayout(int nLayout);
    int GetLayout() const { return m_nLayout; }
    void SetFontIndirect(const LOGFONTA* pLogFont, BOOL bUseSystemFont = FALSE);
    BOOL IsLunaColorsDisabled() const;
    COLORREF GetTintColor(COLORREF clrTint) const;
    void AddClient(CXTPTabManager* pManager) { m_arrClients.push_back(pManager); }
    // The colour value of the next item and the cycle of eight behind it.
    COLORREF NextTintColorValue();

    void EnsureItemVisible(CXTPTabManager* pManager, CXTPTabManagerItem* pItem);
    void LayoutItems(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    void DrawControlFrame(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    void DrawRowItems(CXTPTabManager* pManager, CDC* pDC, const CRect& rcClip, int nRow);
    CRect GetVisibleHeaderRect(CXTPTabManager* pManager, CRect rcControl);
    void InflateRectByPosition(CRect* pRect, int nLeft, int nTop, int nRight, int nBottom, int nPosition) const;
    void DeflateRectByPosition(CRect* pRect, int nLeft, int nTop, int nRight, int nBottom, int nPosition) const;
    void DeflateRectByPosition(CRect* pRect, const RECT& rcMargin, int nPosition) const
    {
        DeflateRectByPosition(pRect, rcMargin.left, rcMargin.top, rcMargin.right, rcMargin.bottom, nPosition);
    }
    int GetTextWidth(CDC* pDC, const CString& strCaption, UINT nFormat) const;
    void DrawTextMiddleEllipsis(CDC* pDC, const CString& strCaption, CRect rc, UINT nFormat) const;
    void CompressItems(CXTPTabManager* pManager, int nAvailable);
    void LayoutMultiRow(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    void CalcRowCount(CXTPTabManager* pManager, CDC* pDC, int nWidth);

    CFont* GetFont(BOOL bBold, BOOL bVertical);
    // The font an item is drawn and measured with.
    CFont* GetItemFont(const CXTPTabManagerItem* pItem, BOOL bVertical);

    BOOL m_bHotTracking = FALSE;
    BOOL m_bShowIcons = TRUE;
    BOOL m_bBoldSelected = FALSE;
    BOOL m_bBoldNormal = FALSE;
    BOOL m_bDisableLunaColors = FALSE;
    BOOL m_bUseItemColors = FALSE;
    int m_nClientFrame = 0;  // 0 full frame, 1 strip-side line, 2 none
    BOOL m_bStaticFrame = FALSE;
    CRect m_rcClientMargin{0, 0, 0, 0};
    CRect m_rcControlMargin{0, 0, 0, 0};
    CRect m_rcButtonMargin{0, 0, 0, 0};
    CRect m_rcCaptionIndent{6, 0, 6, 0};
    BOOL m_bInvertGradient = FALSE;
    BOOL m_bFillBackground = TRUE;
    CSize m_szIcon{16, 16};
    BOOL m_bMiddleEllipsis = FALSE;
    BOOL m_bEndEllipsis = TRUE;
    BOOL m_bNoPrefix = TRUE;
    UINT m_nTextFormat = DT_VCENTER;
    BOOL m_bHidePrefix = FALSE;
    BOOL m_bKeepRowOrder = FALSE;
    BOOL m_bJustifyRows = TRUE;
    BOOL m_bShowFocusRect = TRUE;
    BOOL m_bSelectOnDragOver = TRUE;
    int m_nExtraItemLength = 0;
    BOOL m_bSelectOnButtonDown = TRUE;
    BOOL m_bClearTypeText = FALSE;
    BOOL m_bRotateSideIcons = FALSE;
    BOOL m_bClipToHeader = TRUE;
    CSize m_szNavigateButton{14, 15};
    int m_nMinItemLength = 0;  // 0: no bound
    int m_nMaxItemLength = 0;  // 0: no bound
    int m_nFixedItemLength = 70;
    int m_nToolTipMode = xtpTabToolTipTruncatedOnly;
    // Which of the appearance sets' ways of drawing an item (0 to 2) the
    // strip uses; the ribbon's strip draws with 1.
    int m_nDrawVariant = 0;

private:
    void InstallAppearanceSet(CXTPTabAppearanceSet* pAppearanceSet);
    void InstallColorSet(CXTPTabColorSet* pColorSet);
    // The room of the item's own buttons that show (0 when none).
    int GetItemButtonsLength(CXTPTabManagerItem* pItem, BOOL bVertical) const;
    int GetWidestCaption(CXTPTabManager* pManager, CDC* pDC, BOOL bVertical);
    int MeasureCaption(CDC* pDC, const CString& strCaption) const;
    void DrawCaptionHorizontal(CDC* pDC, CXTPTabManagerItem* pItem, CRect rc, BOOL bHasIcon, CSize szIcon);
    void DrawCaptionVertical(CDC* pDC, CXTPTabManagerItem* pItem, CRect rc, BOOL bHasIcon, CSize szIcon);
    void PlaceItems(CXTPTabManager* pManager, const CRect& rcControl);

    std::unique_ptr<CXTPTabAppearanceSet> m_pAppearanceSet;
    std::unique_ptr<CXTPTabColorSet> m_pColorSet;
    std::vector<CXTPTabManager*> m_arrClients;
    int m_nAppearance = 0;
    int m_nColorStyle = 1;
    int m_nPosition = 0;
    int m_nLayout = 0;
    CFont m_fontNormal;
    CFont m_fontBold;
    CFont m_fontVertical;
    CFont m_fontVerticalBold;
    BOOL m_bUseSystemFont = TRUE;
    int m_nNextTintIndex = 0;
};
