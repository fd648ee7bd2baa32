/*
 * Runs the Add Packet dialog: two masked edits for the name and the packet-type value, which
 * CheckAddPacket checks together against the project's packets on OK. Only a check with no message
 * stores the name and type and closes the dialog; MakePacket then builds the new record from them.
 */
#include "AddPacket.h"

#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "DialogChecks.h"
#include "DialogControls.h"

IMPLEMENT_DYNAMIC(CAddPacket, CDialog)

CAddPacket::CAddPacket(CWnd* pParent, const std::vector<PacketRecord>& packets)
    : CDialog(IDD_ADD_PACKET, pParent), m_packets(packets)
{
}

void CAddPacket::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_NAME, m_edtName);
    DDX_Control(pDX, IDC_EDIT_1004, m_edtType);
}

BOOL CAddPacket::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    m_edtType.InitFont(this);
    // The mask keeps the leading 0x fixed, and the edit starts as 0x00000000.
    m_edtType.SetMask("0xHHHHHHHH", "0x________", "0x00000000");
    m_edtName.InitFont(this);
    // A letter, then up to 24 letters or digits.
    m_edtName.SetMask("LAAAAAAAAAAAAAAAAAAAAAAAA", "_________________________", nullptr);
    return TRUE;
}

void CAddPacket::OnOK()
{
    AddPacketResult result = CheckAddPacket(WindowText(m_edtName), WindowText(m_edtType), m_packets);
    if (!result.message.empty())
    {
        ShowErrorBox(m_hWnd, result.message);
        return;
    }
    m_strName = result.name;
    m_strType = result.ptype;
    EndDialog(IDOK);
}

PacketRecord CAddPacket::MakePacket() const
{
    PacketRecord packet;
    packet.name = m_strName;
    packet.ptype = m_strType;
    packet.hasbody = 0;
    return packet;
}
