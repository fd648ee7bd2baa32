/*
 * Turns the flat lex-class templates of a scheme into trees of class instances, and deep-copies
 * those trees. AddTemplate appends a template and drops the cached CTemplateIndex. The next Build
 * recreates the index, which records each template's parents, children and relations by
 * lower-cased name. Build makes one file instance per file-parented template and numbers it;
 * BuildChildren then instantiates direct and dynamic children depth-first, using child lists
 * cached per template. The names on the current path (m_nameStack, m_nameCounts) enforce
 * "RecurrenceDepth". After the full list is built, BuildBackgroundList copies it without
 * "ParseOnScreen" classes, and ValidateList sorts every instance's tags.
 */
#include "CXTPSyntaxEditLexClassTree.h"

#include "CXTPSyntaxEditLexGlobalState.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <unordered_set>

namespace {

// Lookups by this key ignore letter case: "Comment" and "COMMENT" both become "comment".
std::string KeyOf(const CString& strName)
{
    CString strKey(strName);
    strKey.MakeLower();
    return std::string(strKey.GetString());
}

// Stores the number as an integer "ClassID" attribute of the instance.
void SetClassID(CXTPSyntaxEditLexRule* pRule, int nClassID)
{
    CXTPSyntaxEditLexValue value;
    value.SetInteger(nClassID);
    pRule->SetAttribute("ClassID", &value);
}

} // namespace

// What a build reads of one template, and the child lists it worked out
// for it: every instance of the template has the same children.
struct CXTPSyntaxEditLexClassTree::CTemplateInfo
{
    std::string strKey;  // the name, lower-cased
    int nParentKind = xtpLexParentNone;
    std::vector<std::string> parents;  // lower-cased, each once
    int nChildrenKind = xtpLexChildrenDefault;
    std::unordered_set<std::string> listed;  // lower-cased listed children
    // How many instances of this name may be open at once on one path below a top-level child; the
    // default 1 keeps a class from nesting inside itself through other classes.
    int nRecurrenceDepth = 1;
    // Set by ChildTemplates once children[kind] and bSelf[kind] hold that kind's result.
    bool bChildrenKnown[2] = {false, false};
    CTemplateList children[2];  // by kind: 0 direct, 1 dynamic
    // TRUE when the class is its own child of that kind; it then gets a link to itself instead of
    // a new instance.
    BOOL bSelf[2] = {FALSE, FALSE};
};

// Built from the whole template array. Each template is described first, and the dynamic children
// of every class are worked out afterwards, because that step needs all names and parent maps.
class CXTPSyntaxEditLexClassTree::CTemplateIndex
{
public:
    explicit CTemplateIndex(CXTPSyntaxEditRuleRefArray& templates)
    {
        const int nCount = static_cast<int>(templates.GetSize());
        // Sized up front so that Info(t) addresses template t by its position in the array.
        m_infos.resize(static_cast<std::size_t>(nCount));
        for (int t = 0; t < nCount; ++t)
            Describe(templates.GetAt(t), t);
        FindDynamicChildrenOfAll();
    }

    const CTemplateInfo& Info(int t) const { return m_infos[static_cast<std::size_t>(t)]; }
    CTemplateInfo& Info(int t) { return m_infos[static_cast<std::size_t>(t)]; }
    // The first template of a lower-cased name, or -1.
    int Find(const std::string& strKey) const
    {
        auto it = m_firstByName.find(strKey);
        return it == m_firstByName.end() ? -1 : it->second;
    }
    const CTemplateList& FileTemplates() const { return m_fileTemplates; }
    const CTemplateList& ClassChildrenOf(const std::string& strKey) const { return ListOf(m_classChildren, strKey); }
    const CTemplateList& DynamicChildrenOf(const std::string& strKey) const { return ListOf(m_dynChildren, strKey); }
    // Dynamic templates whose parents lead, through dynamic classes, to a
    // class that is not dynamic: dynamic children of every class.
    const CTemplateList& DynamicChildrenOfAll() const { return m_dynChildrenOfAll; }
    bool HasDynamicTemplates() const { return !m_dynChildren.empty(); }

private:
    void Describe(CXTPSyntaxEditLexRule* pTemplate, int t)
    {
        CTemplateInfo& info = Info(t);
        info.strKey = KeyOf(pTemplate->GetName());
        CArray<CString> arNames;
        pTemplate->GetParentRelation(info.nParentKind, arNames);
        std::unordered_set<std::string> seen;
        for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
        {
            std::string strParent = KeyOf(arNames[i]);
            if (seen.insert(strParent).second)
                info.parents.push_back(strParent);
        }
        pTemplate->GetChildrenRelation(info.nChildrenKind, arNames);
        for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
            info.listed.insert(KeyOf(arNames[i]));
        info.nRecurrenceDepth = pTemplate->GetAttributeInt("RecurrenceDepth", FALSE, 1);
        // emplace leaves an existing key untouched, so when names repeat Find returns the earliest
        // template.
        m_firstByName.emplace(info.strKey, t);
        if (info.nParentKind == xtpLexParentFile)
            m_fileTemplates.push_back(t);
        else if (info.nParentKind == xtpLexParentClass)
            for (const std::string& strParent : info.parents)
                m_classChildren[strParent].push_back(t);
        else if (info.nParentKind == xtpLexParentDynamic)
            for (const std::string& strParent : info.parents)
                m_dynChildren[strParent].push_back(t);
    }

