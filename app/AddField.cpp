/*
 * Runs the Add Field dialog. It fills its combo boxes from the protocol's code tables and keeps
 * the enabled controls in step with the unit, data type, attribute and variant selections. On OK
 * it hands every entry to CheckAddField together with the list the field joins. The rules come
 * from AddFieldEnableStates; this code reads the selections by text and applies the answer. The
 * record is kept only after the check returns no message.
 */
#include "AddField.h"

#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "DialogControls.h"
#include "ProtocolCodes.h"

namespace {

// Adds text(0), text(1) and so on until the table answers null, so each table must end with a null
// entry.
void AddTexts(CComboBox& combo, const char* (*text)(int))
{
    for (int code = 0; text(code); ++code)
        combo.AddString(text(code));
}

} // namespace

IMPLEMENT_DYNAMIC(CAddField, CDialog)

BEGIN_MESSAGE_MAP(CAddField, CDialog)
    // void OnNotification()
    ON_CONTROL(CBN_SELCHANGE, IDC_LIST_1002, OnUnitChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_LIST_1006, OnDataTypeChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_ATTRIBUTE, OnAttributeChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_VARIANT, OnVariantChanged)
END_MESSAGE_MAP()

CAddField::CAddField(CWnd* pParent, const std::vector<FieldRecord>& fields, bool header, std::string packetLabel)
    : CDialog(IDD_ADD_FIELD, pParent), m_fields(fields), m_bHeader(header), m_strPacketLabel(std::move(packetLabel))
{
}

void CAddField::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_NAME, m_edtName);
    DDX_Control(pDX, IDC_LIST_1002, m_cmbUnit);
    DDX_Control(pDX, IDC_LIST_1006, m_cmbDataType);
    DDX_Control(pDX, IDC_EDIT_1004, m_edtMaxLength);
    DDX_Control(pDX, IDC_MAX_COUNT, m_edtMaxCount);
    DDX_Control(pDX, IDC_RELATED_COUNT, m_cmbRelatedCount);
    DDX_Control(pDX, IDC_ATTRIBUTE, m_cmbAttribute);
    DDX_Control(pDX, IDC_VARIANT, m_cmbVariant);
    DDX_Control(pDX, IDC_RELATED_LENGTH, m_cmbRelatedLength);
    DDX_Control(pDX, IDC_FIELD_TYPE, m_cmbType);
    DDX_Control(pDX, IDC_TAG, m_edtTag);
}

BOOL CAddField::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    m_edtName.InitFont(this);
    // A letter, then up to 24 letters or digits.
    m_edtName.SetMask("LAAAAAAAAAAAAAAAAAAAAAAAA", "_________________________", nullptr);
    m_edtTag.InitFont(this);
    m_edtTag.SetMask("0xHHHHHHHH", "0x________", "0x00000000");
    // The record keeps 49 and 29 characters of these.
    m_edtMaxLength.LimitText(static_cast<int>(BoundedText<50>::kMaxLength));
    m_edtMaxCount.LimitText(static_cast<int>(BoundedText<30>::kMaxLength));

    // The lists sort their entries: selections are made by text.
    AddTexts(m_cmbUnit, FieldUnitText);
    // Byte is the starting unit; OnUnitChanged, called at the end, derives the data type and the
    // enable states from it.
    SelectExact(m_cmbUnit, FieldUnitText(UNIT_BYTE));
    for (const char* name : kDataTypeNames)
        m_cmbDataType.AddString(name);
    SelectExact(m_cmbDataType, kDataTypeNames[0]);
    // Both related lists offer the same names, taken from the fields already in the list; neither
    // list gets a starting selection here.
    for (const std::string& name : RelatedFieldChoices(m_fields))
    {
        m_cmbRelatedCount.AddString(name.c_str());
        m_cmbRelatedLength.AddString(name.c_str());
    }
    AddTexts(m_cmbAttribute, FieldAttributeText);
    SelectExact(m_cmbAttribute, FieldAttributeText(ATTRIBUTE_FIX_LENGTH));
    m_cmbAttribute.SetDroppedWidth(100);
    AddTexts(m_cmbVariant, FieldVariantText);
    SelectExact(m_cmbVariant, FieldVariantText(VARIANT_BINARY_ZERO));
    m_cmbVariant.SetDroppedWidth(250);
    AddTexts(m_cmbType, FieldTypeText);
    SelectExact(m_cmbType, FieldTypeText(FIELD_NORMAL_DATA));
    // Runs the unit handler once, so the data-type list and the enable states match the starting
    // selections before the dialog shows.
    OnUnitChanged();
    return TRUE;
}

