"""Builds Kesto Setup and starts it in an emulated PC.

With a display this opens a window: press Delete at the logo to enter setup. Without one it takes a
short tour and saves screenshots. Arguments after -- go to QEMU.
"""

import argparse
import os
import socket
import subprocess
import sys
from pathlib import Path

from . import FIRMWARE, ROOT, MachineError
from .hardware import Hardware, escaped
from .machine import Machine
from .qmp import is_listening
from .state import State
from .tour import take_tour

VNC_PORT = 5900


def parse_arguments(words):
    split = words.index("--") if "--" in words else len(words)
    parser = argparse.ArgumentParser(
        "./run", description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    add = parser.add_argument
    add(
        "--state",
        metavar="DIR",
        type=Path,
        default=ROOT / "state",
        help="where vars.fd, the disk images and debug.log live (default: state/)",
    )
    add("--fresh", action="store_true", help="start with new variables and disks")
    add("--vnc", action="store_true", help=f"show the screen by VNC on 127.0.0.1:{VNC_PORT}")
    add(
        "--qmp",
        metavar="SOCKET",
        type=Path,
        help="no window and no tour: run, controlled through this socket, until QEMU quits",
    )
    add("--no-build", action="store_true", help="use what is already built")
    add(
        "--driver",
        metavar="FILE.efi",
        type=Path,
        action="append",
        default=[],
        help="add a DXE driver to the firmware volume, to see its forms",
    )
    options = parser.parse_args(words[:split])
    options.qemu_arguments = words[split + 1 :]
    return options


def has_display():
    return bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))


def install_packages(options):
    wants_window = has_display() and not (options.vnc or options.qmp)
    groups = [
        "machine",
        *([] if options.no_build else ["build"]),
        *(["window"] if wants_window else []),
    ]
    if subprocess.run([ROOT / "tools" / "install-packages", *groups]).returncode:
        sys.exit(1)


def build():
    for arguments in (
        ["--preset", "default", "--log-level=ERROR"],
        ["--build", "--preset", "firmware"],
    ):
        if subprocess.run(["cmake", *arguments], cwd=ROOT).returncode:
            raise MachineError("the build failed")


def sample_files():
    """What a new machine's USB stick holds."""
    return {capsule.name: capsule.read_bytes() for capsule in FIRMWARE.glob("sample.CAP")}


def check_sockets(options):
    if options.qmp and options.qmp.exists():
        if not options.qmp.is_socket():
            raise MachineError(f"{options.qmp} exists and is not a socket")
        if is_listening(options.qmp):
            raise MachineError(f"{options.qmp} is in use by another program")
    if options.vnc:
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", VNC_PORT)) == 0:
                raise MachineError(f"port {VNC_PORT} is in use by another program")


def become_qemu(options, state, hardware):
    command = hardware.command(state)
    if options.vnc:
        command += ["-vnc", "127.0.0.1:0"]
        print(f"Connect a VNC viewer to 127.0.0.1:{VNC_PORT}.")
    if options.qmp:
        command += ["-qmp", f"unix:{escaped(options.qmp)},server=on,wait=off"]
    if options.vnc or options.qmp:
        command += ["-display", "none"]
    else:
        print("Press Delete at the logo to enter setup.")
    sys.stdout.flush()
    os.execvp(command[0], command)


def tour(state, hardware):
    folder = state.folder / "screenshots"
    folder.mkdir(exist_ok=True)
    print("There is no display, so here is a tour:")
    taken = []

    def keep(name, picture):
        taken.append(folder / f"{len(taken) + 1:02}-{name}.png")
        picture.save(taken[-1])
        print(f"  {taken[-1]}", flush=True)

    stick = set(state.usb.names())
    with Machine(state, hardware) as machine:
        take_tour(machine, keep)
    # Captures left by tours would fill the stick before long.
    for name in set(state.usb.names()) - stick:
        if name.upper().endswith(".BMP"):
            state.usb.remove(name)
    print(f"To use the machine yourself: ./run --vnc, and a VNC viewer on 127.0.0.1:{VNC_PORT}.")


def main():
    options = parse_arguments(sys.argv[1:])
    check_sockets(options)
    state = State(options.state)
    state.lock()
    install_packages(options)
    if not options.no_build:
        build()
    if options.fresh:
        state.forget()
    state.prepare(sample_files())
    hardware = Hardware(drivers=options.driver, extra_arguments=options.qemu_arguments)
    if options.vnc or options.qmp or has_display():
        become_qemu(options, state, hardware)
    tour(state, hardware)


if __name__ == "__main__":
    try:
        main()
    except MachineError as error:
        sys.exit(f"run: {error}")
    except KeyboardInterrupt:
        sys.exit(130)
