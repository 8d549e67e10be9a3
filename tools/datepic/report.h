// datepic's messages on standard error, and the counts behind its exit
// status. Each count means one thing: lines that failed, files that could
// not be read, and the output that could not be written are counted apart,
// and only the messages about failed lines are capped: the first 20 are
// shown, then a count at the end. They are written in batches; every other
// message goes out at once, after those before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output.h"
#include "rejects.h"
#include "settings.h"

namespace datepic {

class reporter {
public:
    // Messages about failed lines shown by default; after them, a count at
    // the end.
    static constexpr uint64_t default_shown = 20;
    // Kinds of failure the summary names; the rest are counted as others.
    static constexpr size_t summary_kinds = 8;

    // shown: how many messages about failed lines are shown (UINT64_MAX:
    // all); summary: whether a run in which records failed ends in a line
    // that counts them by reason.
    reporter(sink& messages, invalid_mode mode, uint64_t shown = default_shown, bool summary = true)
        : sink_(messages)
        , mode_(mode)
        , shown_(shown)
        , summary_(summary)
    {
    }

    // datepic: FILE:LINE: "TEXT": reason. `cut`: TEXT is the start of a
    // longer text. `kind`: what the summary counts it as (the reason, when
    // empty; a reason that names the text's own dates is counted by its
    // kind, so that the summary has a few entries whatever the input).
    // `new_line`: the first failure of its line, which counts the line (a
    // line with several failing fields counts once).
    void line_failed(std::string_view file, uint64_t line, std::string_view text, bool cut, std::string_view reason,
        std::string_view kind = {}, bool new_line = true);
    // A file that cannot be read: always shown.
    void file_error(std::string_view message);
    // The output that cannot be written: always shown.
    void output_error(int error);
    // A message that is neither (a warning): always shown, counted nowhere.
    void note(std::string_view message);
    // Records read, for the summary.
    void records_read(uint64_t n) noexcept { records_ += n; }
    // A failed field, to the rejects file where there is one.
    void rejected(std::string_view file, uint64_t record, uint64_t field, std::string_view text, bool cut,
        std::string_view reason)
    {
        if (rejects_ != nullptr)
            rejects_->add(file, record, field, text, cut, reason);
    }
    // Where failed fields go (--rejects), or none; it must outlive the
    // reporter's use.
    void send_rejects_to(rejects* r) noexcept { rejects_ = r; }

    // A failed value that would read with --trim, for the summary.
    void would_read_trimmed() noexcept { ++would_trim_; }
    // The count of what was not shown, if anything, and the summary;
    // every message written.
    void finish();

    [[nodiscard]] int exit_status() const;

private:
    void say(std::string_view message);
    void flush();

    sink& sink_;
    invalid_mode mode_;
    uint64_t shown_;
    bool summary_;
    uint64_t records_ = 0;
    std::vector<std::pair<std::string, uint64_t>> reasons_;  // of each failed record's first failure
    std::string pending_;                                    // messages about failed lines not yet written
    uint64_t failed_lines_ = 0;
    uint64_t would_trim_ = 0;
    rejects* rejects_ = nullptr;  // failed values with blanks around them that read without
    uint64_t messages_ = 0;       // about failed lines, shown or not
    uint64_t hidden_lines_ = 0;   // failed lines none of whose messages was shown
    uint64_t file_errors_ = 0;
    bool output_failed_ = false;
};

}  // namespace datepic
