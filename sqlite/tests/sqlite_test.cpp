// The SQL functions compiled in, on hostile input: blobs, invalid UTF-8,
// texts of a megabyte, NUL bytes, every bad argument, pictures that change
// from row to row. Each call must give a value, NULL or an error, never a
// fault (the sanitizer builds run this).
#include <sqlite3.h>

#include <datelib/front.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Declared by hand and called directly by the fixture, so the null api table it receives has to be
// acceptable: the functions are linked in, not loaded through SQLite's extension loader.
extern "C" int sqlite3_datelib_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

namespace {

// Owns one in-memory connection with the date functions registered on it. Copying is deleted
// because two owners would close the same handle twice.
class database {
public:
    database()
    {
        // EXPECT rather than ASSERT, since ASSERT expands to a return statement that a constructor
        // cannot hold. A failure here is recorded, but the test body still runs.
        EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_datelib_init(db_, nullptr, nullptr), SQLITE_OK);
    }
    // sqlite3_close refuses with SQLITE_BUSY while a statement is open, so rows() has to finalize
    // each one it prepares.
    ~database() { sqlite3_close(db_); }
    database(const database&) = delete;
    database& operator=(const database&) = delete;

    // The first column of each row of `sql` with `blobs` bound to ?1, ?2,
    // ... as blobs; "NULL" for NULL, "error: ..." for an error.
    std::vector<std::string> rows(const std::string& sql, const std::vector<std::string>& blobs = {})
    {
        sqlite3_stmt* s = nullptr;
        // A failed prepare leaves s null, so there is nothing to finalize on this return. Only the
        // first statement in sql is compiled; pass one statement per call.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return {"error: " + std::string(sqlite3_errmsg(db_))};
        // SQL parameters count from 1, hence k + 1. An empty std::string still has a non-null
        // data(), so it is bound as a blob of zero bytes and not as NULL.
        for (size_t k = 0; k < blobs.size(); ++k)
            sqlite3_bind_blob(
                s, static_cast<int>(k + 1), blobs[k].data(), static_cast<int>(blobs[k].size()), SQLITE_TRANSIENT);
        std::vector<std::string> out;
        int rc = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Ask for the text before its byte count, as the text call may convert the value and
            // change its length. The explicit length keeps embedded NUL bytes, and the copy is
            // needed because the next step invalidates the pointer.
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out.emplace_back(t == nullptr ? "NULL" : std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, 0))));
        }
        // Rows already read are kept and the error becomes the last entry, so a query that fails
        // on its second row gives two entries.
        if (rc != SQLITE_DONE)
            out.push_back("error: " + std::string(sqlite3_errmsg(db_)));
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(SqliteFunctions, HostileTextsGiveAValueNullOrAnError)
{
    database db;
    const std::string megabyte(1 << 20, '9');
    // The explicit lengths 8 and 1 carry the NUL bytes into the strings; without them each would
    // end at its NUL. The last text ends in a UTF-8 lead byte with no continuation.
    const std::vector<std::string> texts = {std::string("02/23/99"), std::string("02/2\0/99", 8),
        std::string("\xff\xfe\x80/23/99"), megabyte, std::string(), std::string(" \t "), std::string("\0", 1),
        std::string("02/23/99\xc3")};
    // Several calls repeat ?1, so the same bytes arrive as date, picture, zone or window at once.
    const char* const calls[] = {"date_convert(?1, 'MM/DD/YY', 'YYYY-MM-DD')", "try_date_convert(?1, ?1, 'YYYY-MM-DD')",
        "date_convert('02/23/99', 'MM/DD/YY', ?1)", "date_to_time(?1, 'MM/DD/YY', 'UTC')",
        "try_date_to_time(?1, 'MM/DD/YY', ?1, ?1)", "date_from_time(?1, 'YYYYMMDD', 'UTC')",
        "date_add_days(?1, 'MM/DD/YY', ?1)", "date_diff_days(?1, ?1, 'MM/DD/YY', ?1)", "date_check(?1, 'MM/DD/YY')",
        "date_check(?1, ?1, ?1)"};
    for (const std::string& text : texts)
        for (const char* call : calls) {
            const std::vector<std::string> got = db.rows(std::string("SELECT ") + call, {text});
            // ASSERT, because the next line reads got[0]. One entry means either a single row or
            // an error with no row before it.
            ASSERT_EQ(got.size(), 1u) << call;
            EXPECT_LT(got[0].size(), 300u) << call;  // a message cuts the text it quotes
        }
    // A well-formed date must still convert when bound as a blob, so the loop above cannot pass
    // merely because blobs are refused outright.
    EXPECT_EQ(db.rows("SELECT date_convert(?1, 'MM/DD/YY', 'YYYY-MM-DD')", {texts[0]})[0], "1999-02-23");
}

