/*
 * The demonstration driver: calls every datelib operation once on fixed
 * samples and prints fifteen lines, each ending in CR LF. Built twice, once
 * against each rule set's library.
 */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <datelib/datelib.h>

/* The present moment as a time value, or -1 once it lies past the span. */
static int32_t present_time_value(void)
{
    const time_t now = time(NULL);
    if (now < 0 || (long long)now > INT32_MAX)
        return -1;
    return (int32_t)now;
}

int main(void)
{
    static const char* const samples[][2] = {
        {"99/02/23", "YY/MM/DD"},
        {"02/23/99", "MM/DD/YY"},
        {"990223", "YYMMDD"},
        {"022399", "MMDDYY"},
        {"19990223", "YYYYMMDD"},
    };
    char buffer[10] = "";
    size_t i;

    for (i = 0; i < sizeof samples / sizeof samples[0]; ++i) {
        const char* text = samples[i][0];
        const char* picture = samples[i][1];
        printf("%ld\r\n", (long)date_to_time(text, picture));
        time_to_date(buffer, date_to_time(text, picture), picture);
        printf("%s\r\n", buffer);
    }

    printf("%ld\r\n", (long)date_diff_days("01/05/91", "02/14/91", "MM/DD/YY"));

    date_add_days(buffer, "01/01/91", "MM/DD/YY", 730);
    printf("%s\r\n", buffer);

    /* Emptied first, so that a present moment without a time value prints an
       empty line rather than the previous date. */
    buffer[0] = '\0';
    time_to_date(buffer, present_time_value(), "MM/DD/YY");
    printf("%s\r\n", buffer);

    printf("%d\r\n", is_leap_year(1993));
    printf("%d\r\n", is_leap_year(1992));

    /* Output lost (a full disk, a closed standard output) is a failure, not
       a success: said on standard error, exit status 1. */
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "datedemo: cannot write the output: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}
