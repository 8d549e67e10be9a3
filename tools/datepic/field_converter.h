// The conversion of one field of one record, as the command asks, on the
// library's converter. By default date texts are read strictly by any date
// picture, and convert, add and diff are calendar operations (years 1 to
// 9999); under --lenient they are read as date_to_time reads them, in the
// five pictures. Each failure is said as a message for the picture at hand.
#pragma once

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <datelib/sniff.hpp>

#include "settings.h"

namespace datepic {

using datelib::front::sniffer;

// Whether what the command writes for a field may hold byte c: a date
// text's literals, digits, and the letters of a month's name; a number's
// digits and sign.
bool may_write(const settings& s, char c);

class field_converter {
public:
    // Room for the longest output: a date text of a date picture.
    static constexpr size_t out_size = 80;
    static_assert(out_size > sizeof datelib::date_text{}.data);

    // The settings' conversion; the settings must have been checked (their
    // window and pictures are those the command line took). For sniff,
    // each value goes to `sniff`, which must outlive the converter.
    explicit field_converter(const settings& s, sniffer* sniff = nullptr);

    // Converts one field's value into out and gives nullptr, or gives why
    // it cannot be converted (out is then undefined).
    const char* convert(std::string_view field, char (&out)[out_size], size_t& size) const noexcept;

    // The whole-line fast path (datelib::converter::convert_fixed): the
    // length of a field it may take, 0 when the command has none (only
    // convert, between pictures of fixed positions, whose text cannot hold
    // a line's end); the length it writes; and the call, for a field of
    // fixed_size() bytes, into out of fixed_room bytes, fixed_size_to()
    // bytes long. False for a field it does not take, which convert then
    // takes.
    static constexpr size_t fixed_room = 64;
    size_t fixed_size() const noexcept { return whole_lines_ ? converter_.fixed_size() : 0; }
    // Whole lines of several widths, where the picture read has texts of
    // several (M, D, MONTH, DAY), or of any where the target has: the
    // converter's path for texts of any width and the widths of the texts
    // read. A value, which the loop over lines holds as its own, so that
    // nothing of it is read again after each line is written.
    struct line_path {
        datelib::converter::sized_path convert = nullptr;
        size_t narrowest = 0;
        size_t widest = 0;  // 0: none

        // The width of the line from p, where its line feed stands from
        // narrowest bytes on. The line feed is looked for from the
        // narrowest text on: a line feed before it makes a text no
        // compiled layout takes (the picture has none), which convert then
        // says.
        //
        // width_within: where the 16 bytes from narrowest on lie before
        // the piece's end (bytes_seen_at_once() from p) and the widest
        // text ends within them, looked at once; a line feed beyond the
        // widest, or none among the 16 (taken as one 16 bytes on), gives a
        // width no layout takes.
        [[nodiscard]] size_t bytes_seen_at_once() const noexcept
        {
            return widest < narrowest + 16 ? narrowest + 16 : SIZE_MAX;
        }
        [[nodiscard]] size_t width_within(const char* p) const noexcept
        {
#if defined(__SSE2__)
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + narrowest));  // NOLINT
            const auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
            return narrowest + static_cast<size_t>(__builtin_ctz(feeds | 0x10000u));
#else
            const size_t n = width_of(p, p + narrowest + 16);
            return n != 0 ? n : narrowest + 16;
#endif
        }
        // width_of: a line feed before `end`, within the widest text; 0
        // where there is none.
        [[nodiscard]] size_t width_of(const char* p, const char* end) const noexcept
        {
            const size_t most = std::min(static_cast<size_t>(end - p), widest + 1);
            for (size_t n = narrowest; n < most; ++n)
                if (p[n] == '\n')
                    return n;
            return 0;
        }
    };
    [[nodiscard]] const line_path& sized_lines() const noexcept { return lines_; }
    size_t fixed_size_to() const noexcept { return converter_.fixed_size_to(); }
    bool convert_fixed_field(const char* field, char* out) const noexcept
    {
        return converter_.convert_fixed(field, out);
    }

    // Whether a field that failed would convert without the spaces and
    // tabs around it, where --trim is off: what the summary counts.
    bool reads_trimmed(std::string_view field) const noexcept
    {
        return !trim_ && made_ && !lenient_ && command_ != command::diff && command_ != command::from_time &&
            command_ != command::leap && datelib::front::reads_trimmed(converter_, field);
    }

    // The kind of a reason convert, check or diff gave, as the summary
    // counts it: the reason itself, but for one that says what each of
    // several pictures makes of the text, which is counted as "ambiguous
    // (A|B)" or "no picture reads it (A|B)", whatever the text.
    std::string_view kind_of(std::string_view why) const noexcept { return why.data() == detail_ ? detail_kind_ : why; }

    // Whether a reason convert gave says the text is not laid out as the
    // picture read.
    bool layout_failure(const char* why) const noexcept { return why == not_laid_out_; }

    // Why a date text cannot be read, or nullptr when it can.
    const char* check(std::string_view text) const noexcept;

    // diff across two fields: the days from the first date to the second;
    // `which` says which of the two (0 or 1) a failure is about.
    const char* diff(std::string_view first, std::string_view second, char (&out)[out_size], size_t& size,
        size_t& which) const noexcept;

    // Whether a field of only spaces and tabs (or none) is a missing value
    // that passes through unchanged, rather than a text to convert: always,
    // but for a date text under --lenient, which date_to_time reads.
    bool passes_blank() const noexcept { return passes_blank_; }
    // sniff's sniffer, which sees each value (nullptr for the other commands).
    sniffer* sniffs() const noexcept { return sniff_; }

private:
    field_converter(const settings& s, const datelib::result<datelib::converter>& made, sniffer* sniff);
    const char* reason(datelib::failure why, datelib::step at, std::string_view text) const;
    const char* diff_in_one(std::string_view field, char (&out)[out_size], size_t& size) const noexcept;
    // Whether a text the lenient reading would end early holds a NUL.
    bool nul_in(std::string_view text) const noexcept { return lenient_ && text.find('\0') != std::string_view::npos; }

    datelib::converter converter_;
    bool made_;  // whether the library took the conversion (the command line makes sure it does)
    bool trim_;  // --trim: a field's text is read without the spaces and tabs around it
    // Whether whole lines may take the fast path: a text of the picture
    // read holds no line feed, nor a CR at its end, which a line held back.
    bool whole_lines_;
    line_path lines_;  // whole lines of several widths
    command command_;
    int64_t days_;
    bool passes_blank_;
    bool lenient_;
    datelib::front::wording words_;
    const char* not_laid_out_;              // words_'s "not laid out as PICTURE"
    const char* outside_span_;              // words_'s "outside the span of time values"
    size_t blanks_in_picture_;              // runs of spaces and tabs in the picture read
    mutable const char* detail_ = nullptr;  // the reason of the last text whose words quote its dates
    mutable std::string_view detail_kind_;  // and its kind
    sniffer* sniff_;
};

}  // namespace datepic
