/*
 * Builds a chart record from four texts and three numbers, storing an empty text for each null
 * pointer.
 */
#include "evaluate/chart.h"

CQvDatChart::CQvDatChart(const char* str1, const char* str2, const char* str3, const char* str4, double val1,
                         double val2, double val3)
    : m_str1(str1 != nullptr ? str1 : ""),
      m_str2(str2 != nullptr ? str2 : ""),
      m_str3(str3 != nullptr ? str3 : ""),
      m_str4(str4 != nullptr ? str4 : ""),
      m_val1(val1),
      m_val2(val2),
      m_val3(val3) {}
