#pragma once

#include "CRect.h"

class CWnd;

// Rectangles initialised from a window; empty (all 0) when there is no window.

// The client rectangle.
class CXTPWindowClientRect : public CRect
{
public:
    explicit CXTPWindowClientRect(const CWnd* pWnd);
};

// The window rectangle in screen coordinates.
class CXTPWindowScreenRect : public CRect
{
public:
    explicit CXTPWindowScreenRect(const CWnd* pWnd);
    explicit CXTPWindowScreenRect(HWND hWnd);
};

class CXTPBlankRect : public CRect
{
public:
    CXTPBlankRect() = default;
};
