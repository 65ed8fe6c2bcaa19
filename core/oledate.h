// The OLE Automation date value: a double counting days since 1899-12-30 00:00,
// whose fraction is the time of day. Before 1899-12-30 the integer part counts days
// backwards while the fraction still counts forwards from the start of that day, so
// the value is not linear there: -1.25 is 1899-12-29 06:00.
//
// The conversions themselves count with integers (civil.h); this module is the
// bridge for code and tests that speak in date values.
#pragma once

#include "civil.h"

namespace tarnik {

// The date value of a wall-clock time, milliseconds included.
// OleDateFromCivil({2013,5,20,13,14,15}) == 41414.5515625;
// OleDateFromCivil({1899,12,29,6,0,0}) == -1.25.
double OleDateFromCivil(const CivilTime& t);

// The date value as a linear day count: v for v >= 0, else ceil(v) - (v - ceil(v)).
// LinearOleDate(-1.25) == -0.75.
double LinearOleDate(double v);

// The shortest text that reads back as `v`, as std::to_chars(p, end, v) writes it: the
// fewest digits, in the fixed or the exponent form, whichever is shorter (fixed when
// both are as long). For C++ libraries without to_chars of a double (emscripten's);
// p has room for 32 bytes. Returns the end of what it wrote.
char* WriteShortest(double v, char* p);

} // namespace tarnik
