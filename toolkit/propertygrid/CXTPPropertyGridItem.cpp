/*
 * Implements the property grid's item tree. Each item holds a value string with a default and an
 * optional bound CString, plus a collection of children, a collection of allowed values
 * (constraints) and its in-place buttons, all created in Init and released in the destructor.
 * While m_pView is set, the item places the grid's shared in-place edit over its value rectangle
 * on selection and opens the drop-down list from the combo button. Every edit passes through the
 * grid's owner as request, after-edit and cancel notifications before OnValueChanged commits it.
 * Mouse handlers choose between in-place buttons, the expand glyph and the value area. Remove
 * detaches an item and its subtree from the view and from any editor it holds.
 */
#include "CXTPPropertyGridItem.h"

#include "CDC.h"
#include "CXTPImageManager.h"
#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridInplaceList.h"
#include "CXTPPropertyGridPaintManager.h"
#include "CXTPPropertyGridView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPPropertyGridItem, CCmdTarget)

BEGIN_INTERFACE_MAP(CXTPPropertyGridItem, CCmdTarget)
    INTERFACE_PART(CXTPPropertyGridItem, IID_IAccessible, m_xAccessible)
    INTERFACE_PART(CXTPPropertyGridItem, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

namespace {

// The width of the indentation and of the expand glyph's column.
const int kIndent = 14;

// True only for a non-null window object whose handle is set and still names a live window; item
// methods check this before treating the view or an editor as a window.
BOOL IsWindowOf(const CWnd* pWnd)
{
    return pWnd && pWnd->GetSafeHwnd() && ::IsWindow(pWnd->GetSafeHwnd());
}

} // namespace

// ---------------------------------------------------------------------------
// Constraints

CXTPImageManagerIcon* CXTPPropertyGridItemConstraint::GetImage() const
{
    // The lookup needs the owning item's view and that view's image manager; a missing link or the
    // default index -1 yields null instead.
    if (!m_pItem || m_nImage == -1 || !m_pItem->GetGridView() || !m_pItem->GetGridView()->GetImageManager())
        return nullptr;
    return m_pItem->GetGridView()->GetImageManager()->GetImage(static_cast<UINT>(m_nImage), 0);
}

CXTPPropertyGridItemConstraints::~CXTPPropertyGridItemConstraints()
{
    // This collection holds one reference to each constraint, so only that reference is dropped; a
    // constraint still referenced elsewhere survives.
    for (CXTPPropertyGridItemConstraint* pConstraint : m_arrConstraints)
        pConstraint->InternalRelease();
}

CXTPPropertyGridItemConstraint* CXTPPropertyGridItemConstraints::AddConstraint(LPCTSTR lpszText, DWORD_PTR dwData,
                                                                               int nImage)
{
    auto* pConstraint = new CXTPPropertyGridItemConstraint;
    pConstraint->m_strConstraint = lpszText;
    pConstraint->m_dwData = dwData;
    pConstraint->m_nImage = nImage;
    // The index is the count before the push, so it equals the new entry's position: the third
    // constraint added gets 2.
    pConstraint->m_nIndex = GetCount();
    pConstraint->m_pItem = m_pItem;
    m_arrConstraints.push_back(pConstraint);
    // The owning item hears of every addition through OnConstraintsChanged, unless ClearOwner has
    // cut the link.
    NotifyOwner();
    return pConstraint;
}

void CXTPPropertyGridItemConstraints::Sort()
{
    std::sort(m_arrConstraints.begin(), m_arrConstraints.end(),
              [](const CXTPPropertyGridItemConstraint* a, const CXTPPropertyGridItemConstraint* b) {
                  return a->m_strConstraint.Compare(b->m_strConstraint) < 0;
              });
    // Sorting moves entries, so m_nIndex is rewritten to match each new position.
    Renumber();
}

CString CXTPPropertyGridItemConstraints::GetAt(int nIndex) const
{
    CXTPPropertyGridItemConstraint* pConstraint = GetConstraintAt(nIndex);
    return pConstraint ? pConstraint->m_strConstraint : CString();
}

CXTPPropertyGridItemConstraint* CXTPPropertyGridItemConstraints::GetConstraintAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_arrConstraints[static_cast<size_t>(nIndex)];
}

int CXTPPropertyGridItemConstraints::FindConstraint(LPCTSTR lpszText) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        // Returns the first match in the current order, so after Sort the result can change for
        // texts that differ only in case.
        if (::lstrcmpiA(m_arrConstraints[static_cast<size_t>(i)]->m_strConstraint, lpszText ? lpszText : "") == 0)
            return i;
    }
    return -1;
}

