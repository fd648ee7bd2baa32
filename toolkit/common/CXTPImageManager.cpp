/*
 * Keeps a map from command id to icon sets, filled from image lists, bitmap strips, resources and
 * archives, and finds images by id and width, falling back to image-list sources for ids without a
 * set. The loading paths converge: a resource becomes a bitmap, a plain bitmap becomes a masked
 * image list whose icons are extracted, and an alpha bitmap is split into parts. Each image
 * reaches a set through TakeImage or AddImage, and only the normal state creates a set. AlphaBlend
 * and TransparentBlt use msimg32 when present and suitable, otherwise software versions on memory
 * DCs.
 */
#include "CXTPImageManager.h"

#include "CException.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPPropExchangeArchive.h"
#include "XTPBitmapFunctions.h"
#include "XTPImagePixels.h"

#include <algorithm>
#include <memory>
#include <vector>

double CXTPImageManager::s_dDisabledBrightness = 0.5;
double CXTPImageManager::s_dDisabledAlphaFactor = 1.0;

// Registered during static initialisation; the same name gets the same format id in every process,
// and such ids lie in 0xC000–0xFFFF, so the WORD cast keeps them whole.
WORD g_cfToolBarImage = static_cast<WORD>(::RegisterClipboardFormatA("Vantor ToolBar Image"));
WORD g_cfAlphaBitmapImage = static_cast<WORD>(::RegisterClipboardFormatA("Alpha Bitmap Image"));

namespace {

// Written into each stored icon set and compared on load, where a mismatch makes loading throw
// badClass.
const char kCheckSum[] = "CXTPImageManagerIcons";

template <class FN>
FN ProcAddress(HMODULE hModule, LPCSTR lpszName)
{
    // Returns null when the library did not load or has no such name, so callers only need to test
    // the pointer.
    return hModule ? reinterpret_cast<FN>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, lpszName))) : nullptr;
}

// Walks the entries of an id list whose count may differ from the number
// of images: then a zero id skips an entry without using an image. With
// bStopAtLastImage the walk ends when the images are used up; otherwise
// take reports the missing image.
template <class TAKE>
BOOL ForEachEntry(const UINT* pIDs, int nCount, int nImages, bool bStopAtLastImage, TAKE take)
{
    int nImage = 0;
    for (int i = 0; i < nCount && (!bStopAtLastImage || nImage < nImages); ++i)
    {
        // Example: ids {1, 0, 2} with nCount 3 and nImages 2 give image 0 to id 1, skip the 0
        // entry and give image 1 to id 2. When nCount equals nImages, a zero id is kept and uses
        // an image.
        if (pIDs && nCount != nImages && pIDs[i] == 0)
            continue;
        // Without an id list, each entry's index serves as its id.
        if (!take(nImage++, pIDs ? pIDs[i] : static_cast<UINT>(i)))
            return FALSE;
    }
    return TRUE;
}

// A 32-bit DIB section selected into a memory DC with layout 0.
struct PixelBuffer
{
    CDC dc;
    CBitmap bitmap;
    BYTE* pBits = nullptr;
    HGDIOBJ hOld = nullptr;

    // On any failure hOld stays null and IsValid reports false, so the destructor has nothing to
    // deselect.
    PixelBuffer(int cx, int cy)
    {
        if (!dc.CreateCompatibleDC(nullptr) ||
            !bitmap.Attach(Create32BitDIBSection(nullptr, cx, cy, reinterpret_cast<void**>(&pBits))))
            return;
        // Layout 0 means blits into this DC are not mirrored, so pBits holds pixels in their
        // unmirrored order.
        SetDCLayout(dc.m_hDC, 0);
        hOld = ::SelectObject(dc.m_hDC, bitmap.m_hObject);
    }
    ~PixelBuffer()
    {
        if (hOld)
            ::SelectObject(dc.m_hDC, hOld);
    }
    bool IsValid() const { return hOld && pBits; }
};

} // namespace

CXTPImageManager::CXTPImageManager()
{
    // Sets the hash-table size before any insertion, as CMap needs.
    m_mapImages.InitHashTable(127);
    // Both function pointers stay null when msimg32 is missing, which sends AlphaBlend and
    // TransparentBlt to their software versions.
    m_hMsImg32 = ::LoadLibraryA("msimg32.dll");
    m_pfnAlphaBlend = ProcAddress<PFNALPHABLEND>(m_hMsImg32, "AlphaBlend");
    m_pfnTransparentBlt = ProcAddress<PFNTRANSPARENTBLT>(m_hMsImg32, "TransparentBlt");
}

