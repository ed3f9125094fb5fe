"""Fixtures of the tests that run the real images on real firmware in QEMU."""

import shutil

import pytest

from kesto_machine import FIRMWARE, ROOT
from kesto_machine.hardware import Hardware
from kesto_machine.machine import Machine
from kesto_machine.state import State

FAILURES = ROOT / "build" / "test-results"
PICTURES = ROOT / "build" / "pictures"


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    if call.when == "call":
        item.failed = report.failed


@pytest.fixture
def state(tmp_path):
    """A new machine's variable store and disks, to be changed before power-on or read after."""
    state = State(tmp_path / "state")
    state.prepare()
    yield state
    shutil.rmtree(state.folder)


@pytest.fixture
def power_on(state, request):
    """power_on("driver", ..., **hardware) starts the machine, with those of tests/qemu/drivers/.

    Called again, it cuts the power first. A failed test leaves its screen and its log behind.
    """
    machines = []

    def start(*test_drivers, **hardware):
        if machines:
            machines.pop().power_off()
        drivers = [FIRMWARE / "tests" / f"{name}.efi" for name in test_drivers]
        machines.append(Machine(state, Hardware(drivers=drivers, **hardware)))
        return machines[0]

    yield start
    for machine in machines:
        with machine:
            if getattr(request.node, "failed", True):
                keep_evidence(machine, request.node.name)


@pytest.fixture
def keep_picture():
    """keep_picture("name", picture) saves build/pictures/name.png for a person to look at."""
    PICTURES.mkdir(exist_ok=True)
    return lambda name, picture: picture.save(PICTURES / f"{name}.png")


def keep_evidence(machine, test):
    FAILURES.mkdir(exist_ok=True)
    shutil.copyfile(machine.state.log, FAILURES / f"{test}.log")
    if machine.is_running:
        machine.screen().save(FAILURES / f"{test}.png")
    print(f"The machine's log and screen are in {FAILURES}/{test}.*")
