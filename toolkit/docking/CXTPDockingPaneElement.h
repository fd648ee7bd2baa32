#pragma once

#include "CCmdTarget.h"
#include "CRect.h"
#include "CWnd.h"

#include <map>
#include <memory>
#include <vector>

class CXTPDockingPane;
class CXTPDockingPaneLayout;
class CXTPDockingPaneManager;
class CXTPDockingPanePaintManager;
class CXTPDockingPaneCaptionButton;
class CXTPPropExchange;

// Node kinds of the pane tree.
enum DockingPaneElementType
{
    ElementPane = 0,
    ElementTabbed = 1,
    ElementSplitter = 2,
    ElementFloating = 3,
    ElementClient = 4,
    ElementAutoHide = 5
};

enum DockingDirection
{
    DockLeft = 0,
    DockRight = 1,
    DockTop = 2,
    DockBottom = 3,
    DockFloating = 4
};

// Old element -> its copy, while a subtree is cloned with copies.
typedef std::map<class CXTPDockingPaneElement*, class CXTPDockingPaneElement*> CXTPDockingPaneCloneMap;
// Number -> element (index 0 is none), while a layout is loaded.
typedef std::vector<class CXTPDockingPaneElement*> CXTPDockingPaneNumberMap;

// Every node of the pane tree carries this interface: its docking size, the
// layout it belongs to, its container (the parent node), the window it is
// laid out in (its site) and its last layout rectangle in the site's client
// coordinates. Constructing an element appends it to its layout's element
// list, which holds one reference of the node until the layout lets go.
class CXTPDockingPaneElement
{
public:
    CXTPDockingPaneElement(DockingPaneElementType type, CXTPDockingPaneLayout* pLayout);
    virtual ~CXTPDockingPaneElement();
    CXTPDockingPaneElement(const CXTPDockingPaneElement&) = delete;
    CXTPDockingPaneElement& operator=(const CXTPDockingPaneElement&) = delete;

    virtual void InvalidateElement();
    // This element, or a descendant of it, is pElement.
    virtual BOOL ContainsPane(const CXTPDockingPaneElement* pElement) const { return pElement == this; }
    virtual void FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list);
    virtual void GetMinMaxInfo(MINMAXINFO* pInfo) const;
    virtual BOOL IsEmpty() const { return FALSE; }
    virtual CWnd* GetDockingSite() const { return m_pDockingSite; }
    virtual BOOL IsHidden() const { return FALSE; }
    virtual HWND GetWindowHandle() const { return nullptr; }
    // Places the element in rect (client coordinates of pParent). A pass
    // whose parameters carry no deferred-positioning handle only measures.
    virtual void OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout);
    virtual void OnFocusChanged() {}
    virtual void SetDockingSite(CWnd* pSite) { m_pDockingSite = pSite; }
    virtual void SetParentContainer(CXTPDockingPaneElement* pContainer) { m_pContainer = pContainer; }
    virtual void OnChildContainerChanged(CXTPDockingPaneElement* /*pChild*/) {}
    virtual void InvalidatePane(BOOL bRelayout);
    virtual void OnParentContainerChanged(CXTPDockingPaneElement* /*pContainer*/) {}
    // Loading: the number map is the exchange's parameter. FALSE refuses
    // what was read.
    virtual BOOL DoPropExchange(CXTPPropExchange* pPX);
    virtual CXTPDockingPaneElement* Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                          DWORD dwIgnoredOptions = 0);
    virtual void RemovePane(CXTPDockingPaneElement* /*pElement*/) {}
    virtual void OnCaptionButtonRectChanged(CXTPDockingPaneCaptionButton* /*pButton*/) {}
    virtual BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* /*pButton*/) { return TRUE; }
    // Releases a reference of the object that carries the element.
    virtual void Release() = 0;
    virtual void AddRef() = 0;

    DockingPaneElementType GetType() const { return m_type; }
    CXTPDockingPaneLayout* GetLayout() const { return m_pLayout; }
    CXTPDockingPaneManager* GetManager() const;
    CXTPDockingPanePaintManager* GetDockingPaintManager() const;
    CXTPDockingPaneElement* GetContainer() const { return m_pContainer; }
    // The layout rectangle on the screen (as stored when there is no site).
    CRect GetScreenRect() const;
    CRect GetElementRect() const { return m_rcWindow; }
    void SetElementRect(const CRect& rc) { m_rcWindow = rc; }
    // Children of containers; empty for panes and the client.
    const std::vector<CXTPDockingPaneElement*>& GetChildren() const { return m_arrChildren; }
    CXTPDockingPaneElement* GetFirstChild() const { return m_arrChildren.empty() ? nullptr : m_arrChildren.front(); }
    CXTPDockingPaneElement* GetLastChild() const { return m_arrChildren.empty() ? nullptr : m_arrChildren.back(); }
    // Whether pElement is this element's container or one further up.
    BOOL IsDescendantOf(const CXTPDockingPaneElement* pElement) const;
    std::vector<std::unique_ptr<CXTPDockingPaneCaptionButton>>& GetCaptionButtons() { return m_arrCaptionButtons; }

    CSize m_szDocking;
    int m_nWorkingSize = 0;
    int m_nPersistIndex = 0;

protected:
    // Shared container behaviour: a container of the asked type stops the
    // search when empty; children are searched in order.
    void FindChildElements(int nType, std::vector<CXTPDockingPaneElement*>& list);
    BOOL ChildrenContain(const CXTPDockingPaneElement* pElement) const;
    BOOL ChildrenEmpty() const;
    void InsertChild(size_t nIndex, CXTPDockingPaneElement* pElement);
    // FALSE when pElement is not a child.
    BOOL EraseChild(CXTPDockingPaneElement* pElement);
    int IndexOfChild(const CXTPDockingPaneElement* pElement) const;

    DockingPaneElementType m_type;
    CXTPDockingPaneLayout* m_pLayout;
    CXTPDockingPaneElement* m_pContainer = nullptr;
    CWnd* m_pDockingSite = nullptr;
    CRect m_rcWindow;
    std::vector<CXTPDockingPaneElement*> m_arrChildren;
    std::vector<std::unique_ptr<CXTPDockingPaneCaptionButton>> m_arrCaptionButtons;

    friend class CXTPDockingPaneLayout;
};

// Stands for the frame's client area in the tree: laid out like any child,
// it writes its rectangle into the layout parameters, so that the frame
// places its client window (the MDI client or view) there.
class CXTPDockingPaneClientContainer : public CCmdTarget, public CXTPDockingPaneElement
{
public:
    explicit CXTPDockingPaneClientContainer(CXTPDockingPaneLayout* pLayout);

    void GetMinMaxInfo(MINMAXINFO* pInfo) const override;
    BOOL IsEmpty() const override;
    void Release() override { InternalRelease(); }
    void AddRef() override { InternalAddRef(); }
};

// Reads or writes an element number; loading resolves it through the
// exchange's number map (an unknown number gives none).
BOOL PX_DockingElement(CXTPDockingPaneElement* pOwner, CXTPPropExchange* pPX, LPCTSTR pszName,
                       CXTPDockingPaneElement*& pElement, BOOL bWithDefault);
