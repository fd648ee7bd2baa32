#pragma once

#include "CXTPGradientTheme.h"

// Theme 4, the one the application selects: the gradient theme with fixed
// colour sets for the Windows XP schemes (blue, olive, silver), chosen by
// the colour table's current scheme; highlights stay the flat theme's.
class CXTPGradientXPSchemeTheme : public CXTPGradientTheme
{
public:
    CXTPGradientXPSchemeTheme();

    void RefreshMetrics() override;
    int GetWorkspaceTabStyle() override { return 4; }
};
