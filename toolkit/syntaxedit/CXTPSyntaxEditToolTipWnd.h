#pragma once

#include "CRect.h"
#include "CString.h"
#include "CWnd.h"

// The small pop-up that shows the hidden text of a collapsed block while
// the mouse rests on its box. The control stores the position (screen
// coordinates) and sets the text; the tip sizes itself to the text within
// the work area of the monitor under the cursor and hides itself after the
// display time.
class CXTPSyntaxEditToolTipWnd : public CWnd
{
public:
    CXTPSyntaxEditToolTipWnd();
    ~CXTPSyntaxEditToolTipWnd() override;

    BOOL Create(CWnd* pOwner);
    void SetTipPosition(CPoint point) { m_ptTip = point; }
    CPoint GetTipPosition() const { return m_ptTip; }
    void SetTipText(const CString& strText);
    const CString& GetTipText() const { return m_strText; }
    void Hide();
    // The size the text is laid out in: work area's right edge - x - 10
    // wide, 20 high (DT_CALCRECT grows it).
    CRect GetLayoutRect() const;

protected:
    // The work area of the monitor under the cursor (screen coordinates).
    virtual CRect GetWorkArea() const;

    // void OnPaint()
    void OnPaint();
    // void OnTimer(UINT_PTR)
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void Layout();

    CString m_strText;
    UINT m_nDisplayTime = 5000;  // ms
    CWnd* m_pOwner = nullptr;
    CPoint m_ptTip;
};
