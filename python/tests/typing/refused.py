"""Calls mypy must refuse: each line that ends in the marker."""
import datelib

n: int = datelib.convert("02/23/99", "MM/DD/YY", "YYYY-MM-DD")  # refused
datelib.convert("02/23/99", "MM/DD/YY", "YYYY-MM-DD", errors="ignore")  # refused
datelib.convert("02/23/99", "MM/DD/YY", "YYYY-MM-DD", window="recent")  # refused
datelib.to_datetime64("02/23/99", "MM/DD/YY", errors="keep")  # refused
datelib.to_time("19990223", "YYYYMMDD", rules="c")  # refused
