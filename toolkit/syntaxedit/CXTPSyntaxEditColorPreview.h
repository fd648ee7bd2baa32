#pragma once

#include "CStatic.h"
#include "CXTPColorTable.h"

// A static control that shows its text in a chosen text colour on a chosen
// background inside a two-pixel frame, as a sample of a colour choice;
// disabled it shows gray text on the button face.
class CXTPSyntaxEditColorPreview : public CStatic
{
    DECLARE_DYNAMIC(CXTPSyntaxEditColorPreview)

public:
    CXTPSyntaxEditColorPreview();

    void SetTextColor(COLORREF clr);
    void SetBackColor(COLORREF clr);
    COLORREF GetTextColor() const { return m_clrText; }
    COLORREF GetBackColor() const { return m_clrBack; }

protected:
    // void OnPaint()
    void OnPaint();
    // void OnNcPaint()
    void OnNcPaint();
    // void OnSysColorChange()
    void OnSysColorChange();
    // void OnEnable(BOOL)
    void OnEnable(BOOL bEnable);

    DECLARE_MESSAGE_MAP()

private:
    void ReadStandardColors();
    void RedrawAll();

    CXTPColorValue m_clrBack;
    CXTPColorValue m_clrText;
    CXTPColorValue m_clrBorder;
};
