#pragma once

#include "CXTPControlButton.h"
#include "CXTPTabClientWnd.h"

class CXTPControlTabWorkspace;

// The strip of a workspace control: its host is the control's command bar
// and it turns with the bar's position.
class CXTPControlTabWorkspaceStrip : public CXTPTabClientWorkspace
{
public:
    explicit CXTPControlTabWorkspaceStrip(CXTPControlTabWorkspace* pControl) : m_pControl(pControl) {}

    CWnd* GetHostWindow() const override;
    void OnLayoutChanged() override;
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    int GetPosition() const override;

private:
    CXTPControlTabWorkspace* m_pControl;
};

// A command-bar control that carries the MDI tabs inside a toolbar. While a
// tab client uses its strip (bound: the strip's owner is the client and the
// client's control workspace is the strip) it lays out, paints and takes the
// mouse as a tab strip; unbound it is a plain button. Binding is the host's
// step: set the strip's owner client and the client's control workspace,
// then let the client synchronise.
class CXTPControlTabWorkspace : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlTabWorkspace)

public:
    CXTPControlTabWorkspace();
    ~CXTPControlTabWorkspace() override;

    CXTPControlTabWorkspaceStrip* GetStrip() { return &m_strip; }
    BOOL IsBound() const;

    CString GetTooltip(LPPOINT pPoint = nullptr, LPRECT lpRectTip = nullptr, INT_PTR* nHit = nullptr) const override;
    void SetRect(CRect rcControl) override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMouseMove(CPoint point) override;
    void OnRemoved() override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

private:
    friend class CXTPControlTabWorkspaceStrip;

    CXTPControlTabWorkspaceStrip m_strip{this};
    BOOL m_bLayoutDirty = FALSE;
};
