/*
 * Implements the plain push button on top of CXTPControl. It sets its type code, reads an old
 * per-button style entry during property exchange, and decides when to execute according to the
 * bar it sits in. In customise mode a click starts a drag instead. On a toolbar a click runs the
 * press-tracking loop; in a popup bar execution waits for OnLButtonUp.
 */
#include "CXTPControlButton.h"

#include "CArchive.h"

#include "CXTPCommandBar.h"
#include "CXTPPropExchange.h"

IMPLEMENT_SERIAL(CXTPControlButton, CXTPControl, VERSIONABLE_SCHEMA | 23)

CXTPControlButton::CXTPControlButton()
{
    m_controlType = xtpControlButton;
}

void CXTPControlButton::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControl::DoPropExchange(pPX);
    // Only layouts stored with a schema below 18 carry a "Style" entry at this level. It goes
    // through a LONG local because PX_Long takes a LONG reference.
    if (pPX->GetSchema() < 18)
    {
        LONG nStyle = m_nStyle;
        PX_Long(pPX, "Style", nStyle, 0);
        m_nStyle = nStyle;
    }
}

void CXTPControlButton::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControl::Copy(pControl, bRecursive);
}

CXTPControl* CXTPControlButton::Clone(BOOL bRecursive)
{
    return CXTPControl::Clone(bRecursive);
}

// Toolbar buttons execute at the end of a tracked press, menu items on
// release (OnLButtonUp), keyboard activation at once.
void CXTPControlButton::OnClick(BOOL bKeyboard, CPoint pt)
{
    // A disabled button, or one without a bar, ignores the click.
    if (!GetEnabled() || !m_pParent)
        return;
    if (IsCustomizeMode())
    {
        // Before the customise drag starts, the bar gets -1 for both its popuped and its selected
        // index.
        m_pParent->SetPopuped(-1);
        m_pParent->SetSelected(-1);
        StartCustomizeDrag(pt);
        return;
    }
    if (bKeyboard)
    {
        OnExecute();
        return;
    }
    // A popup bar is recognised by its type or by its position. In one, the click does nothing and
    // the release executes.
    if (m_pParent->GetType() != xtpBarTypePopup && m_pParent->GetPosition() != xtpBarPopup)
        TrackPressed();
}

void CXTPControlButton::OnLButtonUp(CPoint)
{
    if (!GetEnabled() || !m_pParent)
        return;
    // Uses the same popup test as OnClick, so each press executes exactly once on one of the two
    // paths.
    if (m_pParent->GetType() == xtpBarTypePopup || m_pParent->GetPosition() == xtpBarPopup)
        OnExecute();
}
