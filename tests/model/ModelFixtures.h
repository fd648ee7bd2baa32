#pragma once

#include "ProtocolRecords.h"

#include <string>

// Shared fixtures of the model tests.

FieldRecord MakeField(const char* name, const char* datatype, const char* size, int unit = 0,
                      int type = 0);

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
