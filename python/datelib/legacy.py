"""The five C functions of datelib, with their exact reading.

For parity with programs built on ``<datelib/datelib.h>``: texts are read
as ``date_to_time`` reads them (fixed positions, separators not looked at,
fields carried, two-digit years 80-99 as 1980-1999 and the rest as 2000 +
the number, 10 or more characters refused), the pictures are the five
``"YY/MM/DD"``, ``"MM/DD/YY"``, ``"YYMMDD"``, ``"MMDDYY"`` and
``"YYYYMMDD"``, and the zone is the one TZ names, read on every call.
``rules`` picks the local-time rule set of ``libdatelib-a`` (``"a"``) or
``libdatelib-b`` (``"b"``).

Results are the C functions' own (-1 for no time value, 0 for a difference
that cannot be taken), but for two points: a picture that is not one of
the five raises ValueError("Invalid date picture.") where the C function
prints that line; and a written date is a str, or None where the C
function gives status 1.

    >>> from datelib import legacy
    >>> legacy.date_to_time("99/02/00", "YY/MM/DD") == legacy.date_to_time("99/01/31", "YY/MM/DD")
    True
"""

from __future__ import annotations

from typing import Optional, Union

from ._datelib import legacy as _native

Text = Union[str, bytes, None]


def date_to_time(text: Text, picture: str, *, rules: str = "a") -> int:
    """The time value of the local midnight that starts the date `text`
    gives in `picture`; -1 when there is none (None, 10 or more characters,
    a date outside 1970-01-01 to 2038-01-19)."""
    return _native.date_to_time(text, picture, rules=rules)


def time_to_date(t: int, picture: str, *, rules: str = "a") -> Optional[str]:
    """The local date of time value `t` in `picture`; None for `t` outside
    0 to 2147483647."""
    return _native.time_to_date(t, picture, rules=rules)


def date_diff_days(first: Text, second: Text, picture: str, *, rules: str = "a") -> int:
    """Calendar days from the date `first` to the date `second`; 0 when
    either has no time value."""
    return _native.date_diff_days(first, second, picture, rules=rules)


def date_add_days(text: Text, picture: str, days: int, *, rules: str = "a") -> Optional[str]:
    """The date `days` (a 32-bit number) calendar days after the date
    `text`, in the same picture; None when either date has no time value."""
    return _native.date_add_days(text, picture, days, rules=rules)


def is_leap_year(year: int) -> bool:
    """Whether `year` (in full, a 16-bit number) is a Gregorian leap year."""
    return _native.is_leap_year(year)