    // Breadth-first. Dynamic templates whose parent is a plain class are taken first; then the
    // dynamic templates that name one already taken. Example: if A is dynamic with parent "code"
    // and "code" is plain, and B is dynamic with parent "a", then A is found first and B follows.
    void FindDynamicChildrenOfAll()
    {
        std::unordered_set<std::string> plainNames;
        for (const CTemplateInfo& info : m_infos)
            if (info.nParentKind != xtpLexParentDynamic)
                plainNames.insert(info.strKey);
        // Those naming a class that is not dynamic, then, in turn, the
        // dynamic classes that name one of them.
        std::vector<bool> found(m_infos.size(), false);
        CTemplateList queue;
        for (std::size_t t = 0; t < m_infos.size(); ++t)
        {
            const CTemplateInfo& info = m_infos[t];
            if (info.nParentKind != xtpLexParentDynamic)
                continue;
            if (std::any_of(info.parents.begin(), info.parents.end(),
                            [&](const std::string& p) { return plainNames.count(p) != 0; }))
            {
                found[t] = true;
                queue.push_back(static_cast<int>(t));
            }
        }
        std::unordered_set<std::string> expanded;
        for (std::size_t i = 0; i < queue.size(); ++i)
        {
            const std::string& strKey = Info(queue[i]).strKey;
            // Several templates may share a name; each name's dynamic children are queued once.
            if (!expanded.insert(strKey).second)
                continue;
            for (int t : DynamicChildrenOf(strKey))
                if (!found[static_cast<std::size_t>(t)])
                {
                    found[static_cast<std::size_t>(t)] = true;
                    queue.push_back(t);
                }
        }
        // Sorted so GetDynChildTemplates can merge this list with std::set_union; the order is
        // also template order.
        std::sort(queue.begin(), queue.end());
        m_dynChildrenOfAll = std::move(queue);
    }

    // A missing name gets the shared empty list, so callers always receive a reference.
    static const CTemplateList& ListOf(const std::unordered_map<std::string, CTemplateList>& map,
                                       const std::string& strKey)
    {
        static const CTemplateList s_none;
        auto it = map.find(strKey);
        return it == map.end() ? s_none : it->second;
    }

    std::vector<CTemplateInfo> m_infos;
    std::unordered_map<std::string, int> m_firstByName;
    CTemplateList m_fileTemplates;
    std::unordered_map<std::string, CTemplateList> m_classChildren;  // parent name -> classes naming it
    std::unordered_map<std::string, CTemplateList> m_dynChildren;    // parent name -> dynamic classes naming it
    CTemplateList m_dynChildrenOfAll;
};

// Counts this tree as a user of the global state, so the tag-tree pools are not freed while it
// lives.
CXTPSyntaxEditLexClassTree::CXTPSyntaxEditLexClassTree()
{
    GetLexGlobalState()->AddTreeUser();
}

CXTPSyntaxEditLexClassTree::~CXTPSyntaxEditLexClassTree()
{
    // Instances hold their parents and children: closing breaks the cycles.
    CloseLists();
    // If this was the last tree and no pooled object is live, the pools are freed here.
    GetLexGlobalState()->ReleaseTreeUser();
}

void CXTPSyntaxEditLexClassTree::AddTemplate(CXTPSyntaxEditLexRule* pRule)
{
    if (!pRule)
        return;
    m_arTemplates.Add(pRule);
    // The index and the child lists cached in it describe the old set of templates, so they are
    // rebuilt on next use.
    m_pIndex.reset();
}

