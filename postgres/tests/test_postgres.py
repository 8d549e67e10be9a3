"""The PostgreSQL extension on a real, throwaway server (server.sh starts it
before these tests and stops it after): tables of reads, failures with their
SQLSTATEs and words, NULL and blanks, the volatility each form declares, and
a staging table cleaned as users clean one.

    DATELIB_PG_CLUSTER=path/to/the/file/server.sh/wrote pytest test_postgres.py
"""

import csv
import io
import os
import random
import shutil
import subprocess
import tempfile

import psycopg2
import psycopg2.errors
import pytest


@pytest.fixture(scope="module")
def db():
    with open(os.environ["DATELIB_PG_CLUSTER"]) as f:
        socket_dir = f.read().strip()
    conn = psycopg2.connect(host=socket_dir, user="postgres", dbname="postgres")
    conn.autocommit = True
    with conn.cursor() as cur:
        cur.execute("DROP EXTENSION IF EXISTS datelib CASCADE")
        cur.execute("CREATE EXTENSION datelib")
    yield conn
    conn.close()


def one(db, sql, *args):
    with db.cursor() as cur:
        cur.execute(sql, args)
        return cur.fetchone()


@pytest.mark.parametrize("sql, expected", [
    ("SELECT datelib.to_date('02/23/99', 'MM/DD/YY')::text", "1999-02-23"),
    ("SELECT datelib.to_date('23 feb 1999', 'D MON YYYY')::text", "1999-02-23"),
    # The window: a first year, past or future from today, or from the
    # current date.
    ("SELECT datelib.to_date('02/23/35', 'MM/DD/YY', 1930)::text", "1935-02-23"),
    ("SELECT datelib.to_date('02/23/35', 'MM/DD/YY')::text", "2035-02-23"),
    ("SELECT datelib.to_date('12/26/26', 'MM/DD/YY', 'past', date '2026-12-25')::text", "1926-12-26"),
    ("SELECT datelib.to_date('12/26/26', 'MM/DD/YY', 'future', date '2026-12-25')::text", "2026-12-26"),
    ("SELECT datelib.to_date('01/01/00', 'MM/DD/YY', 'past') = date '2000-01-01'", True),
    # Several pictures.
    ("SELECT datelib.to_date('19990223', 'MM/DD/YY|YYYYMMDD')::text", "1999-02-23"),
    ("SELECT datelib.convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD')", "1999-02-23"),
    ("SELECT datelib.convert('1999-02-23T15:04:05.5+05:30', 'YYYY-MM-DDTHH:MI:SS.FFOF', 'MM/DD/YYYY HH12:MI AM')",
     "02/23/1999 03:04 PM"),
    ("SELECT datelib.convert('02/23/35', 'MM/DD/YY', 'YYYYMMDD', 1930)", "19350223"),
    ("SELECT datelib.check('02/23/99', 'MM/DD/YY') IS NULL", True),
    ("SELECT datelib.check('02/30/99', 'MM/DD/YY')", "not a calendar date"),
    ("SELECT datelib.check('2/3/99', 'MM/DD/YY')", "not laid out as MM/DD/YY"),
    ("SELECT datelib.format(date '1999-02-23', 'DAY, MONTH DDTH YYYY')", "TUESDAY, FEBRUARY 23RD 1999"),
    ("SELECT datelib.format(date '2029-02-23', 'MM/DD/YY', 1930)", "02/23/29"),
    ("SELECT datelib.try_format(date '1930-01-01', 'MM/DD/YY') IS NULL", True),
    # NULL in, NULL out; a blank text is NULL.
    ("SELECT datelib.to_date(NULL, 'MM/DD/YY') IS NULL", True),
    ("SELECT datelib.to_date('02/23/99', NULL) IS NULL", True),
    ("SELECT datelib.to_date(' \t', 'MM/DD/YY') IS NULL", True),
    ("SELECT datelib.convert('', 'MM/DD/YY', 'YYYYMMDD') IS NULL", True),
    ("SELECT datelib.check('', 'MM/DD/YY') IS NULL", True),
    ("SELECT datelib.format(NULL::date, 'MM/DD/YY') IS NULL", True),
    # The flags: the first picture that reads a text decides; blanks
    # around a text are not part of it.
    ("SELECT datelib.to_date('02/03/99', 'MM/DD/YY|DD/MM/YY', first_match => true)::text", "1999-02-03"),
    ("SELECT datelib.to_date(' 02/23/35\t', 'MM/DD/YY', 1930, trimmed => true)::text", "1935-02-23"),
    ("SELECT datelib.try_to_date(' 02/23/35', 'MM/DD/YY') IS NULL", True),
    ("SELECT datelib.check(' 02/23/99', 'MM/DD/YY', trimmed => true) IS NULL", True),
    ("SELECT datelib.diff_days(' 01/05/91', '02/14/91 ', 'MM/DD/YY', trimmed => true)", 40),
    # The twins: NULL for a text that does not convert.
    ("SELECT datelib.try_to_date('02/30/99', 'MM/DD/YY') IS NULL", True),
    ("SELECT datelib.try_convert('x', 'MM/DD/YY', 'YYYYMMDD') IS NULL", True),
    ("SELECT datelib.try_convert('02/23/99', 'MM/DD/YY', 'YYYYMMDD')", "19990223"),
    # Times of day, to the microsecond (a finer fraction cut).
    ("SELECT datelib.to_local('1999-02-23 15:04:05.123456789', 'YYYY-MM-DD HH:MI:SS.FF')::text",
     "1999-02-23 15:04:05.123456"),
    ("SELECT datelib.to_local('02/23/1999 12:15 AM', 'MM/DD/YYYY HH12:MI AM')::text", "1999-02-23 00:15:00"),
    ("SELECT datelib.to_local('1999-02-23T15:04:05+05:30', 'YYYY-MM-DDTHH:MI:SSOF')::text", "1999-02-23 15:04:05"),
    ("SELECT (datelib.to_timestamp('1999-02-23T15:04:05+05:30', 'YYYY-MM-DDTHH:MI:SSOF') AT TIME ZONE 'UTC')::text",
     "1999-02-23 09:34:05"),
    ("SELECT datelib.format(timestamp '1999-02-23 15:04:05.5', 'YYYY-MM-DD HH12:MI:SS.FF3 AM')",
     "1999-02-23 03:04:05.500 PM"),
    ("SELECT datelib.format(timestamp '1999-02-23 15:04', 'YYYYMMDD')", "19990223"),
    ("SELECT datelib.add_days('01/01/91', 'MM/DD/YY', 730)", "12/31/92"),
    ("SELECT datelib.add_days('12/31/99', 'MM/DD/YY', 1, 1930)", "01/01/00"),
    ("SELECT datelib.try_add_days('12/31/79', 'MM/DD/YY', 1) IS NULL", True),
    ("SELECT datelib.diff_days('01/05/91', '02/14/91', 'MM/DD/YY')", 40),
    ("SELECT datelib.diff_days('02/14/91', '01/05/91', 'MM/DD/YY')", -40),
    ("SELECT datelib.diff_days('02/14/91', '', 'MM/DD/YY') IS NULL", True),
    # PostgreSQL's own to_date stays where it was.
    ("SELECT to_date('02/23/35', 'MM/DD/YY')::text", "2035-02-23"),
])
def test_reads(db, sql, expected):
    assert one(db, sql)[0] == expected


