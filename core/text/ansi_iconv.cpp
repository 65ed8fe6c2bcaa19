// GB18030 <-> UTF-8 through glibc's iconv, one conversion descriptor per direction
// and thread.
#include "text/detail/ansi_system.h"

#include "text/chars.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace tarnik::detail {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; an unconvertible character, or a broken sequence, becomes
    // "?" and reading goes on after it (skipLength tells how many bytes it spans).
    template <class SkipLength> std::string Convert(std::string_view in, SkipLength skipLength)
    {
        std::string out;
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t done = 0;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            char* dst = out.data() + done;
            size_t dstLeft = out.size() - done;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (rc != size_t(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else { // EILSEQ or EINVAL: a character that does not convert
                if (out.size() - done < 1) out.resize(out.size() * 2);
                out[done++] = '?';
                const size_t skip = std::min(srcLeft, skipLength(std::string_view(src, srcLeft)));
                src += skip;
                srcLeft -= skip;
            }
        }
        out.resize(done);
        return out;
    }

private:
    iconv_t m_cd;
};

// Bytes of the UTF-8 character at the start of s (1 for a stray byte).
size_t Utf8Length(std::string_view s)
{
    size_t i = 0;
    DecodeUtf8(s, i);
    return i;
}

} // namespace

std::string SystemGb18030FromUtf8(std::string_view utf8)
{
    thread_local Converter toAnsi("GB18030", "UTF-8");
    return toAnsi.Convert(utf8, Utf8Length);
}

std::string SystemUtf8FromGb18030(std::string_view gb, bool* clean)
{
    if (!clean) {
        thread_local Converter toUtf8("UTF-8", "GB18030");
        return toUtf8.Convert(gb, Gb18030CharBytes);
    }
    thread_local Converter strict("UTF-8", "GB18030");
    return strict.Convert(gb, [&](std::string_view rest) {
        *clean = false;
        return rest.size();
    });
}

} // namespace tarnik::detail