CXTPSyntaxEditLexRule* CXTPSyntaxEditLexClassTree::CreateRule(BOOL bFile)
{
    if (bFile)
        return new (std::nothrow) CXTPSyntaxEditLexFileRule;
    return new (std::nothrow) CXTPSyntaxEditLexRule;
}

CXTPSyntaxEditRuleRef CXTPSyntaxEditLexClassTree::FindTemplateByName(LPCTSTR lpszName) const
{
    // Linear search over the templates; null entries are skipped, and the first match wins.
    for (INT_PTR i = 0; i < m_arTemplates.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pTemplate = m_arTemplates.GetAt(i);
        if (pTemplate && pTemplate->GetName().CompareNoCase(lpszName) == 0)
            return CXTPSyntaxEditRuleRef(pTemplate);
    }
    return CXTPSyntaxEditRuleRef();
}

CXTPSyntaxEditLexValueList* CXTPSyntaxEditLexClassTree::GetActiveTags(CXTPSyntaxEditLexRule* pRule)
{
    return pRule ? pRule->GetActiveTags() : nullptr;
}

// Each rule is closed before the array lets go of it, so references between instances are broken.
void CXTPSyntaxEditLexClassTree::CloseAndClearRuleArray(CXTPSyntaxEditRuleRefArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        if (CXTPSyntaxEditLexRule* pRule = list.GetAt(i))
            pRule->Close();
    }
    list.RemoveAll();
}

void CXTPSyntaxEditLexClassTree::CloseLists()
{
    // Dropped first: the index addresses templates by position, and the template array is emptied
    // next.
    m_pIndex.reset();
    CloseAndClearRuleArray(m_arTemplates);
    CloseAndClearRuleArray(m_arBackground);
    CloseAndClearRuleArray(m_arFull);
}

CXTPSyntaxEditLexClassTree::CTemplateIndex& CXTPSyntaxEditLexClassTree::Index()
{
    // Made lazily, so several AddTemplate calls cost a single rebuild.
    if (!m_pIndex)
        m_pIndex = std::make_unique<CTemplateIndex>(m_arTemplates);
    return *m_pIndex;
}

// Returns FALSE so callers can write "return Fail(...)". A negative nTemplate leaves the class
// name empty.
BOOL CXTPSyntaxEditLexClassTree::Fail(LPCTSTR lpszError, int nTemplate)
{
    m_strBuildError = lpszError;
    m_strBuildErrorClass = nTemplate >= 0 ? m_arTemplates.GetAt(nTemplate)->GetName() : CString();
    return FALSE;
}

BOOL CXTPSyntaxEditLexClassTree::Build()
{
    CloseAndClearRuleArray(m_arFull);
    CloseAndClearRuleArray(m_arBackground);
    m_strBuildError.Empty();
    m_strBuildErrorClass.Empty();
    // The next ClassID. File instances and their children draw from one counter in depth-first
    // order. Example: file F with direct children X and Y and no deeper classes gives F=1, X=2,
    // Y=3.
    int nCounter = 1;
    for (int t : Index().FileTemplates())
    {
        CXTPSyntaxEditLexRule* pInstance = CreateRule(TRUE);
        if (!pInstance)
            return Fail("a class cannot be created", t);
        CXTPSyntaxEditRuleRef ptrInstance;
        ptrInstance.Attach(pInstance);
        pInstance->CopyFrom(m_arTemplates.GetAt(t));
        SetClassID(pInstance, nCounter++);
        // Direct children are built before dynamic ones, both at depth 0. On failure, Fail has
        // already recorded the reason.
        if (!BuildChildren(0, pInstance, t, nCounter, 0) || !BuildChildren(1, pInstance, t, nCounter, 0))
        {
            pInstance->Close();  // what was built holds references both ways
            return FALSE;
        }
        int nOwn = 0;
        // nOwn is passed as an out value and then ignored.
        pInstance->BuildActiveTags(nOwn);
        m_arFull.Add(pInstance);
    }
    // BuildBackgroundList fails only when a rule cannot be created.
    if (!BuildBackgroundList())
        return Fail("a class cannot be created", -1);
    // Sorts the tags of every instance in both lists.
    ValidateList(m_arBackground);
    ValidateList(m_arFull);
    return TRUE;
}

