#pragma once

#include "CArray.h"
#include "CString.h"

#include <list>

// One line of a settings section: "key = value ; extra ; ...".
struct CXTPSyntaxEditIniEntry
{
    CString m_strKey;
    CString m_strValue;
    CString m_strExtra;
};
typedef std::list<CXTPSyntaxEditIniEntry> CXTPSyntaxEditIniEntryList;

// Reads settings and theme files. Under Windows through the system's
// private-profile functions; elsewhere by a reader that keeps their rules
// (sections in brackets, blank lines and lines starting with ';' skipped,
// each line trimmed).
class CXTPSyntaxEditIniReader
{
public:
    virtual ~CXTPSyntaxEditIniReader() = default;

    // Appends every non-empty section name; returns the number appended.
    int GetSectionNames(CArray<CString>& arNames, LPCTSTR lpszFile);
    // Adds one entry per non-empty line at the front of the list; returns
    // the number added.
    int ReadSection(CXTPSyntaxEditIniEntryList& entries, LPCTSTR lpszFile, LPCTSTR lpszSection);

    // Key: the text before the first '='; value: the text up to the second
    // '=', cut at a ';' whose following text up to the next ';' is the extra.
    static void SplitEntry(CXTPSyntaxEditIniEntry& entry, const CString& strLine);
    static const CXTPSyntaxEditIniEntry* FindIniEntryByKey(const CXTPSyntaxEditIniEntryList& entries, LPCTSTR lpszKey);
    static const CXTPSyntaxEditIniEntry* FindIniEntryByValue(const CXTPSyntaxEditIniEntryList& entries,
                                                             LPCTSTR lpszValue);
};
