"""The PPPoE client on real firmware, on a wire inside a network namespace that the test makes.

Discovery runs against Debian's PPPoE server. The kernel here has no PPP device, so the session
runs against our own concentrator on raw frames (pppoe_peer.py). Every capture must decode
without a malformed packet. No packet leaves the namespace.
"""

import json
import os
import signal

import pytest
from wire import Wire

PASSWORD = "pppoe-test-pw"
FIRST_IPCP_REQUEST = "030600000000810600000000830600000000"


@pytest.fixture
def wire(tmp_path):
    made = Wire(tmp_path, "tap0")
    made.run("ip", "link", "set", "tap0", "up")
    yield made
    made.close()


def assert_nothing_malformed(wire):
    broken = wire.decoded("frame.number", "_ws.col.Info", shown="_ws.malformed || _ws.expert")
    assert broken == [], broken


def discovery_codes(wire):
    return [int(code, 16) for (code,) in wire.decoded("pppoe.code", shown="pppoed")]


def test_discovery_finds_debians_concentrator(wire, power_on, tmp_path):
    options = tmp_path / "pppd-options"
    options.write_text("noauth\n")
    pid_file = tmp_path / "pppoe-server.pid"
    wire.start_concentrator("--passive")
    server = ["pppoe-server", "-I", "tap0", "-S", "BIOS", "-C", "kesto-debian-ac", "-N", "1"]
    wire.run(*server, "-L", "10.0.0.1", "-R", "10.0.0.5", "-O", str(options), "-X", str(pid_file))
    try:
        machine = power_on("pppoe_client", **wire.hardware())
        machine.wait_for("debug pppoe devices EFI_SUCCESS [1-9]")
        machine.wait_for("debug pppoe discovery EFI_SUCCESS")
        machine.wait_for("debug pppoe stopped EFI_SUCCESS active 0", seconds=200)
    finally:
        if pid_file.exists():
            os.kill(int(pid_file.read_text().split()[0]), signal.SIGTERM)
    codes = discovery_codes(wire)
    assert codes[:4] == [0x09, 0x07, 0x19, 0x65], codes
    assert_nothing_malformed(wire)


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_session_comes_up_and_carries_ipv4(wire, power_on, state, auth):
    wire.run("ip", "tuntap", "add", "dev", "tun0", "mode", "tun")
    wire.run("ip", "addr", "add", "10.0.0.1", "peer", "10.0.0.5", "dev", "tun0")
    wire.run("ip", "link", "set", "tun0", "up")
    peer = wire.start_concentrator("--auth", auth, "--tun", "tun0")

    machine = power_on("pppoe_client", **wire.hardware())
    machine.wait_for("debug pppoe discovery EFI_SUCCESS")
    machine.wait_for("debug pppoe session EFI_SUCCESS 10.0.0.5 dns 10.0.0.1")
    machine.wait_for("debug pppoe published 1")
    machine.wait_for("debug pppoe ip4 configure EFI_SUCCESS")
    machine.wait_for("debug pppoe ping 4 EFI_SUCCESS EFI_SUCCESS")
    machine.wait_for("debug pppoe stopped EFI_SUCCESS active 0")

    report = json.loads(peer.communicate(timeout=30)[0].splitlines()[-1])
    assert report["authenticated"] and report["padt"], report
    assert report["ipcp_requests"][0] == FIRST_IPCP_REQUEST, report
    # The firmware's pings went out in the session, and the namespace's replies came back in it.
    assert report["ip_packets_in"] >= 5 and report["ip_packets_out"] >= 5, report
    assert PASSWORD not in state.log.read_text(errors="replace")

    protocols = {int(p, 16) for (p,) in wire.decoded("ppp.protocol", shown="pppoes")}
    assert {0xC021, 0x8021, 0x0021, 0xC023 if auth == "pap" else 0xC223} <= protocols
    pings = wire.decoded("ip.src", "icmp.type", shown="pppoes && icmp")
    assert pings.count(("10.0.0.5", "8")) == 5 and pings.count(("10.0.0.1", "0")) == 5, pings
    assert discovery_codes(wire)[-1] == 0xA7
    assert_nothing_malformed(wire)
