"""The SQLite extension as users load it: through the real sqlite3 client
(.load) and through Python's sqlite3 module (load_extension), with tables
of cases.

    python3 test_extension.py path/to/datelib.so path/to/sqlite3
"""

import os
import sqlite3
import subprocess
import sys
import unittest

MODULE = ""
CLIENT = ""

# One row a behaviour: SQL, what the client prints, and the start of its
# error, if any. TZ is EST5EDT for every run.
CLIENT_CASES = [
    # Each function, and its try_ twin.
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD');", "1999-02-23\n", None),
    ("SELECT date_convert('02/23/29', 'MM/DD/YY', 'YYYY-MM-DD', 1930);", "2029-02-23\n", None),
    ("SELECT date_convert('23-feb-99', 'DD-MON-YY', 'MON D, YYYY');", "FEB 23, 1999\n", None),
    ("SELECT date_to_time('02/23/99', 'MM/DD/YY');", "919746000\n", None),
    ("SELECT date_to_time('02/23/99', 'MM/DD/YY', 'UTC'), date_to_time('02/23/99', 'MM/DD/YY', 'PST8PDT', 'b');",
     "919728000|919756800\n", None),
    ("SELECT date_from_time(919746000, 'YYYYMMDD'), date_from_time(919728000, 'YYYY-MM-DD', 'UTC');",
     "19990223|1999-02-23\n", None),
    ("SELECT date_add_days('01/01/91', 'MM/DD/YY', 730), date_add_days('1999-12-31', 'YYYY-MM-DD', 1);",
     "12/31/92|2000-01-01\n", None),
    ("SELECT date_diff_days('01/05/91', '02/14/91', 'MM/DD/YY'), date_diff_days('02/14/91', '01/05/91', 'MM/DD/YY');",
     "40|-40\n", None),
    ("SELECT date_check('02/23/99', 'MM/DD/YY') IS NULL, date_check('02/30/99', 'MM/DD/YY');",
     "1|not a calendar date\n", None),
    ("SELECT date_check('2/3/99', 'MM/DD/YY'), date_check('12/31/79', 'MM/DD/YY', 1900);",
     "not laid out as MM/DD/YY|\n", None),
    ("SELECT quote(try_date_convert('02/30/99', 'MM/DD/YY', 'YYYYMMDD')), quote(try_date_to_time('19691231', "
     "'YYYYMMDD', 'UTC')), quote(try_date_from_time(-1, 'YYYYMMDD')), quote(try_date_add_days('99991231', "
     "'YYYYMMDD', 1)), quote(try_date_diff_days('x', '19990101', 'YYYYMMDD'));", "NULL|NULL|NULL|NULL|NULL\n", None),
    # Several pictures read a column ('||' a literal |); two that read a
    # text as different dates make it ambiguous.
    ("SELECT date_convert('19990223', 'MM/DD/YY|YYYYMMDD', 'YYYY-MM-DD'), "
     "date_check('02/03/99', 'MM/DD/YY|DD/MM/YY'), date_check('2/3/99', 'MM/DD/YY|YYYYMMDD');",
     "1999-02-23|ambiguous (MM/DD/YY: 1999-02-03; DD/MM/YY: 1999-03-02)|"
     "no picture reads it (MM/DD/YY: not laid out; YYYYMMDD: not laid out)\n", None),
    ("SELECT date_convert('1999|02|23', 'YYYY||MM||DD', 'YYYYMMDD');", "19990223\n", None),
    # 'trim', among the optional arguments: spaces and tabs around a text
    # are not part of it.
    ("SELECT date_convert(' 10/27/93' || char(9), 'MM/DD/YY', 'YYYY-MM-DD', 'trim'), "
     "date_convert(' 10/27/93 ', 'MM/DD/YY', 'YYYY-MM-DD', 1930, 'trim'), date_check(' 10/27/93', 'MM/DD/YY'), "
     "date_diff_days(' 10/27/93', '10/28/93 ', 'MM/DD/YY', 'trim');",
     "1993-10-27|1993-10-27|not laid out as MM/DD/YY|1\n", None),
    # The aggregates decide a column's picture: a list where no one reads
    # as many; NULL where the data cannot decide; the report as JSON.
    ("CREATE TABLE s(d); INSERT INTO s VALUES ('2/23/99'), ('12/31/99'), ('23/02/1999'), ('31/12/2000'), "
     "(' 3/4/99'), ('x'), (NULL), ('');"
     "SELECT date_sniff(d), date_sniff(d, 'trim'), json_extract(date_sniff_report(d), '$.read'), "
     "json_extract(date_sniff_report(d), '$.blank_padded'), json_extract(date_sniff_report(d), '$.values') FROM s;",
     "DD/MM/YYYY|M/D/YY|M/D/YY|DD/MM/YYYY|4|1|6\n", None),
    ("SELECT quote(date_sniff(d)), json_extract(date_sniff_report(d), '$.rival') "
     "FROM (SELECT '02/03/1999' d UNION ALL SELECT '11/12/2000');", "NULL|DD/MM/YYYY\n", None),
    ("SELECT quote(date_sniff(d)), date_sniff_report(d) FROM (SELECT 1 d) WHERE 0;",
     'NULL|{"values": 0, "picture": null, "decided": false, "reads_all": false, "read": 0, "best": null, '
     '"rival": null, "read_otherwise": 0, "blank_padded": 0, "not_dates": 0, "candidates": [], "evidence": []}\n',
     None),
    ("SELECT date_sniff(d, 1930) FROM (SELECT '02/23/29' d);", "MM/DD/YY\n", None),
    ("SELECT date_sniff(d, 'past') FROM (SELECT '02/23/29' d);", "",
     "Runtime error near line 2: date_sniff: window past needs today here"),
    ("SELECT date_sniff(d, 1930, '2026-01-01', 'x') FROM (SELECT '02/23/29' d);", "",
     'Runtime error near line 2: date_sniff: argument 4 "x" is not trim, and window and today are given'),
    # Names, weekdays, twelve-hour clocks and ISO week dates.
    ("SELECT date_convert('Tue 23-Feb-1999', 'Dy DD-Mon-YYYY', 'Day, Month DDth, YYYY'), "
     "date_convert('02/23/1999 03:15 PM', 'MM/DD/YYYY HH12:MI AM', 'YYYY-MM-DD HH24:MI'), "
     "date_convert('1999-W08-2', 'IYYY-WIW-ID', 'YYYYMMDD');",
     "Tuesday, February 23rd, 1999|1999-02-23 15:15|19990223\n", None),
    # Fractions of a second are carried; a text with a UTC offset is an
    # exact instant, and a target with one writes the zone's.
    ("SELECT date_convert('1999-02-23T15:04:05.123456+05:30', 'YYYY-MM-DDTHH:MI:SS.FFOF', "
     "'YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM'), date_to_time('1999-02-23T09:34:05Z', 'YYYY-MM-DDTHH:MI:SSOF', 'UTC'), "
     "date_to_time('1999-02-23T15:04:05+05:30', 'YYYY-MM-DDTHH:MI:SSOF'), "
     "date_from_time(919746000, 'YYYY-MM-DDTHH:MI:SSOF');",
     "1999-02-23 15:04:05.123 +05:30|919762445|919762445|1999-02-23T00:00:00-05:00\n", None),
    ("SELECT date_check('WED 23-FEB-1999', 'DY DD-MON-YYYY'), date_check('1999-W53-1', 'IYYY-WIW-ID');",
     "not that weekday (1999-02-23 is a Tuesday)|not a calendar date\n", None),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'IYYY-MM-DD');", "",
     'Runtime error near line 2: date_convert: to "IYYY-MM-DD" is not a date picture: it mixes an ISO week date'),
    ("SELECT date_from_time(0, 'YYYYMMDD|MM/DD/YY');", "",
     'Runtime error near line 2: date_from_time: picture "YYYYMMDD|MM/DD/YY" names 2 pictures where one is written'),
    # NULL in, NULL out; an empty or blank text is a missing value.
    ("SELECT quote(date_convert(NULL, 'MM/DD/YY', 'YYYYMMDD')), quote(date_convert('', 'MM/DD/YY', 'YYYYMMDD')), "
     "quote(date_convert(' \t', 'MM/DD/YY', 'YYYYMMDD')), quote(date_convert('02/23/99', NULL, 'YYYYMMDD')), "
     "quote(date_check('', 'MM/DD/YY')), quote(date_diff_days('', '02/23/99', 'MM/DD/YY'));",
     "NULL|NULL|NULL|NULL|NULL|NULL\n", None),
    # Row by row, where a kept conversion serves the rows after the first:
    # NULL in a setting, in the text or in the days of a later row.
    ("CREATE TABLE t(d, w, n); INSERT INTO t VALUES ('02/23/99', 1930, 1), ('02/23/99', NULL, 1), "
     "(NULL, 1930, 1), ('02/23/99', 1930, NULL), ('02/23/29', 1930, 1);"
     "SELECT group_concat(quote(date_convert(d, 'MM/DD/YY', 'YYYY-MM-DD', w)), ' '), "
     "group_concat(quote(date_add_days(d, 'MM/DD/YY', n, w)), ' ') FROM t;",
     "'1999-02-23' NULL NULL '1999-02-23' '2029-02-23'|'02/24/99' NULL NULL NULL '02/24/29'\n", None),
    # A number is read as its text.
    ("SELECT date_convert(19990223, 'YYYYMMDD', 'MM/DD/YY');", "02/23/99\n", None),
    ("SELECT date_convert(22399, 'MMDDYY', 'YYYYMMDD');", "",
     'Runtime error near line 2: date_convert: "22399": not laid out as MMDDYY'),
    # Spreadsheet day numbers as INTEGER and REAL values; a fraction is a
    # time of day where the target has one.
    ("SELECT date_convert(36214, 'EXCEL', 'YYYY-MM-DD'), date_convert(36214.0, 'EXCEL', 'YYYY-MM-DD'), "
     "date_convert(36214.5, 'EXCEL', 'YYYY-MM-DD HH:MI'), date_check(36214.5, 'EXCEL');",
     "1999-02-23|1999-02-23|1999-02-23 12:00|not a whole day\n", None),
    ("SELECT date_convert(36214.5, 'EXCEL', 'YYYY-MM-DD');", "",
     'Runtime error near line 2: date_convert: "36214.5": not a whole day'),
    # Errors name the text and why, or the argument.
    ("SELECT date_convert('02/30/99', 'MM/DD/YY', 'YYYY-MM-DD');", "",
     'Runtime error near line 2: date_convert: "02/30/99": not a calendar date'),
    ("SELECT date_convert('1979-12-31', 'YYYY-MM-DD', 'MM/DD/YY');", "",
     'Runtime error near line 2: date_convert: "1979-12-31": outside the years of MM/DD/YY (1980 to 2079)'),
    ("SELECT date_to_time('02/23/69', 'MM/DD/YY', 'UTC');", "",
     'Runtime error near line 2: date_to_time: "02/23/69": no time value'),
    ("SELECT date_convert('02/23/99', 'MM/DD/YYY', 'YYYYMMDD');", "",
     'Runtime error near line 2: date_convert: picture "MM/DD/YYY" is not a date picture'),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYYMMDD', 99999);", "",
     'Runtime error near line 2: date_convert: window needs a year from 1 to 9900, past or future, not "99999"'),
    # A window is a number or its text; a blob is refused, in every function.
    ("SELECT date_convert('02/23/29', 'MM/DD/YY', 'YYYYMMDD', '1930'), date_check('02/23/29', 'MM/DD/YY', '1930') IS NULL;",
     "20290223|1\n", None),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYYMMDD', x'31393330');", "",
     'Runtime error near line 2: date_convert: window is a blob, not a text'),
    ("SELECT try_date_add_days('02/23/99', 'MM/DD/YY', 1, CAST('1930' AS BLOB));", "",
     'Runtime error near line 2: try_date_add_days: window is a blob, not a text'),
    ("SELECT date_check('02/23/99', 'MM/DD/YY', x'31393330');", "",
     'Runtime error near line 2: date_check: window is a blob, not a text'),
    ("SELECT date_convert('19990223', 'YYYYMMDD', 'YYYY-MM-DD HH:MI');", "",
     'Runtime error near line 2: date_convert: to "YYYY-MM-DD HH:MI" writes a time of day that "YYYYMMDD" does not read'),
    ("SELECT date_to_time('02/23/99', 'MM/DD/YY', 'Mars/Olympus');", "",
     'Runtime error near line 2: date_to_time: tz "Mars/Olympus" is not understood'),
    ("SELECT date_to_time('02/23/99', 'MM/DD/YY', 'UTC', 'z');", "",
     'Runtime error near line 2: date_to_time: rules needs a or b, not "z"'),
    # Windows past and future, from today (deterministic: the current date
    # is SQLite's own date('now'), which an index refuses); first-match
    # wherever it stands among the settings.
    ("SELECT date_convert('12/26/26', 'MM/DD/YY', 'YYYY-MM-DD', 'past', '2026-12-25'), "
     "date_convert('12/24/26', 'MM/DD/YY', 'YYYY-MM-DD', 'future', '2026-12-25'), "
     "date_check('12/25/26', 'MM/DD/YY', 'past', '2026-12-25') IS NULL, "
     "date_diff_days('12/25/26', '01/01/27', 'MM/DD/YY', 'past', '2026-12-25');", "1926-12-26|2126-12-24|1|-36518\n",
     None),
    ("SELECT date_convert('02/03/99', 'MM/DD/YY|DD/MM/YY', 'YYYY-MM-DD', 'first-match'), "
     "date_convert('02/03/29', 'MM/DD/YY|DD/MM/YY', 'YYYY-MM-DD', 'first-match', 1930), "
     "date_add_days('02/03/99', 'DD/MM/YY|MM/DD/YY', 1, 'past', '2026-12-25', 'first-match'), "
     "date_to_time('02/03/99', 'MM/DD/YY|DD/MM/YY', 'UTC', 'first-match');",
     "1999-02-03|2029-02-03|03/03/99|918000000\n", None),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 'past', date('now', 'localtime'));",
     "1999-02-23\n", None),
    ("CREATE TABLE t(d TEXT); CREATE INDEX by_iso ON t(date_convert(d, 'MM/DD/YY', 'YYYY-MM-DD', 'past', "
     "date('now'))); INSERT INTO t VALUES ('02/23/99');", "",
     "Runtime error near line 2: non-deterministic use of date() in an index"),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 'past');", "",
     "Runtime error near line 2: date_convert: window past needs today here (date('now', 'localtime') for the "
     "local date), as the function is deterministic"),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 1930, '2026-12-25');", "",
     "Runtime error near line 2: date_convert: today is the reference date of window past or future"),
    ("SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD', 'past', '12/25/26');", "",
     'Runtime error near line 2: date_convert: today needs a date as YYYY-MM-DD, not "12/25/26"'),
    ("SELECT date_to_time('02/23/99', 'MM/DD/YY', 'first-match');", "",
     "Runtime error near line 2: date_to_time: without tz the result depends on TZ: give tz before first-match"),
    ("SELECT date_check('02/23/99', 'MM/DD/YY', 1930, '2026-12-25', 'x');", "",
     'Runtime error near line 2: date_check: argument 5 "x" is not first-match or trim, and the settings are all given'),
    ("SELECT date_convert('02/23/99');", "",
     "Parse error near line 2: wrong number of arguments to function date_convert()"),
    # Deterministic functions go in indexes, generated columns and CHECK
    # constraints; the ones that read the process's TZ do not.
    ("CREATE TABLE t(d TEXT, iso TEXT GENERATED ALWAYS AS (date_convert(d, 'MM/DD/YY', 'YYYY-MM-DD')));"
     "INSERT INTO t(d) VALUES ('02/23/99');"
     "CREATE INDEX by_time ON t(date_to_time(d, 'MM/DD/YY', 'UTC'));"
     "SELECT iso FROM t WHERE date_to_time(d, 'MM/DD/YY', 'UTC') = 919728000;", "1999-02-23\n", None),
    ("CREATE TABLE t(d TEXT); CREATE INDEX by_time ON t(date_to_time(d, 'MM/DD/YY'));", "",
     "Parse error near line 2: non-deterministic functions prohibited in index expressions"),
    ("CREATE TABLE p(born TEXT CHECK (date_check(born, 'MM/DD/YY') IS NULL));"
     "INSERT INTO p VALUES ('02/23/99'); INSERT INTO p VALUES ('02/30/99');", "",
     "Runtime error near line 2: CHECK constraint failed"),
]

