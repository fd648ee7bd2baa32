/*
 * Resolves the hint each time from the own text, else the action's. The hint counts as shown only
 * while the field's raw text equals a non-empty hint, so typed text equal to the hint is treated
 * as the hint. Every read and write goes through the derived control's four accessors.
 */
#include "CXTPEditHint.h"

#include "CXTPControlAction.h"

CString CXTPEditHint::GetEditHint() const
{
    if (!m_strEditHint.IsEmpty())
        return m_strEditHint;
    CXTPControlAction* pAction = GetHintAction();
    return pAction ? pAction->GetEditHint() : CString();
}

BOOL CXTPEditHint::IsHintShown() const
{
    const CString strHint = GetEditHint();
    return !strHint.IsEmpty() && GetFieldRawText() == strHint;
}

CString CXTPEditHint::GetTextNoHint() const
{
    return IsHintShown() ? CString() : GetFieldRawText();
}

void CXTPEditHint::SetTextOrHint(const CString& strText)
{
    SetFieldRawText(strText.IsEmpty() ? GetEditHint() : strText);
}

void CXTPEditHint::ClearShownHint()
{
    if (IsHintShown())
        SetFieldRawText("");
}

void CXTPEditHint::ShowHintWhenEmpty()
{
    const CString strHint = GetEditHint();
    if (!strHint.IsEmpty() && GetFieldRawText().IsEmpty())
        SetFieldRawText(strHint);
}

void CXTPEditHint::SetEditHint(LPCTSTR lpszHint)
{
    // Cleared first, while the old hint still matches the raw text.
    ClearShownHint();
    m_strEditHint = lpszHint ? lpszHint : "";
    if (!IsFieldFocused())
        ShowHintWhenEmpty();
}
