#pragma once

#include "FieldForm.h"
#include "ProtocolRecords.h"
#include "SizeAnalysis.h"
#include "TextBuffer.h"

// The text one field contributes to a generated send function: it writes the
// field's value into the message buffer at the cursor cur_bits and moves the
// cursor on. Every byte the message holds is written, zero bytes included,
// so the buffer needs no clearing beforehand. A failed check returns -1; with
// a buffer on the heap (heapBuffer) it frees the buffer first. The form
// reaches the field through "pk->head." or "pk->". Runs of bit fields are
// packed whole (PackedBits.h).

// The locals a send function's text uses, so that it declares no other.
struct SendLocals
{
    bool staging[9] = {};   // dw1, dw2, dw4, dw8 by their byte count
    bool loop = false;      // i and the string offset len of a string-array loop
    bool bitOffset = false;
    bool headerLen = false;
    bool bodyLen = false;

    void UseStaging(int n)
    {
        if (n == 1 || n == 2 || n == 4 || n == 8)
            staging[n] = true;
    }
};
// Notes the locals the encoder of the field uses.
void NoteEncoderLocals(const TlvSizes& tlv, const FieldRecord& field, SendLocals& locals);
// Whether the encoder of the field reads its member at all.
bool EncoderReadsMember(const FieldRecord& field);

// Integers of unit "byte" and TLV fields.
void WriteIntegerEncoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field);
void WriteTlvEncoder(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                     const FieldRecord& field, bool heapBuffer);
// Character arrays ("char []") and string arrays ("char *") of unit "byte".
void WriteCharArrayEncoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field, bool heapBuffer);
void WriteStringArrayEncoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field, bool heapBuffer);
