#include "CXTPSyntaxEditLexClassTree.h"

#include "CXTPSyntaxEditLexGlobalState.h"

#include <new>

namespace {

// Classes that recurse through each other with large "RecurrenceDepth"s
// multiply their instances; a scheme that needs more than this many is
// refused instead of exhausting memory.
const int kMaxInstances = 20000;

bool ContainsNoCase(const CArray<CString>& arNames, LPCTSTR lpszName)
{
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
    {
        if (arNames[i].CompareNoCase(lpszName) == 0)
            return true;
    }
    return false;
}

int CountNoCase(const CArray<CString>& arNames, LPCTSTR lpszName)
{
    int nCount = 0;
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
    {
        if (arNames[i].CompareNoCase(lpszName) == 0)
            ++nCount;
    }
    return nCount;
}

int ParentKindOf(const CXTPSyntaxEditLexRule* pRule, CArray<CString>* pNames = nullptr)
{
    int nKind = xtpLexParentNone;
    CArray<CString> arNames;
    pRule->GetParentRelation(nKind, pNames ? *pNames : arNames);
    return nKind;
}

int ChildrenKindOf(const CXTPSyntaxEditLexRule* pRule, CArray<CString>* pNames = nullptr)
{
    int nKind = xtpLexChildrenDefault;
    CArray<CString> arNames;
    pRule->GetChildrenRelation(nKind, pNames ? *pNames : arNames);
    return nKind;
}

void SetClassID(CXTPSyntaxEditLexRule* pRule, int nClassID)
{
    CXTPSyntaxEditLexValue value;
    value.SetInteger(nClassID);
    pRule->SetAttribute("ClassID", &value);
}

} // namespace

CXTPSyntaxEditLexClassTree::CXTPSyntaxEditLexClassTree()
{
    GetLexGlobalState()->AddTreeUser();
}

CXTPSyntaxEditLexClassTree::~CXTPSyntaxEditLexClassTree()
{
    // Instances hold their parents and children: closing breaks the cycles.
    CloseLists();
    GetLexGlobalState()->ReleaseTreeUser();
}

void CXTPSyntaxEditLexClassTree::AddTemplate(CXTPSyntaxEditLexRule* pRule)
{
    if (pRule)
        m_arTemplates.Add(pRule);
}

CXTPSyntaxEditLexRule* CXTPSyntaxEditLexClassTree::CreateRule(BOOL bFile)
{
    if (bFile)
        return new (std::nothrow) CXTPSyntaxEditLexFileRule;
    return new (std::nothrow) CXTPSyntaxEditLexRule;
}

CXTPSyntaxEditRuleRef CXTPSyntaxEditLexClassTree::FindTemplateByName(LPCTSTR lpszName) const
{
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
    CloseAndClearRuleArray(m_arTemplates);
    CloseAndClearRuleArray(m_arBackground);
    CloseAndClearRuleArray(m_arFull);
}

BOOL CXTPSyntaxEditLexClassTree::Build()
{
    CloseAndClearRuleArray(m_arFull);
    CloseAndClearRuleArray(m_arBackground);
    int nCounter = 1;
    BOOL bSelf = FALSE;
    CRuleArrayPtr ptrTops = GetChildTemplates(nullptr, bSelf);
    for (INT_PTR i = 0; ptrTops && i < ptrTops->GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pInstance = CreateRule(TRUE);
        if (!pInstance)
            return FALSE;
        CXTPSyntaxEditRuleRef ptrInstance;
        ptrInstance.Attach(pInstance);
        pInstance->CopyFrom(ptrTops->GetAt(i));
        SetClassID(pInstance, nCounter++);
        CArray<CString> arNameStack;
        BOOL bBuilt = BuildChildren(0, pInstance, arNameStack, nCounter, 0);
        arNameStack.RemoveAll();
        if (!bBuilt || !BuildChildren(1, pInstance, arNameStack, nCounter, 0))
        {
            pInstance->Close();  // what was built holds references both ways
            return FALSE;
        }
        int nOwn = 0;
        pInstance->BuildActiveTags(nOwn);
        m_arFull.Add(pInstance);
    }
    if (!BuildBackgroundList())
        return FALSE;
    ValidateList(m_arBackground);
    ValidateList(m_arFull);
    return TRUE;
}

