"""The same texts and settings through datepic, datelib.convert, the
SQLite extension's date_convert and the PostgreSQL extension's
datelib.convert give the same results and the same words for every
failure: they stand on one layer that reads the settings and words the
failures. (PostgreSQL where a throwaway server runs: DATELIB_PG_CLUSTER
names the file that holds its socket's folder.)"""

import datetime
import os
import random
import re
import sqlite3
import subprocess

import pytest

import datelib

# Each row: the pictures read and written, and the settings as each front
# end takes them: datepic's options, Python's keywords, SQL's optional
# arguments.
CASES = [
    ("MM/DD/YY", "YYYY-MM-DD", [], {}, []),
    ("MM/DD/YY", "YYYY-MM-DD", ["--window=1930"], {"window": 1930}, [1930]),
    ("YYYYMMDD", "YYMMDD", ["--window=1950"], {"window": 1950}, [1950]),
    ("M/D/YYYY", "D MON YYYY", [], {}, []),
    ("DD-MON-YY", "YYYYMMDD", ["--window=past", "--today=2026-12-24"], {"window": "past", "today": "2026-12-24"},
     ["past", "2026-12-24"]),
    ("MM/DD/YY", "DD.MM.YYYY", ["--window=future", "--today=2026-12-24"],
     {"window": "future", "today": datetime.date(2026, 12, 24)}, ["future", "2026-12-24"]),
    ("MM/DD/YY|DD/MM/YY", "YYYY-MM-DD", [], {}, []),
    ("MM/DD/YY|DD/MM/YY|YYYYMMDD", "YYYY-MM-DD", ["--first-match", "--window=past", "--today=2026-12-24"],
     {"first_match": True, "window": "past", "today": "2026-12-24"}, ["first-match", "past", "2026-12-24"]),
    ("EXCEL", "YYYY-MM-DD HH:MI:SS", [], {}, []),
]


def random_texts(picture: str, n: int, rng: random.Random) -> list[str]:
    """Dates of 1900 to 2099 in the first of `picture`'s pictures, near
    misses and noise, without line breaks, quotes or backslashes (which
    the messages escape)."""
    first = picture.split("|")[0]
    texts = []
    for _ in range(n):
        day = datetime.date(1900, 1, 1) + datetime.timedelta(days=rng.randrange(73000))
        text = datelib.format(day, first, window=day.year)
        roll = rng.random()
        if roll < 0.2:  # a character changed
            k = rng.randrange(len(text))
            text = text[:k] + rng.choice("0123456789/-. aZ") + text[k + 1:]
        elif roll < 0.3:  # a character dropped or doubled
            k = rng.randrange(len(text))
            text = text[:k] + text[k + 1:] if rng.random() < 0.5 else text[:k] + text[k] + text[k:]
        elif roll < 0.35:
            text = "".join(rng.choice("0123456789/- JANFEBDEC") for _ in range(rng.randrange(12)))
        elif roll < 0.4 and first == "EXCEL":
            text += rng.choice([".5", ".25", ".0", ".999999"])
        texts.append(text)
    return texts


def through_datepic(datepic, source, target, options, texts):
    """Each line's output, and the reason of each line that failed."""
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}  # a sanitizer's runtime is for Python
    run = subprocess.run([datepic, "--max-messages=all", *options, "convert", source, target],
                         input="".join(t + "\n" for t in texts), capture_output=True, text=True, env=env)
    assert run.returncode in (0, 1), run.stderr
    reasons = {}
    for message in run.stderr.splitlines():
        m = re.match(r'datepic: \(standard input\):(\d+): ".*": (.*)$', message)
        if m:
            reasons[int(m.group(1)) - 1] = m.group(2)
    return run.stdout.split("\n")[:-1], reasons