@pytest.mark.parametrize("sql, sqlstate, message, detail", [
    ("SELECT datelib.to_date('02/30/99', 'MM/DD/YY')", "22008", '"02/30/99": not a calendar date',
     'read in the picture "MM/DD/YY"'),
    ("SELECT datelib.to_date('2/3/99', 'MM/DD/YY')", "22007", '"2/3/99": not laid out as MM/DD/YY',
     'read in the picture "MM/DD/YY"'),
    ("SELECT datelib.to_date('02/03/99', 'MM/DD/YY|DD/MM/YY')", "22007", '"02/03/99": ambiguous',
     'read in the picture "MM/DD/YY|DD/MM/YY"'),
    ("SELECT datelib.to_date('Mon 23-Feb-1999', 'DY DD-MON-YYYY')", "22007",
     '"Mon 23-Feb-1999": not that weekday (1999-02-23 is a Tuesday)', None),
    ("SELECT datelib.convert('19290223', 'YYYYMMDD', 'MM/DD/YY', 1930)", "22008",
     '"19290223": outside the years', 'written in the picture "MM/DD/YY"'),
    ("SELECT datelib.format(date '1930-01-01', 'MM/DD/YY')", "22008", "outside the years", None),
    # A bad setting is 22023, in the twins too.
    ("SELECT datelib.to_date('02/23/99', 'MM/DDD/YY')", "22023", 'picture "MM/DDD/YY" is not a date picture', None),
    ("SELECT datelib.try_to_date('02/23/99', 'MM/DDD/YY')", "22023", 'picture "MM/DDD/YY"', None),
    ("SELECT datelib.try_to_date('02/23/99', 'MM/DD/YY', 0)", "22023", "window", None),
    ("SELECT datelib.try_to_date('02/23/99', 'MM/DD/YY', 'soon')", "22023", "window", None),
    ("SELECT datelib.try_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', '1930', date '2026-12-25')", "22023", "today",
     None),
    ("SELECT datelib.try_format(date '1999-02-23', 'nonsense')", "22023", 'picture "nonsense"', None),
    ("SELECT datelib.try_to_date('02/23/99', 'MM/DD/YY', 'past', date '42000-01-01')", "22023",
     'today needs a date as YYYY-MM-DD, not "beyond the years 1 to 9999"', None),
    ("SELECT datelib.format(timestamp '1999-02-23 15:04', 'YYYY-MM-DDTHH:MIOF')", "22023", "names a UTC offset",
     None),
    ("SELECT datelib.to_local('1999-02-23 24:00', 'YYYY-MM-DD HH:MI')", "22008", '"1999-02-23 24:00": ', None),
    ("SELECT datelib.diff_days('01/05/91', 'x', 'MM/DD/YY')", "22007", '"x": not laid out as MM/DD/YY', None),
])
def test_failures(db, sql, sqlstate, message, detail):
    with pytest.raises(psycopg2.Error) as e:
        one(db, sql)
    assert e.value.pgcode == sqlstate
    assert e.value.diag.message_primary.startswith(message) or message in e.value.diag.message_primary
    if detail is not None:
        assert e.value.diag.message_detail == detail
    # The hint names the twin where a text did not convert.
    if sqlstate != "22023" and "format" not in sql:
        assert e.value.diag.message_hint.endswith("gives NULL where a text does not convert")


