#pragma once

#include "CRect.h"

// One picture of an icon state: an icon (colour and mask) or a 32-bit
// bitmap with alpha, never both, with a premultiplied copy of the bitmap
// made on demand for blending. An image that owns its handles destroys them;
// the wrapping constructors own nothing.
class CXTPStateImage
{
public:
    CXTPStateImage() = default;
    CXTPStateImage(HICON hIcon) : m_hIcon(hIcon) {}  // NOLINT: implicit by design
    explicit CXTPStateImage(HBITMAP hAlphaBitmap) : m_hBitmap(hAlphaBitmap) {}
    // Wraps the other's handles without owning them.
    CXTPStateImage(const CXTPStateImage& other) : m_hIcon(other.m_hIcon), m_hBitmap(other.m_hBitmap) {}
    CXTPStateImage& operator=(const CXTPStateImage&) = delete;
    ~CXTPStateImage() { Clear(); }

    // Free what the image held and take ownership of the handle.
    void AdoptIcon(HICON hIcon);
    void AdoptBitmap(HBITMAP hBitmap);
    // Frees what it held and takes owned copies of the other's handles.
    void CopyFrom(const CXTPStateImage& other);
    // Frees what it held and takes the other's handles and their ownership;
    // the other is left empty.
    void TakeFrom(CXTPStateImage& other);
    void Clear();

    BOOL IsEmpty() const { return !m_hIcon && !m_hBitmap; }
    BOOL IsAlpha() const { return m_hBitmap != nullptr; }
    BOOL OwnsHandles() const { return m_bOwns; }
    HICON GetIcon() const { return m_hIcon; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    // Null when it cannot be made.
    HBITMAP GetPremultipliedBitmap();
    // The icon's size, else the bitmap's, else 0 x 0.
    CSize GetSize() const;

private:
    HICON m_hIcon = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hPremultiplied = nullptr;
    BOOL m_bOwns = FALSE;
};
