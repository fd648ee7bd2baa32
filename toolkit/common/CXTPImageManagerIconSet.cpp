/*
 * Keeps the icons of one command id keyed by width, and the icons served from a shared image list
 * keyed by id. Each map holds one reference per icon and releases it with InternalRelease when an
 * entry is replaced, dropped as removed, or cleared. GetIcon returns an exact width, the smallest
 * or largest live icon for widths 0 and 1, or the nearest width. Icons created here start 15 high
 * until a normal image sets their real size.
 */
#include "CXTPImageManagerIconSet.h"

#include <commctrl.h>

#include <cstdlib>
#include <vector>

namespace {

void ReleaseIcons(CMap<UINT, UINT, CXTPImageManagerIcon*, CXTPImageManagerIcon*>& icons)
{
    POSITION pos = icons.GetStartPosition();
    while (pos)
    {
        UINT nKey;
        CXTPImageManagerIcon* pIcon;
        icons.GetNextAssoc(pos, nKey, pIcon);
        pIcon->InternalRelease();
    }
    icons.RemoveAll();
}

} // namespace

CXTPImageManagerIconSet::CXTPImageManagerIconSet(UINT nID, CXTPImageManager* pImageManager)
    : m_nID(nID), m_pImageManager(pImageManager)
{
    // The hash table starts with 17 buckets.
    m_mapIcons.InitHashTable(17);
}

CXTPImageManagerIconSet::~CXTPImageManagerIconSet()
{
    RemoveAll();
}

CXTPImageManagerIcon* CXTPImageManagerIconSet::GetIcon(UINT nWidth, BOOL bNearest)
{
    CXTPImageManagerIcon* pIcon = nullptr;
    // Widths 0 and 1 skip the exact lookup and ask for the smallest or largest icon.
    if (nWidth > 1)
    {
        if (m_mapIcons.Lookup(nWidth, pIcon))
            return pIcon;
        if (!bNearest)
            return nullptr;
    }

    CXTPImageManagerIcon* pBest = nullptr;
    UINT nBestKey = 0;
    POSITION pos = m_mapIcons.GetStartPosition();
    while (pos)
    {
        UINT nKey;
        m_mapIcons.GetNextAssoc(pos, nKey, pIcon);
        bool bBetter = false;
        if (nWidth == 0 || nWidth == 1)
        {
            // Smallest or largest among the live icons.
            bBetter = !pIcon->IsRemoved() && (!pBest || (nWidth == 0 ? nKey < nBestKey : nKey > nBestKey));
        }
        else
        {
            // Only a strictly closer icon replaces the best.
            bBetter = !pBest || std::abs(static_cast<int>(nKey) - static_cast<int>(nWidth)) <
                                    std::abs(static_cast<int>(nBestKey) - static_cast<int>(nWidth));
        }
        if (bBetter)
        {
            pBest = pIcon;
            nBestKey = nKey;
        }
    }
    return pBest;
}

CXTPImageManagerIcon* CXTPImageManagerIconSet::GetOrCreateIcon(UINT nWidth)
{
    CXTPImageManagerIcon* pIcon = nullptr;
    if (!m_mapIcons.Lookup(nWidth, pIcon))
    {
        // A new icon gets a height of 15 until a normal image gives it its size.
        pIcon = new CXTPImageManagerIcon(m_nID, static_cast<int>(nWidth), 15, this);
        m_mapIcons.SetAt(nWidth, pIcon);
    }
    return pIcon;
}

void CXTPImageManagerIconSet::SetIcon(UINT nWidth, CXTPImageManagerIcon* pIcon)
{
    CXTPImageManagerIcon* pOld = nullptr;
    // The old icon is released unless it is the same pointer; the map keeps the reference the
    // caller passes in.
    if (m_mapIcons.Lookup(nWidth, pOld) && pOld != pIcon)
        pOld->InternalRelease();
    m_mapIcons.SetAt(nWidth, pIcon);
}

void CXTPImageManagerIconSet::SetNormalIcon(const CXTPStateImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetNormalImage(image);
}

void CXTPImageManagerIconSet::TakeNormalIcon(CXTPStateImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->TakeNormalImage(image);
}

void CXTPImageManagerIconSet::SetDisabledIcon(const CXTPStateImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetDisabledImage(image);
}

void CXTPImageManagerIconSet::SetHotIcon(const CXTPStateImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetHotImage(image);
}

void CXTPImageManagerIconSet::SetCheckedIcon(const CXTPStateImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetCheckedImage(image);
}

void CXTPImageManagerIconSet::SetPressedIcon(const CXTPStateImage& image, UINT nWidth)
{
    GetOrCreateIcon(nWidth)->SetPressedImage(image);
}

void CXTPImageManagerIconSet::RefreshIcons()
{
    // The keys are collected first so that the map is not changed while it is being walked.
    std::vector<UINT> removed;
    POSITION pos = m_mapIcons.GetStartPosition();
    while (pos)
    {
        UINT nKey;
        CXTPImageManagerIcon* pIcon;
        m_mapIcons.GetNextAssoc(pos, nKey, pIcon);
        if (pIcon->IsRemoved())
            removed.push_back(nKey);
        else
            pIcon->ClearDerivedImages();
    }
    for (UINT nKey : removed)
    {
        CXTPImageManagerIcon* pIcon = nullptr;
        m_mapIcons.Lookup(nKey, pIcon);
        m_mapIcons.RemoveKey(nKey);
        pIcon->InternalRelease();
    }
}

void CXTPImageManagerIconSet::RemoveAll()
{
    ReleaseIcons(m_mapIcons);
}

CXTPImageListSource::CXTPImageListSource(HIMAGELIST hImageList, BOOL bOwnsList, UINT nFirstID)
    : m_hImageList(hImageList), m_bOwnsList(bOwnsList), m_nFirstID(nFirstID)
{
}

CXTPImageListSource::~CXTPImageListSource()
{
    RemoveAll();
    // The image list is destroyed only when this source owns it.
    if (m_bOwnsList && m_hImageList)
        ImageList_Destroy(m_hImageList);
}

BOOL CXTPImageListSource::Covers(UINT nID) const
{
    // For example, first id 100 with 8 images covers ids 100 through 107.
    return nID >= m_nFirstID && nID < m_nFirstID + static_cast<UINT>(ImageList_GetImageCount(m_hImageList));
}

int CXTPImageListSource::GetIconWidth() const
{
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_hImageList, &cx, &cy);
    return cx;
}

CXTPImageManagerIcon* CXTPImageListSource::GetIcon(UINT nID)
{
    CXTPImageManagerIcon* pIcon = nullptr;
    // An icon is made on first request at the list's icon size and kept under its id.
    if (!m_mapIcons.Lookup(nID, pIcon))
    {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_hImageList, &cx, &cy);
        pIcon = new CXTPImageManagerIcon(nID, cx, cy, this);
        m_mapIcons.SetAt(nID, pIcon);
    }
    return pIcon;
}

void CXTPImageListSource::RemoveAll()
{
    ReleaseIcons(m_mapIcons);
}