// Each child template becomes a new instance under pParent, unless its name is already open
// RecurrenceDepth times on the path. Example: A and B are each other's children, both with depth
// 1. The path A, B stops at A's second turn. With A at depth 2 the path becomes A, B, A and then
// stops at B.
BOOL CXTPSyntaxEditLexClassTree::BuildChildren(int nKind, CXTPSyntaxEditLexRule* pParent, int nTemplate,
                                               int& nCounter, int nDepth)
{
    BOOL bSelf = FALSE;
    const CTemplateList& children = ChildTemplates(nKind, nTemplate, bSelf);
    for (int t : children)
    {
        // Each child of a top-level instance starts a fresh path.
        if (nDepth == 0)
        {
            m_nameStack.clear();
            m_nameCounts.clear();
        }
        const CTemplateInfo& info = Index().Info(t);
        // operator[] adds a zero count the first time a name is seen.
        int& nOnPath = m_nameCounts[info.strKey];
        // A class over its limit is skipped without an error.
        if (nOnPath >= info.nRecurrenceDepth)
            continue;
        if (nDepth + 1 > kMaxNestingDepth)
        {
            CString strError;
            strError.Format("the classes nest more than %d levels deep", kMaxNestingDepth);
            return Fail(strError, t);
        }
        // The instance cap is checked only here, before each child is made; file instances are not
        // checked.
        if (nCounter > kMaxInstances)
        {
            CString strError;
            strError.Format("the classes make more than %d instances", kMaxInstances);
            return Fail(strError, t);
        }
        CXTPSyntaxEditLexRule* pInstance = CreateRule(FALSE);
        if (!pInstance)
            return Fail("a class cannot be created", t);
        ++nOnPath;
        m_nameStack.push_back(info.strKey);
        CXTPSyntaxEditRuleRef ptrInstance;
        ptrInstance.Attach(pInstance);
        pInstance->CopyFrom(m_arTemplates.GetAt(t));
        SetClassID(pInstance, nCounter++);
        pParent->AddChild(pInstance, nKind == 1);
        // A child's children of the same kind are built first, then those of the other kind, both
        // one level deeper.
        if (!BuildChildren(nKind, pInstance, t, nCounter, nDepth + 1) ||
            !BuildChildren(1 - nKind, pInstance, t, nCounter, nDepth + 1))
            return FALSE;
        // Undoes this child's step, so its siblings see only their parent's path.
        --m_nameCounts[m_nameStack.back()];
        m_nameStack.pop_back();
    }
    // The self link is added once, after the other children, and costs no instance and no depth.
    if (bSelf)
        pParent->AddChild(pParent, nKind == 1);
    return TRUE;
}

// Worked out once per template and kind, then shared by every instance of that template. The
// returned reference lives as long as the index does.
const CXTPSyntaxEditLexClassTree::CTemplateList& CXTPSyntaxEditLexClassTree::ChildTemplates(int nKind, int nTemplate,
                                                                                             BOOL& bSelf)
{
    CTemplateInfo& info = Index().Info(nTemplate);
    if (!info.bChildrenKnown[nKind])
    {
        info.children[nKind] = nKind == 1 ? GetDynChildTemplates(nTemplate, info.bSelf[nKind])
                                          : GetChildTemplates(nTemplate, info.bSelf[nKind]);
        info.bChildrenKnown[nKind] = true;
    }
    bSelf = info.bSelf[nKind];
    return info.children[nKind];
}

// Class children are the class-parented templates that name this template's name as a parent.
// xtpLexChildrenNone yields none, and xtpLexChildrenListed keeps only listed names. Example: a
// class whose listed children are {"escape"} keeps only children named "escape".
CXTPSyntaxEditLexClassTree::CTemplateList CXTPSyntaxEditLexClassTree::GetChildTemplates(int nTemplate, BOOL& bSelf)
{
    bSelf = FALSE;
    CTemplateIndex& index = Index();
    if (nTemplate < 0)
        return index.FileTemplates();
    const CTemplateInfo& info = index.Info(nTemplate);
    CTemplateList result;
    if (info.nChildrenKind == xtpLexChildrenNone)
        return result;
    for (int t : index.ClassChildrenOf(info.strKey))
    {
        const std::string& strChild = index.Info(t).strKey;
        if (info.nChildrenKind == xtpLexChildrenListed && !info.listed.count(strChild))
            continue;
        // Any child sharing this name, even a different template, becomes the self link rather
        // than an instance.
        if (strChild == info.strKey)
            bSelf = TRUE;
        else
            result.push_back(t);
    }
    return result;
}

