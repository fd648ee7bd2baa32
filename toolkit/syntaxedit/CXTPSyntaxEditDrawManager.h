#pragma once

#include "CGdiObject.h"
#include "CImageList.h"
#include "CXTPSyntaxEditRowCol.h"

#include <vector>

class CDC;
class CXTPSyntaxEditCollapsedBlock;
class CXTPSyntaxEditCtrl;

// Fold state of a row, as DrawFoldGlyph draws it.
enum XTPSyntaxEditFoldFlags
{
    xtpEditFoldCollapsedStart = 0x01,
    xtpEditFoldOpenStart = 0x02,
    xtpEditFoldEnd = 0x04,
    xtpEditFoldInside = 0x10,
    xtpEditFoldGoesOn = 0x20
};

// Glyphs of the mark strip (bitmap 9700).
enum XTPSyntaxEditGlyph
{
    xtpEditGlyphBookmark = 0,
    xtpEditGlyphBookmarkOnCaretRow = 1,
    xtpEditGlyphBreakpoint = 2
};

// The process-wide fonts, colours, cursors and mark glyphs of the editor,
// and the drawing of one screen line of an edit control: its margin, line
// number, fold glyph and text. The font and the colours are settings of
// the profile's "Settings" section.
class CXTPSyntaxEditDrawManager
{
public:
    CXTPSyntaxEditDrawManager();
    virtual ~CXTPSyntaxEditDrawManager();
    CXTPSyntaxEditDrawManager(const CXTPSyntaxEditDrawManager&) = delete;
    CXTPSyntaxEditDrawManager& operator=(const CXTPSyntaxEditDrawManager&) = delete;

    // Colour defaults from the system, overrides from the profile, the
    // "LogFont" value, the margin pen.
    virtual void LoadSettings();
    // (Re)builds the glyph list from bitmap 9700 (empty when it is missing).
    virtual void LoadGlyphs();
    virtual CImageList* GetGlyphImageList() { return &m_ilGlyphs; }

    // FALSE without a font record, when a font cannot be made or the write fails.
    BOOL SetFont(const LOGFONTA* pLogFont, BOOL bSave = FALSE);
    // Replaces the text font only (printing).
    void SetPrintFont(const LOGFONTA* pLogFont);
    BOOL SetColorText(COLORREF clr, BOOL bSave = FALSE);
    BOOL SetColorBack(COLORREF clr, BOOL bSave = FALSE);
    BOOL SetColorHiliteText(COLORREF clr, BOOL bSave = FALSE);
    BOOL SetColorHiliteBack(COLORREF clr, BOOL bSave = FALSE);

    CFont* GetTextFont() { return &m_fontText; }
    CFont* GetLineNumberFont() { return &m_fontLineNumber; }
    CFont* GetStatusFont() { return &m_fontStatus; }
    const LOGFONTA& GetLogFont() const { return m_lf; }
    HCURSOR GetNumbersCursor() const { return m_hCurNumbers; }
    HCURSOR GetDragMoveCursor() const { return m_hCurDragMove; }
    HCURSOR GetDragCopyCursor() const { return m_hCurDragCopy; }
    HCURSOR GetNoCursor() const { return m_hCurNo; }
    HCURSOR GetIBeamCursor() const { return m_hCurIBeam; }
    HCURSOR GetArrowCursor() const { return m_hCurArrow; }
    CPen* GetMarginPen() { return &m_penMargin; }

    // The eight colours (default and override each), also the default text
    // style of the schema.
    const CXTPSyntaxEditColorSet& GetColors() const { return m_colors; }
    COLORREF GetColorText() const { return m_colors.clrText; }
    COLORREF GetColorBack() const { return m_colors.clrBack; }
    COLORREF GetColorHiliteText() const { return m_colors.clrHiliteText; }
    COLORREF GetColorHiliteBack() const { return m_colors.clrHiliteBack; }
    COLORREF GetColorInactiveHiliteText() const { return m_colors.clrInactiveHiliteText; }
    COLORREF GetColorInactiveHiliteBack() const { return m_colors.clrInactiveHiliteBack; }
    COLORREF GetColorLineNumberText() const { return m_colors.clrLineNumberText; }
    COLORREF GetColorLineNumberBack() const { return m_colors.clrLineNumberBack; }

    // One screen line of a control; see the control's Draw.
    void DrawMargin(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, int nLine, int nRow);
    // The number of character cells the text moves right when printing, else 0.
    int DrawLineNumber(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, int nLine, int nRow);
    void DrawFoldGlyph(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, int nLine, int nFlags);
    void DrawRowText(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText, int y, int nRow, int nCellOffset);
    // The boxes of the collapsed rows on screen: the collapsed text in
    // COLOR_BTNSHADOW on the back colour, outlined in COLOR_BTNSHADOW.
    void DrawCollapsedBoxes(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC);
    // Decimal digits of n (1 for n below 10, also for 0): the line-number
    // column's cells.
    static int DigitCount(int n);
    // The text a collapsed block shows in its box.
    static CString CollapsedText(const CXTPSyntaxEditCollapsedBlock* pRecord);

private:
    struct RunColors
    {
        COLORREF clrText, clrBack, clrSelText, clrSelBack;
    };

    BOOL WriteColor(LPCTSTR lpszKey, COLORREF clr, BOOL bSave);
    RunColors ChooseRunColors(CXTPSyntaxEditCtrl* pCtrl, const CXTPSyntaxEditTextStyle& style, int nRow) const;
    // Draws bytes [nFrom, nTo) of the row starting at display column nColumn;
    // the result is the width in columns.
    int DrawTextRun(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText, int nFrom, int nTo, int nColumn, int y,
                    COLORREF clrText, COLORREF clrBack, const CXTPSyntaxEditTextStyle& style);

    CFont m_fontText;
    CFont m_fontLineNumber;
    CFont m_fontStatus;
    LOGFONTA m_lf{};
    HCURSOR m_hCurNumbers = nullptr;
    HCURSOR m_hCurDragMove = nullptr;
    HCURSOR m_hCurDragCopy = nullptr;
    HCURSOR m_hCurNo = nullptr;
    HCURSOR m_hCurIBeam = nullptr;
    HCURSOR m_hCurArrow = nullptr;
    CImageList m_ilGlyphs;
    CPen m_penMargin;
    // Every other row of pixels: the line-number column's dotted edge, drawn
    // in one fill with the DC's text and background colours.
    CBrush m_brushDots;
    CXTPSyntaxEditColorSet m_colors;
    std::vector<CXTPSyntaxEditTextStyle> m_runs;  // scratch of DrawRowText
    std::vector<INT> m_advances;  // scratch of DrawTextRun: one cell per character
};

// The process-wide draw manager, made on the first call.
CXTPSyntaxEditDrawManager* GetSyntaxEditDrawManager();
