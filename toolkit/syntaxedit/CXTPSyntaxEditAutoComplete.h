#pragma once

#include "CRect.h"
#include "CString.h"

// What the edit control needs of its auto-complete window: showing it under
// the caret with a typed prefix, hiding it, its delimiter string, whether a
// typed text opens it, and the keys it takes while it is visible. The
// window itself implements it; tests give the control a stand-in.
class CXTPSyntaxEditAutoCompleteTarget
{
public:
    virtual ~CXTPSyntaxEditAutoCompleteTarget() = default;

    virtual BOOL IsVisible() const = 0;
    // Screen position of the list's top-left corner.
    virtual void Show(CPoint ptScreen, const CString& strPrefix) = 0;
    virtual void Hide() = 0;
    virtual const CString& GetDelimiters() const = 0;
    virtual BOOL IsOpenTag(const CString& strText) const = 0;
    // A key or character message while visible (WM_KEYDOWN, WM_KEYUP,
    // WM_CHAR, WM_DEADCHAR).
    virtual void OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // TRUE when the screen point lies in the visible window.
    virtual BOOL HitTest(CPoint ptScreen) const = 0;
};
