#pragma once

#include "CRect.h"

// The widths that a theme writes into an edit or combo control when it
// measures it: the label part before the field and the drop-down button
// part at its right end. The controls place their windows by them.
class CXTPHostedControlMetrics
{
public:
    CXTPHostedControlMetrics() = default;
    virtual ~CXTPHostedControlMetrics() = default;

    int GetLabelWidth() const { return m_nLabelWidth; }
    void SetLabelWidth(int nWidth) { m_nLabelWidth = nWidth; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    void SetButtonWidth(int nWidth) { m_nButtonWidth = nWidth; }

protected:
    int m_nLabelWidth = 0;
    int m_nButtonWidth = 0;
};

class CDC;

// A combo control draws its current text into the field part itself when
// it has no edit window; the themes ask it through this.
class CXTPComboTextPainter
{
public:
    CXTPComboTextPainter() = default;
    virtual ~CXTPComboTextPainter() = default;
    virtual void DrawEditText(CDC* pDC, CRect rc) = 0;
};
