/*
 * Builds, draws and serializes the state images of one command picture at one width. The getters
 * fall back along a chain: checked and pressed go to hot, hot goes to normal, and disabled goes to
 * the user's image or to one generated on request. The faded, shadow and auto-disabled images are
 * derived through TransformImage from the normal or hot image. Every setter clears them so that
 * they are rebuilt from the new source. Drawing goes through the image-list source, through
 * DrawIconEx or an alpha pass for icons, or through AlphaBlendBitmap for premultiplied bitmaps,
 * and Serialize writes each state image as two DIB records.
 */
#include "CXTPImageManagerIcon.h"

#include "CArchive.h"
#include "CImageList.h"
#include "CXTPColorTable.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIconSet.h"
#include "XTPBitmapFunctions.h"
#include "XTPImagePixels.h"

#include <functional>

namespace {

// Serialize writes this schema. On load, checked images are read only when the schema is above 7
// and pressed images only when it is above 16, so schema 23 writes and reads both.
const UINT kCurrentSchema = 23;

// The transform gets 32-bit pixels (4 bytes each), a mask with the same pixel count (null for
// alpha bitmaps), and the pixel count.
typedef std::function<void(BYTE* pBits, const BYTE* pMask, size_t nPixels)> PixelTransform;

// A transformed copy of the source into target. An alpha bitmap changes
// everywhere; an icon only where its mask is black. What cannot be read
// leaves the target a plain copy.
void TransformImage(const CXTPStateImage& source, CXTPStateImage& target, const PixelTransform& transform)
{
    // Copying first means every early return below leaves the target as a plain copy of the
    // source.
    target.CopyFrom(source);
    std::vector<BYTE> bits;
    CSize size;
    if (source.IsAlpha())
    {
        if (!GetBitmapBits32(source.GetBitmap(), bits, size))
            return;
        // The product is taken in size_t; for example, a 16 x 16 bitmap gives 256 pixels, which is
        // 1024 bytes.
        transform(bits.data(), nullptr, static_cast<size_t>(size.cx) * size.cy);
        if (HBITMAP hBitmap = CreateBitmapFromPixels32(bits, size))
            target.AdoptBitmap(hBitmap);
        return;
    }

    ICONINFO info = {};
    if (!source.GetIcon() || !::GetIconInfo(source.GetIcon(), &info))
        return;
    std::vector<BYTE> mask;
    CSize sizeMask;
    // The transform runs only when the mask reads back at the colour bitmap's size; an icon
    // without a colour bitmap stays a plain copy.
    if (info.hbmColor && ReadBitmapPixels32(info.hbmColor, bits, size) &&
        ReadBitmapPixels32(info.hbmMask, mask, sizeMask) && sizeMask == size)
    {
        transform(bits.data(), mask.data(), static_cast<size_t>(size.cx) * size.cy);
        if (HBITMAP hColor = CreateBitmapFromPixels32(bits, size))
        {
            // The new icon pairs the source's mask with the transformed colour. CreateIconIndirect
            // copies the bitmaps, so hColor and the mask are deleted afterwards.
            ICONINFO made = {TRUE, 0, 0, info.hbmMask, hColor};
            if (HICON hIcon = ::CreateIconIndirect(&made))
                target.AdoptIcon(hIcon);
            ::DeleteObject(hColor);
        }
    }
    // The bitmaps that GetIconInfo returns belong to the caller, so they are deleted on every path
    // once it succeeds.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

} // namespace

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CXTPImageManagerIconSet* pIconSet)
    : m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight), m_pIconSet(pIconSet)
{
}

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CXTPImageListSource* pImageList)
    : m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight), m_pImageList(pImageList)
{
}

CXTPStateImage& CXTPImageManagerIcon::GetHotImage()
{
    return m_imgHot.IsEmpty() ? m_imgNormal : m_imgHot;
}