BOOL CXTPSyntaxEditLexClassTree::BuildChildren(int nKind, CXTPSyntaxEditLexRule* pParent,
                                               CArray<CString>& arNameStack, int& nCounter, int nDepth)
{
    BOOL bSelf = FALSE;
    CRuleArrayPtr ptrChildren =
        nKind == 1 ? GetDynChildTemplates(pParent, bSelf) : GetChildTemplates(pParent, bSelf);
    for (INT_PTR i = 0; ptrChildren && i < ptrChildren->GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pTemplate = ptrChildren->GetAt(i);
        if (nDepth == 0)
            arNameStack.RemoveAll();
        CString strName = pTemplate->GetName();
        if (CountNoCase(arNameStack, strName) >= pTemplate->GetAttributeInt("RecurrenceDepth", FALSE, 1))
            continue;
        if (nCounter > kMaxInstances)
            return FALSE;
        arNameStack.Add(strName);
        CXTPSyntaxEditLexRule* pInstance = CreateRule(FALSE);
        if (!pInstance)
            return FALSE;
        CXTPSyntaxEditRuleRef ptrInstance;
        ptrInstance.Attach(pInstance);
        pInstance->CopyFrom(pTemplate);
        SetClassID(pInstance, nCounter++);
        pParent->AddChild(pInstance, nKind == 1);
        if (!BuildChildren(nKind, pInstance, arNameStack, nCounter, nDepth + 1) ||
            !BuildChildren(1 - nKind, pInstance, arNameStack, nCounter, nDepth + 1))
            return FALSE;
        arNameStack.RemoveAt(arNameStack.GetUpperBound());
    }
    if (bSelf)
        pParent->AddChild(pParent, nKind == 1);
    return TRUE;
}

CXTPSyntaxEditLexClassTree::CRuleArrayPtr CXTPSyntaxEditLexClassTree::GetChildTemplates(CXTPSyntaxEditLexRule* pRule,
                                                                                        BOOL& bSelf)
{
    bSelf = FALSE;
    CRuleArrayPtr ptrResult(new CXTPSyntaxEditRuleRefArray);
    CArray<CString> arChildNames;
    const int nChildrenKind = pRule ? ChildrenKindOf(pRule, &arChildNames) : xtpLexChildrenDefault;
    if (pRule && nChildrenKind == xtpLexChildrenNone)
        return nullptr;
    for (INT_PTR i = 0; i < m_arTemplates.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pTemplate = m_arTemplates.GetAt(i);
        CArray<CString> arParents;
        const int nParentKind = ParentKindOf(pTemplate, &arParents);
        if (!pRule)
        {
            if (nParentKind == xtpLexParentFile)
                ptrResult->Add(pTemplate);
            continue;
        }
        if (nParentKind != xtpLexParentClass || !ContainsNoCase(arParents, pRule->GetName()))
            continue;
        if (nChildrenKind == xtpLexChildrenListed && !ContainsNoCase(arChildNames, pTemplate->GetName()))
            continue;
        if (pTemplate->GetName().CompareNoCase(pRule->GetName()) == 0)
            bSelf = TRUE;
        else
            ptrResult->Add(pTemplate);
    }
    if (ptrResult->IsEmpty())
        return nullptr;
    return ptrResult;
}

