#pragma once

#include "CWnd.h"

#include <commctrl.h>

class CBitmap;

// The frame's rebar window (child id 0xE804 by default): bands that each hold
// one child window.
class CReBar : public CWnd
{
public:
    static constexpr UINT kDefaultId = 0xE804;

    BOOL Create(CWnd* pParent, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, UINT nID = kDefaultId);
    // Appends a band holding pBar at its current size; FALSE when the rebar
    // refuses it.
    BOOL AddBar(CWnd* pBar, LPCTSTR lpszText = nullptr, CBitmap* pBitmap = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    int GetBandCount() const;
};