def through_sql(module, source, target, arguments, texts):
    """Each text's try_date_convert, and the reason date_convert gives for
    each that fails."""
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(module)
    marks = "".join(", ?" for _ in arguments)
    converted, reasons = [], {}
    for k, text in enumerate(texts):
        args = (text, source, target, *arguments)
        converted.append(db.execute(f"SELECT try_date_convert(?, ?, ?{marks})", args).fetchone()[0])
        if converted[-1] is None and text.strip(" \t"):
            with pytest.raises(sqlite3.OperationalError) as caught:
                db.execute(f"SELECT date_convert(?, ?, ?{marks})", args)
            m = re.match(r'date_convert: ".*": (.*)$', str(caught.value))
            assert m, str(caught.value)
            reasons[k] = m.group(1)
    db.close()
    return converted, reasons


def through_postgres(cluster, source, target, arguments, texts):
    """Each text's datelib.try_convert, and the reason datelib.convert
    gives for each that fails, on the server whose socket's folder
    `cluster` holds."""
    import psycopg2

    with open(cluster) as f:
        conn = psycopg2.connect(host=f.read().strip(), user="postgres", dbname="postgres")
    conn.autocommit = True
    # A window as the SQL functions take it: a first year is an integer,
    # today a date.
    args = [a for a in arguments if a != "first-match"]
    marks = "".join(", %s::integer" if isinstance(a, int) else (", %s::date" if k == 1 else ", %s::text")
                    for k, a in enumerate(args))
    if "first-match" in arguments:
        marks += ", first_match => true"
    converted, reasons = [], {}
    with conn.cursor() as cur:
        cur.execute("CREATE EXTENSION IF NOT EXISTS datelib")
        for k, text in enumerate(texts):
            cur.execute(f"SELECT datelib.try_convert(%s, %s, %s{marks})", (text, source, target, *args))
            converted.append(cur.fetchone()[0])
            if converted[-1] is None and text.strip(" \t"):
                with pytest.raises(psycopg2.Error) as caught:
                    cur.execute(f"SELECT datelib.convert(%s, %s, %s{marks})", (text, source, target, *args))
                m = re.match(r'".*": (.*)$', caught.value.diag.message_primary)
                assert m, caught.value.diag.message_primary
                reasons[k] = m.group(1)
    conn.close()
    return converted, reasons


@pytest.mark.parametrize("source,target,options,kwargs,arguments", CASES)
def test_front_ends_agree(datepic, source, target, options, kwargs, arguments):
    rng = random.Random(f"{source}>{target}:{options}")
    texts = random_texts(source, 2000, rng)
    lines, datepic_reasons = through_datepic(datepic, source, target, options, texts)

    # datepic keeps a line it cannot convert, and a blank one, as it is.
    converted = datelib.convert(texts, source, target, errors="keep", **kwargs)
    assert [t if c is None else c for t, c in zip(texts, converted)] == lines
    ours = {}
    for k, text in enumerate(texts):
        try:
            datelib.convert(text, source, target, **kwargs)
        except datelib.DateError as e:
            ours[k] = e.reason
    assert ours == datepic_reasons
    assert 100 < len(ours) < 1900  # both kinds of line are there

    module = os.environ.get("DATELIB_SQLITE")
    if module:  # else built without the SQLite extension, or under a sanitizer
        sql, sql_reasons = through_sql(os.path.splitext(module)[0], source, target, arguments, texts)
        assert [t if c is None else c for t, c in zip(texts, sql)] == lines
        assert sql_reasons == datepic_reasons
    cluster = os.environ.get("DATELIB_PG_CLUSTER")
    if cluster:
        pg, pg_reasons = through_postgres(cluster, source, target, arguments, texts)
        assert [t if c is None else c for t, c in zip(texts, pg)] == lines
        assert pg_reasons == datepic_reasons


