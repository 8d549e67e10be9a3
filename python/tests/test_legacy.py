"""datelib.legacy gives what the five C functions give, under both rule
sets."""

import pytest

from datelib import legacy


@pytest.mark.parametrize("text,picture,rules,expected", [
    ("99/02/23", "YY/MM/DD", "a", 919746000),
    ("022399", "MMDDYY", "a", 919746000),
    ("99/02/00", "YY/MM/DD", "a", 917758800),  # day 0 carries to 31 January
    ("99-02-23", "YY/MM/DD", "a", 919746000),  # separators are not looked at
    ("19990704", "YYYYMMDD", "a", 931060800),
    ("19990704", "YYYYMMDD", "b", 931064400),
    ("9902231234", "YYMMDD", "a", -1),  # 10 characters
    (None, "YYMMDD", "a", -1),
    ("691231", "YYMMDD", "a", -1),  # 2069: no time value
])
def test_date_to_time(text, picture, rules, expected):
    assert legacy.date_to_time(text, picture, rules=rules) == expected


def test_the_other_functions():
    assert legacy.time_to_date(919746000, "MM/DD/YY") == "02/23/99"
    assert legacy.time_to_date(-1, "MM/DD/YY") is None
    assert legacy.time_to_date(2**40, "MM/DD/YY") is None
    assert legacy.date_diff_days("99/02/23", "99/03/01", "YY/MM/DD") == 6
    assert legacy.date_diff_days("99/02/23", "9902231234", "YY/MM/DD") == 0
    assert legacy.date_add_days("99/02/28", "YY/MM/DD", 1) == "99/03/01"
    assert legacy.date_add_days(b"99/02/28", "YY/MM/DD", -1) == "99/02/27"
    assert legacy.is_leap_year(2000) and not legacy.is_leap_year(1900)
    with pytest.raises(ValueError, match="Invalid date picture."):
        legacy.date_to_time("99/02/23", "yy/mm/dd")
    with pytest.raises(ValueError, match="32 bits"):
        legacy.date_add_days("99/02/28", "YY/MM/DD", 2**31)
    with pytest.raises(ValueError, match="rules needs a or b"):
        legacy.date_to_time("99/02/23", "YY/MM/DD", rules="x")
