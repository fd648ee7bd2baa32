#pragma once

#include "CView.h"


// A view whose window is a child dialog made from a template: its controls
// are the view's content, and the dialog keys (Tab, arrows) move between them.
class CFormView : public CView
{
    DECLARE_DYNAMIC(CFormView)

public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, LPVOID lpParam = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

    // The dialog's creation: nothing of a plain view's (no context comes with it).
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDraw(CDC*) override {}

    UINT m_nIDTemplate;

    DECLARE_MESSAGE_MAP()
};
