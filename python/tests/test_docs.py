"""The examples in the docstrings are true, and help() shows the functions."""

import doctest
import pydoc
import re

import datelib
import datelib.legacy


def test_docstring_examples():
    # Built without real zones, the examples that name one are left out.
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for module in (datelib, datelib.legacy):
        for test in doctest.DocTestFinder().find(module):
            if not datelib.real_zones:
                test.examples = [e for e in test.examples if not re.search(r'tz="[^"]*/', e.source)]
            runner.run(test)
    assert runner.tries > 0 and runner.failures == 0


def test_help_lists_the_functions():
    text = pydoc.render_doc(datelib, renderer=pydoc.plaintext)
    for name in ("convert", "to_datetime64", "format", "to_time", "from_time", "add_days", "diff_days", "check",
                 "DateError"):
        assert name in text