void CXTPPropertyGridItemConstraints::RemoveAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // The reference is dropped before the pointer leaves the vector; later entries shift down one
    // place and Renumber restores their m_nIndex.
    m_arrConstraints[static_cast<size_t>(nIndex)]->InternalRelease();
    m_arrConstraints.erase(m_arrConstraints.begin() + nIndex);
    Renumber();
    NotifyOwner();
}

void CXTPPropertyGridItemConstraints::RemoveAll()
{
    for (CXTPPropertyGridItemConstraint* pConstraint : m_arrConstraints)
        pConstraint->InternalRelease();
    m_arrConstraints.clear();
    NotifyOwner();
}

void CXTPPropertyGridItemConstraints::ClearOwner()
{
    // Called by the item's destructor, so constraints kept alive by other references stop pointing
    // at the freed item; NotifyOwner and GetImage then do nothing.
    m_pItem = nullptr;
    for (CXTPPropertyGridItemConstraint* pConstraint : m_arrConstraints)
        pConstraint->m_pItem = nullptr;
}

void CXTPPropertyGridItemConstraints::Renumber()
{
    for (int i = 0; i < GetCount(); ++i)
        m_arrConstraints[static_cast<size_t>(i)]->m_nIndex = i;
}

void CXTPPropertyGridItemConstraints::NotifyOwner()
{
    if (m_pItem)
        m_pItem->OnConstraintsChanged();
}

// ---------------------------------------------------------------------------
// Children

CXTPPropertyGridItems::~CXTPPropertyGridItems()
{
    RemoveAll();
}

CXTPPropertyGridItem* CXTPPropertyGridItems::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_arrItems[static_cast<size_t>(nIndex)];
}

void CXTPPropertyGridItems::InsertAt(int nIndex, CXTPPropertyGridItem* pItem)
{
    // An index below zero or past the end appends: with 3 items, both -1 and 7 insert at 3.
    if (nIndex < 0 || nIndex > GetCount())
        nIndex = GetCount();
    m_arrItems.insert(m_arrItems.begin() + nIndex, pItem);
}

void CXTPPropertyGridItems::RemoveAll()
{
    if (m_arrItems.empty())
        return;
    // The view is read from the first item before the loop, because Remove clears each item's view
    // pointer.
    CXTPPropertyGridView* pView = m_arrItems.front()->GetGridView();
    if (pView)
        pView->LockUpdate();
    // Taken out first: a removal may reach this collection again.
    std::vector<CXTPPropertyGridItem*> arrItems;
    // While the loop runs, m_arrItems is empty, so a nested RemoveAll on this collection returns
    // at once.
    arrItems.swap(m_arrItems);
    for (CXTPPropertyGridItem* pItem : arrItems)
    {
        // Remove detaches the item and its subtree from the view first; InternalRelease then drops
        // this collection's reference.
        pItem->Remove();
        pItem->InternalRelease();
    }
    if (pView)
        pView->UnlockUpdate();
}

void CXTPPropertyGridItems::Sort()
{
    std::sort(m_arrItems.begin(), m_arrItems.end(), [](const CXTPPropertyGridItem* a, const CXTPPropertyGridItem* b) {
        return a->GetCaption().Compare(b->GetCaption()) < 0;
    });
}

CXTPPropertyGridItem* CXTPPropertyGridItems::FindItemById(UINT nID) const
{
    for (CXTPPropertyGridItem* pItem : m_arrItems)
    {
        // Each item is tested before its subtree is searched, so a parent with the id wins over
        // its descendants.
        if (pItem->GetID() == nID)
            return pItem;
        if (CXTPPropertyGridItem* pFound = pItem->GetChilds()->FindItemById(nID))
            return pFound;
    }
    return nullptr;
}

