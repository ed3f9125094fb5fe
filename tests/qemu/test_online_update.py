"""The Internet update against real DHCP, DNS and HTTP servers, in a network namespace of its own.

The namespace holds only a tap device for the machine's network card, with the server's address
and the public DNS server's, so that no packet can leave this computer. Over PPPoE, our own
concentrator (pppoe_peer.py) sits on the tap device and carries the session's IPv4 to a TUN
device of the namespace, behind which the same servers answer.
"""

import os
import shutil
import subprocess
import sys
import time
import zipfile

import pytest
from wire import Wire

from kesto_machine import FIRMWARE, MachineError
from kesto_machine.machine import host_slowness
from kesto_machine.variables import STORED, read_variable, write_variable

SERVER = "10.0.2.1"
# Over PPPoE: the concentrator's end of the link, which is also the DNS server that it names, the
# address that it gives the machine, and an update server beyond the link.
PEER = "10.0.0.1"
PPPOE_CLIENT = "10.0.0.5"
PPPOE_SERVER = "10.0.3.1"
PPPOE_ACCOUNT = "kesto"
PPPOE_PASSWORD = "pppoe-test-pw"
PUBLIC_DNS = "192.0.2.53"  # The build's setting.
TAP = "ktap0"
ENTER_PEXO_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
MODEL = "KR350-PLUS"

INTERNET_TILE = (653, 399)
DHCP_TILE = (308, 357)
PPPOE_TILE = (510, 357)
FIXED_IP_TILE = (712, 357)
ACCOUNT_BOX = (600, 325)
PASSWORD_BOX = (600, 371)
BACK_BUTTON = (548, 530)  # Its face, beside the text.
DETAILS_OK = (742, 540)
LATEST_OK = (598, 540)
YES_BUTTON = (538, 443)
FLASH_YES = (490, 471)  # Of the question whether to flash what was downloaded.
RESULT_OK = (760, 530)  # Its face, beside the text.
MAIN_INTERNET_BUTTON = (60, 300)
FOLDER_LIST = (742, 540)
RESULT_LINES = (216, 262, 808, 350)  # Above where the DHCP tile was clicked.
FILE_VALUES = (420, 122, 700, 178)  # Right of "Model:", "Version:" and "Date:".
PROGRESS_BAR = (290, 432)
AWAY = (600, 700)
REFUSAL_OK = (720, 445)  # Its face, beside the text.
FOLDER_CARD = (336, 288, 984, 612)
FOLDER_FIRST_LINE = (344, 298, 976, 318)
INDEX = (
    b"<version> 103\r\n<release-date> 01/01/2026\r\n<path>/files/Old.zip\r\n"
    b"<version> 105\r\n<release-date> 02/01/2027\r\n<path>\\files\\" + MODEL.encode() + b".zip\r\n"
)
CARD = (22, 33, 43)
TEXT = (148, 154, 157)
FOCUS = (17, 80, 90)
ACCENT = (34, 195, 182)
BUTTON = (31, 46, 59)

NGINX = """daemon off;
user root;
pid {root}/nginx.pid;
error_log {root}/nginx-error.log;
events {{ worker_connections 16; }}
http {{
  access_log {root}/access.log;
  client_body_temp_path {root}/body;
  proxy_temp_path {root}/proxy;
  fastcgi_temp_path {root}/fastcgi;
  uwsgi_temp_path {root}/uwsgi;
  scgi_temp_path {root}/scgi;
  server {{
    listen {server}:80;
    root {root}/www;
  }}
}}
"""


def near(picture, point, colour):
    return all(abs(a - b) <= 12 for a, b in zip(picture.getpixel(point), colour))


def run(*command):
    subprocess.run(command, check=True, capture_output=True)