CXTPImageManager::~CXTPImageManager()
{
    // RemoveAll releases the sets and deletes the image-list sources before the library handle is
    // freed.
    RemoveAll();
    if (m_hMsImg32)
        ::FreeLibrary(m_hMsImg32);
}

CXTPImageManagerIconSet* CXTPImageManager::IconSetForImage(const CXTPStateImage& image, UINT nID, CSize size,
                                                           int nState, UINT* pWidth)
{
    // Returns null for an empty image, or when a 0×0 size is requested and the image reports no
    // size either; a 0×0 request otherwise takes the image's own size.
    if (image.IsEmpty())
        return nullptr;
    if (size.cx == 0 && size.cy == 0)
        size = image.GetSize();
    if (size.cx == 0 && size.cy == 0)
        return nullptr;
    *pWidth = static_cast<UINT>(size.cx);
    CXTPImageManagerIconSet* pIconSet = GetIconSet(nID);
    // A missing set is created only for the normal state, so hot, checked and other states can
    // only be added to an id that already has one.
    if (!pIconSet && nState == xtpImageNormal)
    {
        pIconSet = new CXTPImageManagerIconSet(nID, this);
        m_mapImages.SetAt(nID, pIconSet);
    }
    return pIconSet;
}

BOOL CXTPImageManager::TakeImage(CXTPStateImage& image, UINT nID, CSize size, int nState)
{
    // Only the normal state moves the image into its set; other states copy it through AddImage.
    if (nState != xtpImageNormal)
        return AddImage(image, nID, size, nState);
    UINT nWidth = 0;
    CXTPImageManagerIconSet* pIconSet = IconSetForImage(image, nID, size, nState, &nWidth);
    if (!pIconSet)
        return FALSE;
    pIconSet->TakeNormalIcon(image, nWidth);
    return TRUE;
}

BOOL CXTPImageManager::AddImage(const CXTPStateImage& image, UINT nID, CSize size, int nState)
{
    UINT nWidth = 0;
    CXTPImageManagerIconSet* pIconSet = IconSetForImage(image, nID, size, nState, &nWidth);
    if (!pIconSet)
        return FALSE;
    switch (nState)
    {
    case xtpImageNormal: pIconSet->SetNormalIcon(image, nWidth); break;
    case xtpImageDisabled: pIconSet->SetDisabledIcon(image, nWidth); break;
    case xtpImageHot: pIconSet->SetHotIcon(image, nWidth); break;
    case xtpImageChecked: pIconSet->SetCheckedIcon(image, nWidth); break;
    case xtpImagePressed: pIconSet->SetPressedIcon(image, nWidth); break;
    default: break;
    }
    return TRUE;
}

BOOL CXTPImageManager::AddImagesFromImageList(CImageList* pImageList, const UINT* pIDs, int nCount, CSize size,
                                              int nState)
{
    if (!pImageList || !pImageList->GetSafeHandle())
        return FALSE;
    int nImages = pImageList->GetImageCount();
    // With no count and no ids, every image in the list is used.
    if (nCount == 0 && !pIDs)
        nCount = nImages;
    // A 0×0 size takes the size of the first image's rectangle.
    if (size.cx == 0 && size.cy == 0 && nImages > 0)
    {
        IMAGEINFO info = {};
        pImageList->GetImageInfo(0, &info);
        size = CRect(info.rcImage).Size();
    }
    // An icon that cannot be extracted, for example for an entry past the end of the list, stops
    // the walk with FALSE. Icons already taken stay in the manager.
    return ForEachEntry(pIDs, nCount, nImages, false, [&](int nImage, UINT nID) {
        CXTPStateImage icon;
        icon.AdoptIcon(pImageList->ExtractIcon(nImage));
        if (icon.IsEmpty())
            return FALSE;
        TakeImage(icon, nID, size, nState);
        return TRUE;
    });
}

