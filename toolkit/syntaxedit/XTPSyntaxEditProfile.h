#pragma once

#include "CString.h"
#include "FrameworkTypes.h"

#include <vector>

// The application profile as the editor's text core sees it. The
// application installs its profile here at start-up; without one, reads
// give their default and writes fail, as without an application object.
class CXTPSyntaxEditProfile
{
public:
    virtual ~CXTPSyntaxEditProfile() = default;
    virtual UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) = 0;
    virtual BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) = 0;
    // Binary values (the editor font); FALSE when the entry is missing or
    // the profile keeps no binary values.
    virtual BOOL GetProfileBinary(LPCTSTR, LPCTSTR, std::vector<BYTE>&) { return FALSE; }
    virtual BOOL WriteProfileBinary(LPCTSTR, LPCTSTR, const BYTE*, UINT) { return FALSE; }
    // Texts (the find dialog's histories); the default when missing or the
    // profile keeps no texts.
    virtual CString GetProfileString(LPCTSTR, LPCTSTR, LPCTSTR lpszDefault) { return lpszDefault ? lpszDefault : ""; }
    virtual BOOL WriteProfileString(LPCTSTR, LPCTSTR, LPCTSTR) { return FALSE; }
};

// The installed profile, or null. Not owned.
CXTPSyntaxEditProfile* XTPGetSyntaxEditProfile();
void XTPSetSyntaxEditProfile(CXTPSyntaxEditProfile* pProfile);

// The number of the installed profile's entry when it lies in [nMin, nMax],
// the values the options that write it allow; else (a damaged profile, or
// none) nDefault.
int XTPGetSyntaxEditProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault, int nMin, int nMax);

// The editor's texts by string resource id: the toolkit's resources first
// (Windows), else the built-in English text; empty for an unknown id.
CString XTPSyntaxEditLoadString(UINT nID);

// String resource ids of the editor's texts.
#include "XTPSyntaxEditResourceIds.h"