CXTPPropertyGridItem* CXTPPropertyGridItems::FindItemByCaption(LPCTSTR lpszCaption) const
{
    for (CXTPPropertyGridItem* pItem : m_arrItems)
    {
        if (pItem->GetCaption() == CString(lpszCaption))
            return pItem;
        if (CXTPPropertyGridItem* pFound = pItem->GetChilds()->FindItemByCaption(lpszCaption))
            return pFound;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Item

CXTPPropertyGridItem::CXTPPropertyGridItem(UINT nID, LPCTSTR lpszValue, CString* pBindString)
{
    // Init runs first so the child, constraint and button collections exist before anything else
    // touches the item.
    Init();
    m_nID = nID;
    CString strText;
    // The caption is set only when a string resource with this id loads; otherwise it stays empty.
    if (strText.LoadString(nID))
        SetCaption(strText);
    m_strValue = lpszValue;
    // The start value is also the default, so IsValueChanged starts out false and ResetValue
    // returns to it.
    m_strDefaultValue = m_strValue;
    m_pBindString = pBindString;
    // The bound string is overwritten with the start value, not read from.
    if (m_pBindString)
        *m_pBindString = m_strValue;
}

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCTSTR lpszCaption, LPCTSTR lpszValue, CString* pBindString)
{
    Init();
    SetCaption(lpszCaption);
    m_strValue = lpszValue;
    m_strDefaultValue = m_strValue;
    m_pBindString = pBindString;
    if (m_pBindString)
        *m_pBindString = m_strValue;
}

void CXTPPropertyGridItem::Init()
{
    m_pChilds = new CXTPPropertyGridItems;
    m_pConstraints = new CXTPPropertyGridItemConstraints(this);
    m_pInplaceButtons = new CXTPPropertyGridInplaceButtons(this);
}

CXTPPropertyGridItem::~CXTPPropertyGridItem()
{
    // Remove runs first so the view and the shared editors drop their pointers to this item before
    // its collections go.
    Remove();
    m_pChilds->InternalRelease();
    // The owner link is cut before the release so constraints kept alive elsewhere cannot call
    // back into this item.
    m_pConstraints->ClearOwner();
    m_pConstraints->InternalRelease();
    m_pInplaceButtons->RemoveAll();
    m_pInplaceButtons->InternalRelease();
}

void CXTPPropertyGridItem::SetCaption(LPCTSTR lpszCaption)
{
    CString strText(lpszCaption);
    // Example: "Width", a line feed, then "In pixels" gives caption "Width" and description "In
    // pixels"; text without a line feed leaves the description as it was.
    int nBreak = strText.Find('\n');
    if (nBreak < 0)
    {
        m_strCaption = strText;
        return;
    }
    m_strCaption = strText.Left(nBreak);
    m_strDescription = strText.Mid(nBreak + 1);
}

CXTPPropertyGridItem* CXTPPropertyGridItem::InsertChildItem(int nIndex, CXTPPropertyGridItem* pItem)
{
    // Without a view, the item is handed back without being stored or given a parent, so the
    // parent must be attached first.
    if (!pItem || !m_pView)
        return pItem;
    if (nIndex < 0 || nIndex > m_pChilds->GetCount())
        nIndex = m_pChilds->GetCount();
    m_pChilds->InsertAt(nIndex, pItem);
    pItem->m_pView = m_pView;
    pItem->m_pParent = this;
    // A child's indent is one more than its parent's: a child of a category at indent 0 gets 1.
    pItem->m_nIndent = m_nIndent + 1;
    // OnAddChildItem lets the new child rebuild its buttons from its flags now that it is
    // attached.
    pItem->OnAddChildItem();
    if (m_bVisible)
    {
        // An expanded parent must gain new rows, so the view rebuilds them; a collapsed parent
        // needs only a repaint, and only when this is its first child, since further children add
        // no row.
        if (m_bExpanded)
            m_pView->Refresh(m_pView->GetSortOrder(), TRUE, TRUE);
        else if (IsWindowOf(m_pView) && m_pChilds->GetCount() == 1)
            m_pView->Invalidate(FALSE);
    }
    return pItem;
}

CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* pItem)
{
    return InsertChildItem(-1, pItem);
}

void CXTPPropertyGridItem::Remove()
{
    // Only an attached item can be held by the view or the shared editors, so their links to it
    // are cut before anything else.
    if (m_pView)
    {
        if (m_pView->m_pSelected == this)
            m_pView->m_pSelected = nullptr;
        // The view must not keep pointing at buttons that go with the item.
        if (m_pView->m_pFocusedButton && m_pView->m_pFocusedButton->GetItem() == this)
            m_pView->m_pFocusedButton = nullptr;
        if (m_pView->m_pHotButton && m_pView->m_pHotButton->GetItem() == this)
            m_pView->m_pHotButton = nullptr;
        // The shared list and edit are closed only when they belong to this item; another item's
        // open editor is left alone.
        if (GetInplaceList().GetItem() == this)
            GetInplaceList().Hide();
        if (GetInplaceEdit().GetItem() == this)
            GetInplaceEdit().HideWindow();
    }
    // Children are detached while this item's view is still set; clearing it afterwards makes
    // later Notify and Select calls on this item do nothing.
    m_pChilds->RemoveAll();
    m_pView = nullptr;
}

