/*
 * Maps how long a spin button has been held to a step, and applies one step to the integer in an
 * edit box's text.
 */
#include "XTPSpinSteps.h"

#include <climits>
#include <cctype>

int CXTPSpinSteps::StepForElapsed(long long nElapsedMs)
{
    if (nElapsedMs < kStep5FromMs)
        return 1;
    if (nElapsedMs < kStep20FromMs)
        return 5;
    return 20;
}

long long CXTPSpinSteps::ParseInteger(const CString& strText)
{
    const char* p = strText.GetString();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        p++;
    BOOL bNegative = FALSE;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    // Saturates well beyond the int range; the spin clamps afterwards.
    const long long nLimit = 1LL << 40;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        // Once the value reaches 2^40, further digits are read past but no longer added.
        if (v < nLimit)
            v = v * 10 + (*p - '0');
        p++;
    }
    return bNegative ? -v : v;
}

int CXTPSpinSteps::Spin(const CString& strText, int nStep, int nDirection)
{
    if (nStep <= 0)
        nStep = 1;
    nDirection = nDirection < 0 ? -1 : 1;
    long long v = ParseInteger(strText) + static_cast<long long>(nStep) * nDirection;
    // Snaps to the step's multiples in the spin's direction: "7" with step 5 gives 15 up and 0
    // down.
    while (v % nStep != 0)
        v += nDirection;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}
