// Outside text in a message, quoted so that it cannot carry controls.
#include <datelib/front.hpp>

namespace datelib::front {

// Escapes byte by byte, so the result is printable ASCII whatever the encoding of the text.
std::string quoted(std::string_view text, bool cut, size_t shown)
{
    // The limit counts bytes before escaping, and one byte can grow to four characters.
    if (text.size() > shown) {
        text = text.substr(0, shown);
        cut = true;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string q = "\"";
    for (const char c : text) {
        // Unsigned, so that a byte such as 0xc3 indexes hex by 12 and 3, never by a negative
        // number.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (u >= 0x20 && u < 0x7f) {
            q += c;
        } else {
            q += "\\x";
            q += hex[u >> 4];
            q += hex[u & 15];
        }
    }
    if (cut)
        q += "...";
    return q + "\"";
}

}  // namespace datelib::front