class Namespace(Wire):
    """The wire with its servers, all gone when it closes."""

    def __init__(self, folder):
        if os.geteuid() != 0 or not (shutil.which("dnsmasq") and shutil.which("nginx")):
            pytest.skip("needs root, dnsmasq and nginx")
        super().__init__(folder, TAP)
        self.dnsmasq = None

    def serve_updates(self, server, *dnsmasq_options, http="nginx"):
        """nginx on the server's address with an index that names a newer capsule, packed by zip,
        and dnsmasq, which resolves the update hosts to it."""
        www = self.folder / "www"
        (www / "files").mkdir(parents=True)
        capsule = self.folder / f"{MODEL}.CAP"
        shutil.copyfile(FIRMWARE / "sample.CAP", capsule)
        run("zip", "-j", "-q", str(www / "files" / f"{MODEL}.zip"), str(capsule))
        index = www / "firmware" / "idx" / "staging" / f"{MODEL}.idx"
        index.parent.mkdir(parents=True)
        index.write_bytes(INDEX)
        if http == "python":
            self.start(
                sys.executable, "-m", "http.server", "--bind", server, "--directory", www, "80"
            )
        else:
            conf = self.folder / "nginx.conf"
            conf.write_text(NGINX.format(root=self.folder, server=server))
            self.start("nginx", "-c", str(conf))
        self.resolve_to = server
        self.restart_dnsmasq(*dnsmasq_options)
        return self.hardware() | {"log": self.folder, "capsule": capsule.read_bytes()}

    def restart_dnsmasq(self, *options):
        """dnsmasq as it comes, with these options, and with no lease that it remembers."""
        if self.dnsmasq:
            self.stop(self.dnsmasq)
        (self.folder / "leases").unlink(missing_ok=True)
        self.dnsmasq = self.start(
            "dnsmasq",
            "--keep-in-foreground",
            "--conf-file=/dev/null",
            "--bind-dynamic",
            "--no-resolv",
            "--no-hosts",
            f"--pid-file={self.folder / 'dnsmasq.pid'}",
            f"--address=/update.invalid/{self.resolve_to}",
            "--log-queries",
            "--log-dhcp",
            f"--log-facility={self.folder / 'dnsmasq.log'}",
            *options,
        )


@pytest.fixture
def namespace(tmp_path):
    made = Namespace(tmp_path)
    yield made
    made.close()


@pytest.fixture
def update_server(namespace):
    """The servers on the tap device itself, with DHCP."""
    namespace.run("ip", "addr", "add", f"{SERVER}/24", "dev", TAP)
    namespace.run("ip", "addr", "add", f"{PUBLIC_DNS}/32", "dev", TAP)
    namespace.run("ip", "link", "set", TAP, "up")
    return namespace.serve_updates(SERVER, *dhcp_server(namespace))


def dhcp_server(namespace, *options):
    return (
        f"--interface={TAP}",
        f"--dhcp-leasefile={namespace.folder / 'leases'}",
        "--dhcp-range=10.0.2.50,10.0.2.99,255.255.255.0,1h",
        f"--dhcp-option=3,{SERVER}",
        *options,
    )


@pytest.fixture
def python_update_server(namespace):
    """The same, with Python's own HTTP server."""
    namespace.run("ip", "addr", "add", f"{SERVER}/24", "dev", TAP)
    namespace.run("ip", "addr", "add", f"{PUBLIC_DNS}/32", "dev", TAP)
    namespace.run("ip", "link", "set", TAP, "up")
    return namespace.serve_updates(SERVER, *dhcp_server(namespace), http="python")


@pytest.fixture
def pppoe_server(namespace):
    """The servers behind our concentrator, which keeps a capture of the wire."""
    namespace.run("ip", "link", "set", TAP, "up")
    namespace.run("ip", "tuntap", "add", "dev", "tun0", "mode", "tun")
    namespace.run("ip", "addr", "add", PEER, "peer", PPPOE_CLIENT, "dev", "tun0")
    # What fits a PPPoE session: the servers' segments need no fragmenting on the way back.
    namespace.run("ip", "link", "set", "tun0", "mtu", "1492", "up")
    namespace.run("ip", "addr", "add", f"{PPPOE_SERVER}/32", "dev", "lo")
    served = namespace.serve_updates(PPPOE_SERVER, f"--listen-address={PEER}")
    served["wire"] = namespace
    return served


def start_concentrator(wire, *options):
    account = ["--name", PPPOE_ACCOUNT, "--password", PPPOE_PASSWORD]
    return wire.start_concentrator("--tun", "tun0", "--seconds", "3000", *account, *options)


def shown(machine, *marks):
    return machine.wait_for_screen(
        lambda screen: all(near(screen, point, colour) for point, colour in marks)
    )


def answer(machine, point, colour):
    """Presses Enter on a question until it leaves the screen. Its dialog drops what was typed
    before its first frame was drawn, so a key that lands in that instant is dropped too, as a
    person's would be, and is pressed again."""
    for _ in range(5):
        machine.press("ret")
        try:
            machine.wait_for_screen(lambda screen: not near(screen, point, colour), seconds=20)
            return
        except MachineError:
            pass
    raise MachineError("the question stayed after five presses")


