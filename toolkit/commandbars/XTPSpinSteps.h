#pragma once

#include "CString.h"

// The arithmetic of the edit control's spin buttons: the step that a held
// button repeats with, and the value one spin makes of the box's text.
// Portable.
class CXTPSpinSteps
{
public:
    enum
    {
        kFirstDelayMs = 530,   // the first repeat after the press
        kRepeatMs = 100,       // every further repeat
        kStep5FromMs = 2048,   // held this long: steps of 5
        kStep20FromMs = 5120   // held this long: steps of 20
    };

    // The step of a repeat nElapsedMs after the repeat clock started.
    static int StepForElapsed(long long nElapsedMs);

    // The leading integer of the text as the C library reads it (spaces,
    // a sign, digits), saturated to 64 bits; 0 for other text.
    static long long ParseInteger(const CString& strText);

    // The value after one spin: the text's integer plus step x direction,
    // then moved by the direction until it is a multiple of the step;
    // computed in 64 bits and clamped to the int range.
    static int Spin(const CString& strText, int nStep, int nDirection);
};
