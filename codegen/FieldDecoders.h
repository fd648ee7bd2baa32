#pragma once

#include "FieldForm.h"
#include "ProtocolRecords.h"
#include "SizeAnalysis.h"
#include "TextBuffer.h"

#include <cstddef>
#include <vector>

// The text that decodes one field of a received message, at the read cursor
// cur_bits, into its member, and moves the cursor on by the field's wire
// size. The header form (read_packet) reads the receive buffer buf, holding
// buf_len bytes of the message, into pk->pk_head; the packet form (the parse
// functions) reads hpk->pk_body, holding body_len bytes, into pk. Before
// anything is read or copied, every length and count is checked against its
// maximum and against the bytes left; a failed check returns -1.

// A failed check returns the form's failure value (FieldForm::Failure).

// Integers, character arrays and string arrays of unit "byte". An integer of
// 3, 5, 6 or 7 bytes is read most significant byte first.
void WriteByteDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field);
// The run of bit fields [first, end), whose first bit stands remainder bits
// into the byte at the cursor, read with shifts and masks.
void WriteBitRunDecoder(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields,
                        std::size_t first,
                        std::size_t end, int remainder);
// Locals a field's decoder uses beyond cur_bits and len: the terminator
// search (text_end, text_len) of a variant-0 string, and the element index i
// of a string array.
bool SearchesTerminator(const FieldRecord& field);
bool UsesLoopIndex(const FieldRecord& field);
// Whether its decoder keeps the running offset `len` of elements stored end
// to end: a string array whose elements end in 0.
bool UsesStringOffset(const FieldRecord& field);
// The bytes of the element at first (a field, or a whole run of bit fields)
// when every message has the same number there and it starts on a byte
// boundary (remainder 0 for a run); -1 otherwise. next is set past it.
long long FixedWireBytes(const std::vector<FieldRecord>& fields, std::size_t first, int remainder, std::size_t& next);
// The body of the TLV loop, whose head the caller writes: the tag read, one
// case for each TLV field from index first on, an unknown tag failing, and
// the end of the loop.
void WriteTlvLoopBody(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                      const std::vector<FieldRecord>& fields,
                      std::size_t first);
