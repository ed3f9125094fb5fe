"""The form model on the real HII database, with the platform's own form sets as its input."""

import re

SETUP_CLASS = "93039971-8545-4B04-B45E-32EB8326040E"
REPORT = re.compile(r"form set (\S+) class (\S+) published (\d+) loaded (\d+) hidden (\d+)")


def test_every_question_of_the_platform_is_loaded_and_form_sets_come_and_go(power_on):
    machine = power_on("form_model")
    machine.wait_for("debug inspected")
    log = machine.state.log.read_text(errors="replace")

    assert "debug refused" not in log
    form_sets = [row for row in REPORT.findall(log) if row[1].upper() == SETUP_CLASS]
    assert len(form_sets) >= 9
    for guid, _, published, loaded, _ in form_sets:
        assert loaded == published, guid
    assert max(int(row[3]) for row in form_sets) >= 200
    assert any(int(row[4]) for row in form_sets), "some condition holds for the stored values"

    page, count = re.search(r"debug added changed 1 page ([1-9]\d*) of (\d+)", log).groups()
    assert f"debug updated changed 1 page {page} of {count}" in log
    assert f"debug removed changed 1 page 0 of {count}" in log
