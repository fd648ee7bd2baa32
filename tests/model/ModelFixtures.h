#pragma once

#include "ProtocolCodes.h"
#include "ProtocolRecords.h"

#include <string>
#include <string_view>
#include <vector>

// The one fixture library of the protocol records: every test that needs a
// field, packet or project builds it here, plus the shared designs and files.

// A field of any unit; the others below build on it.
FieldRecord MakeField(std::string_view name, std::string_view datatype, std::string_view size,
                      int unit = UNIT_BYTE, int role = FIELD_NORMAL_DATA);
// An integer of unit "byte".
FieldRecord IntField(std::string_view name, std::string_view datatype, std::string_view size,
                     int role = FIELD_NORMAL_DATA);
// An "unsigned int" of unit "bit".
FieldRecord BitField(std::string_view name, std::string_view bits, int role = FIELD_NORMAL_DATA);
// "char []": fixed (attribute 0) or variable with the variant; related_len for variants 1 and 2.
FieldRecord CharArray(std::string_view name, std::string_view size, int attribute = ATTRIBUTE_FIX_LENGTH,
                      int variant = VARIANT_BINARY_ZERO, std::string_view related_len = {});
// "char *" whose element count the field count_field holds.
FieldRecord StringArray(std::string_view name, std::string_view size, std::string_view max_number,
                        std::string_view count_field, int attribute = ATTRIBUTE_FIX_LENGTH,
                        int variant = VARIANT_BINARY_ZERO, std::string_view related_len = {});
FieldRecord TlvField(std::string_view name, std::string_view datatype, std::string_view size,
                     std::string_view tag);

PacketRecord Packet(std::string_view name, std::string_view ptype, std::vector<FieldRecord> fields = {});
// A project of these records; its analysis is AnalyseDesign's (DesignAnalysis.h).
ProjectRecord Project(std::string_view name, std::vector<FieldRecord> head, std::vector<PacketRecord> packets,
                      int platform = PLATFORM_UNIX, int transport = PROTOCOL_TCP);
void EnableTlv(ProjectRecord& project, std::string_view tag_datatype, std::string_view length_datatype);

// A project that exercises every kind of field: integers of each role, bit
// fields, fixed and variable strings with related fields, a "char *" and TLV
// fields; a packet without fields; every text and code set.
ProjectRecord SampleProject();

// A design that passes every design check, of about `fields` fields in
// packets of `per_packet` fields: groups of counted string arrays, strings of
// related length, bit runs and integers, each packet ending in TLV fields.
ProjectRecord LargeProject(int fields, int per_packet);

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of a file in the folder.
    std::string File(const std::string& name) const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Makes the nothrow forms of operator new fail from the n-th call on (n counts
// from 0) until the guard goes; every other allocation is untouched.
class NothrowAllocationFailure
{
public:
    explicit NothrowAllocationFailure(int calls_before_failure);
    ~NothrowAllocationFailure();
    // Calls of the nothrow forms seen while the guard was active.
    static int Calls();
};
