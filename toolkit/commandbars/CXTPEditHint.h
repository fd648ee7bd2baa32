#pragma once

#include "CString.h"

class CXTPControlAction;

// The grey hint of a hosted field (the combo box's and the edit control's):
// while the field is empty and unfocused its text is the hint, which never
// counts as the field's text. The control gives access to the field's raw
// text (the hint included), its action and its focus.
class CXTPEditHint
{
public:
    CXTPEditHint() = default;
    virtual ~CXTPEditHint() = default;

    // The own hint, else the action's, else empty.
    CString GetEditHint() const;
    // A shown old hint is cleared; an empty unfocused field shows the new one.
    void SetEditHint(LPCTSTR lpszHint);
    // The field's text is a non-empty hint.
    BOOL IsHintShown() const;

protected:
    // The raw text without the hint ("" while the hint is shown).
    CString GetTextNoHint() const;
    // The text, or the hint when the text is empty, as the raw text.
    void SetTextOrHint(const CString& strText);
    // A shown hint is emptied (focus gained, the action's hint changing).
    void ClearShownHint();
    // An empty field shows the hint (focus lost, the action's hint changed).
    void ShowHintWhenEmpty();

    virtual CString GetFieldRawText() const = 0;
    virtual void SetFieldRawText(const CString& strText) = 0;
    virtual CXTPControlAction* GetHintAction() const = 0;
    virtual BOOL IsFieldFocused() const = 0;

    CString m_strEditHint;
};
