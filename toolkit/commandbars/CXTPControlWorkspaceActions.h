#pragma once

#include "CXTPControlButton.h"

// The workspace-actions placeholder (id 35002): each time its bar is laid
// out it puts the tab-group commands the frame's tab client enables now (New
// Horizontal, New Vertical, Move to Previous, Move to Next) right after
// itself as temporary buttons, and hides itself while the frame has a tab
// client. The tab client lives with the tab strips, above the command bars:
// it is recognised by its run-time class name and answers through its
// command-UI route.
class CXTPControlWorkspaceActions : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlWorkspaceActions)

public:
    enum
    {
        kSpecialId = 35002
    };

    void PrepareLayout(DWORD dwMode) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};