BOOL CXTPImageManager::AddImagesFromBitmap(CBitmap* pBitmap, const UINT* pIDs, int nCount, CSize size, int nState,
                                           BOOL bAlpha)
{
    BITMAP bm = {};
    if (!pBitmap || !pBitmap->GetBitmap(&bm))
        return FALSE;
    // Example: a 160×16 strip with nCount 10 gives a 16×16 size; with a 16×16 size and nCount 0,
    // the count becomes 160 / 16 = 10.
    if (size.cx == 0 && size.cy == 0 && nCount > 0)
        size = CSize(bm.bmWidth / nCount, bm.bmHeight);
    // A zero width cannot be resolved, as when both size and count are zero, and it would divide
    // by zero below.
    if (size.cx == 0)
        return FALSE;
    if (nCount == 0)
        nCount = bm.bmWidth / size.cx;
    if (bAlpha)
        return AddImagesFromAlphaStrip(pBitmap, pIDs, nCount, size, nState);

    CImageList list;
    // The list grows one image at a time; list.Add cuts the strip into images size.cx wide.
    if (!list.Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, 0, 1))
        return FALSE;
    // -1 means no mask colour is set, and the top-left pixel then marks transparency.
    COLORREF clrMask = m_clrMask != static_cast<COLORREF>(-1) ? m_clrMask : GetBitmapPixel(pBitmap, 0, 0);
    list.Add(pBitmap, clrMask);
    return AddImagesFromImageList(&list, pIDs, nCount, size, nState);
}

BOOL CXTPImageManager::AddImagesFromAlphaStrip(CBitmap* pBitmap, const UINT* pIDs, int nCount, CSize size, int nState)
{
    BITMAP bm = {};
    pBitmap->GetBitmap(&bm);
    // The strip must split into whole parts: a 100-wide strip at 16 per image fails, because 100 %
    // 16 = 4.
    if (bm.bmWidth % size.cx != 0)
        return FALSE;
    int nParts = bm.bmWidth / size.cx;
    std::vector<HBITMAP> parts(static_cast<size_t>(nParts));
    if (!SplitAlphaBitmap(*pBitmap, nParts, parts.data()))
        return FALSE;
    // Stops when the parts run out, so extra ids are ignored. Each part goes through AddImage,
    // every part handle is deleted afterwards, and the result is TRUE whatever AddImage returned.
    ForEachEntry(pIDs, nCount, nParts, true, [&](int nImage, UINT nID) {
        CXTPStateImage image(parts[static_cast<size_t>(nImage)]);
        AddImage(image, nID, size, nState);
        return TRUE;
    });
    for (HBITMAP hPart : parts)
        ::DeleteObject(hPart);
    return TRUE;
}

BOOL CXTPImageManager::AddImagesFromResource(LPCTSTR lpszResource, const UINT* pIDs, int nCount, CSize size,
                                             int nState)
{
    BOOL bAlpha = FALSE;
    CBitmap bitmap;
    // bAlpha, set by the loader, picks the alpha-strip path in AddImagesFromBitmap.
    if (!bitmap.Attach(LoadBitmapOrPng(lpszResource, &bAlpha)))
        return FALSE;
    return AddImagesFromBitmap(&bitmap, pIDs, nCount, size, nState, bAlpha);
}

BOOL CXTPImageManager::AddImagesFromResourceId(UINT nResource, const UINT* pIDs, int nCount, CSize size, int nState)
{
    return AddImagesFromResource(MAKEINTRESOURCEA(nResource), pIDs, nCount, size, nState);
}

CXTPImageManagerIconSet* CXTPImageManager::GetIconSet(UINT nID) const
{
    CXTPImageManagerIconSet* pIconSet = nullptr;
    return m_mapImages.Lookup(nID, pIconSet) ? pIconSet : nullptr;
}

CXTPImageListSource* CXTPImageManager::FindImageListSource(UINT nID) const
{
    for (INT_PTR i = 0; i < m_arrImageLists.GetSize(); ++i)
    {
        // The first source in array order whose Covers accepts the id wins.
        if (m_arrImageLists[i]->Covers(nID))
            return m_arrImageLists[i];
    }
    return nullptr;
}

CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT nID, int nWidth)
{
    // A set for the id takes precedence over any image-list source, even when that set has no icon
    // of the requested width.
    if (CXTPImageManagerIconSet* pIconSet = GetIconSet(nID))
        return pIconSet->GetIcon(static_cast<UINT>(nWidth), TRUE);
    if (CXTPImageListSource* pSource = FindImageListSource(nID))
        return pSource->GetIcon(nID);
    return nullptr;
}

BOOL CXTPImageManager::HasImage(UINT nID, int nWidth)
{
    if (CXTPImageManagerIconSet* pIconSet = GetIconSet(nID))
    {
        CXTPImageManagerIcon* pIcon = pIconSet->GetIcon(static_cast<UINT>(nWidth), FALSE);
        // An icon marked as removed counts as absent.
        return pIcon && !pIcon->IsRemoved();
    }
    if (CXTPImageListSource* pSource = FindImageListSource(nID))
        return nWidth == 0 || nWidth == pSource->GetIconWidth();
    return FALSE;
}

