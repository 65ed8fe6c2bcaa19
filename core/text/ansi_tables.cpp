// GB18030 <-> UTF-8 from the tables built into the program (text/gb18030.h).
#include "text/detail/ansi_system.h"

#include "text/gb18030.h"

namespace tarnik::detail {

std::string SystemGb18030FromUtf8(std::string_view utf8)
{
    return Gb18030FromUtf8(utf8);
}

std::string SystemUtf8FromGb18030(std::string_view gb, bool* clean)
{
    return Utf8FromGb18030Table(gb, clean); // a caller that asks for `clean` drops an unclean text
}

} // namespace tarnik::detail