BOOL CXTPPropertyGridItem::IsChildOf(const CXTPPropertyGridItem* pAncestor) const
{
    // The walk starts at the parent, so an item is never its own child; a null parent ends the
    // walk at the root.
    for (const CXTPPropertyGridItem* p = m_pParent; p; p = p->m_pParent)
    {
        if (p == pAncestor)
            return TRUE;
    }
    return FALSE;
}

BOOL CXTPPropertyGridItem::HasChildren() const
{
    return m_pChilds->GetCount() > 0;
}

void CXTPPropertyGridItem::SetFlags(UINT nFlags)
{
    m_nFlags = nFlags;
    // Both ids are removed before re-adding, so calling SetFlags again with the same flags does
    // not duplicate buttons.
    m_pInplaceButtons->RemoveById(XTP_ID_PROPERTYGRID_EXPANDBUTTON);
    m_pInplaceButtons->RemoveById(XTP_ID_PROPERTYGRID_COMBOBUTTON);
    if (nFlags & xtpGridItemHasExpandButton)
        m_pInplaceButtons->AddExpandButton();
    if (nFlags & xtpGridItemHasComboButton)
        m_pInplaceButtons->AddComboButton();
}

BOOL CXTPPropertyGridItem::IsSelectedRow() const
{
    return m_pView && IsWindowOf(m_pView) && m_pView->GetSelectedItem() == this;
}

void CXTPPropertyGridItem::SetReadOnly(BOOL bReadOnly)
{
    // An unchanged state returns early and spares a rebuild of the editor.
    if (m_bReadOnly == bReadOnly)
        return;
    m_bReadOnly = bReadOnly;
    if (!m_pView || !IsWindowOf(m_pView))
        return;
    // A selected row is deselected and reselected, so pending text is validated and the edit is
    // recreated with the new read-only state.
    if (IsSelectedRow())
    {
        OnDeselect();
        OnSelect();
    }
    m_pView->Invalidate(FALSE);
}

void CXTPPropertyGridItem::SetMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, TCHAR chPrompt)
{
    m_bUseMask = true;
    m_strMask = lpszMask;
    m_strLiteral = lpszLiteral;
    m_chPrompt = chPrompt;
    // The selected row's editor is rebuilt through OnDeselect and OnSelect so the new mask applies
    // at once.
    if (IsSelectedRow())
    {
        OnDeselect();
        OnSelect();
    }
}

