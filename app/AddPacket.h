#pragma once

#include "CDialog.h"
#include "CXTMaskEdit.h"
#include "ProtocolRecords.h"

#include <string>
#include <vector>

// The Add Packet dialog: a packet's name and its packet-type value, refused
// when the project already uses either.
class CAddPacket : public CDialog
{
    DECLARE_DYNAMIC(CAddPacket)

public:
    // The packets of the project the new packet joins.
    CAddPacket(CWnd* pParent, const std::vector<PacketRecord>& packets);

    BOOL OnInitDialog() override;

    // The packet to append after OK: name, type, no fields, hasbody 0.
    PacketRecord MakePacket() const;

    std::string m_strName;
    std::string m_strType;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CXTMaskEdit m_edtName;
    CXTMaskEdit m_edtType;

private:
    const std::vector<PacketRecord>& m_packets;
};
