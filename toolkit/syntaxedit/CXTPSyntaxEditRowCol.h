#pragma once

#include "CXTPColorTable.h"
#include "CString.h"
#include "FrameworkTypes.h"

#include <climits>
#include <cstring>

// A text position: row from 1 (0 or less: no position) and a column whose
// meaning belongs to the user: a 1-based char position in buffer edits and
// undo records, a 1-based display column in the edit control, a 0-based
// character offset in the text stream and the lexer.
class CXTPSyntaxEditRowCol
{
public:
    CXTPSyntaxEditRowCol() = default;
    CXTPSyntaxEditRowCol(int nRow, int nCol) : nLine(nRow), nCol(nCol) {}

    void Clear() { nLine = nCol = 0; }
    BOOL IsSet() const { return nLine > 0; }

    BOOL IsLess(const CXTPSyntaxEditRowCol& other) const
    {
        return nLine < other.nLine || (nLine == other.nLine && nCol < other.nCol);
    }
    BOOL IsEqual(const CXTPSyntaxEditRowCol& other) const { return nLine == other.nLine && nCol == other.nCol; }
    BOOL IsLessOrEqual(const CXTPSyntaxEditRowCol& other) const { return IsLess(other) || IsEqual(other); }
    BOOL IsGreater(const CXTPSyntaxEditRowCol& other) const { return other.IsLess(*this); }
    BOOL IsGreaterOrEqual(const CXTPSyntaxEditRowCol& other) const { return !IsLess(other); }

    bool operator<(const CXTPSyntaxEditRowCol& other) const { return IsLess(other); }
    bool operator==(const CXTPSyntaxEditRowCol& other) const { return IsEqual(other); }
    bool operator!=(const CXTPSyntaxEditRowCol& other) const { return !IsEqual(other); }

    // (row << 12) | (column & 0xFFF), a key for maps of positions; columns
    // above 4095 share keys.
    DWORD GetKey() const
    {
        return (static_cast<DWORD>(nLine) << 12) | (static_cast<DWORD>(nCol) & 0xFFFu);
    }

    // Start values of a range that is then widened by minima and maxima.
    static CXTPSyntaxEditRowCol RangeStartValue() { return {INT_MAX, INT_MAX}; }
    static CXTPSyntaxEditRowCol RangeEndValue() { return {0, 0}; }

    int nLine = 0;
    int nCol = 0;
};

#ifdef _WIN32
typedef LOGFONTA XTP_EDIT_LOGFONT;
#else
// The platform's 60-byte font record, for the portable build.
struct XTP_EDIT_LOGFONT
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[32];
};
#endif
static_assert(sizeof(XTP_EDIT_LOGFONT) == 60, "the font record is 60 bytes");

// The colours of the editor: standard and custom value each, unset (-1)
// until given.
class CXTPSyntaxEditColorSet
{
public:
    void Assign(const CXTPSyntaxEditColorSet& other) { *this = other; }

    CXTPColorValue clrText;
    CXTPColorValue clrBack;
    CXTPColorValue clrHiliteText;
    CXTPColorValue clrHiliteBack;
    CXTPColorValue clrInactiveHiliteText;
    CXTPColorValue clrInactiveHiliteBack;
    CXTPColorValue clrLineNumberText;
    CXTPColorValue clrLineNumberBack;
};

// The look of a coloured run of a row: its first character offset and the
// offset one past its last, its colours, and a font override whose fields
// hold 255 (and an empty face name) where the style overrides nothing.
class CXTPSyntaxEditTextStyle
{
public:
    CXTPSyntaxEditTextStyle()
    {
        std::memset(&lf, 0, sizeof(lf));
        lf.lfHeight = lf.lfWidth = lf.lfEscapement = lf.lfOrientation = lf.lfWeight = 255;
        lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = lf.lfCharSet = 255;
        lf.lfOutPrecision = lf.lfClipPrecision = lf.lfQuality = lf.lfPitchAndFamily = 255;
    }
    void Copy(const CXTPSyntaxEditTextStyle& other)
    {
        nStart = other.nStart;
        nEnd = other.nEnd;
        colors.Assign(other.colors);
        std::memcpy(&lf, &other.lf, sizeof(lf));
    }

    int nStart = 0;
    int nEnd = 0;
    CXTPSyntaxEditColorSet colors;
    XTP_EDIT_LOGFONT lf;
};

// A block that can be collapsed, and the text shown in its place meanwhile.
class CXTPSyntaxEditFoldBlock
{
public:
    void Copy(const CXTPSyntaxEditFoldBlock& other)
    {
        nStartRow = other.nStartRow;
        nStartCol = other.nStartCol;
        nEndRow = other.nEndRow;
        nEndCol = other.nEndCol;
        strCollapsedText = other.strCollapsedText;
    }

    int nStartRow = 0;
    int nStartCol = 0;
    int nEndRow = 0;
    int nEndCol = 0;
    CString strCollapsedText;
};
