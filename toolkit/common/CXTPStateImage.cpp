/*
 * Manages the handles of one state image: adopting, copying and moving them, freeing them
 * according to ownership, and caching a premultiplied copy of the alpha bitmap. Each setter first
 * calls Clear, so a replaced handle is released before the new one is stored.
 */
#include "CXTPStateImage.h"

#include "XTPBitmapFunctions.h"

void CXTPStateImage::AdoptIcon(HICON hIcon)
{
    Clear();
    m_hIcon = hIcon;
    m_bOwns = TRUE;
}

void CXTPStateImage::AdoptBitmap(HBITMAP hBitmap)
{
    Clear();
    m_hBitmap = hBitmap;
    m_bOwns = TRUE;
}

void CXTPStateImage::CopyFrom(const CXTPStateImage& other)
{
    // Without this check, a self-copy would clear the source before reading it.
    if (&other == this)
        return;
    Clear();
    // The copies are owned even when the source only wrapped its handles. An empty source leaves
    // this image empty but marked as owning, which frees nothing.
    if (other.m_hIcon)
        m_hIcon = ::CopyIcon(other.m_hIcon);
    else if (other.m_hBitmap)
        m_hBitmap = CopyAlphaBitmap(other.m_hBitmap);
    m_bOwns = TRUE;
}

void CXTPStateImage::TakeFrom(CXTPStateImage& other)
{
    if (&other == this)
        return;
    Clear();
    m_hIcon = other.m_hIcon;
    m_hBitmap = other.m_hBitmap;
    // The premultiplied cache moves along, so it is not made again.
    m_hPremultiplied = other.m_hPremultiplied;
    m_bOwns = other.m_bOwns;
    other.m_hIcon = nullptr;
    other.m_hBitmap = nullptr;
    other.m_hPremultiplied = nullptr;
    other.m_bOwns = FALSE;
}

void CXTPStateImage::Clear()
{
    if (m_bOwns)
    {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
    }
    // The cache is freed whatever m_bOwns says, because it comes from PremultiplyAlpha rather than
    // from the caller.
    if (m_hPremultiplied)
        ::DeleteObject(m_hPremultiplied);
    m_hIcon = nullptr;
    m_hBitmap = nullptr;
    m_hPremultiplied = nullptr;
    m_bOwns = FALSE;
}

HBITMAP CXTPStateImage::GetPremultipliedBitmap()
{
    // Made on the first request and kept until Clear. An icon image gets null.
    if (!m_hPremultiplied && m_hBitmap)
        m_hPremultiplied = PremultiplyAlpha(m_hBitmap);
    return m_hPremultiplied;
}

CSize CXTPStateImage::GetSize() const
{
    if (m_hIcon)
        return GetIconSize(m_hIcon);
    BITMAP bm = {};
    if (m_hBitmap && ::GetObjectA(m_hBitmap, sizeof(bm), &bm))
        return CSize(bm.bmWidth, bm.bmHeight);
    return CSize();
}