@pytest.mark.parametrize("options,kwargs,arguments,message", [
    (["--window=19"], {"window": 19}, [19], None),
    (["--window=soon"], {"window": "soon"}, ["soon"],
     'window needs a year from 1 to 9900, past or future, not "soon"'),
    (["--window=1930", "--today=2026-12-24"], {"window": 1930, "today": "2026-12-24"}, [1930, "2026-12-24"],
     "today is the reference date of window past or future"),
    (["--window=past", "--today=24/12/2026"], {"window": "past", "today": "24/12/2026"}, ["past", "24/12/2026"],
     'today needs a date as YYYY-MM-DD, not "24/12/2026"'),
])
def test_front_ends_refuse_a_setting_alike(datepic, options, kwargs, arguments, message):
    """A bad setting is refused by all three in the same words, each
    naming the setting its own way (--window, window)."""
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    run = subprocess.run([datepic, *options, "convert", "MM/DD/YY", "YYYYMMDD"], input="02/23/99\n",
                         capture_output=True, text=True, env=env)
    if message is None:  # a window from the year 19 is taken by every front end
        assert run.returncode == 0 and run.stdout == "00990223\n", run.stderr
        assert datelib.convert("02/23/99", "MM/DD/YY", "YYYYMMDD", **kwargs) == "00990223"
        return
    assert run.returncode == 2
    assert run.stderr.splitlines()[0] == "datepic: " + message.replace("window", "--window", 1).replace(
        "today", "--today", 1)
    with pytest.raises(ValueError) as caught:
        datelib.convert("02/23/99", "MM/DD/YY", "YYYYMMDD", **kwargs)
    assert str(caught.value) == message
    module = os.environ.get("DATELIB_SQLITE")
    if module:
        db = sqlite3.connect(":memory:")
        db.enable_load_extension(True)
        db.load_extension(os.path.splitext(module)[0])
        marks = "".join(", ?" for _ in arguments)
        with pytest.raises(sqlite3.OperationalError) as caught_sql:
            db.execute(f"SELECT date_convert('02/23/99', 'MM/DD/YY', 'YYYYMMDD'{marks})", arguments)
        assert str(caught_sql.value) == "date_convert: " + message


@pytest.mark.skipif(not datelib.real_zones, reason="built without zone names")
@pytest.mark.parametrize("repeated", ["earlier", "later"])
def test_front_ends_read_a_repeated_time_alike(datepic, repeated):
    """Times of day around New York's autumn change of 2024, and one the
    spring change skips, read as time values by all three with the same
    choice of instant."""
    texts = ["20241103 00:30", "20241103 01:00", "20241103 01:30", "20241103 01:59", "20241103 02:00",
             "20240310 02:30"]
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    run = subprocess.run([datepic, "--tz=America/New_York", f"--repeated={repeated}", "--invalid=warn", "to-time",
                          "YYYYMMDD HH:MI"], input="".join(t + "\n" for t in texts), capture_output=True, text=True,
                         env=env)
    lines = run.stdout.split("\n")[:-1]
    ours = datelib.to_time(texts, "YYYYMMDD HH:MI", tz="America/New_York", repeated=repeated, errors="coerce")
    assert [str(t) if t is not None else text for t, text in zip(ours, texts)] == lines
    assert run.stderr.startswith('datepic: (standard input):6: "20240310 02:30": not a local time')
    module = os.environ.get("DATELIB_SQLITE")
    if module:
        db = sqlite3.connect(":memory:")
        db.enable_load_extension(True)
        db.load_extension(os.path.splitext(module)[0])
        sql = [db.execute("SELECT try_date_to_time(?, 'YYYYMMDD HH:MI', 'America/New_York', 'a', ?)",
                          (t, repeated)).fetchone()[0] for t in texts]
        assert sql == ours
    cluster = os.environ.get("DATELIB_PG_CLUSTER")
    if cluster:
        import psycopg2

        with open(cluster) as f:
            conn = psycopg2.connect(host=f.read().strip(), user="postgres", dbname="postgres")
        conn.autocommit = True
        with conn.cursor() as cur:
            cur.execute("CREATE EXTENSION IF NOT EXISTS datelib")
            pg = []
            for t in texts:
                cur.execute("SELECT extract(epoch FROM datelib.try_to_timestamp(%s, 'YYYYMMDD HH:MI',"
                            " tz => 'America/New_York', repeated => %s))::bigint", (t, repeated))
                pg.append(cur.fetchone()[0])
        conn.close()
        assert pg == ours