def test_the_hint_names_a_picture_that_reads_the_text(db):
    with pytest.raises(psycopg2.errors.InvalidDatetimeFormat) as e:
        one(db, "SELECT datelib.to_date('2/3/99', 'MM/DD/YY')")
    assert e.value.diag.message_hint == ('"2/3/99" is laid out as M/D/YY; datelib.try_to_date gives NULL where a '
                                         "text does not convert")


def test_timestamptz_in_the_sessions_time_zone(db):
    with db.cursor() as cur:
        cur.execute("SET TimeZone = 'America/New_York'")
        try:
            cases = [
                # A local time without an offset is the session zone's, in
                # summer and winter, and beyond the span of 32-bit time values.
                ("SELECT (datelib.to_timestamp('1999-07-01 12:00', 'YYYY-MM-DD HH:MI') AT TIME ZONE 'UTC')::text",
                 "1999-07-01 16:00:00"),
                ("SELECT (datelib.to_timestamp('1965-01-01 00:00', 'YYYY-MM-DD HH:MI') AT TIME ZONE 'UTC')::text",
                 "1965-01-01 05:00:00"),
                ("SELECT (datelib.to_timestamp('02/23/99', 'MM/DD/YY') AT TIME ZONE 'UTC')::text",
                 "1999-02-23 05:00:00"),
                # Written in the session zone, with its offset at that instant.
                ("SELECT datelib.format(timestamptz '1999-07-01 16:00Z', 'YYYY-MM-DD HH24:MI TZH:TZM')",
                 "1999-07-01 12:00 -04:00"),
                ("SELECT datelib.format(timestamptz '2050-01-01 05:00Z', 'YYYY-MM-DDTHH:MIOF')", "2050-01-01T00:00-05:00"),
                ("SELECT datelib.format(timestamptz '1999-07-01 16:00Z', 'MM/DD/YY')", "07/01/99"),
            ]
            for sql, expected in cases:
                assert one(db, sql)[0] == expected, sql
        finally:
            cur.execute("RESET TimeZone")


