#pragma once

#include "FieldForm.h"
#include "ProtocolRecords.h"

// The text one field contributes to a generated send function: it writes the
// field's value into the message buffer at the cursor cur_bits and moves the
// cursor on. Every failed check frees the buffer before the function returns
// -1. The form reaches the field through "pk->head." or "pk->".

// Integers of unit "byte", bit fields and TLV fields.
void WriteIntegerEncoder(const FieldForm& form, const FieldRecord& field);
void WriteBitFieldEncoder(const FieldForm& form, const FieldRecord& field);
void WriteTlvEncoder(const ProjectRecord& project, const FieldForm& form, const FieldRecord& field);
// Character arrays ("char []") and string arrays ("char *") of unit "byte".
void WriteCharArrayEncoder(const FieldForm& form, const FieldRecord& field);
void WriteStringArrayEncoder(const FieldForm& form, const FieldRecord& field);