CXTPStateImage& CXTPImageManagerIcon::GetCheckedImage()
{
    // Without a checked image, the hot image is used, which itself falls back to normal.
    return m_imgChecked.IsEmpty() ? GetHotImage() : m_imgChecked;
}

CXTPStateImage& CXTPImageManagerIcon::GetPressedImage()
{
    return m_imgPressed.IsEmpty() ? GetHotImage() : m_imgPressed;
}

CXTPStateImage& CXTPImageManagerIcon::GetDisabledImage(BOOL bCreate)
{
    // A user-supplied disabled image wins; with bCreate FALSE the generated image returned may be
    // empty.
    if (!m_imgDisabled.IsEmpty())
        return m_imgDisabled;
    if (m_imgDisabledAuto.IsEmpty() && bCreate)
        CreateDisabledImage();
    return m_imgDisabledAuto;
}

CXTPStateImage& CXTPImageManagerIcon::GetFadedImage()
{
    // The faded and shadow images are built on first request and rebuilt after ClearDerivedImages
    // empties them.
    if (m_imgFaded.IsEmpty())
        CreateFadedImage();
    return m_imgFaded;
}

CXTPStateImage& CXTPImageManagerIcon::GetShadowImage()
{
    if (m_imgShadow.IsEmpty())
        CreateShadowImage();
    return m_imgShadow;
}

CXTPStateImage& CXTPImageManagerIcon::GetImage(int nState)
{
    switch (nState)
    {
    // Only this state generates an image when asked; the others just fall back.
    case xtpImageDisabled:
        return GetDisabledImage(TRUE);
    case xtpImageHot:
        return GetHotImage();
    case xtpImageChecked:
        return GetCheckedImage();
    case xtpImagePressed:
        return GetPressedImage();
    default:
        return m_imgNormal;
    }
}

void CXTPImageManagerIcon::SetNormalImage(const CXTPStateImage& image)
{
    // The copy is handed to TakeNormalImage, so both setters share one path.
    CXTPStateImage copy;
    copy.CopyFrom(image);
    TakeNormalImage(copy);
}

void CXTPImageManagerIcon::TakeNormalImage(CXTPStateImage& image)
{
    // Every state image and derived image was made for the old picture, so all are emptied.
    Clear(TRUE);
    m_imgNormal.TakeFrom(image);
    // The size follows the image: a 24 x 24 image makes an icon 24 high even if it was created 15
    // high.
    CSize size = m_imgNormal.GetSize();
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    // The icon is marked live again, so the set's RefreshIcons keeps it while it releases removed
    // icons and clears the derived images of the live ones.
    m_bRemoved = FALSE;
    if (m_pIconSet)
        m_pIconSet->RefreshIcons();
}

void CXTPImageManagerIcon::SetHotImage(const CXTPStateImage& image)
{
    // The derived images may come from this image, so they are emptied and rebuilt on the next
    // request.
    ClearDerivedImages();
    m_imgHot.CopyFrom(image);
}

void CXTPImageManagerIcon::SetCheckedImage(const CXTPStateImage& image)
{
    ClearDerivedImages();
    m_imgChecked.CopyFrom(image);
}

void CXTPImageManagerIcon::SetPressedImage(const CXTPStateImage& image)
{
    ClearDerivedImages();
    m_imgPressed.CopyFrom(image);
}

void CXTPImageManagerIcon::SetDisabledImage(const CXTPStateImage& image)
{
    ClearDerivedImages();
    m_imgDisabled.CopyFrom(image);
}

void CXTPImageManagerIcon::ClearDerivedImages()
{
    m_imgFaded.Clear();
    m_imgShadow.Clear();
    m_imgDisabledAuto.Clear();
}

void CXTPImageManagerIcon::Clear(BOOL bNormalToo)
{
    if (bNormalToo)
        m_imgNormal.Clear();
    m_imgHot.Clear();
    m_imgChecked.Clear();
    m_imgPressed.Clear();
    m_imgDisabled.Clear();
    ClearDerivedImages();
}