def test_timestamptz_in_a_zone_of_datelibs(db):
    """tz => zone: the zone as datelib's other front ends read it, whatever
    the session's TimeZone, with its instants from 1970 to 2038."""
    ny = "tz => 'America/New_York'"
    with db.cursor() as cur:
        cur.execute("SET TimeZone = 'Asia/Tokyo'")
        try:
            cases = [
                (f"SELECT (datelib.to_timestamp('1999-07-01 12:00', 'YYYY-MM-DD HH:MI', {ny}) AT TIME ZONE 'UTC')::text",
                 "1999-07-01 16:00:00"),
                (f"SELECT (datelib.to_timestamp('02/23/99', 'MM/DD/YY', 1930, {ny}) AT TIME ZONE 'UTC')::text",
                 "1999-02-23 05:00:00"),
                ("SELECT (datelib.to_timestamp('1999-02-23 15:04:05.123456', 'YYYY-MM-DD HH:MI:SS.FF6', tz => 'UTC')"
                 " AT TIME ZONE 'UTC')::text", "1999-02-23 15:04:05.123456"),
                # The classic grammar's daylight saving starts in April, as
                # datepic's --tz=EST5EDT does (PostgreSQL's own reading of
                # the same text starts it in March).
                ("SELECT (datelib.to_timestamp('2010-03-20 12:00', 'YYYY-MM-DD HH:MI', tz => 'EST5EDT')"
                 " AT TIME ZONE 'UTC')::text", "2010-03-20 17:00:00"),
                # A text's own offset is the instant, whatever the zone.
                (f"SELECT (datelib.to_timestamp('1999-07-01 12:00+05:30', 'YYYY-MM-DD HH:MIOF', {ny})"
                 " AT TIME ZONE 'UTC')::text", "1999-07-01 06:30:00"),
                # '' is the session's TimeZone, as no tz.
                ("SELECT (datelib.to_timestamp('1999-07-01 12:00', 'YYYY-MM-DD HH:MI', tz => '')"
                 " AT TIME ZONE 'UTC')::text", "1999-07-01 03:00:00"),
                (f"SELECT datelib.try_to_timestamp('2021-03-14 02:30', 'YYYY-MM-DD HH:MI', {ny}) IS NULL", True),
                # The zone's choices: the later instant of a repeated time,
                # rule set B's standard time at a summer midnight.
                (f"SELECT (datelib.to_timestamp('2024-11-03 01:30', 'YYYY-MM-DD HH:MI', {ny}, repeated => 'later')"
                 " AT TIME ZONE 'UTC')::text", "2024-11-03 06:30:00"),
                (f"SELECT (datelib.to_timestamp('2024-11-03 01:30', 'YYYY-MM-DD HH:MI', {ny})"
                 " AT TIME ZONE 'UTC')::text", "2024-11-03 05:30:00"),
                ("SELECT (datelib.to_timestamp('1999-07-01', 'YYYY-MM-DD', tz => 'EST5EDT', rules => 'b')"
                 " AT TIME ZONE 'UTC')::text", "1999-07-01 05:00:00"),
                ("SELECT (datelib.to_timestamp('1999-07-01', 'YYYY-MM-DD', tz => 'EST5EDT')"
                 " AT TIME ZONE 'UTC')::text", "1999-07-01 04:00:00"),
                # Written in the zone, with its offset and the fraction.
                ("SELECT datelib.format(timestamptz '1999-07-01 16:00:05.25Z', 'YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM',"
                 " tz => 'Asia/Kolkata')", "1999-07-01 21:30:05.250 +05:30"),
                (f"SELECT datelib.format(timestamptz '1999-07-01 16:00Z', 'MM/DD/YY HH:MI OF', 1930, {ny})",
                 "07/01/99 12:00 -04:00"),
                (f"SELECT datelib.format(timestamptz '1999-07-01 03:00Z', 'MM/DD/YY', 'past', date '2026-12-25', {ny})",
                 "06/30/99"),
                ("SELECT datelib.format(timestamptz '1999-07-01 16:00Z', 'YYYY-MM-DD HH24:MI')", "1999-07-02 01:00"),
                (f"SELECT datelib.try_format(timestamptz '2050-01-01 05:00Z', 'YYYY-MM-DD', {ny}) IS NULL", True),
                ("SELECT datelib.try_format(timestamptz '294000-01-01 00:00Z', 'YYYY-MM-DD', tz => 'UTC') IS NULL", True),
                ("SELECT datelib.try_format(timestamptz '4000-01-01 00:00Z BC', 'YYYY-MM-DD', tz => 'UTC') IS NULL",
                 True),
            ]
            for sql, expected in cases:
                assert one(db, sql)[0] == expected, sql
            failures = [
                (f"SELECT datelib.to_timestamp('2021-03-14 02:30', 'YYYY-MM-DD HH:MI', {ny})",
                 psycopg2.errors.DatetimeFieldOverflow, '"2021-03-14 02:30": not a local time'),
                (f"SELECT datelib.to_timestamp('1965-01-01 00:00', 'YYYY-MM-DD HH:MI', {ny})",
                 psycopg2.errors.DatetimeFieldOverflow, '"1965-01-01 00:00": no time value'),
                (f"SELECT datelib.format(timestamptz '2050-01-01 05:00Z', 'YYYY-MM-DD', {ny})",
                 psycopg2.errors.DatetimeFieldOverflow, "outside the span of time values"),
                ("SELECT datelib.to_timestamp('02/23/99', 'MM/DD/YY', tz => 'Mars/Base')",
                 psycopg2.errors.InvalidParameterValue, 'tz "Mars/Base" is not understood: not a POSIX rule string'
                 " (the offset: hours 0-24 expected), no zone file of that name in /usr/share/zoneinfo"),
                ("SELECT datelib.try_to_timestamp('02/23/99', 'MM/DD/YY', tz => 'Mars/Base')",
                 psycopg2.errors.InvalidParameterValue, None),
                ("SELECT datelib.try_format(now(), 'MM/DD/YY', tz => 'Mars/Base')",
                 psycopg2.errors.InvalidParameterValue, None),
                (f"SELECT datelib.try_to_timestamp('02/23/99', 'MM/DD/YY', {ny}, rules => 'c')",
                 psycopg2.errors.InvalidParameterValue, 'rules needs a or b, not "c"'),
                (f"SELECT datelib.try_to_timestamp('02/23/99', 'MM/DD/YY', {ny}, repeated => 'last')",
                 psycopg2.errors.InvalidParameterValue, 'repeated needs earlier or later, not "last"'),
                ("SELECT datelib.try_to_timestamp('02/23/99', 'MM/DD/YY', repeated => 'later')",
                 psycopg2.errors.InvalidParameterValue, "rules and repeated are those of a tz => zone"),
            ]
            for sql, error, message in failures:
                with pytest.raises(error) as e:
                    one(db, sql)
                if message:
                    assert e.value.diag.message_primary == message, sql
        finally:
            cur.execute("RESET TimeZone")


