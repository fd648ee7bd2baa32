#pragma once

#include "CComboBox.h"
#include "CDialog.h"
#include "CEdit.h"
#include "FlatBorderControls.h"
#include "CXTMaskEdit.h"
#include "DialogChecks.h"
#include "ProtocolRecords.h"

#include <string>
#include <vector>

// The Add Field dialog: offers only the combinations of unit, data type,
// attribute, variant and related fields that go together, checks the
// entries against the list the field joins, and hands back its record.
class CAddField : public CDialog
{
    DECLARE_DYNAMIC(CAddField)

public:
    // The list the field joins: the header fields, or the fields of the
    // packet named packetLabel.
    CAddField(CWnd* pParent, const std::vector<FieldRecord>& fields, bool header, std::string packetLabel);

    BOOL OnInitDialog() override;

    // The record to append, after OK.
    const FieldRecord& GetField() const { return m_field; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnUnitChanged();
    void OnDataTypeChanged() { ApplyEnableStates(); }
    void OnAttributeChanged() { ApplyEnableStates(); }
    void OnVariantChanged() { ApplyEnableStates(); }

    AddFieldEntries ReadEntries() const;
    void ApplyEnableStates();

    CXTMaskEdit m_edtName;
    CFlatComboBox m_cmbUnit;
    CFlatComboBox m_cmbDataType;
    CEdit m_edtMaxLength;
    CEdit m_edtMaxCount;
    CFlatComboBox m_cmbRelatedCount;
    CFlatComboBox m_cmbAttribute;
    CFlatComboBox m_cmbVariant;
    CFlatComboBox m_cmbRelatedLength;
    CFlatComboBox m_cmbType;
    CXTMaskEdit m_edtTag;

    DECLARE_MESSAGE_MAP()

private:
    const std::vector<FieldRecord>& m_fields;
    bool m_bHeader = false;
    std::string m_strPacketLabel;
    FieldRecord m_field;
};
