#include "report.h"

#include <datelib/front.hpp>

#include <algorithm>
#include <cstring>
#include <string>

namespace datepic {

using datelib::front::quoted;

void reporter::say(std::string_view message)
{
    // One write per message, after the messages about lines before it, so
    // that messages of processes sharing standard error do not interleave
    // within a line. A message that cannot be written has nowhere else to go.
    flush();
    std::string line = "datepic: ";
    line += message;
    line += '\n';
    (void)sink_.write(line);
}

void reporter::flush()
{
    if (!pending_.empty())
        (void)sink_.write(pending_);
    pending_.clear();
}

void reporter::line_failed(std::string_view file, uint64_t line, std::string_view text, bool cut,
    std::string_view reason, std::string_view kind, bool new_line)
{
    if (new_line) {
        ++failed_lines_;
        const std::string_view counted = kind.empty() ? reason : kind;
        const auto same = [&](const auto& r) { return r.first == counted; };
        if (const auto found = std::find_if(reasons_.begin(), reasons_.end(), same); found != reasons_.end())
            ++found->second;
        else
            reasons_.emplace_back(counted, 1);
    }
    if (mode_ == invalid_mode::ignore)
        return;
    if (++messages_ > shown_) {
        hidden_lines_ += new_line ? 1 : 0;
        return;
    }
    pending_ += "datepic: ";
    pending_ += file;
    pending_ += ':';
    pending_ += std::to_string(line);
    pending_ += ": ";
    pending_ += quoted(text, cut);
    pending_ += ": ";
    pending_ += reason;
    pending_ += '\n';
    if (pending_.size() >= 4096)
        flush();
}

void reporter::file_error(std::string_view message)
{
    ++file_errors_;
    say(message);
}

void reporter::output_error(int error)
{
    output_failed_ = true;
    say(std::string("cannot write the output: ") + std::strerror(error));
}

void reporter::note(std::string_view message) { say(message); }

void reporter::finish()
{
    // With none shown, the summary alone says what failed; under -q, this
    // count does.
    if (messages_ > shown_ && !(shown_ == 0 && summary_ && failed_lines_ > 0)) {
        // Usually a message a line: then the lines not shown are what was
        // not shown.
        const uint64_t hidden = messages_ - shown_;
        if (hidden == hidden_lines_)
            say(std::to_string(hidden) + " more failed lines not shown");
        else
            say(std::to_string(hidden) + " more messages not shown (" + std::to_string(failed_lines_) +
                (failed_lines_ == 1 ? " failed line" : " failed lines") + " in all)");
    }
    if (summary_ && failed_lines_ > 0) {
        // "167 of 2000 records failed: 98 not laid out as MM/DD/YY, 69 not
        // a calendar date", the most frequent reason first.
        std::stable_sort(
            reasons_.begin(), reasons_.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string s = std::to_string(failed_lines_) + " of " + std::to_string(records_) +
            (records_ == 1 ? " record failed: " : " records failed: ");
        uint64_t others = 0;
        for (size_t k = 0; k < reasons_.size(); ++k) {
            if (k < summary_kinds)
                s += (k > 0 ? ", " : "") + std::to_string(reasons_[k].second) + " " + reasons_[k].first;
            else
                others += reasons_[k].second;
        }
        if (others > 0)
            s += ", " + std::to_string(others) + " for other reasons";
        // Blanks around a text are the cause of these alone.
        if (would_trim_ > 0)
            s += "; " + datelib::front::trim_words(would_trim_, "--trim");
        say(s);
    }
    flush();
}

int reporter::exit_status() const
{
    const bool lines_fail = mode_ == invalid_mode::fail || mode_ == invalid_mode::abort;
    return (lines_fail && failed_lines_ > 0) || file_errors_ > 0 || output_failed_ ? 1 : 0;
}

}  // namespace datepic
