"""The Internet update's waits on the network, against servers that keep it waiting.

Our own server (slow_server.py) holds or trickles the answers that a test names and keeps a DNS
address that answers nothing; dnsmasq hands out the address. Each wait must end when the user
gives it up, a trickle within the step's bound, and keys typed during a wait must answer nothing.
"""

import shutil
import subprocess
import sys
import time
from pathlib import Path

import pytest
from test_online_update import (
    ACCENT,
    DHCP_TILE,
    MODEL,
    PUBLIC_DNS,
    SERVER,
    TAP,
    Namespace,
    choose_method,
    near,
    shown,
    start_with_network,
)

from kesto_machine import FIRMWARE

SLOW_SERVER = Path(__file__).with_name("slow_server.py")
INDEX = f"/firmware/idx/staging/{MODEL}.idx"
ARCHIVE = f"/files/{MODEL}.zip"
LATEST_OK = (560, 530)
RESULT_OK = (700, 530)
INTERNET_BUTTON = (164, 307)  # On the utility's main page.
BUSY_SIGN = (215, 520, 255, 560)
FLASH_YES_X = 490
# Esc must end a wait at once; a wait that runs on ends at its own limit, 10 s at the least.
GIVE_UP_SECONDS = 4
INDEX_BOUND_SECONDS = 30


class SlowWire(Namespace):
    """The wire with our slow server on the server's address and a DNS address that is silent."""

    def __init__(self, folder):
        super().__init__(folder)
        self.run("ip", "addr", "add", f"{SERVER}/24", "dev", TAP)
        self.run("ip", "addr", "add", f"{PUBLIC_DNS}/32", "dev", TAP)
        self.run("ip", "link", "set", TAP, "up")
        www = folder / "www"
        (www / "files").mkdir(parents=True)
        capsule = folder / f"{MODEL}.CAP"
        shutil.copyfile(FIRMWARE / "sample.CAP", capsule)
        subprocess.run(
            ["zip", "-j", "-q", str(www / "files" / f"{MODEL}.zip"), str(capsule)], check=True
        )
        index = www / INDEX.lstrip("/")
        index.parent.mkdir(parents=True)
        # The newest and many older ones, which a trickle takes minutes to send: the machine's
        # timer falls behind the host's on a busy host, and the step's bound must still end it.
        newest = b"<version> 105\r\n<release-date> 02/01/2027\r\n<path>/files/%s.zip\r\n"
        older = b"<version> %d\r\n<release-date> 01/01/2020\r\n<path>/files/Old%d.zip\r\n"
        index.write_bytes(newest % MODEL.encode() + b"".join(older % (v, v) for v in range(1, 100)))
        self.requests = folder / "requests.log"
        self.requests.touch()
        self.server = self.start(
            sys.executable,
            str(SLOW_SERVER),
            f"--address={SERVER}",
            f"--root={www}",
            f"--log={self.requests}",
            f"--silent-dns={PUBLIC_DNS}",
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
        )
        assert self.server.stdout.readline().strip() == "ready"

    def tell(self, *command):
        self.server.stdin.write(" ".join(command) + "\n")
        self.server.stdin.flush()
        assert self.server.stdout.readline().strip() == "ok"

    def serve_dhcp(self):
        """dnsmasq for DHCP alone."""
        return self.start(
            "dnsmasq",
            "--keep-in-foreground",
            "--conf-file=/dev/null",
            "--bind-dynamic",
            "--port=0",
            f"--pid-file={self.folder / 'dhcp.pid'}",
            f"--interface={TAP}",
            f"--dhcp-leasefile={self.folder / 'leases'}",
            "--dhcp-range=10.0.2.50,10.0.2.99,255.255.255.0,1h",
            f"--dhcp-option=3,{SERVER}",
            "--log-dhcp",
            f"--log-facility={self.folder / 'dhcp.log'}",
        )

    def serve_dns(self):
        """dnsmasq for DNS alone, on the address that our silent DNS server has left."""
        self.tell("answer-dns")
        return self.start(
            "dnsmasq",
            "--keep-in-foreground",
            "--conf-file=/dev/null",
            "--bind-interfaces",
            f"--listen-address={PUBLIC_DNS}",
            "--no-resolv",
            "--no-hosts",
            f"--pid-file={self.folder / 'dns.pid'}",
            f"--address=/update.invalid/{SERVER}",
        )

    def count(self, text):
        return self.requests.read_text().count(text)

    def connections(self):
        """The TCP connections that are open on the server's end."""
        listed = self.run("ss", "-Htn", "state", "established", "( sport = :80 )").stdout
        return len(listed.splitlines())


@pytest.fixture
def wire(tmp_path):
    made = SlowWire(tmp_path)
    yield made
    made.close()


def result_shown(machine):
    return shown(machine, (RESULT_OK, ACCENT))


def busy(machine):
    """Waits for the busy sign to turn."""
    machine.wait_for_change(machine.screen(), BUSY_SIGN)
    return machine.wait_for_change(machine.screen(), BUSY_SIGN)


