"""The benchmark's judgement of its figures."""

import re

from kesto_bench.__main__ import BOUNDS, over_bounds
from kesto_machine import ROOT


def test_the_readme_shows_the_bounds_that_are_judged():
    rows = re.findall(
        r"^\| (.+?) \| .+? \| ([\d,.]+)(?: \w+)? \|$", (ROOT / "README.md").read_text(), re.M
    )
    shown = {row: float(bound.replace(",", "")) for row, bound in rows}
    assert shown == {row: bound for bound, row in BOUNDS.values()}


def test_each_figure_over_its_bound_or_missing_is_named():
    medians = {name: bound for name, (bound, _) in BOUNDS.items()}
    assert over_bounds(medians) == []

    medians["value_change_blts"] = 5.75
    medians["reentry_growth_kib"] = 0.25
    del medians["flash_mib"]
    assert over_bounds(medians) == [
        "value_change_blts 5.75 > 5.5",
        "reentry_growth_kib 0.25 > 0",
        "flash_mib not measured",
    ]