// The data type is recomputed for the new unit first. The char-pointer entry is then added or
// removed to match, and only after that is the type selected, so the entry exists before it is
// chosen.
void CAddField::OnUnitChanged()
{
    std::string unit = SelectedText(m_cmbUnit);
    std::string dataType(DataTypeAfterUnitChange(unit, SelectedText(m_cmbDataType)));
    bool offersCharPointer =
        AddFieldEnableStates(unit, dataType, SelectedText(m_cmbAttribute), SelectedText(m_cmbVariant))
            .offersCharPointer;
    // A start of -1 searches the whole list; a negative result means the entry is absent, which
    // keeps a second copy from being added.
    int charPointer = m_cmbDataType.FindStringExact(-1, std::string(kCharPointerType).c_str());
    if (offersCharPointer && charPointer < 0)
        m_cmbDataType.AddString(std::string(kCharPointerType).c_str());
    else if (!offersCharPointer && charPointer >= 0)
        m_cmbDataType.DeleteString(static_cast<UINT>(charPointer));
    SelectExact(m_cmbDataType, dataType.c_str());
    ApplyEnableStates();
}

// Recomputes every enable state from the four current selections, so the data-type, attribute and
// variant handlers need nothing but this call.
void CAddField::ApplyEnableStates()
{
    AddFieldStates s = AddFieldEnableStates(SelectedText(m_cmbUnit), SelectedText(m_cmbDataType),
                                            SelectedText(m_cmbAttribute), SelectedText(m_cmbVariant));
    m_cmbDataType.EnableWindow(s.dataType);
    m_edtMaxLength.EnableWindow(s.maxLength);
    m_edtMaxCount.EnableWindow(s.maxCount);
    m_cmbRelatedCount.EnableWindow(s.relatedCount);
    m_cmbAttribute.EnableWindow(s.attribute);
    m_cmbVariant.EnableWindow(s.variant);
    m_cmbRelatedLength.EnableWindow(s.relatedLength);
    m_edtTag.EnableWindow(s.tag);
}

AddFieldEntries CAddField::ReadEntries() const
{
    AddFieldEntries e;
    e.name = WindowText(m_edtName);
    e.unit = SelectedText(m_cmbUnit);
    e.dataType = SelectedText(m_cmbDataType);
    e.maxLength = WindowText(m_edtMaxLength);
    e.maxCount = WindowText(m_edtMaxCount);
    e.relatedCount = SelectedText(m_cmbRelatedCount);
    e.attribute = SelectedText(m_cmbAttribute);
    e.variant = SelectedText(m_cmbVariant);
    e.relatedLength = SelectedText(m_cmbRelatedLength);
    e.type = SelectedText(m_cmbType);
    e.tag = WindowText(m_edtTag);
    return e;
}

void CAddField::OnOK()
{
    // A non-empty message keeps the dialog open with m_field unchanged, so the entries can be
    // corrected and OK pressed again.
    AddFieldResult result = CheckAddField(ReadEntries(), FieldListPlace{m_fields, m_bHeader, m_strPacketLabel});
    if (!result.message.empty())
    {
        ShowErrorBox(m_hWnd, result.message);
        return;
    }
    m_field = result.field;
    EndDialog(IDOK);
}
