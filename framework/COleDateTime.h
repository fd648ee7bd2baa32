#pragma once

#include "FrameworkTypes.h"

// A date and time as a day count from 30 December 1899 (the fraction is the
// time of day), with a validity status. Only stored and loaded here.
class COleDateTime
{
public:
    enum DateTimeStatus
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTime() = default;
    COleDateTime(double dt, DateTimeStatus status) : m_dt(dt), m_status(status) {}

    double m_dt = 0;
    DateTimeStatus m_status = valid;
};