void CXTPImageManager::DropDerivedImages()
{
    POSITION pos = m_mapImages.GetStartPosition();
    while (pos)
    {
        UINT nID;
        CXTPImageManagerIconSet* pIconSet;
        m_mapImages.GetNextAssoc(pos, nID, pIconSet);
        // Every set and source stays registered: each set gets RefreshIcons and each source is
        // emptied with RemoveAll.
        pIconSet->RefreshIcons();
    }
    for (INT_PTR i = 0; i < m_arrImageLists.GetSize(); ++i)
        m_arrImageLists[i]->RemoveAll();
}

void CXTPImageManager::RemoveAll()
{
    POSITION pos = m_mapImages.GetStartPosition();
    while (pos)
    {
        UINT nID;
        CXTPImageManagerIconSet* pIconSet;
        m_mapImages.GetNextAssoc(pos, nID, pIconSet);
        // Sets are released rather than deleted, so a set still referenced elsewhere outlives this
        // call; image-list sources are owned outright and deleted.
        pIconSet->InternalRelease();
    }
    m_mapImages.RemoveAll();
    for (INT_PTR i = 0; i < m_arrImageLists.GetSize(); ++i)
        delete m_arrImageLists[i];
    m_arrImageLists.RemoveAll();
}

BOOL CXTPImageManager::AlphaBlend(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect)
{
    CXTPOSVersionInfo* pVersion = GetOSVersionInfo();
    // The software blend is used when msimg32 lacks AlphaBlend, when the destination has a
    // non-zero layout on Win9x, or when a system older than Windows 2000 gets a source origin
    // other than 0,0.
    bool bEmulate = !m_pfnAlphaBlend || (GetDCLayout(hDestDC) != 0 && pVersion->IsWin9x()) ||
                    (!pVersion->IsWin2KOrLater() && (pSrcRect->left != 0 || pSrcRect->top != 0));
    if (bEmulate)
        return AlphaBlendEmulated(hDestDC, pDestRect, hSrcDC, pSrcRect);
    // Constant alpha 255 with AC_SRC_ALPHA blends by each source pixel's own alpha, and AlphaBlend
    // expects that alpha already multiplied into the colour channels.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const CRect rcDest(*pDestRect), rcSrc(*pSrcRect);
    return m_pfnAlphaBlend(hDestDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), hSrcDC, rcSrc.left,
                           rcSrc.top, rcSrc.Width(), rcSrc.Height(), blend);
}

BOOL CXTPImageManager::AlphaBlendEmulated(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect)
{
    const CRect rcDest(*pDestRect), rcSrc(*pSrcRect);
    int cx = rcDest.Width(), cy = rcDest.Height();
    // An empty or inverted destination draws nothing and fails.
    if (cx <= 0 || cy <= 0)
        return FALSE;
    // Both buffers are the size of the destination: the source is scaled into one, and the
    // destination's current pixels are copied into the other.
    PixelBuffer source(cx, cy), dest(cx, cy);
    if (!source.IsValid() || !dest.IsValid())
        return FALSE;

    // An unstretched copy keeps the alpha byte; a stretch averages pixels.
    if (rcSrc.Size() == rcDest.Size())
        ::BitBlt(source.dc.m_hDC, 0, 0, cx, cy, hSrcDC, rcSrc.left, rcSrc.top, SRCCOPY);
    else
    {
        ::SetStretchBltMode(source.dc.m_hDC, HALFTONE);
        ::StretchBlt(source.dc.m_hDC, 0, 0, cx, cy, hSrcDC, rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(),
                     SRCCOPY);
    }
    ::BitBlt(dest.dc.m_hDC, 0, 0, cx, cy, hDestDC, rcDest.left, rcDest.top, SRCCOPY);
    ::GdiFlush();

    // GdiFlush above finishes the blits, so pBits holds their pixels. A source DC with a non-zero
    // layout has its buffer passed through XTPMirrorRows before blending, and a destination with
    // one gets NOMIRRORBITMAP on the final blit, which stops GDI from mirroring the buffer as it
    // is copied back.
    DWORD dwDestLayout = GetDCLayout(hDestDC);
    if (GetDCLayout(hSrcDC) != 0)
        XTPMirrorRows(source.pBits, cx, cy);
    // Blends cx × cy pixels, for example 16 × 16 = 256, into the dest buffer, which the last blit
    // copies back.
    XTPAlphaBlendPixels(dest.pBits, source.pBits, static_cast<size_t>(cx) * cy);
    return ::BitBlt(hDestDC, rcDest.left, rcDest.top, cx, cy, dest.dc.m_hDC, 0, 0,
                    SRCCOPY | (dwDestLayout != 0 ? NOMIRRORBITMAP : 0));
}

