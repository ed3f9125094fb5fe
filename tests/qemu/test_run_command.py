"""./run as a user or a script meets it."""

import os
import socket
import subprocess
import time

import pytest

from kesto_machine import ROOT
from kesto_machine.machine import PATIENCE_SECONDS, POLL_SECONDS, host_slowness
from kesto_machine.qmp import Qmp
from kesto_machine.state import State
from kesto_machine.tour import BOARD_SIGHTS, PROFILE_NAME

NO_DISPLAY = {name: value for name, value in os.environ.items() if "DISPLAY" not in name}


def command(folder, *options):
    return [ROOT / "run", "--no-build", "--state", folder, *options]


def refusal(folder, *options, **environment):
    result = subprocess.run(
        command(folder, *options), capture_output=True, text=True, env=NO_DISPLAY | environment
    )
    assert result.returncode != 0
    assert len(result.stderr.splitlines()) == 1, result.stderr
    return result.stderr


def test_without_a_display_it_takes_the_tour(tmp_path):
    result = subprocess.run(command(tmp_path), capture_output=True, text=True, env=NO_DISPLAY)
    assert result.returncode == 0, result.stderr
    pictures = sorted((tmp_path / "screenshots").glob("*.png"))
    assert pictures and all(str(picture) in result.stdout for picture in pictures)
    assert BOARD_SIGHTS <= {picture.stem.split("-", 1)[1] for picture in pictures}
    # The profile stays on the stick; the capture does not.
    names = [name.upper() for name in State(tmp_path).usb.names()]
    assert f"{PROFILE_NAME}.CMO".upper() in names
    assert not [name for name in names if name.endswith(".BMP")]


def test_with_a_control_socket_it_runs_through_resets_and_holds_its_folder(tmp_path):
    folder, control = tmp_path / "state", tmp_path / "qmp"

    def wait_for_starts(count):
        # Only patience: a busy host runs the machine that much slower.
        deadline = time.monotonic() + PATIENCE_SECONDS * host_slowness()
        log = folder / "debug.log"
        while not log.exists() or log.read_text().count("board: devices connected") < count:
            assert time.monotonic() < deadline
            time.sleep(POLL_SECONDS)

    machine = subprocess.Popen(command(folder, "--qmp", control))
    try:
        wait_for_starts(1)
        assert "in use" in refusal(tmp_path / "other", "--qmp", control)
        assert "another machine" in refusal(folder, "--fresh")
        with socket.socket(socket.AF_UNIX) as connection:
            connection.connect(str(control))
            qmp = Qmp(connection)
            qmp.call("system_reset")
            wait_for_starts(2)
            qmp.call("quit")
        assert machine.wait(PATIENCE_SECONDS * host_slowness()) == 0
    finally:
        machine.kill()


@pytest.mark.parametrize("name", ["vars.fd", "usb.img"])
def test_a_damaged_state_folder_is_left_as_it_is(tmp_path, name):
    (tmp_path / name).write_text("not what it should be")
    assert name in refusal(tmp_path)
    assert (tmp_path / name).read_text() == "not what it should be"
    assert {path.name for path in tmp_path.iterdir()} == {name, ".lock"}


def test_a_package_that_cannot_be_had_is_named(tmp_path):
    scripts = {
        "dpkg-query": 'case "$*" in *ovmf) exit 1;; esac; echo install ok installed',
        "apt-get": "echo E: no network; exit 100",
        "sudo": 'exec "$@"',
    }
    for name, script in scripts.items():
        (tmp_path / name).write_text(f"#!/bin/sh\n{script}\n")
        (tmp_path / name).chmod(0o755)
    message = refusal(tmp_path / "state", PATH=f"{tmp_path}:{os.environ['PATH']}")
    assert "ovmf" in message and "no network" in message