void CXTPImageManagerIcon::CreateFadedImage()
{
    // On a low-colour display, a non-alpha icon is copied rather than faded.
    if (!m_imgNormal.IsAlpha() && IsLowColorDisplay())
    {
        m_imgFaded.CopyFrom(m_imgNormal);
        return;
    }
    TransformImage(m_imgNormal, m_imgFaded, [](BYTE* pBits, const BYTE* pMask, size_t nPixels) {
        XTPFadePixels(pBits, pMask, nPixels);
    });
}

void CXTPImageManagerIcon::CreateShadowImage()
{
    // The colour is taken at three quarters per channel (truncated); for example, (200, 100, 40)
    // gives (150, 75, 30).
    COLORREF clr = GetColorTable()->GetColor(31);
    COLORREF clrShadow = RGB(GetRValue(clr) * 0.75, GetGValue(clr) * 0.75, GetBValue(clr) * 0.75);
    // The shadow follows the hot image when one is set, otherwise the normal image.
    const CXTPStateImage& source = m_imgHot.IsEmpty() ? m_imgNormal : m_imgHot;
    TransformImage(source, m_imgShadow, [clrShadow](BYTE* pBits, const BYTE* pMask, size_t nPixels) {
        XTPShadowPixels(pBits, pMask, nPixels, clrShadow);
    });
}

void CXTPImageManagerIcon::CreateDisabledImage(COLORREF clrLight, COLORREF clrDark)
{
    // An existing generated image is kept, so new colours take effect only after
    // ClearDerivedImages.
    if (!m_imgDisabledAuto.IsEmpty())
        return;
    TransformImage(m_imgNormal, m_imgDisabledAuto, [clrLight, clrDark](BYTE* pBits, const BYTE* pMask, size_t nPixels) {
        XTPDisabledPixels(pBits, pMask, nPixels, clrLight, clrDark, CXTPImageManager::s_dDisabledBrightness,
                          CXTPImageManager::s_dDisabledAlphaFactor);
    });
}

CXTPImageManager* CXTPImageManagerIcon::GetImageManager() const
{
    // The global manager is used when there is no set or the set has no manager.
    return m_pIconSet && m_pIconSet->GetImageManager() ? m_pIconSet->GetImageManager() : ::GetImageManager();
}