TEST(SqliteFunctions, BadArgumentsAreErrorsNamingThem)
{
    database db;
    struct row {
        const char* sql;
        std::string error;
    };
    // The second row shows that the try_ form still raises an error for a bad picture.
    // 9223372036854775807 is the largest 64-bit integer, so narrowing or overflowing arithmetic
    // would show up as a wrong message or a plausible date.
    const row rows[] = {
        {"SELECT date_convert('02/23/99', 'MM/DD/YYY', 'YYYY')",
            "error: date_convert: picture \"MM/DD/YYY\" is not a date picture: it has a run of letters of no "
            "token's length (as YYY or MMMM)"},
        {"SELECT try_date_convert('02/23/99', 'MM/DD/YY', 'x')",
            "error: try_date_convert: to \"x\" is not a date picture: it has no year (YYYY, YY or CYY)"},
        {"SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 0)",
            "error: date_convert: window needs a year from 1 to 9900, past or future, not \"0\""},
        {"SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 9223372036854775807)",
            "error: date_convert: window needs a year from 1 to 9900, past or future, not \"9223372036854775807\""},
        {"SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 1930.5)",
            "error: date_convert: window needs a year from 1 to 9900, past or future, not \"1930.5\""},
        {"SELECT date_to_time('02/23/99', 'MM/DD/YY', 'Nowhere/Else')",
            datelib::front::real_zones
                ? "error: date_to_time: tz \"Nowhere/Else\" is not understood: not a POSIX rule string (the offset: "
                  "hours 0-24 expected), no zone file of that name in /usr/share/zoneinfo"
                : "error: date_to_time: tz \"Nowhere/Else\" is not understood: not of the classic form (this datelib "
                  "is built without zone names and POSIX rule strings)"},
        {"SELECT date_to_time('02/23/99', 'MM/DD/YY', 'UTC', 'c')",
            "error: date_to_time: rules needs a or b, not \"c\""},
        {"SELECT date_add_days('02/23/99', 'MM/DD/YY', 'ten')",
            "error: date_add_days: days \"ten\" is not a whole number"},
        {"SELECT date_add_days('02/23/99', 'MM/DD/YY', 9223372036854775807)",
            "error: date_add_days: \"02/23/99\": outside the years of MM/DD/YY (1980 to 2079)"},
        {"SELECT date_from_time(9223372036854775807, 'YYYYMMDD', 'UTC')",
            "error: date_from_time: \"9223372036854775807\": outside the span of time values"},
        {"SELECT date_from_time(1.5, 'YYYYMMDD', 'UTC')",
            "error: date_from_time: \"1.5\": not a whole number of seconds"},
    };
    // Comparing the whole vector also proves that no value row came before the error.
    for (const row& r : rows)
        EXPECT_EQ(db.rows(r.sql), std::vector<std::string>{r.error}) << r.sql;
}

// A picture that changes from row to row is compiled for each row.
TEST(SqliteFunctions, ArgumentsThatChangeFromRowToRow)
{
    database db;
    // Results of the setup statements are dropped; if one failed, the SELECT below would not
    // match. The columns have no type, so numbers, texts and blobs are stored as given.
    db.rows("CREATE TABLE t(d, p, w)");
    db.rows("INSERT INTO t VALUES ('02/23/99', 'MM/DD/YY', 1980), ('990223', 'YYMMDD', 1930), "
            "('02/23/29', 'MM/DD/YY', 1930), ('1999-02-23', 'YYYY-MM-DD', 1980)");
    // There is no ORDER BY, so the expected list relies on the scan returning rows in insertion
    // order.
    EXPECT_EQ(db.rows("SELECT date_convert(d, p, 'YYYYMMDD', w) FROM t"),
        (std::vector<std::string>{"19990223", "19990223", "20290223", "19990223"}));
    // A window that turns into a blob is refused on its row, whatever came before.
    db.rows("CREATE TABLE b(w)");
    // Both values hold the same four bytes and differ only in type, so the refusal can only come
    // from the blob type.
    db.rows("INSERT INTO b VALUES ('1930'), (CAST('1930' AS BLOB))");
    EXPECT_EQ(db.rows("SELECT date_convert('02/23/29', 'MM/DD/YY', 'YYYYMMDD', w) FROM b"),
        (std::vector<std::string>{"20290223", "error: date_convert: window is a blob, not a text"}));
}

}  // namespace