// Example: names {"a"}. Dynamic D has parent "a", so it is found. Dynamic E has parent "d", so it
// is found through D. The result is sorted by template index.
CXTPSyntaxEditLexClassTree::CTemplateList
CXTPSyntaxEditLexClassTree::DynamicDescendants(const std::vector<std::string>& names)
{
    // A dynamic class is a dynamic child of a name it lists as parent, and
    // of every name that a class it lists is, in turn, a dynamic child of.
    CTemplateIndex& index = Index();
    CTemplateList found;
    std::unordered_set<int> seen;
    std::unordered_set<std::string> expanded(names.begin(), names.end());
    std::vector<std::string> queue(names.begin(), names.end());
    for (std::size_t i = 0; i < queue.size(); ++i)
    {
        for (int t : index.DynamicChildrenOf(queue[i]))
        {
            if (!seen.insert(t).second)
                continue;
            found.push_back(t);
            if (expanded.insert(index.Info(t).strKey).second)
                queue.push_back(index.Info(t).strKey);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

CXTPSyntaxEditLexClassTree::CTemplateList CXTPSyntaxEditLexClassTree::GetDynChildTemplates(int nTemplate, BOOL& bSelf)
{
    bSelf = FALSE;
    CTemplateList result;
    CTemplateIndex& index = Index();
    // No dynamic children for the top-level index, when the scheme has no dynamic templates, or
    // when the class takes no children.
    if (nTemplate < 0 || !index.HasDynamicTemplates() || index.Info(nTemplate).nChildrenKind == xtpLexChildrenNone)
        return result;
    const CTemplateInfo& info = index.Info(nTemplate);
    // Children of the class itself, and children of its ancestors only.
    CTemplateList ofClass;
    const CTemplateList ofName = DynamicDescendants({info.strKey});
    // Both inputs are sorted (DynamicDescendants and FindDynamicChildrenOfAll sort theirs), and
    // duplicates merge into one entry.
    std::set_union(ofName.begin(), ofName.end(), index.DynamicChildrenOfAll().begin(),
                   index.DynamicChildrenOfAll().end(), std::back_inserter(ofClass));
    const CTemplateList ofAncestors = DynamicDescendants(CollectAncestorNames(nTemplate));
    CTemplateList candidates;
    std::set_union(ofClass.begin(), ofClass.end(), ofAncestors.begin(), ofAncestors.end(),
                   std::back_inserter(candidates));
    for (int t : candidates)
    {
        const std::string& strChild = index.Info(t).strKey;
        if (info.nChildrenKind == xtpLexChildrenListed && !info.listed.count(strChild))
            continue;
        // A same-named template counts as a self link only when reached through the class itself;
        // if it is reached only through an ancestor, it becomes a new instance.
        if (strChild == info.strKey && std::binary_search(ofClass.begin(), ofClass.end(), t))
            bSelf = TRUE;
        else
            result.push_back(t);
    }
    return result;
}

// A parent is followed only once per name. File-parented templates are not expanded. A parent
// naming itself or naming no template is recorded but not followed.
std::vector<std::string> CXTPSyntaxEditLexClassTree::CollectAncestorNames(int nTemplate)
{
    CTemplateIndex& index = Index();
    std::vector<std::string> names;
    std::unordered_set<std::string> gathered;
    std::unordered_set<std::string> visited;
    // Depth first, without recursion: a chain of parents may be long.
    std::vector<int> pending = {nTemplate};
    while (!pending.empty())
    {
        const CTemplateInfo& info = index.Info(pending.back());
        pending.pop_back();
        if (!visited.insert(info.strKey).second || info.nParentKind == xtpLexParentFile)
            continue;
        for (const std::string& strParent : info.parents)
            if (gathered.insert(strParent).second)
                names.push_back(strParent);
        // Pushed in reverse, so the first listed parent is expanded first.
        for (auto it = info.parents.rbegin(); it != info.parents.rend(); ++it)
        {
            int nParent = *it == info.strKey ? -1 : index.Find(*it);
            if (nParent >= 0)
                pending.push_back(nParent);
        }
    }
    return names;
}

// Each top-level instance without "ParseOnScreen" gets a copy whose children are new instances
// made by CopyChildren. Children with the attribute are dropped together with their subtrees.
BOOL CXTPSyntaxEditLexClassTree::BuildBackgroundList()
{
    CloseAndClearRuleArray(m_arBackground);
    for (INT_PTR i = 0; i < m_arFull.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pSource = m_arFull.GetAt(i);
        if (pSource->GetAttributeBool("ParseOnScreen", FALSE, FALSE))
            continue;
        CXTPSyntaxEditLexRule* pCopy = CreateRule(TRUE);
        if (!pCopy)
            return FALSE;
        CXTPSyntaxEditRuleRef ptrCopy;
        ptrCopy.Attach(pCopy);
        pCopy->CopyFrom(pSource);
        if (!CopyChildren(TRUE, pCopy, pSource, 0))
        {
            pCopy->Close();
            return FALSE;
        }
        int nOwn = 0;
        pCopy->BuildActiveTags(nOwn);
        m_arBackground.Add(pCopy);
    }
    return TRUE;
}

// Recurses through the child and dynamic lists only; the self-child list is not walked. Always
// returns TRUE.
BOOL CXTPSyntaxEditLexClassTree::ValidateList(CXTPSyntaxEditRuleRefArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pRule = list.GetAt(i);
        pRule->SortTags();
        ValidateList(*pRule->GetChildList());
        ValidateList(*pRule->GetDynChildList());
    }
    return TRUE;
}

// Walks the child, dynamic and self-child lists in that order. Each self-child entry is re-created
// as a link from the copy to itself, not copied. Other entries are copied and then recursed into.
BOOL CXTPSyntaxEditLexClassTree::CopyChildren(BOOL bSkipOnScreen, CXTPSyntaxEditLexRule* pCopy,
                                              CXTPSyntaxEditLexRule* pSource, int nDepth)
{
    CXTPSyntaxEditRuleRefArray* arLists[] = {pSource->GetChildList(), pSource->GetDynChildList(),
                                             pSource->GetSelfChildList()};
    for (int nList = 0; nList < 3; ++nList)
    {
        for (INT_PTR i = 0; i < arLists[nList]->GetSize(); ++i)
        {
            CXTPSyntaxEditLexRule* pChild = arLists[nList]->GetAt(i);
            if (bSkipOnScreen && pChild->GetAttributeBool("ParseOnScreen", FALSE, FALSE))
                continue;
            if (nList == 2)
            {
                pCopy->AddChild(pCopy, FALSE);
                continue;
            }
            CXTPSyntaxEditLexRule* pChildCopy = CreateRule(FALSE);
            if (!pChildCopy)
                return FALSE;
            CXTPSyntaxEditRuleRef ptrChildCopy;
            ptrChildCopy.Attach(pChildCopy);
            pChildCopy->CopyFrom(pChild);
            // The second argument marks entries from the dynamic list.
            pCopy->AddChild(pChildCopy, nList == 1);
            if (!CopyChildren(bSkipOnScreen, pChildCopy, pChild, nDepth + 1))
                return FALSE;
        }
    }
    return TRUE;
}

BOOL CXTPSyntaxEditLexClassTree::CopyTo(CXTPSyntaxEditLexClassTree* pOther)
{
    if (!pOther)
        return FALSE;
    for (INT_PTR i = 0; i < m_arTemplates.GetSize(); ++i)
    {
        // Each template and top-level instance is cloned, with this tree passed to Clone.
        CXTPSyntaxEditLexRule* pClone = m_arTemplates.GetAt(i)->Clone(this);
        if (!pClone)
            return FALSE;
        pOther->m_arTemplates.Add(pClone, FALSE);
    }
    // Top-level instances are appended to pOther's full list. Their children are copied fresh by
    // CopyChildren, and the background list is then rebuilt on pOther.
    for (INT_PTR i = 0; i < m_arFull.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pSource = m_arFull.GetAt(i);
        CXTPSyntaxEditLexRule* pClone = pSource->Clone(this);
        if (!pClone)
            return FALSE;
        CXTPSyntaxEditRuleRef ptrClone;
        ptrClone.Attach(pClone);
        if (!CopyChildren(FALSE, pClone, pSource, 0))
        {
            pClone->Close();
            return FALSE;
        }
        int nOwn = 0;
        pClone->BuildActiveTags(nOwn);
        pOther->m_arFull.Add(pClone);
    }
    BOOL bResult = pOther->BuildBackgroundList();
    pOther->ValidateList(pOther->m_arBackground);
    pOther->ValidateList(pOther->m_arFull);
    // TRUE only if every clone and the background build succeeded. Both of pOther's lists are
    // validated either way, and entries added before a failure stay in pOther.
    return bResult;
}
