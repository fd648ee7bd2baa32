#pragma once

#include "CCmdTarget.h"
#include "CDC.h"
#include "CXTPStateImage.h"

class CXTPImageListSource;
class CXTPImageManager;
class CXTPImageManagerIconSet;

// Image states of the image manager.
enum XTPImageState
{
    xtpImageNormal = 0,
    xtpImageDisabled = 1,
    xtpImageHot = 2,
    xtpImageChecked = 3,
    xtpImagePressed = 4
};

// The pictures of one command at one width: normal, hot, checked, pressed
// and a disabled image supplied by the user, and the faded, shadow and
// disabled images generated from them on first request. Reference counted;
// its icon set (or image-list source) holds it.
class CXTPImageManagerIcon : public CCmdTarget
{
public:
    CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CXTPImageManagerIconSet* pIconSet);
    CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight, CXTPImageListSource* pImageList);

    UINT GetID() const { return m_nID; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    BOOL IsRemoved() const { return m_bRemoved; }
    void SetRemoved(BOOL bRemoved) { m_bRemoved = bRemoved; }
    void SetDrawThroughAlpha(BOOL bAlpha) { m_bDrawThroughAlpha = bAlpha; }
    BOOL IsAlphaIcon() const { return m_imgNormal.IsAlpha(); }

    CXTPStateImage& GetNormalImage() { return m_imgNormal; }
    CXTPStateImage& GetHotImage();
    CXTPStateImage& GetCheckedImage();
    CXTPStateImage& GetPressedImage();
    // The user's disabled image, else the generated one (made when asked).
    CXTPStateImage& GetDisabledImage(BOOL bCreate = TRUE);
    BOOL HasDisabledImage() const { return !m_imgDisabled.IsEmpty() || !m_imgDisabledAuto.IsEmpty(); }
    CXTPStateImage& GetFadedImage();
    CXTPStateImage& GetShadowImage();
    // 1 disabled, 2 hot, 3 checked, 4 pressed, anything else normal.
    CXTPStateImage& GetImage(int nState);

    // Every setter stores a copy. Setting the normal image empties the
    // others and takes the icon's size from it.
    void SetNormalImage(const CXTPStateImage& image);
    // As SetNormalImage, but takes the image's handles instead of copying
    // them; the image is left empty.
    void TakeNormalImage(CXTPStateImage& image);
    void SetHotImage(const CXTPStateImage& image);
    void SetCheckedImage(const CXTPStateImage& image);
    void SetPressedImage(const CXTPStateImage& image);
    void SetDisabledImage(const CXTPStateImage& image);
    void ClearDerivedImages();
    void Clear(BOOL bNormalToo);

    // Light and dark both given: black maps to dark, white to light;
    // otherwise grey.
    void CreateDisabledImage(COLORREF clrLight = static_cast<COLORREF>(-1),
                             COLORREF clrDark = static_cast<COLORREF>(-1));
    void CreateFadedImage();
    void CreateShadowImage();

    // cx 0: the icon's width; cy 0: scaled from cx.
    void Draw(CDC* pDC, int x, int y, CXTPStateImage& image, UINT cx = 0, UINT cy = 0);
    void DrawNormal(CDC* pDC, int x, int y, UINT cx = 0, UINT cy = 0) { Draw(pDC, x, y, m_imgNormal, cx, cy); }
    void DrawNormalAt(CDC* pDC, CPoint pt) { DrawNormal(pDC, pt.x, pt.y); }
    // The icon's shape in one colour; nothing for an alpha picture.
    void DrawMonochrome(CDC* pDC, CPoint pt, CSize size, CXTPStateImage& image, COLORREF clr);

    // Height, schema, then the state images as pairs of DIB records.
    void Serialize(CArchive& ar) override;

private:
    CXTPImageManager* GetImageManager() const;
    void DrawIconAlpha(CDC* pDC, int x, int y, HICON hIcon, int cx, int cy);
    void SerializeImage(CArchive& ar, CXTPStateImage& image);
    void StoreImage(CArchive& ar, const CXTPStateImage& image);
    void LoadImage(CArchive& ar, CXTPStateImage& image);

    BOOL m_bDrawThroughAlpha = FALSE;
    UINT m_nID = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CXTPStateImage m_imgNormal;
    CXTPStateImage m_imgFaded;
    CXTPStateImage m_imgShadow;
    CXTPStateImage m_imgHot;
    CXTPStateImage m_imgChecked;
    CXTPStateImage m_imgPressed;
    CXTPStateImage m_imgDisabled;
    CXTPStateImage m_imgDisabledAuto;
    BOOL m_bRemoved = FALSE;
    CXTPImageManagerIconSet* m_pIconSet = nullptr;
    CXTPImageListSource* m_pImageList = nullptr;
};
