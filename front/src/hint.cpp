/*
 * Cuts a picture into tokens and literals, builds variants of it by switching small edits on and
 * off, and returns the first variant that reads all the sample texts. The variants are sorted by
 * number of edits before any is tried, so the first hit is a nearest one. Each is judged by
 * parsing it and reading the texts, not by rules about which edits make sense.
 */
#include <datelib/hint.hpp>

#include <algorithm>
#include <string_view>

namespace datelib::front {

namespace {

// A picture in pieces: its year, month and day tokens and the literals
// around them, in order.
struct shape {
    std::vector<std::string> pieces;
    // Indexes into pieces, -1 while the token is absent; edits replace pieces in place, so they
    // stay valid.
    int year = -1, month = -1, day = -1;  // which piece each token is
};

shape shape_of(std::string_view text)
{
    shape s;
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        std::string token;
        // Longer tokens come before their prefixes, or "YYYY" would be cut as two "YY" and "MM" as
        // two "M".
        for (const char* t : {"YYYY", "MON", "YY", "MM", "DD", "M", "D"})
            if (rest.starts_with(t)) {
                token = t;
                break;
            }
        if (token.empty()) {
            // A literal opens a new piece at the start or after a token; otherwise it joins the
            // literal before it, so ", " is one piece.
            if (s.pieces.empty() || s.year == static_cast<int>(s.pieces.size()) - 1 ||
                s.month == static_cast<int>(s.pieces.size()) - 1 || s.day == static_cast<int>(s.pieces.size()) - 1)
                s.pieces.emplace_back();
            s.pieces.back() += text[i++];
            continue;
        }
        const int at = static_cast<int>(s.pieces.size());
        (token[0] == 'Y' ? s.year : token[0] == 'D' ? s.day : s.month) = at;
        s.pieces.push_back(token);
        i += token.size();
    }
    return s;
}

bool reads_all(const std::string& picture, datelib::window w, const std::vector<std::string>& texts)
{
    const std::optional<datelib::date_picture> p = datelib::date_picture::parse(picture);
    // A variant that does not parse counts as not reading, so the edits may build invalid
    // pictures.
    return p && std::all_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return static_cast<bool>(datelib::read_date(t, *p, w));
    });
}

}  // namespace

std::optional<std::string> picture_that_reads(
    const datelib::date_picture& p, datelib::window w, const std::vector<std::string>& texts)
{
    const shape base = shape_of(p.text());
    // The edits index pieces by all three positions, and with no texts any variant that parses
    // would pass.
    if (base.year < 0 || base.month < 0 || base.day < 0 || texts.empty())
        return std::nullopt;
    const auto other_year = [](const std::string& y) { return y == "YYYY" ? "YY" : "YYYY"; };
    const auto other_width = [](const std::string& t) {  // MM <-> M, DD <-> D; MON stays
        return t == "MON" ? t : t.size() == 2 ? t.substr(0, 1) : t + t;
    };
    // Every change of each kind, counted: the year's width, the month's,
    // the day's, month and day swapped, and one separator for all.
    std::vector<std::pair<int, std::string>> candidates;
    const std::string separators[] = {"", "/", "-", ".", " "};
    // The low four bits switch the edits and change / 16 picks the separator: 40 is 2 * 16 + 8,
    // which turns DD-MM-YYYY into MM/DD/YYYY with two changes.
    for (int change = 0; change < 16 * 6; ++change) {
        shape s = base;
        int changes = 0;
        if ((change & 1) != 0) {
            s.pieces[static_cast<size_t>(s.year)] = other_year(s.pieces[static_cast<size_t>(s.year)]);
            ++changes;
        }
        if ((change & 2) != 0) {
            s.pieces[static_cast<size_t>(s.month)] = other_width(s.pieces[static_cast<size_t>(s.month)]);
            ++changes;
        }
        if ((change & 4) != 0) {
            s.pieces[static_cast<size_t>(s.day)] = other_width(s.pieces[static_cast<size_t>(s.day)]);
            ++changes;
        }
        if ((change & 8) != 0) {
            std::swap(s.pieces[static_cast<size_t>(s.month)], s.pieces[static_cast<size_t>(s.day)]);
            ++changes;
        }
        if (const int sep = change / 16; sep > 0) {  // 1 to 5: every literal between tokens becomes one
            // Literals before the first token or after the last stay as they are.
            for (size_t k = 0; k < s.pieces.size(); ++k)
                if (static_cast<int>(k) != s.year && static_cast<int>(k) != s.month && static_cast<int>(k) != s.day &&
                    k > 0 && k + 1 < s.pieces.size())
                    s.pieces[k] = separators[sep - 1];
            ++changes;
        }
        std::string text;
        for (const std::string& piece : s.pieces)
            text += piece;
        if (text != p.text())
            candidates.emplace_back(changes, text);
    }
    // Stable, so variants with equally many changes keep the order of the loop above.
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [changes, text] : candidates)
        if (reads_all(text, w, texts))
            return text;
    return std::nullopt;
}

}  // namespace datelib::front