def choose_internet(machine):
    shown(machine, ((225, 250), CARD), (INTERNET_TILE, TEXT))
    machine.click(*INTERNET_TILE)
    machine.click(*INTERNET_TILE)


def choose_method(machine, tile):
    shown(machine, ((250, 330), FOCUS), ((712, 380), (11, 17, 23)))
    machine.click(*tile)
    machine.click(*tile)


def download_and_flash(machine, update_server, state, keep_picture=None, server=SERVER):
    machine.wait_for(rf"RemoteIP = {server.replace('.', '[.]')}", seconds=120)
    latest = shown(machine, ((560, 530), ACCENT))
    if keep_picture:
        keep_picture("online_qemu_latest", latest)
    machine.click(*LATEST_OK)
    # The capsule's own driver checks it, as one from a stick.
    machine.wait_for(r"flash: driver started", seconds=300)
    # Keys that come before the question is drawn answer nothing.
    question = machine.wait_for_screen(lambda screen: near(screen, FLASH_YES, ACCENT), seconds=300)
    if keep_picture:
        keep_picture("online_qemu_question", question)
    answer(machine, FLASH_YES, ACCENT)
    machine.wait_for(r"flash: wrote 0105", seconds=300)
    machine.wait_for("stage wait-begins", seconds=120)

    access = (update_server["log"] / "access.log").read_text()
    assert f"GET /firmware/idx/staging/{MODEL}.idx" in access
    assert f"GET /files/{MODEL}.zip" in access
    assert "query[A] upload.update.invalid" in (update_server["log"] / "dnsmasq.log").read_text()
    assert state.usb.read(f"{MODEL}.CAP") == update_server["capsule"]
    return access


def start_with_network(power_on, update_server, state):
    """A machine whose network stack the update has switched on, back in the flash utility."""
    write_variable(state.variables, "EnterPexoUpdate", b"\x01", ENTER_PEXO_UPDATE, STORED)
    machine = power_on(network=update_server["network"], wrapper=update_server["wrapper"])
    machine.wait_for("stage wait-begins")
    choose_internet(machine)
    shown(machine, (YES_BUTTON, ACCENT))
    answer(machine, YES_BUTTON, ACCENT)
    machine.wait_for("stage wait-begins", seconds=300)
    choose_internet(machine)
    return machine


# The servers come first, so that the machine is off before they go.
def test_dhcp_finds_downloads_copies_and_flashes_the_newest_capsule(
    update_server, power_on, state, keep_picture
):
    write_variable(state.variables, "EnterPexoUpdate", b"\x01", ENTER_PEXO_UPDATE, STORED)
    write_variable(state.variables, "NetworkStackVar", bytes(8), NETWORK_STACK, STORED)
    machine = power_on(network=update_server["network"], wrapper=update_server["wrapper"])
    machine.wait_for("stage wait-begins")

    # The network stack is off at first: the update switches it on and restarts.
    choose_internet(machine)
    keep_picture("online_qemu_network_question", shown(machine, (YES_BUTTON, ACCENT)))
    machine.press("ret")
    machine.wait_for("stage wait-begins", seconds=300)
    assert read_variable(state.variables, "NetworkStackVar")[0] == 1
    choose_internet(machine)
    choose_method(machine, DHCP_TILE)
    machine.wait_for(r"Cable_Init start success", seconds=120)
    download_and_flash(machine, update_server, state, keep_picture)


def type_keys(machine, box, keys):
    """Presses the keys one at a time, each once the box shows what the one before did.

    A burst of keys can outrun the machine's keyboard, which then loses some; every key here
    changes the box: a character, a mask, the caret or the focus ring.
    """
    before = machine.settled_screen(box)
    for key in keys:
        machine.press(key)
        machine.wait_for_change(before, box)
        before = machine.settled_screen(box, still_seconds=0.2)


def octet_box(box):
    return 448 + box % 4 * 88, 325 + box // 4 * 46


def octet_area(box):
    x, y = octet_box(box)
    return x - 32, y - 16, x + 32, y + 16


def focused_box(machine, box):
    x, y = octet_box(box)
    shown(machine, ((x - 18, y + 15), ACCENT))