BOOL CXTPImageManager::TransparentBlt(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect,
                                      COLORREF clrTransparent)
{
    // Falls back to the masked software version when msimg32 lacks TransparentBlt or the system is
    // older than Windows 2000.
    if (!m_pfnTransparentBlt || !GetOSVersionInfo()->IsWin2KOrLater())
        return TransparentBltEmulated(hDestDC, pDestRect, hSrcDC, pSrcRect, clrTransparent);
    const CRect rcDest(*pDestRect), rcSrc(*pSrcRect);
    return m_pfnTransparentBlt(hDestDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), hSrcDC, rcSrc.left,
                               rcSrc.top, rcSrc.Width(), rcSrc.Height(), clrTransparent);
}

BOOL CXTPImageManager::TransparentBltEmulated(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect,
                                              COLORREF clrTransparent)
{
    const CRect rcDest(*pDestRect), rcSrc(*pSrcRect);
    // The copy and the mask are the size of the source; only the final blits stretch to the
    // destination.
    int cx = rcSrc.Width(), cy = rcSrc.Height();
    CDC dcCopy, dcMask;
    CBitmap bmCopy, bmMask;
    if (!dcCopy.CreateCompatibleDC(nullptr) || !dcMask.CreateCompatibleDC(nullptr) ||
        !bmCopy.Attach(::CreateCompatibleBitmap(hDestDC, cx, cy)) || !bmMask.CreateBitmap(cx, cy, 1, 1, nullptr))
        return FALSE;
    HGDIOBJ hOldCopy = ::SelectObject(dcCopy.m_hDC, bmCopy.m_hObject);
    HGDIOBJ hOldMask = ::SelectObject(dcMask.m_hDC, bmMask.m_hObject);

    ::BitBlt(dcCopy.m_hDC, 0, 0, cx, cy, hSrcDC, rcSrc.left, rcSrc.top, SRCCOPY);
    // The mask is white where the copy has the transparent colour.
    ::SetBkColor(dcCopy.m_hDC, clrTransparent);
    ::BitBlt(dcMask.m_hDC, 0, 0, cx, cy, dcCopy.m_hDC, 0, 0, SRCCOPY);
    // Turns copy pixels of the transparent colour black: with a black background and white text,
    // the mask's white bits are drawn as black and its black bits as white, then ANDed in. A black
    // key is already black, so the step is skipped.
    if (clrTransparent != 0)
    {
        ::SetBkColor(dcCopy.m_hDC, RGB(0, 0, 0));
        ::SetTextColor(dcCopy.m_hDC, RGB(0xFF, 0xFF, 0xFF));
        ::BitBlt(dcCopy.m_hDC, 0, 0, cx, cy, dcMask.m_hDC, 0, 0, SRCAND);
    }
    ::SetBkColor(hDestDC, RGB(0xFF, 0xFF, 0xFF));
    ::SetTextColor(hDestDC, RGB(0, 0, 0));
    // With a white background and black text, the mask ANDs the destination to black under opaque
    // pixels and leaves it as it is under transparent ones; ORing the copy then fills only the
    // opaque pixels.
    if (rcDest.Size() == rcSrc.Size())
    {
        ::BitBlt(hDestDC, rcDest.left, rcDest.top, cx, cy, dcMask.m_hDC, 0, 0, SRCAND);
        ::BitBlt(hDestDC, rcDest.left, rcDest.top, cx, cy, dcCopy.m_hDC, 0, 0, SRCPAINT);
    }
    else
    {
        ::StretchBlt(hDestDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), dcMask.m_hDC, 0, 0, cx, cy,
                     SRCAND);
        ::StretchBlt(hDestDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), dcCopy.m_hDC, 0, 0, cx, cy,
                     SRCPAINT);
    }
    ::SelectObject(dcCopy.m_hDC, hOldCopy);
    ::SelectObject(dcMask.m_hDC, hOldMask);
    return TRUE;
}

