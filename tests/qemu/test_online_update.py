"""The Internet update against real DHCP, DNS and HTTP servers, in a network namespace of its own.

The namespace holds only a tap device for the machine's network card, with the server's address
and the public DNS server's, so that no packet can leave this computer.
"""

import os
import shutil
import subprocess
import uuid

import pytest

from kesto_machine import FIRMWARE
from kesto_machine.variables import STORED, read_variable, write_variable

SERVER = "10.0.2.1"
PUBLIC_DNS = "192.0.2.53"  # The build's setting.
TAP = "ktap0"
ENTER_PEXO_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
MODEL = "KR350-PLUS"

INTERNET_TILE = (653, 399)
DHCP_TILE = (308, 357)
FIXED_IP_TILE = (712, 357)
LATEST_OK = (598, 540)
YES_BUTTON = (538, 443)
CARD = (22, 33, 43)
TEXT = (148, 154, 157)
FOCUS = (17, 80, 90)
ACCENT = (34, 195, 182)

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


@pytest.fixture
def update_server(tmp_path):
    """An update server with an index that names a newer capsule, packed by zip."""
    if os.geteuid() != 0 or not (shutil.which("dnsmasq") and shutil.which("nginx")):
        pytest.skip("needs root, dnsmasq and nginx")
    name = f"kesto-{uuid.uuid4().hex[:8]}"
    inside = ["ip", "netns", "exec", name]
    run("ip", "netns", "add", name)
    servers = []
    try:
        run(*inside, "ip", "link", "set", "lo", "up")
        run(*inside, "ip", "tuntap", "add", "dev", TAP, "mode", "tap")
        run(*inside, "ip", "addr", "add", f"{SERVER}/24", "dev", TAP)
        run(*inside, "ip", "addr", "add", f"{PUBLIC_DNS}/32", "dev", TAP)
        run(*inside, "ip", "link", "set", TAP, "up")

        www = tmp_path / "www"
        (www / "files").mkdir(parents=True)
        capsule = tmp_path / f"{MODEL}.CAP"
        shutil.copyfile(FIRMWARE / "sample.CAP", capsule)
        run("zip", "-j", "-q", str(www / "files" / f"{MODEL}.zip"), str(capsule))
        index = www / "firmware" / "idx" / "staging" / f"{MODEL}.idx"
        index.parent.mkdir(parents=True)
        index.write_bytes(
            b"<version> 103\r\n<release-date> 01/01/2026\r\n<path>/files/Old.zip\r\n"
            b"<version> 105\r\n<release-date> 02/01/2027\r\n<path>\\files\\"
            + MODEL.encode()
            + b".zip\r\n"
        )
        (tmp_path / "nginx.conf").write_text(NGINX.format(root=tmp_path, server=SERVER))
        servers.append(subprocess.Popen([*inside, "nginx", "-c", str(tmp_path / "nginx.conf")]))
        servers.append(
            subprocess.Popen(
                [
                    *inside,
                    "dnsmasq",
                    "--keep-in-foreground",
                    "--conf-file=/dev/null",
                    f"--interface={TAP}",
                    "--bind-dynamic",
                    "--no-resolv",
                    "--no-hosts",
                    f"--pid-file={tmp_path / 'dnsmasq.pid'}",
                    f"--dhcp-leasefile={tmp_path / 'leases'}",
                    "--dhcp-range=10.0.2.50,10.0.2.99,255.255.255.0,1h",
                    f"--dhcp-option=3,{SERVER}",
                    f"--address=/update.invalid/{SERVER}",
                    "--log-queries",
                    f"--log-facility={tmp_path / 'dnsmasq.log'}",
                ]
            )
        )
        yield {
            "wrapper": inside,
            "network": f"tap,ifname={TAP},script=no,downscript=no",
            "log": tmp_path,
            "capsule": capsule.read_bytes(),
        }
    finally:
        for server in servers:
            server.terminate()
            server.wait(timeout=10)
        subprocess.run(["ip", "netns", "delete", name], check=False)


def shown(machine, *marks):
    return machine.wait_for_screen(
        lambda screen: all(near(screen, point, colour) for point, colour in marks)
    )


def choose_internet(machine):
    shown(machine, ((225, 250), CARD), (INTERNET_TILE, TEXT))
    machine.click(*INTERNET_TILE)
    machine.click(*INTERNET_TILE)


def choose_method(machine, tile):
    shown(machine, ((250, 330), FOCUS), ((712, 380), (11, 17, 23)))
    machine.click(*tile)
    machine.click(*tile)


def download_and_flash(machine, update_server, state, keep_picture=None):
    machine.wait_for(r"RemoteIP = 10\.0\.2\.1", seconds=120)
    latest = shown(machine, ((560, 530), ACCENT))
    if keep_picture:
        keep_picture("online_qemu_latest", latest)
    machine.click(*LATEST_OK)
    # The capsule's own driver checks it, as one from a stick.
    machine.wait_for(r"flash: driver started", seconds=300)
    question = machine.settled_screen()
    if keep_picture:
        keep_picture("online_qemu_question", question)
    machine.press("ret")
    machine.wait_for(r"flash: wrote 0105", seconds=300)
    machine.wait_for("stage wait-begins", seconds=120)

    access = (update_server["log"] / "access.log").read_text()
    assert f"GET /firmware/idx/staging/{MODEL}.idx" in access
    assert f"GET /files/{MODEL}.zip" in access
    assert "query[A] upload.update.invalid" in (update_server["log"] / "dnsmasq.log").read_text()
    assert state.usb.read(f"{MODEL}.CAP") == update_server["capsule"]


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


def test_a_fixed_address_reaches_the_same_server(update_server, power_on, state):
    write_variable(state.variables, "EnterPexoUpdate", b"\x01", ENTER_PEXO_UPDATE, STORED)
    machine = power_on(network=update_server["network"], wrapper=update_server["wrapper"])
    machine.wait_for("stage wait-begins")
    choose_internet(machine)
    shown(machine, (YES_BUTTON, ACCENT))
    machine.press("ret")
    machine.wait_for("stage wait-begins", seconds=300)
    choose_internet(machine)
    choose_method(machine, FIXED_IP_TILE)
    shown(machine, ((225, 250), CARD), ((520, 428), (11, 17, 23)))
    for box, octet in enumerate("10 0 2 30 255 255 255 0 10 0 2 1 10 0 2 1".split()):
        x, y = 448 + box % 4 * 88, 325 + box // 4 * 46
        # The tablet and the keyboard are two devices: each waits for the other's effect.
        machine.click(x, y)
        shown(machine, ((x - 18, y + 15), ACCENT))
        machine.press(*machine.keys_for(octet))
        machine.settled_screen((x - 32, y - 16, x + 32, y + 16))
    machine.click(742, 540)
    download_and_flash(machine, update_server, state)
    assert "Cable_Init" not in machine.log
    assert "10.0.2.30" in (update_server["log"] / "access.log").read_text()