@pytest.mark.parametrize("texts, args, picture", [
    (["02/23/99", "12/31/99", None, "", "01/01/00"], "", "MM/DD/YY"),
    (["23/02/1999", "31/12/1999", "2/23/99", "12/31/99"], "", "DD/MM/YYYY|M/D/YY"),
    (["02/03/99", "03/04/99"], "", None),  # month or day first: the data cannot decide
    (["02/23/35"], ", 1930", "MM/DD/YY"),
    (["12/26/26"], ", 'past', date '2026-12-25'", "MM/DD/YY"),
])
def test_sniff_decides_a_column(db, texts, args, picture):
    values = ", ".join("(NULL)" if t is None else f"('{t}')" for t in texts)
    got, report = one(db, f"SELECT datelib.sniff(t{args}), datelib.sniff_report(t{args}) FROM (VALUES {values}) v(t)")
    assert got == picture
    assert report["values"] == sum(1 for t in texts if t) and report["picture"] == picture


def test_sniff_refuses_a_bad_window_and_sees_no_rows(db):
    with pytest.raises(psycopg2.errors.InvalidParameterValue, match="window"):
        one(db, "SELECT datelib.sniff(t, 0) FROM (VALUES ('02/23/99')) v(t)")
    assert one(db, "SELECT datelib.sniff(t), datelib.sniff_report(t)->'values' FROM (VALUES ('x')) v(t) "
               "WHERE false") == (None, 0)


