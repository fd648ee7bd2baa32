#pragma once

#include "CXTPControlButton.h"

// A menu placeholder that expands, each time its bar is laid out, into the
// tab-group commands the frame's tab client enables now (New Horizontal,
// New Vertical, Move to Previous, Move to Next), inserted right after it as
// temporary buttons. It hides itself while the frame has a tab client.
class CXTPControlWorkspaceActions : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlWorkspaceActions)

public:
    enum
    {
        kSpecialId = 35002
    };

    void PrepareLayout(DWORD dwMode) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

    // The text with every "&" doubled (a double-byte character kept whole),
    // prefixed by its number: none for 0, "&n " for 1-9, "1&0 " for 10,
    // "n " above.
    static CString FormatNumberedCaption(const CString& strText, int nNumber);
};
