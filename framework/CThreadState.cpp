/*
 * Gives each thread its own CThreadState from one thread-local slot.
 */
#include "CThreadState.h"

namespace {

CThreadLocal<CThreadState> s_threadState;

} // namespace

CThreadState* AfxGetThreadState()
{
    return s_threadState.GetData();
}

CThreadState* AfxGetThreadStateNA()
{
    return s_threadState.GetDataNA();
}
