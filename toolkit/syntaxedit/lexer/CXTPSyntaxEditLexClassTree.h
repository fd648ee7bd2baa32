#pragma once

#include "CArray.h"
#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPSyntaxEditLexRule.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    // Instances nest at most this deep below a top-level instance: the
    // parse recurses once per open block, and so does building the tree.
    static constexpr int kMaxNestingDepth = 256;
    // Classes that recurse through each other with large "RecurrenceDepth"s
    // multiply their instances; a scheme that needs more is refused.
    static constexpr int kMaxInstances = 20000;

    CXTPSyntaxEditLexClassTree();
    ~CXTPSyntaxEditLexClassTree() override;

    virtual void AddTemplate(CXTPSyntaxEditLexRule* pRule);
    // Builds both instance lists; FALSE when a class cannot be created, or
    // the instances would nest deeper than kMaxNestingDepth or number more
    // than kMaxInstances (GetBuildError says which, and at which class).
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

    // Why the last Build failed, and the name of the class it was
    // instantiating then; both empty after a successful build.
    CString GetBuildError() const { return m_strBuildError; }
    CString GetBuildErrorClass() const { return m_strBuildErrorClass; }

protected:
    typedef std::vector<int> CTemplateList;  // template indexes, in template order

    // Instantiates the direct (kind 0) or dynamic (kind 1) children of an
    // instance made from template nTemplate, and theirs in turn.
    virtual BOOL BuildChildren(int nKind, CXTPSyntaxEditLexRule* pParent, int nTemplate, int& nCounter, int nDepth);
    // Templates that are direct children of template nTemplate (-1: the
    // top-level templates); bSelf is set when the class is its own child.
    virtual CTemplateList GetChildTemplates(int nTemplate, BOOL& bSelf);
    virtual CTemplateList GetDynChildTemplates(int nTemplate, BOOL& bSelf);
    // The lower-cased names of the template's parents, theirs in turn, and
    // so on, each once, in the order met.
    virtual std::vector<std::string> CollectAncestorNames(int nTemplate);
    virtual BOOL BuildBackgroundList();
    virtual BOOL ValidateList(CXTPSyntaxEditRuleRefArray& list);
    virtual BOOL CopyChildren(BOOL bSkipOnScreen, CXTPSyntaxEditLexRule* pCopy, CXTPSyntaxEditLexRule* pSource,
                              int nDepth);

private:
    struct CTemplateInfo;
    class CTemplateIndex;

    // The templates a build walks, indexed by name and by relation; made by
    // Build, dropped when a template is added.
    CTemplateIndex& Index();
    // Dynamic templates reached from the names through dynamic parents.
    CTemplateList DynamicDescendants(const std::vector<std::string>& names);
    const CTemplateList& ChildTemplates(int nKind, int nTemplate, BOOL& bSelf);
    BOOL Fail(LPCTSTR lpszError, int nTemplate);
    static void CloseAndClearRuleArray(CXTPSyntaxEditRuleRefArray& list);

    CXTPSyntaxEditRuleRefArray m_arTemplates;
    CXTPSyntaxEditRuleRefArray m_arBackground;
    CXTPSyntaxEditRuleRefArray m_arFull;
    std::unique_ptr<CTemplateIndex> m_pIndex;
    // The names on the path being built (lower-cased), with their counts.
    std::vector<std::string> m_nameStack;
    std::unordered_map<std::string, int> m_nameCounts;
    CString m_strBuildError;
    CString m_strBuildErrorClass;
};
