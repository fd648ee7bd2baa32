#pragma once

#include "CComboBox.h"
#include "CString.h"
#include "CWnd.h"

#include <string>

// Reading and setting the controls of the design dialogs.

// The window's text.
inline std::string WindowText(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text.GetString();
}

// The text of the selected entry; empty when there is none. Text typed into
// a drop-down's edit field does not count.
inline std::string SelectedText(const CComboBox& combo)
{
    int index = combo.GetCurSel();
    if (index < 0)
        return {};
    CString text;
    combo.GetLBText(index, text);
    return text.GetString();
}

// Selects the entry of exactly this text (letter case aside); none when there is none.
inline void SelectExact(CComboBox& combo, const char* text)
{
    combo.SetCurSel(combo.FindStringExact(-1, text));
}
