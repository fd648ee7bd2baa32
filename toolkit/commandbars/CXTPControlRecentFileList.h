#pragma once

#include "CXTPControlButton.h"

class CRecentFileList;

// The caption of a generated list item: every '&' of the text doubled (a
// double-byte character is copied whole) and the number put in front: none
// for 0, "&1 text" to "&9 text", "1&0 text", then "11 text" and up.
CString FormatNumberedCaption(LPCTSTR lpszText, int nNumber);

// The recent-file placeholder of a menu (ids 35003 and 0xE110): each time
// its bar is laid out it puts one temporary button per recent file right
// after itself and hides itself; with an empty list it shows itself
// disabled; in customize mode it shows itself alone.
class CXTPControlRecentFileList : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlRecentFileList)

public:
    CXTPControlRecentFileList() = default;

    void PrepareLayout(DWORD dwMode) override;
    BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

    // The application's recent-file list, or null.
    virtual CRecentFileList* GetRecentFileList() const;
    // The command id of the first file.
    virtual int GetFirstID() const { return 0xE110; }
};