def give_up(machine, keep_picture, name, failure, sign=True):
    """Esc while the busy sign turns, or the download's progress box is up: the result panel comes
    at once, after the failure that the log names."""
    keep_picture(f"online_qemu_{name}_wait", busy(machine) if sign else machine.settled_screen())
    start = time.monotonic()
    machine.press("esc")
    result = result_shown(machine)
    waited = time.monotonic() - start
    keep_picture(f"online_qemu_{name}_given_up", result)
    assert waited < GIVE_UP_SECONDS, (name, waited)
    machine.wait_for(failure, seconds=10)


def try_again(machine):
    machine.press("ret")
    shown(machine, ((225, 250), (22, 33, 43)), (INTERNET_BUTTON, (31, 46, 59)))
    machine.click(*INTERNET_BUTTON)
    choose_method(machine, DHCP_TILE)


def press_until(machine, done):
    """Enter about once a second, until done(screen) holds; the screen is looked at first."""
    deadline = time.monotonic() + 300
    while not done(screen := machine.screen()):
        assert time.monotonic() < deadline, "gave up pressing Enter"
        machine.press("ret")
        time.sleep(1)
    return screen


def flash_question(machine, screen):
    """The flash question is up: its Yes button, the only one of its colour once the capsule's
    driver has started."""
    log = machine.log
    assert "flash: wrote" not in log, "the flash began unasked"
    started = "flash: driver started" in log
    return started and any(near(screen, (FLASH_YES_X, y), ACCENT) for y in range(380, 620, 4))


def test_esc_ends_each_wait_and_keys_typed_meanwhile_answer_nothing(
    wire, power_on, state, keep_picture
):
    machine = start_with_network(power_on, wire.hardware(), state)

    # No DHCP server yet.
    choose_method(machine, DHCP_TILE)
    give_up(machine, keep_picture, "dhcp", r"kestocable->Start = EFI_ABORTED")

    # DHCP now, but the DNS server is silent.
    wire.serve_dhcp()
    try_again(machine)
    machine.wait_until(lambda: wire.count("DNS query"), "a DNS query")
    give_up(machine, keep_picture, "dns", r"kestodns->GetIPbyName = EFI_ABORTED")

    # DNS answers; the index is held while Enter is pressed.
    wire.serve_dns()
    wire.tell("hold", INDEX)
    try_again(machine)
    machine.wait_until(lambda: wire.count(f"GET {INDEX}"), "the index request")
    for _ in range(4):
        machine.press("ret")
        time.sleep(1)
    # The keys reach the driver only when the machine next reads the keyboard, which a busy host
    # puts off; the busy sign turns twice once they have been read and dropped.
    busy(machine)
    wire.tell("release", INDEX)
    latest = shown(machine, (LATEST_OK, ACCENT))
    time.sleep(3)
    assert wire.count(f"GET {ARCHIVE}") == 0
    assert near(machine.screen(), LATEST_OK, ACCENT)
    keep_picture("online_qemu_latest_after_keys", latest)

    # The archive is held; the connection goes with the wait.
    wire.tell("hold", ARCHIVE)
    machine.press("ret")
    machine.wait_until(lambda: wire.count(f"GET {ARCHIVE}"), "the archive request")
    assert wire.connections() == 1
    give_up(machine, keep_picture, "download", "HTTP_RecieveFile Fail", sign=False)
    assert wire.connections() == 0
    assert f"{MODEL}.CAP" not in state.usb.names()

    # The index is held again.
    wire.tell("release", ARCHIVE)
    wire.tell("hold", INDEX)
    try_again(machine)
    machine.wait_until(lambda: wire.count(f"GET {INDEX}") == 2, "the second index request")
    give_up(machine, keep_picture, "index", "HTTP_GET cmd fail")
    assert wire.connections() == 0

    # A trickle of the index ends at the step's bound, though it is never silent for long.
    wire.tell("release", INDEX)
    wire.tell("trickle", INDEX)
    try_again(machine)
    machine.wait_until(lambda: wire.count(f"GET {INDEX}") == 3, "the third index request")
    start = time.monotonic()
    keep_picture("online_qemu_trickle", busy(machine))
    result_shown(machine)
    waited = time.monotonic() - start
    # The step's own bound ended it, not the end of the trickle, which would have brought the
    # whole index: the driver says it timed out.
    machine.wait_for(r"HTTP Receive Fail: EFI_TIMEOUT", seconds=10)
    # The bound is the step's, not a silence's: the bytes kept coming, so it held its whole length.
    # It runs on the machine's timer, which never runs ahead of the host's clock; on a busy host it
    # falls behind it by as much as the host is slower, which no wall-clock bound above can follow.
    assert waited > INDEX_BOUND_SECONDS - 3, waited

    # Enter from the end of the archive on answers only the flash question that it sees.
    wire.tell("release", INDEX)
    try_again(machine)
    shown(machine, (LATEST_OK, ACCENT))
    machine.press("ret")
    machine.wait_until(lambda: wire.count(f"GET {ARCHIVE}") == 2, "the archive request")
    question = press_until(machine, lambda screen: flash_question(machine, screen))
    keep_picture("online_qemu_flash_question", question)
    time.sleep(3)
    assert "flash: wrote" not in machine.log
    machine.press("ret")
    machine.wait_for(r"flash: wrote 0105", seconds=300)
