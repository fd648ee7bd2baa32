#pragma once

#include "CObject.h"
#include "CRect.h"

#include <commctrl.h>

class CBitmap;

// Holds one common-controls image list and destroys it with itself.
class CImageList : public CObject
{
    DECLARE_DYNAMIC(CImageList)

public:
    CImageList() = default;
    ~CImageList() override;

    // A temporary wrapper (see CHandleMap); null for a null handle.
    static CImageList* FromHandle(HIMAGELIST hImageList);

    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: implicit by design
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    // Each returns the index of the first image added, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon) { return Replace(-1, hIcon); }
    // nImage -1 appends the icon.
    int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    // A new icon the caller destroys, or null.
    HICON ExtractIcon(int nImage) const { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }

    HIMAGELIST m_hImageList = nullptr;
};
