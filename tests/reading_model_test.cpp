// The reading rules of date_to_time against a model written from the
// README, with glibc doing the carrying and the local time: random texts of
// 0 to 9 bytes (digits, signs, white space, slashes, letters) in every
// picture, under both rule sets, in 8 zones.
//
// The model (model/reading_rules.h) reads each field at its fixed position:
// white space as the rule set skips it, one sign, digits, the low 16 bits;
// no digits read 0. Two-digit years go through the window, YYYYMMDD reads
// its year in full. The fields go into glibc's mktime with a POSIX rule string equivalent to the
// library's daylight-saving rule of the date's era (tm_isdst -1 under rule
// set A, whose summer midnights are daylight time from the calendar; 0 under
// B, whose are standard time).
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "c/c_semantics.h"
#include "model/reading_rules.h"
#include "reference.h"
#include "support.h"

namespace {

using namespace datelib;
using datelib_test::scoped_tz;

// The calendar record the model gives a text: year counted from 1900,
// month from 0, the day as read.
std::tm record_of(const std::string& text, const reading_model::picture& p, rule_set rules)
{
    const reading_model::fields f = reading_model::fields_of(text, p, rules == rule_set::b);
    std::tm t{};
    t.tm_year = static_cast<int>(f.year - 1900);
    t.tm_mon = static_cast<int>(f.month0);
    t.tm_mday = static_cast<int>(f.day);
    return t;
}

using datelib_reference::glibc_tz;

// Random texts of 0 to 9 bytes from the characters the reading rules are
// about, with digits most often, so that many texts name dates of the span.
std::vector<std::string> random_texts(size_t count, uint32_t seed)
{
    static constexpr char alphabet[] = "0123456789012345678901234567890123456789+- \t\n\v\f\r/AZaz.";
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> length(0, 9);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::vector<std::string> texts(count);
    for (std::string& t : texts) {
        t.resize(length(random));
        for (char& c : t)
            c = alphabet[pick(random)];
    }
    return texts;
}

// Sanitizer builds check a quarter as many texts: the same rules, a quarter
// of the time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t texts_per_picture = 6250;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr size_t texts_per_picture = 6250;
#else
constexpr size_t texts_per_picture = 25000;
#endif
#else
constexpr size_t texts_per_picture = 25000;
#endif

void check_rule_set(rule_set rules, uint32_t seed)
{
    const std::vector<std::string> texts = random_texts(texts_per_picture, seed);
    long checked = 0;
    long with_time_value = 0;
    for (const datelib_reference::zone& z : datelib_reference::zones) {
        for (size_t k = 0; k < std::size(reading_model::pictures); ++k) {
            const reading_model::picture& mp = reading_model::pictures[k];
            const picture_layout& layout = pictures[k];
            ASSERT_EQ(layout.text, mp.text);
            // The records, their era from the date they carry to, and
            // glibc's time value under that era's rule.
            std::vector<std::tm> records(texts.size());
            std::vector<bool> before_1987(texts.size());
            for (size_t i = 0; i < texts.size(); ++i) {
                records[i] = record_of(texts[i], mp, rules);
                std::tm carried = records[i];
                timegm(&carried);
                before_1987[i] = carried.tm_year < 87;
            }
            std::vector<int32_t> expected(texts.size(), -1);
            for (const bool era : {true, false}) {
                scoped_tz tz(glibc_tz(z, era).c_str());
                for (size_t i = 0; i < texts.size(); ++i) {
                    if (before_1987[i] != era)
                        continue;
                    std::tm t = records[i];
                    t.tm_isdst = rules == rule_set::a ? -1 : 0;
                    const std::time_t value = std::mktime(&t);
                    // mktime's -1 for an overflow is no time value too.
                    expected[i] = value >= 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
                }
            }
            const zone resolved = zone_from_tz(z.tz, rules);
            for (size_t i = 0; i < texts.size(); ++i) {
                const int32_t got = read_time_value(texts[i], layout, resolved, rules);
                ASSERT_EQ(got, expected[i]) << mp.text << " \"" << texts[i] << "\" in " << z.tz;
                ++checked;
                with_time_value += got >= 0 ? 1 : 0;
            }
        }
    }
    std::printf("%ld texts checked, %ld with a time value\n", checked, with_time_value);
    // Most texts have no date of the span; enough do for the check to mean
    // something.
    EXPECT_GT(with_time_value, checked / 20);
}

TEST(ReadingModel, RandomTextsUnderRuleSetA) { check_rule_set(rule_set::a, 1980); }

TEST(ReadingModel, RandomTextsUnderRuleSetB) { check_rule_set(rule_set::b, 2079); }

}  // namespace
