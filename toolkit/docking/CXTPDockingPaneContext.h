#pragma once

#include "CRect.h"
#include "CWnd.h"

#include <map>
#include <memory>
#include <vector>

class CDC;
class CXTPDockingPaneContext;
class CXTPDockingPaneElement;
class CXTPDockingPaneManager;

// A translucent window in the highlight colour: the preview of where a
// dragged pane would go.
class CXTPDockingPaneAlphaWnd : public CWnd
{
public:
    // Owned by the manager's site and made translucent through the
    // manager's layered-window function.
    BOOL CreatePreviewWindow(CXTPDockingPaneManager* pManager);

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// Parts of a docking sticker.
enum XTPDockingPaneStickerPart
{
    StickerLeft = 1,
    StickerRight = 2,
    StickerTop = 4,
    StickerBottom = 8,
    StickerCenter = 16,
    StickerCross = 32
};

// A docking sticker: the cross over a container (left, right, top, bottom
// and centre parts) or one arrow at an edge of the docking area. Its window
// region is the shape of its picture.
class CXTPDockingPaneStickerWnd : public CWnd
{
public:
    explicit CXTPDockingPaneStickerWnd(CXTPDockingPaneContext* pContext) : m_pContext(pContext) {}

    // The part under a screen point, or 0.
    int HitTest(int x, int y);
    void Draw(CDC* pDC);

    int m_nStickerParts = 0;
    int m_nHighlightedPart = 0;

protected:
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    CXTPDockingPaneContext* m_pContext;
};

// Sticker picture records: an offset within the sticker and a source
// rectangle within the bitmap.
struct XTPDockingStickerPart
{
    int x, y;
    int left, top, right, bottom;
};

// Moves panes with the mouse or the keyboard: a modal loop shows where the
// dragged element would go (an inverted outline, translucent windows, or
// translucent windows with docking stickers) and on release docks,
// attaches or floats it through the manager. Also snaps floating frames
// while they are moved or sized.
class CXTPDockingPaneContext
{
public:
    CXTPDockingPaneContext();
    virtual ~CXTPDockingPaneContext();
    CXTPDockingPaneContext(const CXTPDockingPaneContext&) = delete;
    CXTPDockingPaneContext& operator=(const CXTPDockingPaneContext&) = delete;

    void SetManager(CXTPDockingPaneManager* pManager) { m_pManager = pManager; }
    CXTPDockingPaneManager* GetManager() const { return m_pManager; }

    // Drags pElement from the screen point (x, y); (-1, -1) is a keyboard
    // move. Returns after the drop or the cancel.
    virtual void Drag(CXTPDockingPaneElement* pElement, int x, int y);
    virtual void SnapSizingRect(CWnd* pFrame, int nEdge, RECT* pRect);
    virtual void Track();
    virtual void Move(int x, int y);
    virtual void InitLoop();
    virtual void EndLoop();
    virtual void DrawPreview(BOOL bRemove);
    virtual void FindDockingTarget(int x, int y);
    virtual void SnapMovingRect(RECT* pRect);

    // The region of the non-black pixels of a bitmap.
    static HRGN RegionFromBitmap(HBITMAP hBitmap);
    // A 4-pixel outline of r, or of a container with a tab when bTab.
    static HRGN MakePreviewRegion(const CRect& r, BOOL bTab, BOOL bEmpty);
    // The sticker bitmap by resource id (9451-9455), from the resources or
    // drawn here when the module carries none.
    static HBITMAP LoadStickerBitmap(int nID);
    void DrawPart(CDC* pDC, int nBitmap, const XTPDockingStickerPart& part, BOOL bUseOffset);
    BOOL IsThemedStickers() const;
    int GetStickerSchemeBitmap() const;

    // State of the current or last drag, for the owner and for tests.
    CXTPDockingPaneElement* GetTarget() const { return m_pTarget; }
    CRect GetDockingRect() const { return m_rcDocking; }
    BOOL IsDragging() const { return m_bDragging; }
    const std::vector<std::unique_ptr<CXTPDockingPaneStickerWnd>>& GetStickers() const { return m_arrStickers; }
    CXTPDockingPaneAlphaWnd& GetPreviewWindow() { return m_wndPreview; }

    static const XTPDockingStickerPart kPartsStyle1[11];
    static const XTPDockingStickerPart kPartsStyle2[19];

protected:
    BOOL FindDockingEdge(const CRect& rc, CPoint pt, CXTPDockingPaneElement* pContainer, BOOL bInside);
    BOOL IsDockingAllowed(CXTPDockingPaneElement* pContainer, int nDirection);
    BOOL IsAttachAllowed(CXTPDockingPaneElement* pContainer);
    void UpdateStickers();
    void CreateSticker(const CRect& rc, int nParts);
    void DestroyStickers();
    void KeepInWorkArea(CRect& rc) const;
    void SnapToWindow(CRect& rc, const CRect& rcWindow) const;
    // Dispatches the pending paints; FALSE when WM_QUIT came (posted again).
    BOOL DispatchPendingPaints();
    void LockDesktop();
    void UnlockDesktop();
    void DropAndNotify();

    CXTPDockingPaneAlphaWnd m_wndPreview;
    CXTPDockingPaneAlphaWnd m_wndTabPreview;
    BOOL m_bStickersOn = FALSE;
    BOOL m_bAlphaOn = FALSE;
    CRect m_rcStickerArea;
    CXTPDockingPaneElement* m_pStickerContainer = nullptr;
    CXTPDockingPaneElement* m_pShownContainer = nullptr;
    BOOL m_bStickerAreaShown = FALSE;
    std::vector<std::unique_ptr<CXTPDockingPaneStickerWnd>> m_arrStickers;
    CPoint m_ptStart;
    CPoint m_ptLast;
    CRect m_rcDrag;
    CRect m_rcFloat;
    CXTPDockingPaneManager* m_pManager = nullptr;
    CXTPDockingPaneElement* m_pElement = nullptr;
    BOOL m_bKeyboardMove = FALSE;
    BOOL m_bOutlineSuspended = FALSE;
    CXTPDockingPaneElement* m_pTarget = nullptr;
    CRect m_rcDocking;
    BOOL m_bOldTabPreview = FALSE;
    BOOL m_bAttach = FALSE;
    BOOL m_bCanFloat = TRUE;
    BOOL m_bCanDock = TRUE;
    CRect m_rcLastOutline;
    std::map<int, HRGN> m_regionCache;
    int m_nDirection = -1;
    HDC m_hDesktopDC = nullptr;
    BOOL m_bLocked = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bQuit = FALSE;
    BOOL m_bFloatedContents = FALSE;
};
