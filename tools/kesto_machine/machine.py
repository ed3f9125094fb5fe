"""A running machine that a script works as a person would: keys, pointer and screen."""

import os
import re
import socket
import subprocess
import time

from PIL import Image, ImageChops

from . import MachineError
from .hardware import Hardware
from .qmp import Qmp

# Generous, because a wait ends as soon as its state is reached, and emulation on a busy host
# is slow.
PATIENCE_SECONDS = 120
POLL_SECONDS = 0.02
OFF_SECONDS = 20  # How long QEMU may take to quit when told to.
TABLET_RANGE = 0x8000
NO_DRIVER = "board: no setup driver"

KEY_NAMES = dict(
    zip(
        " -=[];'`\\,./",
        (
            "spc minus equal bracket_left bracket_right semicolon apostrophe grave_accent"
            " backslash comma dot slash"
        ).split(),
    )
)
SHIFTED = dict(zip('_+{}:"~|<>?!@#$%^&*()', "-=[];'`\\,./1234567890"))
KEY_ALIASES = {"enter": "ret", "space": "spc", "pageup": "pgup", "pagedown": "pgdn"}


class Machine:
    def __init__(self, state, hardware=None):
        state.prepare()
        state.log.write_text("")
        self.state = state
        self._log_position = 0
        self._errors = state.folder / "qemu.log"
        ours, theirs = socket.socketpair()
        command = (hardware or Hardware()).command(state)
        command += ["-display", "none", "-chardev", f"socket,id=qmp,fd={theirs.fileno()}"]
        command += ["-mon", "chardev=qmp,mode=control"]
        with theirs, self._errors.open("w") as errors:
            self._process = subprocess.Popen(command, pass_fds=[theirs.fileno()], stderr=errors)
        try:
            self.qmp = Qmp(ours)
        except ConnectionError:
            raise MachineError(f"QEMU did not start: {self._errors.read_text().strip()}") from None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.power_off()

    @property
    def is_running(self):
        return self._process.poll() is None

    def power_off(self):
        self._process.terminate()
        try:
            self._process.wait(timeout=OFF_SECONDS)
        except subprocess.TimeoutExpired:
            # A QEMU stuck in its own shutdown ignores the signal; the switch at the wall does not.
            self._process.kill()
            self._process.wait()
        self.qmp.close()

    def reset(self):
        self.qmp.call("stop")
        self.skip_log()
        self.qmp.call("system_reset")
        self.qmp.call("cont")

    def wait_until(self, condition, what, seconds=PATIENCE_SECONDS):
        """Returns the first true value of condition(). On a host busier than it has processors,
        the machine runs that much slower, and the wait gives up that much later."""
        start = time.monotonic()
        while not (value := condition()):
            if not self.is_running:
                raise MachineError(f"QEMU quit before {what}: {self._errors.read_text().strip()}")
            if NO_DRIVER in self.log[self._log_position :] and not condition():
                raise MachineError("the setup driver did not load")
            if time.monotonic() - start > seconds * host_slowness():
                raise MachineError(f"gave up waiting for {what}")
            time.sleep(POLL_SECONDS)
        return value

    # The board's debug log

    @property
    def log(self):
        """The complete lines written since power-on, through resets."""
        text = self.state.log.read_text(errors="replace")
        return text[: text.rfind("\n") + 1]

    def skip_log(self):
        self._log_position = len(self.log)

    def wait_for(self, pattern, seconds=PATIENCE_SECONDS):
        """Waits for the next log text that matches, after the one that was last waited for."""
        regex = re.compile(pattern, re.M)
        found = self.wait_until(
            lambda: regex.search(self.log, self._log_position), f"'{pattern}' in the log", seconds
        )
        self._log_position = found.end()
        return found

    # Keyboard and tablet

    def _send(self, kind, **data):
        self.qmp.call("input-send-event", events=[{"type": kind, "data": data}])

    def press(self, *keys):
        """Presses keys such as "f10", "a" or "ctrl+f2", one after the other and without pauses."""
        for key in keys:
            names = [KEY_ALIASES.get(name, name) for name in key.split("+")]
            for down, order in ((True, names), (False, reversed(names))):
                for name in order:
                    self._send("key", down=down, key={"type": "qcode", "data": name})

    @staticmethod
    def keys_for(text):
        """The keys that type a text on a US keyboard."""
        for character in text:
            plain = SHIFTED.get(character, character.lower())
            yield ("shift+" if plain != character else "") + KEY_NAMES.get(plain, plain)

    def move(self, x, y):
        """Moves the pointer to a pixel of the current screen."""
        events = [
            {
                "type": "abs",
                "data": {"axis": axis, "value": int((pixel + 0.5) * TABLET_RANGE / size)},
            }
            for axis, pixel, size in zip("xy", (x, y), self.screen().size)
        ]
        self.qmp.call("input-send-event", events=events)

    def button(self, down, name="left"):
        self._send("btn", down=down, button=name)

    def click(self, x, y, name="left"):
        self.move(x, y)
        self.button(True, name)
        self.button(False, name)

    def wheel(self, direction):
        for down in (True, False):
            self.button(down, f"wheel-{direction}")

    # The screen

    def screen(self):
        dump = self.state.folder / "screen.ppm"
        self.qmp.call("screendump", filename=str(dump))
        with Image.open(dump) as image:
            return image.convert("RGB")

    def wait_for_screen(self, condition, what="the screen", seconds=PATIENCE_SECONDS):
        """Returns the first picture for which condition(picture) holds."""
        return self.wait_until(
            lambda: (picture if condition(picture := self.screen()) else None), what, seconds
        )

    def wait_for_change(self, before, box=None):
        return self.wait_for_screen(lambda now: differs(before, now, box), "the screen to change")

    def settled_screen(self, box=None, still_seconds=0.4):
        """The picture, once nothing in the box has changed for a moment."""
        last, since = self.screen(), time.monotonic()

        def is_still(now):
            nonlocal last, since
            if differs(last, now, box):
                last, since = now, time.monotonic()
            return time.monotonic() - since >= still_seconds

        return self.wait_for_screen(is_still, "the screen to settle")


def host_slowness():
    """How many runnable tasks share each processor, at the least one."""
    return max(1.0, os.getloadavg()[0] / os.cpu_count())


def differs(first, second, box=None):
    if first.size != second.size:
        return True
    return ImageChops.difference(first.crop(box), second.crop(box)).getbbox() is not None
