#pragma once

#include "FieldForm.h"
#include "ProtocolRecords.h"

#include <cstddef>
#include <vector>

// The text that decodes one field of a received message, at the read cursor
// cur_bits, into its member, and moves the cursor on by the field's wire
// size. The header form (read_packet) reads the receive buffer buf, holding
// buf_len bytes of the message, into pk->pk_head; the packet form (the parse
// functions) reads hpk->pk_body, holding body_len bytes, into pk. Before
// anything is read or copied, every length and count is checked against its
// maximum and against the bytes left; a failed check returns -1.

// Integers, character arrays and string arrays of unit "byte".
void WriteByteDecoder(const FieldForm& form, const FieldRecord& field);
void WriteBitDecoder(const FieldForm& form, const FieldRecord& field);
// The body of the TLV loop, whose head the caller writes: the tag read, one
// case for each TLV field from index first on, an unknown tag failing, and
// the end of the loop.
void WriteTlvLoopBody(const ProjectRecord& project, const FieldForm& form, const std::vector<FieldRecord>& fields,
                      std::size_t first);