# Zone names and POSIX rule strings, where the extension is built with
# datelib-tz (DATELIB_HAS_TZ=1 in the environment).
ZONE_CASES = [
    ("SELECT date_to_time('19990223', 'YYYYMMDD', 'Europe/Paris'), "
     "date_to_time('19990223', 'YYYYMMDD', 'CET-1CEST,M3.5.0,M10.5.0/3'), "
     "date_to_time('19990223', 'YYYYMMDD', ':Asia/Kolkata');", "919724400|919724400|919708200\n", None),
    # A date is the first instant of its day; a skipped time fails, its
    # try_ twin gives NULL; a repeated one is the earlier.
    ("SELECT date_to_time('20181104', 'YYYYMMDD', 'America/Sao_Paulo'), "
     "quote(try_date_to_time('20240310 02:30', 'YYYYMMDD HH:MI', 'America/New_York')), "
     "date_to_time('20241103 01:30', 'YYYYMMDD HH:MI', 'America/New_York');", "1541300400|NULL|1730611800\n", None),
    # A time the autumn change repeats: the earlier instant, or the later.
    ("SELECT date_to_time('20241103 01:30', 'YYYYMMDD HH:MI', 'America/New_York', 'a', 'later'), "
     "date_to_time('20241103 01:30', 'YYYYMMDD HH:MI', 'America/New_York', 'a', 'earlier');",
     "1730615400|1730611800\n", None),
    ("SELECT date_to_time('20241103', 'YYYYMMDD', 'UTC', 'a', 'both');", "",
     'Runtime error near line 2: date_to_time: repeated needs earlier or later, not "both"'),
    ("SELECT date_to_time('20240310 02:30', 'YYYYMMDD HH:MI', 'America/New_York');", "",
     'Runtime error near line 2: date_to_time: "20240310 02:30": not a local time'),
    ("SELECT date_from_time(1719792000, 'YYYY-MM-DD HH:MI', 'Australia/Lord_Howe');", "2024-07-01 10:30\n", None),
    # Three letters that name a zone file are that zone, not UTC.
    ("SELECT date_to_time('19990223', 'YYYYMMDD', 'HST'), date_to_time('19990223', 'YYYYMMDD', 'UTC');",
     "919764000|919728000\n", None),
    ("SELECT date_to_time('19990223', 'YYYYMMDD', '../../etc/passwd');", "",
     'Runtime error near line 2: date_to_time: tz "../../etc/passwd" is not understood: not a POSIX rule string'),
]


