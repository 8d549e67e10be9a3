"""Runs the examples of the README and of docs/ and compares what they
print with what the page says, so that the pages cannot drift:

- a ```console block: each "$ " line (with its "\\" continuations) is run
  by bash in a scratch folder, datepic on PATH and the SQLite extension
  there as ./datelib.so, TZ=EST5EDT, psql connected to a database of the
  tests' throwaway PostgreSQL server with the extension created; the lines
  up to the next "$ " are its standard output, then its standard error;
- a ```pycon block: a doctest, with the package built beside datepic;
  the blocks of a page share their names, as one session.

The C and C++ programs are compiled and run by tests/readme_examples.cmake.

    python3 docs/check_examples.py PAGE.md... (DATEPIC, DATELIB_SQLITE and
    PYTHONPATH name what was built, DATELIB_PG_CLUSTER the file that holds
    the server's socket folder; a block that needs what is not there is
    left out, and said so)
"""

import doctest
import os
import re
import shutil
import subprocess
import sys
import tempfile


def blocks(text: str, kind: str):
    """The bodies of the fenced blocks of one kind, with their line."""
    for m in re.finditer(r"^```" + kind + r"\n(.*?)^```$", text, re.M | re.S):
        yield text.count("\n", 0, m.start()) + 1, m.group(1)


def commands(body: str):
    """(command, expected output) of each "$ " line of a console block."""
    runs = []
    lines = body.split("\n")[:-1]
    k = 0
    while k < len(lines):
        if not lines[k].startswith("$ "):
            raise ValueError(f"console line {lines[k]!r} is not after a command")
        command = lines[k][2:]
        while command.endswith("\\"):
            k += 1
            command = command + "\n" + lines[k]
        k += 1
        expected = []
        while k < len(lines) and not lines[k].startswith("$ "):
            expected.append(lines[k] + "\n")
            k += 1
        runs.append((command, "".join(expected)))
    return runs


def check_console(page: str, line: int, body: str, scratch: str, env: dict) -> list[str]:
    failures = []
    for command, expected in commands(body):
        needs = {"datepic": env.get("DATEPIC_DIR"), "./datelib": env.get("DATELIB_SQLITE"),
                 "psql": env.get("DATELIB_DOCS_DATABASE")}
        missing = [what for what, there in needs.items() if what in command and not there]
        if missing:
            print(f"{page}:{line}: left out ({', '.join(missing)} not built): {command.splitlines()[0]}")
            continue
        done = subprocess.run(["bash", "-c", command], cwd=scratch, env=env, capture_output=True, text=True,
                              timeout=120, check=False)
        got = done.stdout + done.stderr
        if got != expected:
            failures.append(f"{page}:{line}: $ {command}\n--- the page says\n{expected}--- it prints\n{got}")
    return failures


def check_pycon(page: str, line: int, body: str, names: dict) -> list[str]:
    test = doctest.DocTestParser().get_doctest(body, names, page, page, line)
    out = []
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    runner.run(test, out=out.append, clear_globs=False)
    names.update(test.globs)  # a DocTest works on a copy
    return [f"{page}:{line}:\n" + "".join(out)] if runner.failures else []


def main(pages: list[str]) -> int:
    env = dict(os.environ, TZ="EST5EDT", LC_ALL="C")
    datepic = env.get("DATEPIC")
    if datepic and os.path.exists(datepic):
        env["DATEPIC_DIR"] = os.path.dirname(os.path.abspath(datepic))
        env["PATH"] = env["DATEPIC_DIR"] + os.pathsep + env.get("PATH", "")
    sqlite = env.get("DATELIB_SQLITE")
    if sqlite and not (os.path.exists(sqlite) and shutil.which("sqlite3")):
        del env["DATELIB_SQLITE"]
    cluster = env.get("DATELIB_PG_CLUSTER")
    if cluster and os.path.exists(cluster) and shutil.which("psql"):
        # A database of the pages' own, with the extension in it.
        env.update(PGHOST=open(cluster).read().strip(), PGUSER="postgres", PGDATABASE="postgres")
        for sql in ("DROP DATABASE IF EXISTS datelib_docs", "CREATE DATABASE datelib_docs"):
            subprocess.run(["psql", "-X", "-q", "-c", sql], env=env, check=True)
        env.update(PGDATABASE="datelib_docs", DATELIB_DOCS_DATABASE="datelib_docs")
        subprocess.run(["psql", "-X", "-q", "-c", "CREATE EXTENSION datelib"], env=env, check=True)
    try:
        import datelib  # noqa: F401 - the pycon blocks need it
        python = True
    except ImportError:
        python = False
    failures = []
    ran = 0
    for page in pages:
        text = open(page, encoding="utf-8").read()
        for line, body in blocks(text, "console"):
            with tempfile.TemporaryDirectory() as scratch:
                if env.get("DATELIB_SQLITE"):
                    os.symlink(os.path.abspath(env["DATELIB_SQLITE"]), os.path.join(scratch, "datelib.so"))
                failures += check_console(page, line, body, scratch, env)
            ran += 1
        names: dict = {}
        for line, body in blocks(text, "pycon"):
            if not python:
                print(f"{page}:{line}: left out (the Python package is not built)")
                continue
            with tempfile.TemporaryDirectory() as scratch:
                here = os.getcwd()
                os.chdir(scratch)
                os.environ["TZ"] = "EST5EDT"
                try:
                    failures += check_pycon(page, line, body, names)
                finally:
                    os.chdir(here)
            ran += 1
    for f in failures:
        print(f)
    print(f"{ran} examples, {len(failures)} not as the page says")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
