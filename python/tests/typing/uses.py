"""Calls a typed program makes, which mypy --strict must take as they are,
each result of the kind the call gives."""
import datetime
from typing import Any

import numpy as np
import pandas as pd

import datelib

one: str | None = datelib.convert("02/23/99", "MM/DD/YY", "YYYY-MM-DD", window="past", errors="coerce")
raw: bytes | None = datelib.convert(b"02/23/99", "MM/DD/YY", "YYYYMMDD", window=np.int64(1930))
many: list[str | None] = datelib.convert(["02/23/99", None], "MM/DD/YY", "YYYYMMDD", errors="keep")
array: np.ndarray[Any, Any] = datelib.convert(np.array(["02/23/99"]), "MM/DD/YY", "YYYYMMDD")
column: pd.Series = datelib.convert(pd.Series(["02/23/99"]), "MM/DD/YY", "YYYY-MM-DD")
day: np.datetime64 = datelib.to_datetime64("02/23/99", "MM/DD/YY", today=datetime.date(2026, 12, 25), window="past")
written: str | None = datelib.format(datetime.date(1999, 2, 23), "MM/DD/YY")
t: int | None = datelib.to_time("19990223", "YYYYMMDD", tz="EST5EDT", rules="b")
times: np.ma.MaskedArray[Any, Any] = datelib.to_time(np.array(["19990223"]), "YYYYMMDD")
back: list[str | None] = datelib.from_time([919746000, None], "YYYY-MM-DD")
later: str | None = datelib.add_days("99/02/23", "YY/MM/DD", 7)
days: int | None = datelib.diff_days("19990223", "19990301", "YYYYMMDD")
report: datelib.CheckReport = datelib.check(["x"], "MM/DD/YY", examples=np.int64(3))
ok: bool = report.ok
try:
    datelib.convert("02/30/99", "MM/DD/YY", "YYYYMMDD")
except datelib.DateError as error:
    failed: int = error.failed
