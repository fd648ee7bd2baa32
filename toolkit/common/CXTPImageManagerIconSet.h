#pragma once

#include "CCmdTarget.h"
#include "CMap.h"
#include "CXTPImageManagerIcon.h"

#include <commctrl.h>

class CXTPImageManager;

// The icons of one command id, one per image width; the set holds one
// reference to each.
class CXTPImageManagerIconSet : public CCmdTarget
{
public:
    typedef CMap<UINT, UINT, CXTPImageManagerIcon*, CXTPImageManagerIcon*> CIconsMap;

    CXTPImageManagerIconSet(UINT nID, CXTPImageManager* pImageManager);
    ~CXTPImageManagerIconSet() override;

    UINT GetID() const { return m_nID; }
    CXTPImageManager* GetImageManager() const { return m_pImageManager; }
    CIconsMap& GetIcons() { return m_mapIcons; }

    // Width 0 asks for the smallest and 1 for the largest live icon; other
    // widths for that width, or with bNearest the closest one.
    CXTPImageManagerIcon* GetIcon(UINT nWidth, BOOL bNearest = TRUE);
    // The icon of that width, made (height 15) when missing.
    CXTPImageManagerIcon* GetOrCreateIcon(UINT nWidth);
    // Adds an icon the caller made; the set takes its reference.
    void SetIcon(UINT nWidth, CXTPImageManagerIcon* pIcon);

    void SetNormalIcon(const CXTPStateImage& image, UINT nWidth);
    // Takes the image's handles instead of copying them (see TakeNormalImage).
    void TakeNormalIcon(CXTPStateImage& image, UINT nWidth);
    void SetDisabledIcon(const CXTPStateImage& image, UINT nWidth);
    void SetHotIcon(const CXTPStateImage& image, UINT nWidth);
    void SetCheckedIcon(const CXTPStateImage& image, UINT nWidth);
    void SetPressedIcon(const CXTPStateImage& image, UINT nWidth);

    // Deletes the icons marked removed and drops the others' generated images.
    void RefreshIcons();
    void RemoveAll();

private:
    CIconsMap m_mapIcons;
    UINT m_nID = 0;
    CXTPImageManager* m_pImageManager = nullptr;
};

// An image list registered with the manager: image i serves command id
// first + i, its icons made on request.
class CXTPImageListSource
{
public:
    CXTPImageListSource(HIMAGELIST hImageList, BOOL bOwnsList, UINT nFirstID);
    ~CXTPImageListSource();
    CXTPImageListSource(const CXTPImageListSource&) = delete;
    CXTPImageListSource& operator=(const CXTPImageListSource&) = delete;

    HIMAGELIST GetImageList() const { return m_hImageList; }
    UINT GetFirstID() const { return m_nFirstID; }
    BOOL Covers(UINT nID) const;
    int GetIconWidth() const;
    CXTPImageManagerIcon* GetIcon(UINT nID);
    void RemoveAll();

private:
    HIMAGELIST m_hImageList = nullptr;
    BOOL m_bOwnsList = FALSE;
    UINT m_nFirstID = 0;
    CMap<UINT, UINT, CXTPImageManagerIcon*, CXTPImageManagerIcon*> m_mapIcons;
};