def test_the_conversion_is_made_again_when_a_setting_changes_by_row(db):
    with db.cursor() as cur:
        cur.execute("SELECT datelib.to_date(t, p)::text FROM (VALUES ('02/23/99', 'MM/DD/YY'), ('23/02/99', "
                    "'DD/MM/YY'), ('19990223', 'YYYYMMDD'), ('02/23/99', 'MM/DD/YY')) v(t, p)")
        assert [r[0] for r in cur.fetchall()] == ["1999-02-23"] * 4
        cur.execute("SELECT datelib.to_date('02/23/35', 'MM/DD/YY', w)::text FROM (VALUES (1930), (1980)) v(w)")
        assert [r[0] for r in cur.fetchall()] == ["1935-02-23", "2035-02-23"]


def test_volatility_as_declared(db):
    with db.cursor() as cur:
        cur.execute("DROP TABLE IF EXISTS people")
        cur.execute("CREATE TABLE people (born text, d date GENERATED ALWAYS AS "
                    "(datelib.try_to_date(born, 'MM/DD/YY', 1930)) STORED)")
        cur.execute("INSERT INTO people (born) SELECT to_char(date '1930-01-01' + k, 'MM/DD/YY') "
                    "FROM generate_series(0, 20000) k")
        cur.execute("CREATE INDEX people_born ON people (datelib.to_date(born, 'MM/DD/YY', 1930))")
        cur.execute("ANALYZE people")
        cur.execute("EXPLAIN SELECT * FROM people WHERE datelib.to_date(born, 'MM/DD/YY', 1930) = date '1969-02-23'")
        plan = "\n".join(r[0] for r in cur.fetchall())
        assert "people_born" in plan
        cur.execute("SELECT d::text FROM people WHERE datelib.to_date(born, 'MM/DD/YY', 1930) = date '1969-02-23'")
        assert cur.fetchall() == [("1969-02-23",)]
        # A window that reads the current date is STABLE, and so is a
        # timestamptz: no index or generated column over them.
        with pytest.raises(psycopg2.errors.InvalidObjectDefinition):
            cur.execute("CREATE INDEX people_past ON people (datelib.to_date(born, 'MM/DD/YY', 'past'))")
        for stable in ("datelib.try_to_date(born, 'MM/DD/YY', 'past')", "datelib.try_to_timestamp(born, 'MM/DD/YY')"):
            with pytest.raises(psycopg2.errors.InvalidObjectDefinition):
                cur.execute(f"ALTER TABLE people ADD COLUMN s timestamptz GENERATED ALWAYS AS ({stable}) STORED")
        cur.execute("SELECT provolatile, proparallel, proisstrict FROM pg_proc p JOIN pg_namespace n ON "
                    "n.oid = p.pronamespace WHERE nspname = 'datelib' AND proname = 'to_date' ORDER BY pronargs, "
                    "proargtypes::text")
        assert {(v, par, s) for v, par, s in cur.fetchall()} == {("i", "s", True), ("s", "s", True)}
        cur.execute("DROP TABLE people")


def test_parallel_plans_and_memory_over_a_million_rows(db):
    with db.cursor() as cur:
        cur.execute("DROP TABLE IF EXISTS big")
        cur.execute("CREATE TABLE big AS SELECT k, CASE WHEN k % 100 = 0 THEN '02/30/99' ELSE "
                    "to_char(date '1930-01-01' + (k % 36000), 'MM/DD/YY') END AS t FROM generate_series(1, 1000000) k")
        cur.execute("ANALYZE big")
        cur.execute("SET max_parallel_workers_per_gather = 4")
        cur.execute("SET parallel_setup_cost = 0")
        cur.execute("SET parallel_tuple_cost = 0")
        try:
            cur.execute("EXPLAIN SELECT count(*) FROM big WHERE datelib.try_to_date(t, 'MM/DD/YY', 1930) IS NULL")
            plan = "\n".join(r[0] for r in cur.fetchall())
            assert "Gather" in plan and "Parallel Seq Scan" in plan, plan
            # The backend's peak memory does not grow with the rows: the
            # conversion is made once, and nothing is kept a row.
            cur.execute("SELECT pg_backend_pid()")
            pid = cur.fetchone()[0]

            def peak():
                with open(f"/proc/{pid}/status") as f:
                    return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))

            cur.execute("SET max_parallel_workers_per_gather = 0")
            cur.execute("SELECT count(datelib.try_to_date(t, 'MM/DD/YY', 1930)) FROM big WHERE k <= 100000")
            before = peak()
            cur.execute("SELECT count(datelib.try_to_date(t, 'MM/DD/YY', 1930)), "
                        "count(datelib.try_convert(t, 'MM/DD/YY', 'YYYY-MM-DD', 1930)) FROM big")
            assert cur.fetchone() == (990000, 990000)
            assert peak() - before < 16 * 1024, (before, peak())  # kB
            cur.execute("SET max_parallel_workers_per_gather = 4")
            cur.execute("SELECT count(*) FROM big WHERE datelib.try_to_date(t, 'MM/DD/YY', 1930) IS NULL")
            assert cur.fetchone()[0] == 10000
        finally:
            cur.execute("RESET max_parallel_workers_per_gather")
            cur.execute("RESET parallel_setup_cost")
            cur.execute("RESET parallel_tuple_cost")
            cur.execute("DROP TABLE big")