void CXTPImageManager::DoPropExchange(CXTPPropExchange* pPX)
{
    // One enumerated section per icon set, each holding its Id and the set's icons.
    std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("IconSet"));
    if (pPX->IsStoring())
    {
        POSITION posSection = pEnumerator->GetPosition(static_cast<DWORD>(m_mapImages.GetCount()));
        POSITION pos = m_mapImages.GetStartPosition();
        // Stops early if the enumerator yields fewer sections than there are sets.
        while (pos && posSection)
        {
            UINT nID;
            CXTPImageManagerIconSet* pIconSet;
            m_mapImages.GetNextAssoc(pos, nID, pIconSet);
            CXTPPropExchangeSection section(pEnumerator->GetNext(posSection));
            LONG nStoredID = static_cast<LONG>(nID);
            PX_Long(section, "Id", nStoredID);
            DoPropExchangeIconSet(nID, section);
        }
        return;
    }
    // Loading replaces everything, image-list sources included, before the stored sets are
    // rebuilt.
    RemoveAll();
    POSITION posSection = pEnumerator->GetPosition();
    while (posSection)
    {
        CXTPPropExchangeSection section(pEnumerator->GetNext(posSection));
        LONG nID = 0;
        PX_Long(section, "Id", nID);
        DoPropExchangeIconSet(static_cast<UINT>(nID), section);
    }
}

void CXTPImageManager::DoPropExchangeIconSet(UINT nID, CXTPPropExchange* pPX)
{
    // Tracks the largest id seen, whether storing or loading.
    m_nHighestID = std::max(m_nHighestID, nID);
    CString strCheckSum = kCheckSum;
    // Storing writes the constant; loading reads it, falling back to the constant when the section
    // has none.
    PX_String(pPX, "CheckSum", strCheckSum, kCheckSum);
    if (pPX->IsLoading() && strCheckSum != kCheckSum)
        AfxThrowArchiveException(CArchiveException::badClass);

    CXTPImageManagerIconSet* pIconSet = GetIconSet(nID);
    std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("Icon"));
    if (pPX->IsStoring())
    {
        std::vector<std::pair<UINT, CXTPImageManagerIcon*>> icons;
        // A missing set stores zero icons.
        POSITION pos = pIconSet ? pIconSet->GetIcons().GetStartPosition() : nullptr;
        while (pos)
        {
            UINT nWidth;
            CXTPImageManagerIcon* pIcon;
            pIconSet->GetIcons().GetNextAssoc(pos, nWidth, pIcon);
            // Removed icons are left out, so the count given to the enumerator matches the number
            // of sections written.
            if (!pIcon->IsRemoved())
                icons.emplace_back(nWidth, pIcon);
        }
        POSITION posSection = pEnumerator->GetPosition(static_cast<DWORD>(icons.size()));
        for (auto& icon : icons)
        {
            CXTPPropExchangeSection section(pEnumerator->GetNext(posSection));
            LONG nWidth = static_cast<LONG>(icon.first);
            PX_Long(section, "Width", nWidth);
            PX_Serialize(section, "Data", icon.second);
        }
        return;
    }

    // An existing set is emptied rather than replaced, so pointers to the set itself stay valid.
    if (pIconSet)
        pIconSet->RemoveAll();
    else
    {
        pIconSet = new CXTPImageManagerIconSet(nID, this);
        m_mapImages.SetAt(nID, pIconSet);
    }
    POSITION posSection = pEnumerator->GetPosition();
    while (posSection)
    {
        CXTPPropExchangeSection section(pEnumerator->GetNext(posSection));
        // The width defaults to 16 when the section has none.
        LONG nWidth = 16;
        PX_Long(section, "Width", nWidth, 16);
        auto pIcon = new CXTPImageManagerIcon(nID, nWidth, 15, pIconSet);
        pIconSet->SetIcon(static_cast<UINT>(nWidth), pIcon);
        // Icon data that cannot be read leaves the stream at an unknown
        // position: nothing after it can be trusted.
        if (!PX_Serialize(section, "Data", pIcon))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
}

void CXTPImageManager::Serialize(CArchive& ar)
{
    // Wraps the archive so that archive serialisation shares DoPropExchange's layout.
    CXTPPropExchangeArchive px(ar);
    DoPropExchange(&px);
}

CXTPImageManager* GetImageManager()
{
    // A function-local static, built on the first call and destroyed at process exit.
    static CXTPImageManager s_imageManager;
    return &s_imageManager;
}
