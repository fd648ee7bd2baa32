/*
 * Wraps a common-controls image list the way the GDI wrappers hold their handles. Create passes
 * the new list to Attach, which refuses null. DeleteImageList, which the destructor also runs,
 * detaches before ImageList_Destroy. FromHandle hands out the permanent object or a temporary
 * wrapper from the thread's handle map.
 */
#include "CImageList.h"

#include "CGdiObject.h"
#include "CHandleMap.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

CImageList* NewTemporaryImageList(HIMAGELIST hImageList)
{
    CImageList* pList = new CImageList;
    // The wrapper takes the handle directly. DeleteTemp detaches it before deletion, so the list
    // itself is not destroyed.
    pList->m_hImageList = hImageList;
    return pList;
}

HBITMAP BitmapHandle(CBitmap* pBitmap)
{
    // A null CBitmap becomes a null handle, so Add(&bmp, nullptr) passes no mask bitmap to the
    // control.
    return pBitmap ? static_cast<HBITMAP>(pBitmap->m_hObject) : nullptr;
}

} // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    return AfxGetHandleMapState()->m_imageLists.FromHandle(hImageList, &NewTemporaryImageList);
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    ASSERT(m_hImageList == nullptr);
    if (!hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, BitmapHandle(pbmImage), BitmapHandle(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, BitmapHandle(pbmImage), crMask);
}
