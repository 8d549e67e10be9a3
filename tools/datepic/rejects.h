// --rejects=FILE: one CSV record per field that failed, for a program to
// read: file,record,field,text,reason (RFC 4180: a value holding a comma,
// a quote, CR or LF in double quotes, a quote doubled), after a header
// record of those names. Written as fields fail, whatever --invalid says
// of the messages, and flushed when the run ends; nothing is written
// for a run in which no field fails but the header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace datepic {

class rejects {
public:
    // FILE opened for writing (created or emptied); error() says why not.
    explicit rejects(const std::string& path);
    ~rejects();
    rejects(const rejects&) = delete;
    rejects& operator=(const rejects&) = delete;

    // The errno of the open or of a write that failed; 0 while all is well.
    [[nodiscard]] int error() const noexcept { return error_; }

    // One failed field: its file's name, the record (from 1 in each file),
    // the field (from 1; 1 for a whole line), its text (`cut`: only its
    // start, which ends in "...") and the reason.
    void add(std::string_view file, uint64_t record, uint64_t field, std::string_view text, bool cut,
        std::string_view reason);
    // Written out; the errno of a failure, or 0.
    int finish();

private:
    void put(std::string_view value, bool last);

    std::FILE* out_ = nullptr;
    int error_ = 0;
};

}  // namespace datepic
