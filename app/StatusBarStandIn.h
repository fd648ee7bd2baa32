#pragma once

#include "CControlBar.h"

// The frame's status bar over the system's status control, with the two
// operations the frame uses: Create and SetIndicators. A stand-in for the
// toolkit's status bar until the toolkit has it.
class CStatusBarStandIn : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBarStandIn)

public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // One pane per id, its text the string of the id (the message pane's
    // idle text for ID_SEPARATOR); FALSE when a string is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetPaneCount() const { return m_nPanes; }
    CString GetPaneText(int nIndex) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

private:
    int m_nPanes = 0;
};
