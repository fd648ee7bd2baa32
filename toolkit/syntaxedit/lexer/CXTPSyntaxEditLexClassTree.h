#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPSyntaxEditLexRule.h"

#include <memory>

// The lex classes of one text schema. The scheme gives flat templates that
// name their parents and children; Build turns them into trees of class
// instances, one instance for every place a class can occur, numbered
// depth-first by "ClassID" from 1, with recursion cut off by
// "RecurrenceDepth". The full list holds every top-level instance (the
// screen parse); the background list leaves out "ParseOnScreen" classes.
//
// Lifecycle: AddTemplate per "lexClass:" block, then Build; or CopyTo from
// another tree. CloseLists (also run by the destructor) breaks the
// references between instances. A live tree counts itself in the lexer's
// global state, which frees the tag-tree pools when the last tree goes.
class CXTPSyntaxEditLexClassTree : public CCmdTarget
{
public:
    CXTPSyntaxEditLexClassTree();
    ~CXTPSyntaxEditLexClassTree() override;

    virtual void AddTemplate(CXTPSyntaxEditLexRule* pRule);
    // Builds both instance lists; FALSE when a class cannot be created or
    // the scheme would need more than 20000 instances.
    virtual BOOL Build();
    // Copies the templates and instances into another tree.
    virtual BOOL CopyTo(CXTPSyntaxEditLexClassTree* pOther);
    virtual void CloseAll() { CloseLists(); }
    // Closes and releases every class of the three lists.
    virtual void CloseLists();
    virtual CXTPSyntaxEditRuleRefArray* GetClassList(BOOL bBackground)
    {
        return bBackground ? &m_arBackground : &m_arFull;
    }
    virtual CXTPSyntaxEditRuleRefArray* GetTemplates() { return &m_arTemplates; }
    // The template of that name (any letter case), or an empty reference.
    virtual CXTPSyntaxEditRuleRef FindTemplateByName(LPCTSTR lpszName) const;
    // A new file class or plain class; null when out of memory.
    virtual CXTPSyntaxEditLexRule* CreateRule(BOOL bFile);
    virtual CXTPSyntaxEditLexValueList* GetActiveTags(CXTPSyntaxEditLexRule* pRule);

protected:
    typedef std::unique_ptr<CXTPSyntaxEditRuleRefArray> CRuleArrayPtr;

    // Instantiates the direct (kind 0) or dynamic (kind 1) children of an
    // instance, and theirs in turn.
    virtual BOOL BuildChildren(int nKind, CXTPSyntaxEditLexRule* pParent, CArray<CString>& arNameStack,
                               int& nCounter, int nDepth);
    // Templates that are direct children of the class (top-level templates
    // for null); bSelf is set when the class is its own child.
    virtual CRuleArrayPtr GetChildTemplates(CXTPSyntaxEditLexRule* pRule, BOOL& bSelf);
    virtual CRuleArrayPtr GetDynChildTemplates(CXTPSyntaxEditLexRule* pRule, BOOL& bSelf);
    virtual void CollectAncestorNames(CXTPSyntaxEditLexRule* pRule, CArray<CString>& arNames,
                                      CArray<CString>& arVisited);
    // 1 when the template is a dynamic child of the named class, directly or
    // through its dynamic parents; 0 when not; -1 when it is no dynamic class.
    virtual int IsDynChildOf(LPCTSTR lpszName, CXTPSyntaxEditLexRule* pTemplate);
    virtual BOOL BuildBackgroundList();
    virtual BOOL ValidateList(CXTPSyntaxEditRuleRefArray& list);
    virtual BOOL CopyChildren(BOOL bSkipOnScreen, CXTPSyntaxEditLexRule* pCopy, CXTPSyntaxEditLexRule* pSource,
                              int nDepth);

private:
    int IsDynChildOf(LPCTSTR lpszName, CXTPSyntaxEditLexRule* pTemplate, CArray<CString>& arVisited);
    static void CloseAndClearRuleArray(CXTPSyntaxEditRuleRefArray& list);

    CXTPSyntaxEditRuleRefArray m_arTemplates;
    CXTPSyntaxEditRuleRefArray m_arBackground;
    CXTPSyntaxEditRuleRefArray m_arFull;
};