void CXTPPropertyGridItem::Expand()
{
    if (m_bExpanded)
        return;
    // Rows are added only when the view is unlocked, live and showing this item; otherwise only
    // the flag changes.
    if (m_pView && m_pView->GetUpdateLock() == 0 && IsWindowOf(m_pView) && m_bVisible)
    {
        // Child rows go directly below this row: an item at row 4 gets its first child at row 5,
        // and RenumberRows then fixes the rows pushed down.
        m_pView->InsertChildRows(this, m_nIndex + 1);
        m_pView->RenumberRows();
        m_pView->OnSelectionChanged();
    }
    m_bExpanded = TRUE;
    // The notification is sent whenever a view is attached, even when no rows changed.
    if (m_pView)
        Notify(XTP_PGN_ITEMEXPANDCHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPropertyGridItem::Collapse()
{
    if (!m_bExpanded)
        return;
    // Same conditions as Expand; the flag and the notification follow even when no rows were
    // touched.
    if (m_pView && m_pView->GetUpdateLock() == 0 && IsWindowOf(m_pView) && m_bVisible)
    {
        m_pView->RemoveChildRows(this);
        m_pView->OnSelectionChanged();
    }
    m_bExpanded = FALSE;
    if (m_pView)
        Notify(XTP_PGN_ITEMEXPANDCHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPropertyGridItem::Select()
{
    // Selection goes by row index, so only a shown item in a live view can be selected; any other
    // call is ignored.
    if (!m_pView || !m_bVisible || !IsWindowOf(m_pView))
        return;
    m_pView->SetCurSel(m_nIndex);
    m_pView->OnSelectionChanged();
}

CRect CXTPPropertyGridItem::GetItemRect() const
{
    CRect rc;
    // A detached or windowless item gets an empty rectangle.
    if (m_pView && IsWindowOf(m_pView))
        m_pView->GetItemRect(m_nIndex, &rc);
    return rc;
}

CRect CXTPPropertyGridItem::GetValueRect()
{
    if (!m_pView || !IsWindowOf(m_pView))
        return CRect();
    CRect rcRow = GetItemRect();
    // The value area starts one pixel right of the divider and is inset one pixel top and bottom.
    // Example: divider 120 and row (0,40,300,58) give (121,41,300,57); two 15-pixel buttons then
    // bring the right edge to 270.
    CRect rcValue(m_pView->GetDividerPos() + 1, rcRow.top + 1, rcRow.right, rcRow.bottom - 1);
    if (IsInplaceButtonsVisible())
    {
        for (int i = 0; i < m_pInplaceButtons->GetCount(); ++i)
            rcValue.right -= m_pInplaceButtons->GetAt(i)->GetWidth();
    }
    // The paint manager may adjust the rectangle last.
    if (CXTPPropertyGridPaintManager* pPaintManager = m_pView->GetPaintManager())
        pPaintManager->AdjustItemValueRect(this, rcValue);
    return rcValue;
}

void CXTPPropertyGridItem::SetValue(CString strValue)
{
    // The bound string is kept in step with every stored value, and an open edit of this item
    // shows the new text.
    m_strValue = strValue;
    if (m_pBindString)
        *m_pBindString = m_strValue;
    SetEditText(m_strValue);
    if (m_pView && IsWindowOf(m_pView))
        m_pView->Invalidate(FALSE);
}

void CXTPPropertyGridItem::OnValueChanged(CString strValue)
{
    // A detached item ignores user changes entirely and does not even store the value.
    if (!m_pView)
        return;
    SetValue(strValue);
    if (IsWindowOf(m_pView))
        m_pView->Invalidate(FALSE);
    // The notification comes last, so the owner reads the new value.
    Notify(XTP_PGN_ITEMVALUE_CHANGED, reinterpret_cast<LPARAM>(this));
}

BOOL CXTPPropertyGridItem::OnDrawItemValue(CDC&, CRect)
{
    return FALSE;
}

void CXTPPropertyGridItem::OnDrawItemConstraint(CDC* pDC, CXTPPropertyGridItemConstraint* pConstraint, CRect rc,
                                                BOOL bSelected)
{
    if (m_pView && m_pView->GetPaintManager())
        m_pView->GetPaintManager()->DrawInplaceListItem(pDC, pConstraint, rc, bSelected);
}

CSize CXTPPropertyGridItem::OnMeasureItemConstraint(CDC* pDC, CXTPPropertyGridItemConstraint* pConstraint)
{
    // Width gets the system thumb width added on each side and height gets three pixels: a 50x16
    // text with a 16-pixel thumb measures 82x19.
    CSize size = pDC->GetTextExtent(pConstraint->m_strConstraint);
    return CSize(size.cx + 2 * ::GetSystemMetrics(SM_CXHTHUMB), size.cy + 3);
}

void CXTPPropertyGridItem::OnMeasureItem(MEASUREITEMSTRUCT*)
{
}

BOOL CXTPPropertyGridItem::IsValueChanged() const
{
    // An exact, case-sensitive comparison with the start value.
    return m_strValue != m_strDefaultValue;
}

void CXTPPropertyGridItem::ResetValue()
{
    // Goes through OnValueChanged, so a reset is reported like a user change and does nothing on a
    // detached item.
    OnValueChanged(m_strDefaultValue);
}

CString CXTPPropertyGridItem::GetViewValue()
{
    return m_strValue;
}

CXTPPropertyGridInplaceEdit& CXTPPropertyGridItem::GetInplaceEdit()
{
    // Detached items get a function-local static instead, so a reference can always be returned;
    // the GetItem checks in callers keep it apart from the grid's editor.
    if (m_pView && m_pView->GetPropertyGrid())
        return m_pView->GetPropertyGrid()->GetInplaceEdit();
    static CXTPPropertyGridInplaceEdit s_edit;
    return s_edit;
}

CXTPPropertyGridInplaceList& CXTPPropertyGridItem::GetInplaceList()
{
    if (m_pView && m_pView->GetPropertyGrid())
        return m_pView->GetPropertyGrid()->GetInplaceList();
    static CXTPPropertyGridInplaceList s_list;
    return s_list;
}

void CXTPPropertyGridItem::SetFocusToInplaceControl()
{
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (!IsWindowOf(&edit))
        return;
    edit.SetFocus();
    edit.SetSel(0, -1);
}

BOOL CXTPPropertyGridItem::IsInplaceButtonsVisible() const
{
    // Buttons show only on the selected, writable row that has at least one; only then does
    // GetValueRect narrow the value area for them.
    return m_pView && IsSelectedRow() && !GetReadOnly() && m_pInplaceButtons->GetCount() > 0;
}

LRESULT CXTPPropertyGridItem::Notify(WPARAM nCode, LPARAM lParam) const
{
    // Returns 0 without a grid; OnInplaceButtonDown reads a result of 1 as handled.
    if (!m_pView || !m_pView->GetPropertyGrid())
        return 0;
    return m_pView->GetPropertyGrid()->NotifyOwner(nCode, lParam);
}

BOOL CXTPPropertyGridItem::OnRequestEdit()
{
    // Detached items may always edit; otherwise the owner can set bCancel to refuse.
    if (!m_pView)
        return TRUE;
    PropertyGridEditNotify notify;
    notify.pItem = this;
    Notify(XTP_PGN_REQUESTEDIT, reinterpret_cast<LPARAM>(&notify));
    return !notify.bCancel;
}

BOOL CXTPPropertyGridItem::OnAfterEdit(CString& strValue)
{
    if (!m_pView)
        return FALSE;
    PropertyGridEditNotify notify;
    notify.strValue = strValue;
    notify.pItem = this;
    Notify(XTP_PGN_AFTEREDIT, reinterpret_cast<LPARAM>(&notify));
    // The owner may replace the text, and the possibly changed text is copied back to the caller
    // before the verdict is returned.
    strValue = notify.strValue;
    return !notify.bCancel;
}

void CXTPPropertyGridItem::OnCancelEdit()
{
    PropertyGridEditNotify notify;
    notify.pItem = this;
    Notify(XTP_PGN_CANCELEDIT, reinterpret_cast<LPARAM>(&notify));
}

void CXTPPropertyGridItem::OnValidateEdit()
{
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    // The edit is hidden before the ownership check, whichever item it belongs to.
    edit.Hide();
    if (!IsWindowOf(&edit) || edit.GetItem() != this)
        return;
    CString strText;
    edit.GetWindowText(strText);
    // The edit is released before any notification, so owner code that reselects or revalidates
    // finds it no longer tied to this item.
    edit.ReleaseItem();
    if (edit.IsCancelled())
    {
        OnCancelEdit();
        return;
    }
    // An edit that never became active commits nothing.
    if (!edit.IsActivated())
        return;
    // A commit needs the owner's approval, a real change from the stored value, and no cancel set
    // while the after-edit notification ran.
    if (OnAfterEdit(strText) && strText != m_strValue && !edit.IsCancelled())
        OnValueChanged(strText);
}

DWORD CXTPPropertyGridItem::GetEditStyle() const
{
    return WS_CHILD | ES_AUTOHSCROLL;
}

void CXTPPropertyGridItem::OnSelect()
{
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    // Rows that cannot be typed into hide the shared edit.
    if (!(m_nFlags & xtpGridItemHasEdit))
    {
        edit.Hide();
        return;
    }
    // Once the edit is created, its read-only state follows GetReadOnly, applied only when the
    // window exists.
    edit.SetValue(m_strValue);
    edit.Create(this, GetValueRect());
    if (IsWindowOf(&edit))
        edit.SendMessage(EM_SETREADONLY, GetReadOnly());
}

void CXTPPropertyGridItem::OnDeselect()
{
    // The focused button is cleared first; OnValidateEdit then commits or cancels any pending
    // text.
    if (m_pView)
        m_pView->SetFocusedButton(nullptr);
    OnValidateEdit();
}

BOOL CXTPPropertyGridItem::OnChar(UINT nChar)
{
    // Escape and non-editable rows return FALSE so the caller handles the key; Tab on such a row
    // that has buttons moves navigation forward from this item.
    if (!(m_nFlags & xtpGridItemHasEdit) || nChar == VK_ESCAPE)
    {
        if (nChar == VK_TAB && m_pInplaceButtons->GetCount() > 0 && m_pView && m_pView->GetPropertyGrid())
            m_pView->GetPropertyGrid()->OnNavigate(1, TRUE, this);
        return FALSE;
    }
    // OnSelect places the edit again before the key is forwarded.
    OnSelect();
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (IsWindowOf(&edit) && edit.IsWindowVisible() && edit.GetItem() == this)
    {
        edit.SetFocus();
        edit.SetSel(0, -1);
        // Other characters reach the edit after select-all, so typing replaces the value: typing 7
        // over 42 leaves 7. Tab only moves the focus into the edit.
        if (nChar != VK_TAB)
            edit.SendMessage(WM_CHAR, nChar);
    }
    return TRUE;
}

void CXTPPropertyGridItem::OnLButtonDblClk(UINT, CPoint point)
{
    // Order matters: a double-click on a visible button only reselects, a parent then toggles, and
    // only a leaf edits its value.
    if (m_pInplaceButtons->HitTest(point) && IsInplaceButtonsVisible())
    {
        OnSelect();
        return;
    }
    if (HasChildren())
    {
        if (m_bExpanded)
            Collapse();
        else
            Expand();
        return;
    }
    OnSelect();
    if (!(m_nFlags & xtpGridItemHasEdit))
    {
        // A value that cannot be typed cycles to the next constraint unless the row is read-only.
        if (!GetReadOnly())
            SelectNextConstraint();
        return;
    }
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (!IsWindowOf(&edit) || !edit.IsWindowVisible() || edit.GetItem() != this)
        return;
    edit.SetFocus();
    // When the edit steps to the next constraint, OnValidateEdit commits that text at once;
    // otherwise the whole text is selected.
    if (!GetReadOnly() && edit.SelectConstraint(1, TRUE))
    {
        OnValidateEdit();
        return;
    }
    edit.SetSel(0, -1);
}

BOOL CXTPPropertyGridItem::SelectNextConstraint()
{
    if (m_pConstraints->IsEmpty() || !OnRequestEdit())
        return FALSE;
    // The search ignores case, and -1 for a value not in the list becomes 0. Example: constraints
    // A, B and C with value c give 2 + 1 = 3, which wraps to 0, so the value becomes A.
    int nIndex = m_pConstraints->FindConstraint(m_strValue) + 1;
    if (nIndex >= m_pConstraints->GetCount())
        nIndex = 0;
    CString strValue = m_pConstraints->GetAt(nIndex);
    // The owner may rewrite or refuse the text; a refusal leaves both the value and the current
    // index unchanged.
    if (!OnAfterEdit(strValue))
        return FALSE;
    m_pConstraints->SetCurrent(nIndex);
    OnValueChanged(strValue);
    return TRUE;
}

BOOL CXTPPropertyGridItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_pView)
        return FALSE;
    // Whether the row was already selected is read before SetCurSel changes the selection.
    BOOL bWasSelected = m_pView->GetSelectedItem() == this;
    m_pView->SetCurSel(m_nIndex);
    m_pView->OnSelectionChanged();

    CXTPPropertyGridInplaceButton* pButton = m_pInplaceButtons->HitTest(point);
    if (pButton && IsInplaceButtonsVisible())
    {
        // The first click on a row only selects it.
        if (bWasSelected)
            pButton->OnLButtonDown(nFlags, point);
        return TRUE;
    }
    // The expand glyph's column depends on indent, and items sit one column left of categories at
    // the same indent. Example: an item at indent 2 reacts for x from 14 to 28, a category at
    // indent 0 for x from 0 to 14.
    int nGlyph = kIndent * (m_bCategory ? m_nIndent : m_nIndent - 1);
    if (point.x >= nGlyph && point.x <= nGlyph + kIndent)
    {
        if (m_bExpanded)
            Collapse();
        else
            Expand();
        return TRUE;
    }
    // Only a press in the value area of an editable item is passed to the edit.
    if ((m_nFlags & xtpGridItemHasEdit) && GetValueRect().PtInRect(point))
    {
        PressInplaceEdit(nFlags, point);
        return TRUE;
    }
    return FALSE;
}

// The press that selected the row goes on to the edit that has just appeared
// under it, at the same point: the edit takes the keyboard and puts the caret
// where the user clicked, wherever the pointer has moved since. The edit
// captures the mouse, so the button's release reaches it too.
void CXTPPropertyGridItem::PressInplaceEdit(UINT nFlags, CPoint point)
{
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (!IsWindowOf(&edit) || !edit.IsWindowVisible() || edit.GetItem() != this)
        return;
    ::MapWindowPoints(m_pView->GetSafeHwnd(), edit.GetSafeHwnd(), &point, 1);
    // The point arrives in view client coordinates and has been mapped to the edit's own before it
    // is sent.
    edit.SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CXTPPropertyGridItem::OnAddChildItem()
{
    // Categories keep their buttons; any other item rebuilds them from its flags when it is added
    // under a parent.
    if (!m_bCategory)
        SetFlags(m_nFlags);
}

void CXTPPropertyGridItem::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* pButton)
{
    // Read-only rows ignore buttons.
    if (GetReadOnly())
        return;
    // The owner can claim the press by returning 1.
    if (Notify(XTP_PGN_INPLACEBUTTONDOWN, reinterpret_cast<LPARAM>(pButton)) == 1)
        return;
    // Only the combo button opens the list, and only when there are constraints and the owner
    // consents.
    if (pButton->GetID() != XTP_ID_PROPERTYGRID_COMBOBUTTON || m_pConstraints->IsEmpty() || !OnRequestEdit())
        return;
    // The list is placed against the whole row, not the value rectangle.
    GetInplaceList().Create(this, GetItemRect());
    if (m_pView && IsWindowOf(m_pView))
        m_pView->Invalidate(FALSE);
}

void CXTPPropertyGridItem::SetEditText(const CString& strText)
{
    if (!m_pView)
        return;
    CXTPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    // Only this item's edit is updated; another item's open edit keeps its text.
    if (IsWindowOf(&edit) && edit.GetItem() == this)
        edit.SetWindowText(strText);
}

void CXTPPropertyGridItem::OnBeforeInsert()
{
    // The bound string wins: if the variable has changed, its text becomes the value, with no
    // notification.
    if (m_pBindString && *m_pBindString != m_strValue)
        m_strValue = *m_pBindString;
}

// ---------------------------------------------------------------------------
// Accessibility

HRESULT CXTPPropertyGridItem::GetAccessibleParent(IDispatch** ppdispParent)
{
    // The parent is the view's IDispatch; a detached row reports S_FALSE with a null parent.
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    if (!m_pView)
        return S_FALSE;
    return m_pView->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
}

HRESULT CXTPPropertyGridItem::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = 0;
    // A row exposes no child objects.
    return S_OK;
}

HRESULT CXTPPropertyGridItem::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    // Only CHILDID_SELF is valid, since the row has no children.
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = XTPAllocAccessibleString(m_strCaption);
    return S_OK;
}

