#pragma once

#include "CDC.h"
#include "CRect.h"
#include "CString.h"
#include "CWnd.h"
#include "XTPSyntaxEditProfile.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Helpers of the tests of the editor's pop-up list, dialogs and option
// pages: a profile in memory that keeps texts, the message pump with the
// framework's pre-translation, real input through SendInput and pictures
// of the screen.

// A profile kept in memory: numbers and texts by "section\entry". Every
// write is counted, so a test sees a second write of the same key.
class CTextMemoryProfile : public CXTPSyntaxEditProfile
{
public:
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) override;
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) override;
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) override;
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) override;

    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
    int m_nWrites = 0;
    int m_nReads = 0;
};

// Dispatches every waiting message, offering each to the PreTranslateMessage
// of the objects from its window up to the given window first, as the
// framework's loop does;
// returns once the queue stayed empty for a few turns.
void PumpMessages(std::initializer_list<CWnd*> preTranslators = {});
void SetPreTranslators(std::vector<CWnd*> windows);

// Keys through SendInput, each pumped before the next.
void SendKey(WORD vk, bool bUp);
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {});
// Letters, digits and the characters VkKeyScan knows, shift included.
void TypeText(const char* pszText);
// A left click (or a double click) at a screen point.
void ClickAt(CPoint ptScreen, bool bDouble = false);

// A picture of a part of the screen.
class CScreenPicture
{
public:
    explicit CScreenPicture(const CRect& rcScreen);
    // What the function draws into a memory bitmap of that size (no other
    // window on the display can cover it).
    CScreenPicture(int cx, int cy, const std::function<void(CDC*)>& draw);
    COLORREF Pixel(int x, int y) const;  // relative to the rectangle
    bool WritePng(const std::string& path) const;
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx = 0, m_cy = 0;
    std::vector<COLORREF> m_pixels;
};

// The window's rectangle on screen.
CRect WindowScreenRect(HWND hWnd);
