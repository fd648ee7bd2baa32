/*
 * Keeps the one profile the editor reads its options from, reads integers from it within given
 * bounds, and finds the editor's texts by id. The profile pointer is stored and read with no lock
 * and no ownership, so the application keeps the profile alive while it is installed.
 */
#include "XTPSyntaxEditProfile.h"

#ifdef _WIN32
#include "CXTPResourceLoader.h"
#endif

namespace
{
CXTPSyntaxEditProfile* s_pProfile = nullptr;

struct BuiltInText
{
    UINT nID;
    LPCTSTR lpszText;
};

// Fallback English texts, searched front to back; the first entry with the id wins.
const BuiltInText s_builtInTexts[] = {
    {XTP_IDS_EDIT_UNDEFINED, "Undefined command"},
    {XTP_IDS_EDIT_GOTO_PROMPT, "&Line number (1 - %d):"},
    {XTP_IDS_EDIT_MULTIPLE, "Multiple operations"},
    {XTP_IDS_EDIT_DELETE, "Delete: "},
    {XTP_IDS_EDIT_INSERT, "Insert: "},
    {XTP_IDS_EDIT_TYPING, "Typing"},
    {XTP_IDS_EDIT_PASTE, "Paste"},
    {XTP_IDS_EDIT_MOVE, "Move"},
    {XTP_IDS_EDIT_COPY, "Copy"},
    {XTP_IDS_EDIT_INDENTATION, "Indentation"},
    {XTP_IDS_EDIT_DECINDENT, "Decrease Indent"},
    {XTP_IDS_EDIT_FORMAT, "Format"},
    {XTP_IDS_EDIT_REPLACE_ALL, "Replace all"},
    {XTP_IDS_EDIT_CHANGE_CASE, "Change selection case"},
    {XTP_IDS_EDIT_DELETE_BLOCK, "Delete text block"},
    {XTP_IDS_EDIT_MOVE_HERE, "&Move Here"},
    {XTP_IDS_EDIT_COPY_HERE, "&Copy Here"},
    {XTP_IDS_EDIT_CANCEL, "C&ancel"},
    {XTP_IDS_EDIT_REPLACED, "%d match found and replaced!"},
    {XTP_IDS_EDIT_FINISHED, "Finished searching!"},
};
}  // namespace

CXTPSyntaxEditProfile* XTPGetSyntaxEditProfile() { return s_pProfile; }

void XTPSetSyntaxEditProfile(CXTPSyntaxEditProfile* pProfile) { s_pProfile = pProfile; }

int XTPGetSyntaxEditProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault, int nMin, int nMax)
{
    if (!s_pProfile)
        return nDefault;
    const int nValue = static_cast<int>(s_pProfile->GetProfileInt(lpszSection, lpszEntry, nDefault));
    // Values out of range fall back: with nMin 1, nMax 16 and 40 stored, nDefault comes back.
    return nValue >= nMin && nValue <= nMax ? nValue : nDefault;
}

CString XTPSyntaxEditLoadString(UINT nID)
{
    CString strText;
#ifdef _WIN32
    // On Windows a text found by the toolkit's resource loader takes precedence over the table
    // below.
    if (GetResourceLoader()->LoadString(strText, nID))
        return strText;
#endif
    for (const BuiltInText& text : s_builtInTexts)
    {
        if (text.nID == nID)
            return text.lpszText;
    }
    // Still empty here: the id has neither a resource nor a table entry.
    return strText;
}