def run_client(sql, tz="EST5EDT"):
    env = dict(os.environ, TZ=tz)
    done = subprocess.run([CLIENT, "-batch", ":memory:"], input=".load " + MODULE + "\n" + sql + "\n",
                          capture_output=True, text=True, env=env, timeout=60, check=False)
    return done.stdout, done.stderr


class ThroughTheClient(unittest.TestCase):
    def check(self, cases):
        for sql, out, error in cases:
            with self.subTest(sql=sql):
                got_out, got_err = run_client(sql)
                self.assertEqual(got_out, out)
                if error is None:
                    self.assertEqual(got_err, "")
                else:
                    self.assertTrue(got_err.startswith(error), got_err)

    def test_cases(self):
        self.check(CLIENT_CASES)

    @unittest.skipUnless(os.environ.get("DATELIB_HAS_TZ") == "1", "built without datelib-tz")
    def test_zones(self):
        self.check(ZONE_CASES)
        # Without a tz argument, the process's TZ, a zone name too.
        self.assertEqual(run_client("SELECT date_to_time('19990223', 'YYYYMMDD');", tz="Europe/Paris"),
                         ("919724400\n", ""))


class ThroughPython(unittest.TestCase):
    def setUp(self):
        os.environ["TZ"] = "EST5EDT"
        self.db = sqlite3.connect(":memory:", isolation_level=None)
        self.db.enable_load_extension(True)
        self.db.load_extension(MODULE)
        self.db.enable_load_extension(False)

    def tearDown(self):
        self.db.close()

    def test_an_update_stops_and_rolls_back_at_the_first_bad_row(self):
        db = self.db
        db.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, born TEXT)")
        db.executemany("INSERT INTO t(born) VALUES (?)", [("02/23/99",), ("",), ("02/30/99",), ("01/01/80",)])
        db.execute("BEGIN")
        with self.assertRaisesRegex(sqlite3.OperationalError, r'"02/30/99": not a calendar date'):
            db.execute("UPDATE t SET born = date_convert(born, 'MM/DD/YY', 'YYYY-MM-DD')")
        db.execute("ROLLBACK")
        self.assertEqual([r[0] for r in db.execute("SELECT born FROM t ORDER BY id")],
                         ["02/23/99", "", "02/30/99", "01/01/80"])
        # The rows that fail, then the column converted in place.
        self.assertEqual(list(db.execute(
            "SELECT id, date_check(born, 'MM/DD/YY') FROM t WHERE date_check(born, 'MM/DD/YY') IS NOT NULL")),
            [(3, "not a calendar date")])
        db.execute("UPDATE t SET born = try_date_convert(born, 'MM/DD/YY', 'YYYY-MM-DD')")
        self.assertEqual([r[0] for r in db.execute("SELECT born FROM t ORDER BY id")],
                         ["1999-02-23", None, None, "1980-01-01"])

    def test_an_index_on_a_converted_column_is_used(self):
        db = self.db
        db.execute("CREATE TABLE t(d TEXT)")
        db.executemany("INSERT INTO t VALUES (?)", [("%02d/01/99" % m,) for m in range(1, 13)])
        db.execute("CREATE INDEX iso ON t(date_convert(d, 'MM/DD/YY', 'YYYY-MM-DD'))")
        query = "SELECT d FROM t WHERE date_convert(d, 'MM/DD/YY', 'YYYY-MM-DD') >= '1999-11-01'"
        plan = " ".join(str(r) for r in db.execute("EXPLAIN QUERY PLAN " + query))
        self.assertIn("USING INDEX iso", plan)
        self.assertEqual([r[0] for r in db.execute(query)], ["11/01/99", "12/01/99"])

    def test_values_of_every_kind(self):
        db = self.db
        rows = [
            ("SELECT date_convert(?, 'MM/DD/YY', 'YYYYMMDD')", (b"02/23/99",), "19990223"),
            ("SELECT date_convert(?, 'YYYYMMDD', 'MM/DD/YY')", (19990223,), "02/23/99"),
            ("SELECT try_date_convert(?, 'MM/DD/YY', 'YYYYMMDD')", (2.5,), None),
            ("SELECT try_date_convert(?, 'MM/DD/YY', 'YYYYMMDD')", ("\udcff/23/99".encode("utf-8", "surrogatepass"),),
             None),
            ("SELECT date_check(?, 'MM/DD/YY')", ("x" * 100000,), "not laid out as MM/DD/YY"),
        ]
        for sql, args, expected in rows:
            with self.subTest(sql=sql, args=args):
                self.assertEqual(db.execute(sql, args).fetchone()[0], expected)


if __name__ == "__main__":
    MODULE = os.path.splitext(sys.argv[1])[0]
    CLIENT = sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
