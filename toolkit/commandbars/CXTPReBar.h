#pragma once

#include "CReBar.h"

class CXTPToolBar;

// A rebar that holds toolbars as bands instead of dock bars. A toolbar is
// taken off its dock bar only once its band exists, so a refused band
// leaves the toolbar where and as it was.
class CXTPReBar : public CReBar
{
public:
    // The band style the command bars use for the site frame's rebar.
    static constexpr DWORD kToolBarBandStyle = RBBS_BREAK | RBBS_GRIPPERALWAYS;

    BOOL AddToolBar(CXTPToolBar* pToolBar, DWORD dwBandStyle);
    // The band index holding the toolbar, -1 when none.
    int FindBand(CXTPToolBar* pToolBar) const;
    // RB_DELETEBAND's result, -1 when the toolbar has no band.
    int RemoveToolBar(CXTPToolBar* pToolBar);
};