def test_a_fixed_address_reaches_the_same_server(update_server, power_on, state):
    machine = start_with_network(power_on, update_server, state)
    choose_method(machine, FIXED_IP_TILE)
    shown(machine, ((225, 250), CARD), ((520, 428), (11, 17, 23)))
    machine.click(*octet_box(0))
    focused_box(machine, 0)
    # The keyboard alone from here; the focus moves on to the next box and, last, to Back.
    octets = "10 0 2 30 255 255 255 0 10 0 2 1 10 0 2 1".split()
    for box, octet in enumerate(octets):
        type_keys(machine, octet_area(box), [*machine.keys_for(octet), "right"])
        if box + 1 < len(octets):
            focused_box(machine, box + 1)
    shown(machine, (BACK_BUTTON, ACCENT))
    machine.click(*DETAILS_OK)
    download_and_flash(machine, update_server, state)
    assert "Cable_Init" not in machine.log
    assert "10.0.2.30" in (update_server["log"] / "access.log").read_text()


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_an_update_over_pppoe_completes(pppoe_server, power_on, state, auth):
    wire = pppoe_server["wire"]
    start_concentrator(wire, "--auth", auth)
    machine = start_with_network(power_on, pppoe_server, state)
    choose_method(machine, PPPOE_TILE)
    # The account box has the focus; Down moves on to the password and then to Back.
    shown(machine, ((225, 250), CARD), ((430, ACCOUNT_BOX[1] + 15), ACCENT))
    for (x, y), text in ((ACCOUNT_BOX, PPPOE_ACCOUNT), (PASSWORD_BOX, PPPOE_PASSWORD)):
        type_keys(machine, (x - 184, y - 16, x + 208, y + 16), [*machine.keys_for(text), "down"])
    shown(machine, (BACK_BUTTON, ACCENT))
    machine.click(*DETAILS_OK)
    access = download_and_flash(machine, pppoe_server, state, server=PPPOE_SERVER)
    assert PPPOE_CLIENT in access
    assert PPPOE_PASSWORD not in state.log.read_text(errors="replace")

    protocols = {int(p, 16) for (p,) in wire.decoded("ppp.protocol", shown="pppoes")}
    assert {0xC021, 0xC023 if auth == "pap" else 0xC223, 0x8021, 0x0021} <= protocols
    # Authenticate-Ack or Success: the concentrator accepted the login that was typed.
    accepted = "pap.code == 2" if auth == "pap" else "chap.code == 3"
    assert wire.decoded("frame.number", shown=accepted), auth
    # The index and the archive were asked for inside the session.
    requests = wire.decoded("http.request.uri", shown="pppoes && http.request")
    assert (f"/firmware/idx/staging/{MODEL}.idx",) in requests
    assert (f"/files/{MODEL}.zip",) in requests
    broken = wire.decoded("frame.number", "_ws.col.Info", shown="_ws.malformed")
    assert broken == [], broken


def test_dhcp_gives_up_without_a_server_and_binds_to_a_late_offer(
    update_server, namespace, power_on, state
):
    # No DHCP server at first: the attempt gives up, in bounded time.
    namespace.restart_dnsmasq("--port=0")
    machine = start_with_network(power_on, update_server, state)
    choose_method(machine, DHCP_TILE)
    started = time.monotonic()
    machine.wait_for(r"Cable_Init timeout fail", seconds=60)
    # The client's own limit, 15 s at the most, runs on the machine's clock, which keeps the host's
    # time; the work before and after it takes the longer the busier the host is.
    assert time.monotonic() - started < 15 + 15 * host_slowness()
    answer(machine, *shown_result(machine))
    shown(machine, (MAIN_INTERNET_BUTTON, BUTTON), (FOLDER_LIST, (11, 17, 23)))

    # dnsmasq checks a new address for 3 s before it offers it; a reply delay of 4 s moves the
    # offer past the client's first retransmission of its Discover, always.
    namespace.restart_dnsmasq(*dhcp_server(namespace, "--dhcp-reply-delay=4"))
    machine.click(*MAIN_INTERNET_BUTTON)
    choose_method(machine, DHCP_TILE)
    found = machine.wait_for(r"Cable_Init (start success|timeout fail)", seconds=120)
    assert found[1] == "start success", (namespace.folder / "dnsmasq.log").read_text()
    machine.wait_for(rf"RemoteIP = {SERVER.replace('.', '[.]')}")


