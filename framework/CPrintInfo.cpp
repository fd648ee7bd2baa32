/*
 * Fills the print dialog record with its defaults, and on destruction frees the printer DC and
 * device handles that the dialog left in it.
 */
#include "CPrintInfo.h"

CPrintInfo::CPrintInfo()
{
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xffff;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xffff;
}

CPrintInfo::~CPrintInfo()
{
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        ::GlobalFree(m_pd.hDevNames);
}
