// Several pictures in one text: "MM/DD/YY|YYYYMMDD", "||" a literal "|".
#include <datelib/datelib.hpp>

namespace datelib {

// Splits the text at single bars, collects each piece unescaped in a buffer and parses it where it
// ends; one piece refused fails the whole text.
std::optional<picture_list> picture_list::parse(std::string_view text) noexcept
{
    picture_list list;
    char picture[date_picture::longest];
    size_t size = 0;
    bool too_long = false;
    const auto close = [&]() {
        const std::optional<date_picture> p =
            too_long ? std::nullopt : date_picture::parse(std::string_view(picture, size));
        size = 0;
        return p && list.push_back(*p);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // Bars pair from the left: in "A|||B" the first two make a literal, the third separates.
        if (text[i] == '|' && (i + 1 == text.size() || text[i + 1] != '|')) {
            if (!close())
                return std::nullopt;
            too_long = false;
            continue;
        }
        if (text[i] == '|')
            ++i;  // "||": one literal
        // Flagged so that close refuses the piece instead of parsing its cut-off start.
        if (size == sizeof picture)
            too_long = true;
        else
            picture[size++] = text[i];
    }
    // No bar ends the last piece.
    if (!close())
        return std::nullopt;
    return list;
}

}  // namespace datelib