CXTPSyntaxEditLexClassTree::CRuleArrayPtr
CXTPSyntaxEditLexClassTree::GetDynChildTemplates(CXTPSyntaxEditLexRule* pRule, BOOL& bSelf)
{
    bSelf = FALSE;
    if (!pRule)
        return nullptr;
    CArray<CString> arChildNames;
    const int nChildrenKind = ChildrenKindOf(pRule, &arChildNames);
    if (nChildrenKind == xtpLexChildrenNone)
        return nullptr;
    CArray<CString> arAncestors;
    CArray<CString> arVisited;
    CollectAncestorNames(pRule, arAncestors, arVisited);

    CRuleArrayPtr ptrResult(new CXTPSyntaxEditRuleRefArray);
    const CString strName = pRule->GetName();
    for (INT_PTR i = 0; i < m_arTemplates.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pTemplate = m_arTemplates.GetAt(i);
        if (nChildrenKind == xtpLexChildrenListed && !ContainsNoCase(arChildNames, pTemplate->GetName()))
            continue;
        int nResult = IsDynChildOf(strName, pTemplate);
        if (nResult < 0)
            continue;
        if (nResult > 0)
        {
            if (pTemplate->GetName().CompareNoCase(strName) == 0)
                bSelf = TRUE;
            else
                ptrResult->Add(pTemplate);
            continue;
        }
        for (INT_PTR a = 0; a < arAncestors.GetSize(); ++a)
        {
            if (IsDynChildOf(arAncestors[a], pTemplate) != 0)
            {
                ptrResult->Add(pTemplate);
                break;
            }
        }
    }
    if (ptrResult->IsEmpty())
        return nullptr;
    return ptrResult;
}

void CXTPSyntaxEditLexClassTree::CollectAncestorNames(CXTPSyntaxEditLexRule* pRule, CArray<CString>& arNames,
                                                      CArray<CString>& arVisited)
{
    const CString strName = pRule->GetName();
    if (ContainsNoCase(arVisited, strName))
        return;
    arVisited.Add(strName);
    CArray<CString> arParents;
    if (ParentKindOf(pRule, &arParents) == xtpLexParentFile)
        return;
    for (INT_PTR i = 0; i < arParents.GetSize(); ++i)
    {
        if (!ContainsNoCase(arNames, arParents[i]))
            arNames.Add(arParents[i]);
    }
    for (INT_PTR i = 0; i < arParents.GetSize(); ++i)
    {
        if (arParents[i].CompareNoCase(strName) == 0)
            continue;
        CXTPSyntaxEditRuleRef ptrTemplate = FindTemplateByName(arParents[i]);
        if (ptrTemplate)
            CollectAncestorNames(ptrTemplate, arNames, arVisited);
    }
}

int CXTPSyntaxEditLexClassTree::IsDynChildOf(LPCTSTR lpszName, CXTPSyntaxEditLexRule* pTemplate)
{
    CArray<CString> arVisited;
    return IsDynChildOf(lpszName, pTemplate, arVisited);
}

int CXTPSyntaxEditLexClassTree::IsDynChildOf(LPCTSTR lpszName, CXTPSyntaxEditLexRule* pTemplate,
                                             CArray<CString>& arVisited)
{
    if (!pTemplate)
        return 0;
    CArray<CString> arParents;
    if (ParentKindOf(pTemplate, &arParents) != xtpLexParentDynamic)
        return -1;
    if (ContainsNoCase(arParents, lpszName))
        return 1;
    // Dynamic classes that name each other as parents would recurse forever.
    if (ContainsNoCase(arVisited, pTemplate->GetName()))
        return 0;
    arVisited.Add(pTemplate->GetName());
    for (INT_PTR i = 0; i < m_arTemplates.GetSize(); ++i)
    {
        CXTPSyntaxEditLexRule* pOther = m_arTemplates.GetAt(i);
        if (ContainsNoCase(arParents, pOther->GetName()) && IsDynChildOf(lpszName, pOther, arVisited) != 0)
            return 1;
    }
    return 0;
}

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
        CXTPSyntaxEditLexRule* pClone = m_arTemplates.GetAt(i)->Clone(this);
        if (!pClone)
            return FALSE;
        pOther->m_arTemplates.Add(pClone, FALSE);
    }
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
    return bResult;
}
