/* A C program of another project: prints the time value of 23 February 1999
   and checks each operation once. */
#include <stdio.h>
#include <string.h>

#include <datelib/datelib.h>

int main(void)
{
    char out[10] = "";
    const int32_t t = date_to_time("99/02/23", "YY/MM/DD");
    if (time_to_date(out, t, "YYYYMMDD") != 0 || strcmp(out, "19990223") != 0)
        return 1;
    if (date_diff_days("01/05/91", "02/14/91", "MM/DD/YY") != 40)
        return 1;
    if (date_add_days(out, "01/01/91", "MM/DD/YY", 730) != 0 || strcmp(out, "12/31/92") != 0)
        return 1;
    if (is_leap_year(1992) != 1)
        return 1;
    printf("%ld\n", (long)t);
    return 0;
}