def serve_archive(namespace, member):
    """The update's archive, as Python's zipfile packs it."""
    archive = namespace.folder / "www" / "files" / f"{MODEL}.zip"
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as packed:
        packed.writestr(f"{MODEL}.CAP", member)


def serve_index(namespace, text):
    (namespace.folder / "www" / "firmware" / "idx" / "staging" / f"{MODEL}.idx").write_bytes(text)


def shown_result(machine):
    """Waits until the result panel is drawn: the trace that tells the outcome comes before it,
    and the connection is closed in between. Gives the mark of its OK button."""
    shown(machine, (RESULT_OK, ACCENT))
    return RESULT_OK, ACCENT


def result_lines(machine):
    """What the result panel says, as pixels."""
    return machine.settled_screen().crop(RESULT_LINES).tobytes()


def blank(screen, box, background=CARD):
    """Whether nothing but the background is drawn there."""
    return all(
        near(screen, (x, y), background) for x in range(*box[::2], 2) for y in range(*box[1::2], 2)
    )


def attempt(machine, connected):
    """Starts the Internet route again from the utility's page."""
    before = shown(machine, (MAIN_INTERNET_BUTTON, BUTTON), (FOLDER_LIST, (11, 17, 23)))
    machine.click(*MAIN_INTERNET_BUTTON)
    machine.wait_for_change(before, FOLDER_CARD)
    machine.move(*AWAY)  # A resting pointer would light up what it rests on.
    if not connected:
        choose_method(machine, DHCP_TILE)


def downloaded(machine):
    """Waits out the download, the checks and the copies, until the question whether to flash the
    image shows: keys that come before it answer nothing."""
    shown(machine, ((560, 530), ACCENT))
    machine.click(*LATEST_OK)
    machine.wait_for_screen(lambda screen: near(screen, PROGRESS_BAR, ACCENT))
    return machine.wait_for_screen(lambda screen: near(screen, FLASH_YES, ACCENT), seconds=300)


def test_a_wrong_archive_leaves_the_sticks_copy_and_each_panel_tells_the_truth(
    python_update_server, namespace, power_on, state, keep_picture
):
    capsule = python_update_server["capsule"]
    serve_archive(namespace, capsule)
    assert f"{MODEL}.CAP" not in state.usb.names()
    machine = start_with_network(power_on, python_update_server, state)
    choose_method(machine, DHCP_TILE)
    machine.wait_for(r"RemoteIP = ")
    keep_picture("online_qemu_download_question", downloaded(machine))
    machine.press("esc")
    after = machine.settled_screen()
    keep_picture("online_qemu_after_download", after)
    assert state.usb.read(f"{MODEL}.CAP") == capsule
    assert not blank(after, FILE_VALUES)
    # The stick was empty: the Folder list shows the copy that it has now.
    assert not blank(after, FOLDER_FIRST_LINE, background=(11, 17, 23))

    # An index that cannot be read is told as one that is missing, and the File panel empties.
    serve_index(namespace, b"<html><body>Moved</body></html>")
    attempt(machine, connected=True)
    machine.wait_for("GET_Idx: index unreadable")
    result = shown_result(machine)
    garbage = result_lines(machine)
    keep_picture("online_qemu_unreadable_index", machine.settled_screen())
    answer(machine, *result)
    shown(machine, (MAIN_INTERNET_BUTTON, BUTTON), (FOLDER_LIST, (11, 17, 23)))
    assert blank(machine.settled_screen(), FILE_VALUES)
    serve_index(namespace, b"")
    (namespace.folder / "www" / "firmware" / "idx" / "staging" / f"{MODEL}.idx").unlink()
    attempt(machine, connected=False)
    machine.wait_for("HTTP_GET cmd fail")
    result = shown_result(machine)
    assert result_lines(machine) == garbage
    answer(machine, *result)

    # A later archive whose member passes its checksum but is no capsule.
    serve_index(namespace, INDEX)
    serve_archive(namespace, bytes(range(256)) * 1200)
    attempt(machine, connected=False)
    shown(machine, ((560, 530), ACCENT))
    machine.click(*LATEST_OK)
    keep_picture("online_qemu_wrong_archive", shown(machine, (REFUSAL_OK, ACCENT)))
    assert state.usb.read(f"{MODEL}.CAP") == capsule