void CXTPImageManagerIcon::Draw(CDC* pDC, int x, int y, CXTPStateImage& image, UINT cx, UINT cy)
{
    if (cx == 0)
        cx = static_cast<UINT>(m_nWidth);
    // The height scales from the width; for example, a 16 x 12 icon drawn with cx 32 gets cy 32 *
    // 12 / 16 = 24. A zero-width icon gets 0.
    if (cy == 0)
        cy = m_nWidth ? cx * static_cast<UINT>(m_nHeight) / static_cast<UINT>(m_nWidth) : 0;
    int nWidth = static_cast<int>(cx), nHeight = static_cast<int>(cy);

    if (m_pImageList)
    {
        // An image-list source draws entry m_nID minus the list's first id and ignores the image
        // argument.
        ImageList_DrawEx(m_pImageList->GetImageList(), static_cast<int>(m_nID - m_pImageList->GetFirstID()),
                         pDC->m_hDC, x, y, nWidth, nHeight, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        return;
    }
    if (image.IsEmpty())
        return;

    if (image.GetIcon())
    {
        int nMirror = GetImageManager()->m_nMirrorMode;
        // Mode 1 always mirrors; mode 2 mirrors only in right-to-left DCs. Mirroring moves x to
        // the right edge and negates the width.
        if (nMirror == 1 || (nMirror == 2 && CXTPDrawKit::IsDCRightToLeft(pDC)))
        {
            x += nWidth;
            nWidth = -nWidth;
        }
        if (m_bDrawThroughAlpha)
            DrawIconAlpha(pDC, x, y, image.GetIcon(), nWidth, nHeight);
        else
            ::DrawIconEx(pDC->m_hDC, x, y, image.GetIcon(), nWidth, nHeight, 0, nullptr, DI_NORMAL);
        return;
    }

    HBITMAP hPremultiplied = image.GetPremultipliedBitmap();
    if (!hPremultiplied)
        return;
    int nSrcY = 0, nSrcHeight = m_nHeight;
    // Clipping happens only at natural height; for example, height 16 at y -4 draws source rows 4
    // to 15 as 12 rows at y 0, and y -16 or less draws nothing.
    if (y < 0 && nHeight == m_nHeight)
    {
        // Rows above the DC's top are cut off.
        if (-y >= m_nHeight)
            return;
        nSrcY = -y;
        nSrcHeight = m_nHeight + y;
        nHeight = nSrcHeight;
        y = 0;
    }
    AlphaBlendBitmap(pDC, hPremultiplied, x, y, nWidth, nHeight, 0, nSrcY, m_nWidth, nSrcHeight);
}

void CXTPImageManagerIcon::DrawIconAlpha(CDC* pDC, int x, int y, HICON hIcon, int cx, int cy)
{
    // A negative cx means mirrored; for example, x 40 with cx -16 gives a blend rectangle from 24
    // to 40.
    int nWidth = cx < 0 ? -cx : cx;
    int nLeft = cx < 0 ? x + cx : x;
    if (nWidth == 0 || cy <= 0)
        return;
    BYTE* pBits = nullptr;
    CBitmap bitmap;
    if (!bitmap.Attach(Create32BitDIBSection(nullptr, nWidth, cy, reinterpret_cast<void**>(&pBits))) || !pBits)
        return;
    size_t nPixels = static_cast<size_t>(nWidth) * cy;
    const COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);
    {
        CXTPBitmapSelectDC dc(pDC, &bitmap);
        // The icon is drawn over magenta into the 32-bit section; when mirrored, it starts at the
        // right edge with a negative width.
        dc.FillSolidRect(0, 0, nWidth, cy, kMagenta);
        ::DrawIconEx(dc.m_hDC, cx < 0 ? -cx : 0, 0, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    }
    ::GdiFlush();
    // What the icon left magenta is transparent, the rest opaque.
    for (size_t i = 0; i < nPixels; ++i)
    {
        BYTE* p = pBits + i * 4;
        // The bytes are in BGRA order; magenta pixels become all zero (transparent and
        // premultiplied), and every other pixel gets alpha 255.
        bool bMagenta = p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF;
        if (bMagenta)
            p[0] = p[1] = p[2] = p[3] = 0;
        else
            p[3] = 0xFF;
    }
    CXTPBitmapSelectDC dcSource(pDC, &bitmap);
    // The blend goes through the manager's AlphaBlend into the same rectangle whether or not the
    // image is mirrored.
    GetImageManager()->AlphaBlend(pDC->m_hDC, CRect(nLeft, y, nLeft + nWidth, y + cy), dcSource.m_hDC,
                                  CRect(0, 0, nWidth, cy));
}

void CXTPImageManagerIcon::DrawMonochrome(CDC* pDC, CPoint pt, CSize size, CXTPStateImage& image, COLORREF clr)
{
    // Alpha bitmaps and images without an icon draw nothing.
    if (image.IsAlpha() || !image.GetIcon())
        return;
    int cx = size.cx ? size.cx : m_nWidth;
    int cy = size.cy ? size.cy : (m_nWidth ? cx * m_nHeight / m_nWidth : 0);
    CBitmap bitmap;
    if (cx <= 0 || cy <= 0 || !bitmap.Attach(::CreateCompatibleBitmap(pDC->m_hDC, cx, cy)))
        return;
    {
        CXTPBitmapSelectDC dc(pDC, &bitmap);
        // On a white background, DrawState with DSS_MONO paints the bitmap's shape in the brush
        // colour.
        dc.FillSolidRect(0, 0, cx, cy, RGB(0xFF, 0xFF, 0xFF));
        ::DrawIconEx(dc.m_hDC, 0, 0, image.GetIcon(), cx, cy, 0, nullptr, DI_NORMAL);
    }
    CBrush brush(clr);
    pDC->DrawState(pt, CSize(cx, cy), bitmap, DSS_MONO, brush);
}

void CXTPImageManagerIcon::Serialize(CArchive& ar)
{
    // When storing, the current schema is used; when loading, the archive's schema replaces it.
    UINT nSchema = kCurrentSchema;
    if (ar.IsStoring())
        ar << static_cast<LONG>(m_nHeight) << static_cast<DWORD>(nSchema);
    else
    {
        LONG nHeight = 0;
        DWORD dwSchema = 0;
        ar >> nHeight >> dwSchema;
        m_nHeight = nHeight;
        nSchema = dwSchema;
    }
    // The store and load orders must match: normal, disabled, hot, then checked and pressed
    // depending on the schema.
    SerializeImage(ar, m_imgNormal);
    SerializeImage(ar, m_imgDisabled);
    SerializeImage(ar, m_imgHot);
    if (nSchema > 7)
        SerializeImage(ar, m_imgChecked);
    if (nSchema > 16)
        SerializeImage(ar, m_imgPressed);
}

void CXTPImageManagerIcon::SerializeImage(CArchive& ar, CXTPStateImage& image)
{
    if (ar.IsStoring())
        StoreImage(ar, image);
    else
        LoadImage(ar, image);
}

void CXTPImageManagerIcon::StoreImage(CArchive& ar, const CXTPStateImage& image)
{
    // An alpha bitmap and an empty record; an icon's colour and mask; an
    // empty image, or an icon that cannot be read, two empty records.
    XTPDibRecord first, second;
    if (image.IsAlpha())
        first = GetDIBData(image.GetBitmap());
    else if (image.GetIcon())
    {
        ICONINFO info = {};
        if (::GetIconInfo(image.GetIcon(), &info))
        {
            if (info.hbmColor)
            {
                first = GetDIBData(info.hbmColor);
                second = GetDIBData(info.hbmMask);
                ::DeleteObject(info.hbmColor);
            }
            ::DeleteObject(info.hbmMask);
        }
        // An icon whose colour or mask could not be read becomes two empty records, so it loads as
        // an empty image.
        if (first.IsEmpty() || second.IsEmpty())
            first = second = XTPDibRecord();
    }
    XTPWriteDibRecord(ar, first);
    XTPWriteDibRecord(ar, second);
}

void CXTPImageManagerIcon::LoadImage(CArchive& ar, CXTPStateImage& image)
{
    // Both records are read before any early return, which keeps the archive aligned for the next
    // image.
    XTPDibRecord first = XTPReadDibRecord(ar);
    XTPDibRecord second = XTPReadDibRecord(ar);
    image.Clear();
    CBitmap bmColor, bmMask;
    // An unreadable first record leaves the image empty; a first record alone becomes an alpha
    // bitmap.
    if (!bmColor.Attach(CreateBitmapFromDIBData(first)))
        return;
    if (!bmMask.Attach(CreateBitmapFromDIBData(second)))
    {
        image.AdoptBitmap(static_cast<HBITMAP>(bmColor.Detach()));
        return;
    }
    // An icon comes back through an image list, without alpha.
    BITMAP bm = {};
    bmColor.GetBitmap(&bm);
    CImageList list;
    // The icon is rebuilt from a 24-bit colour bitmap and its mask; Add returns index 0 for the
    // first image.
    if (list.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 1) && list.Add(&bmColor, &bmMask) == 0)
    {
        if (HICON hIcon = list.ExtractIcon(0))
            image.AdoptIcon(hIcon);
    }
}
