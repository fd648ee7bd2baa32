#pragma once

#include "CString.h"
#include "FrameworkTypes.h"

// The application profile as the editor's text core sees it. The
// application installs its profile here at start-up; without one, reads
// give their default and writes fail, as without an application object.
class CXTPSyntaxEditProfile
{
public:
    virtual ~CXTPSyntaxEditProfile() = default;
    virtual UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) = 0;
    virtual BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) = 0;
};

// The installed profile, or null. Not owned.
CXTPSyntaxEditProfile* XTPGetSyntaxEditProfile();
void XTPSetSyntaxEditProfile(CXTPSyntaxEditProfile* pProfile);

// The editor's texts by string resource id: the toolkit's resources first
// (Windows), else the built-in English text; empty for an unknown id.
CString XTPSyntaxEditLoadString(UINT nID);

// String resource ids of the undo texts.
enum : UINT
{
    XTP_IDS_EDIT_UNDEFINED = 9714,   // "Undefined command"
    XTP_IDS_EDIT_MULTIPLE = 9715,    // "Multiple operations"
    XTP_IDS_EDIT_DELETE = 9716,      // "Delete: "
    XTP_IDS_EDIT_INSERT = 9717,      // "Insert: "
    XTP_IDS_EDIT_TYPING = 9718,
    XTP_IDS_EDIT_PASTE = 9719,
    XTP_IDS_EDIT_INDENTATION = 9722,
    XTP_IDS_EDIT_DECINDENT = 9723,
    XTP_IDS_EDIT_FORMAT = 9724,
    XTP_IDS_EDIT_REPLACE_ALL = 9727,
    XTP_IDS_EDIT_CHANGE_CASE = 9728,
    XTP_IDS_EDIT_DELETE_BLOCK = 9729
};