HRESULT CXTPPropertyGridItem::GetAccessibleValue(VARIANT varChild, BSTR* pszValue)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszValue = XTPAllocAccessibleString(m_strValue);
    return S_OK;
}

HRESULT CXTPPropertyGridItem::GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszDescription = XTPAllocAccessibleString(m_strDescription);
    return S_OK;
}

HRESULT CXTPPropertyGridItem::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_ROW;
    return S_OK;
}

HRESULT CXTPPropertyGridItem::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    // Every row is selectable and focusable; it counts as focused when it is the view's selected
    // row.
    long lState = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (IsSelectedRow())
        lState |= STATE_SYSTEM_FOCUSED;
    if (!m_bVisible)
        lState |= STATE_SYSTEM_INVISIBLE;
    if (GetReadOnly())
        lState |= STATE_SYSTEM_READONLY;
    pvarState->vt = VT_I4;
    pvarState->lVal = lState;
    return S_OK;
}

HRESULT CXTPPropertyGridItem::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                 VARIANT varChild)
{
    // The row rectangle is converted to screen coordinates for the accessibility client.
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF || !m_pView || !IsWindowOf(m_pView))
        return E_INVALIDARG;
    CRect rc = GetItemRect();
    m_pView->ClientToScreen(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CXTPPropertyGridItem::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    pvarChild->vt = VT_EMPTY;
    if (!m_pView || !IsWindowOf(m_pView) || !m_bVisible)
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    CRect rcView;
    m_pView->GetWindowRect(&rcView);
    CRect rcRow = GetItemRect();
    m_pView->ClientToScreen(&rcRow);
    // The point must lie in both the view window and the row, so a row scrolled outside the view
    // is not hit.
    if (!rcView.PtInRect(pt) || !rcRow.PtInRect(pt))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT CXTPPropertyGridItem::AccessibleSelect(long, VARIANT varChild)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    // Select acts only on shown rows in a live view, yet S_OK is returned either way.
    Select();
    return S_OK;
}
