#pragma once

#include "CCmdTarget.h"
#include "CXTPSyntaxEditRowCol.h"

#include <vector>

class CXTPSyntaxEditTextStream;

// A block found by the parser as the control sees it: counted (the parser
// thread may drop it while the control still draws with it), with its rows.
class CXTPSyntaxEditScreenBlock : public CCmdTarget
{
public:
    virtual int GetStartRow() const = 0;
    virtual int GetEndRow() const = 0;
};

// What the edit control's drawing asks of the text schema that colours its
// buffer: the coloured runs of a row, a parse of the rows on screen, and
// the blocks that can be collapsed. Parsed blocks are counted references
// (the parser thread may drop them while a control still draws with them);
// a block handed out carries one reference for the caller.
class CXTPSyntaxEditScreenSchema
{
public:
    virtual ~CXTPSyntaxEditScreenSchema() = default;

    // The runs of the row between two byte offsets (from 0), in order;
    // FALSE (and no runs) when the schema has none for it.
    virtual BOOL GetRowColors(CXTPSyntaxEditTextStream* pStream, int nRow, int nFirstOffset, int nLastOffset,
                              const CXTPSyntaxEditColorSet& defaultColors, std::vector<CXTPSyntaxEditTextStyle>& runs,
                              CCmdTarget* pScreenBlock) = 0;
    // Parses the rows for display; the block covering them, or null.
    virtual CCmdTarget* ParseScreen(CXTPSyntaxEditTextStream* pStream, int nFirstRow, int nLastRow) = 0;
    // Parses the whole text at once, without notifications.
    virtual void RunParse(CXTPSyntaxEditTextStream* pStream) = 0;
    // The collapsible blocks that start, end or pass through the row.
    virtual void GetCollapsableBlocks(int nRow, std::vector<CXTPSyntaxEditFoldBlock>& blocks) = 0;
    // Lets go of the blocks kept to find the next rows' blocks fast.
    virtual void ReleaseHints() {}
};
