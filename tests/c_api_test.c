/* Every operation through the C header, compiled as C99 with -pedantic
   -Werror. Built once against each library; RULES is 'a' or 'b'. Exits 1 on
   the first failed check. */
#define _POSIX_C_SOURCE 200112L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <datelib/datelib.h>

static int failures = 0;

/* Prints the failed condition and carries on, so one run lists every failure; main turns the count
   into the exit code. The do/while (0) makes the macro a single statement. */
#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                                            \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

int main(void)
{
    /* Midnight of 1999-02-23 is 919728000 in UTC. Set a adds 18000 seconds (five hours), set b
       28800 (eight hours). */
    const int32_t expected = RULES == 'a' ? 919746000 : 919756800;
    char out[10] = "";

    /* The expected value holds only for the default zone of the rule set, so an inherited TZ has
       to go first. */
    unsetenv("TZ");
    CHECK(date_to_time("99/02/23", "YY/MM/DD") == expected);
    CHECK(date_to_time("02/23/99", "MM/DD/YY") == expected);
    CHECK(date_to_time("990223", "YYMMDD") == expected);
    CHECK(date_to_time("022399", "MMDDYY") == expected);
    CHECK(date_to_time("19990223", "YYYYMMDD") == expected);
    CHECK(date_to_time("18991231", "YYYYMMDD") == -1);
    CHECK(date_to_time(NULL, "YYMMDD") == -1);

    CHECK(time_to_date(out, expected, "YYYYMMDD") == 0 && strcmp(out, "19990223") == 0);
    /* -1 stands for no time value; the buffer must keep the text written by the check before. */
    CHECK(time_to_date(out, -1, "YYYYMMDD") == 1 && strcmp(out, "19990223") == 0);

    CHECK(date_diff_days("01/05/91", "02/14/91", "MM/DD/YY") == 40);
    CHECK(date_diff_days("01/05/91", "07/05/91", "MM/DD/YY") == 181);
    CHECK(date_add_days(out, "07/01/91", "MM/DD/YY", 180) == 0 && strcmp(out, "12/28/91") == 0);
    CHECK(date_add_days(out, "01/01/91", "MM/DD/YY", 730) == 0 && strcmp(out, "12/31/92") == 0);

    CHECK(is_leap_year(1992) == 1 && is_leap_year(1993) == 0 && is_leap_year(1900) == 0 && is_leap_year(2000) == 1);

    /* With TZ set, both rule sets must agree, so the value no longer depends on RULES. It also
       shows that a change of TZ takes effect within a running process. */
    setenv("TZ", "UTC", 1);
    CHECK(date_to_time("99/02/23", "YY/MM/DD") == 919728000);

    if (failures == 0)
        printf("c_api_test %c: all checks passed\n", RULES);
    return failures == 0 ? 0 : 1;
}