def test_dump_and_restore_keep_a_generated_column_over_the_extension(db):
    host = db.get_dsn_parameters()["host"]
    with db.cursor() as cur:
        cur.execute("DROP TABLE IF EXISTS born")
        cur.execute("CREATE TABLE born (t text, d date GENERATED ALWAYS AS (datelib.try_to_date(t, 'MM/DD/YY', 1930)) "
                    "STORED)")
        cur.execute("INSERT INTO born (t) VALUES ('02/23/35'), ('02/30/99'), (NULL)")
        cur.execute("DROP DATABASE IF EXISTS restored")
        cur.execute("CREATE DATABASE restored")
    bin_dir = subprocess.run(["pg_config", "--bindir"], capture_output=True, text=True, check=True).stdout.strip()
    folder = tempfile.mkdtemp()
    try:
        dump = os.path.join(folder, "dump")
        for tool, args in (("pg_dump", ["-Fc", "-f", dump, "postgres"]), ("pg_restore", ["-d", "restored", dump])):
            run = subprocess.run([os.path.join(bin_dir, tool), "-h", host, "-U", "postgres", *args],
                                 capture_output=True, text=True)
            assert run.returncode == 0, run.stderr
        restored = psycopg2.connect(host=host, user="postgres", dbname="restored")
        with restored.cursor() as cur:
            cur.execute("SELECT t, d::text FROM born ORDER BY t")
            assert cur.fetchall() == [("02/23/35", "1935-02-23"), ("02/30/99", None), (None, None)]
            cur.execute("INSERT INTO born (t) VALUES ('12/31/29') RETURNING d::text")
            assert cur.fetchone()[0] == "2029-12-31"
        restored.close()
    finally:
        shutil.rmtree(folder)
        with db.cursor() as cur:
            cur.execute("DROP DATABASE IF EXISTS restored")
            cur.execute("DROP TABLE IF EXISTS born")


def test_a_staging_table_cleaned_in_one_update(db):
    rng = random.Random(1)
    rows, bad = [], set()
    for k in range(100000):
        if k % 100 == 7:
            rows.append((k, rng.choice(["02/30/99", "13/01/99", "x", "2/3/99"])))
            bad.add(k)
        else:
            rows.append((k, "%02d/%02d/%02d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 99))))
    buf = io.StringIO()
    csv.writer(buf).writerows(rows)
    buf.seek(0)
    with db.cursor() as cur:
        cur.execute("DROP TABLE IF EXISTS staging")
        cur.execute("CREATE TABLE staging (id int, born_text text, born date)")
        cur.copy_expert("COPY staging (id, born_text) FROM STDIN WITH (FORMAT csv)", buf)
        cur.execute("UPDATE staging SET born = datelib.try_to_date(born_text, 'MM/DD/YY', 1930)")
        cur.execute("SELECT id FROM staging WHERE born IS NULL")
        assert {r[0] for r in cur.fetchall()} == bad
        # The strict function stops the statement at the first bad row,
        # and the transaction rolls back whole.
        db.autocommit = False
        try:
            with pytest.raises(psycopg2.errors.InvalidDatetimeFormat, match="not laid out"):
                cur.execute("UPDATE staging SET born = NULL")
                cur.execute("UPDATE staging SET born = datelib.to_date(born_text, 'MM/DD/YY', 1930) "
                            "WHERE born_text <> '02/30/99' AND born_text <> '13/01/99'")
            db.rollback()
        finally:
            db.autocommit = True
        cur.execute("SELECT count(*) FROM staging WHERE born IS NULL")
        assert cur.fetchone()[0] == len(bad)
        cur.execute("DROP TABLE staging")
