#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CImageList.h"
#include "CMap.h"
#include "CXTPImageManagerIconSet.h"

class CXTPPropExchange;

// The store of command pictures: a map from command id to icon set.
// Toolbars load their strips into it, controls ask it for the icon of
// their command at the width they draw, and it is saved and loaded through
// the property exchange. It also blends and blits with msimg32's AlphaBlend
// and TransparentBlt, bound at run time, or with software when missing.
class CXTPImageManager : public CCmdTarget
{
public:
    typedef CMap<UINT, UINT, CXTPImageManagerIconSet*, CXTPImageManagerIconSet*> CIconSetMap;

    CXTPImageManager();
    ~CXTPImageManager() override;

    // Stores a copy of the image for the id by state (0 normal, 1 disabled,
    // 2 hot, 3 checked, 4 pressed) at the width of size (the image's own
    // when 0 x 0). Only state 0 makes a set for a new id.
    BOOL AddImage(const CXTPStateImage& image, UINT nID, CSize size = CSize(), int nState = xtpImageNormal);
    // As AddImage, but a normal image is taken instead of copied (the image
    // is left empty): for images made only to be stored.
    BOOL TakeImage(CXTPStateImage& image, UINT nID, CSize size = CSize(), int nState = xtpImageNormal);
    // Image i goes to ids[i] (to i without ids); with ids whose count
    // differs from the list's, a zero id skips an entry without using an image.
    BOOL AddImagesFromImageList(CImageList* pImageList, const UINT* pIDs, int nCount, CSize size = CSize(),
                                int nState = xtpImageNormal);
    // A strip: 32-bit with alpha split into sections, else masked by the
    // mask colour (the top-left pixel for -1).
    BOOL AddImagesFromBitmap(CBitmap* pBitmap, const UINT* pIDs, int nCount, CSize size = CSize(),
                             int nState = xtpImageNormal, BOOL bAlpha = FALSE);
    BOOL AddImagesFromResource(LPCTSTR lpszResource, const UINT* pIDs, int nCount, CSize size = CSize(),
                               int nState = xtpImageNormal);
    BOOL AddImagesFromResourceId(UINT nResource, const UINT* pIDs, int nCount, CSize size = CSize(),
                                 int nState = xtpImageNormal);

    // The id's icon at the width (nearest match), null when there is none.
    CXTPImageManagerIcon* GetImage(UINT nID, int nWidth = 0);
    // A live icon of exactly that width (0 smallest, 1 largest).
    BOOL HasImage(UINT nID, int nWidth);
    CXTPImageManagerIconSet* GetIconSet(UINT nID) const;
    CXTPImageListSource* FindImageListSource(UINT nID) const;
    const CIconSetMap& GetIconSets() const { return m_mapImages; }
    UINT GetHighestID() const { return m_nHighestID; }

    // Drops every generated image: after a change of colours or look.
    void DropDerivedImages();
    void RemoveAll();

    // msimg32's AlphaBlend of a premultiplied source (constant alpha 255).
    BOOL AlphaBlend(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect);
    BOOL TransparentBlt(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect, COLORREF clrTransparent);
    // The software paths, also used where the msimg32 ones are missing.
    BOOL AlphaBlendEmulated(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect);
    BOOL TransparentBltEmulated(HDC hDestDC, const RECT* pDestRect, HDC hSrcDC, const RECT* pSrcRect,
                                COLORREF clrTransparent);

    // The sets in map order: per set its id, the check text
    // "CXTPImageManagerIcons" and its icons (width and icon data). A wrong
    // check text or damaged icon data raises CArchiveException.
    void DoPropExchange(CXTPPropExchange* pPX);
    void DoPropExchangeIconSet(UINT nID, CXTPPropExchange* pPX);
    void Serialize(CArchive& ar) override;

    // Transparent colour of bitmap strips without alpha; -1 takes the
    // strip's top-left pixel.
    COLORREF m_clrMask = static_cast<COLORREF>(-1);
    // 1: icon pictures always drawn mirrored; 2: in right-to-left DCs.
    int m_nMirrorMode = 2;

    // Generation of disabled images: grey = 255 * luminance^brightness,
    // alpha = alpha / alpha factor.
    static double s_dDisabledBrightness;
    static double s_dDisabledAlphaFactor;

private:
    typedef BOOL(WINAPI* PFNALPHABLEND)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    typedef BOOL(WINAPI* PFNTRANSPARENTBLT)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

    BOOL AddImagesFromAlphaStrip(CBitmap* pBitmap, const UINT* pIDs, int nCount, CSize size, int nState);
    // The set the image goes to and the width it is stored at (size or the
    // image's own); a new set is made (and stored) only for the normal
    // state. Null when the image or its size is empty or there is no set.
    CXTPImageManagerIconSet* IconSetForImage(const CXTPStateImage& image, UINT nID, CSize size, int nState,
                                             UINT* pWidth);

    CIconSetMap m_mapImages;
    CArray<CXTPImageListSource*, CXTPImageListSource*> m_arrImageLists;
    UINT m_nHighestID = 0x10AAA;
    HMODULE m_hMsImg32 = nullptr;
    PFNALPHABLEND m_pfnAlphaBlend = nullptr;
    PFNTRANSPARENTBLT m_pfnTransparentBlt = nullptr;
};

CXTPImageManager* GetImageManager();

// Clipboard formats "Vantor ToolBar Image" and "Alpha Bitmap Image",
// registered at start-up.
extern WORD g_cfToolBarImage;
extern WORD g_cfAlphaBitmapImage;
