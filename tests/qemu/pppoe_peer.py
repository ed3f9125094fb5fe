"""An access concentrator on raw frames, for the PPPoE client's tests.

It answers discovery, runs LCP, asks for PAP, CHAP or no authentication, hands out an address
with IPCP, and carries IPv4 between the session and a TUN interface when one is named, so that
the network namespace's own services are reachable from the firmware. It prints one JSON line on
stdout when the session ends or the time is up.
"""

import argparse
import fcntl
import hashlib
import json
import os
import select
import signal
import socket
import struct
import sys
import time

DISCOVERY, SESSION = 0x8863, 0x8864
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
SERVICE_NAME, AC_NAME, HOST_UNIQ, AC_COOKIE = 0x0101, 0x0102, 0x0103, 0x0104
LCP, PAP, CHAP, IPCP, IPV4 = 0xC021, 0xC023, 0xC223, 0x8021, 0x0021
SESSION_ID = 0x2A01
AC_MAC = bytes.fromhex("020000000ac1")
CHALLENGE = bytes(range(0x30, 0x38))  # Eight bytes, as some concentrators send.
TUNSETIFF, IFF_TUN, IFF_NO_PI = 0x400454CA, 0x0001, 0x1000


def tags_of(payload):
    tags, at = {}, 0
    while at + 4 <= len(payload):
        kind, length = struct.unpack_from("!HH", payload, at)
        tags.setdefault(kind, payload[at + 4 : at + 4 + length])
        at += 4 + length
    return tags


def tag(kind, value):
    return struct.pack("!HH", kind, len(value)) + value


def options_of(data):
    found, at = [], 0
    while at + 2 <= len(data) and data[at + 1] >= 2:
        found.append((data[at], data[at + 2 : at + data[at + 1]]))
        at += data[at + 1]
    return found


class Concentrator:
    def __init__(self, wire, arguments):
        self.wire = wire
        self.auth = arguments.auth
        self.name = arguments.name.encode()
        self.password = arguments.password.encode()
        self.tun = arguments.tun
        self.capture = None
        self.client = None
        self.we_acked = self.they_acked = self.started_auth = False
        self.sent_request = False
        self.report = {"ipcp_requests": [], "lcp_requests": 0, "authenticated": False}
        self.report.update(padt=False, ip_packets_in=0, ip_packets_out=0)

    def send(self, ethertype, code, session, payload, destination=None):
        header = (destination or self.client) + AC_MAC + struct.pack("!H", ethertype)
        frame = header + struct.pack("!BBHH", 0x11, code, session, len(payload)) + payload
        self.wire.send(frame)
        if self.capture is not None:
            self.capture.write(frame)  # A socket does not see what it sends itself.

    def send_ppp(self, protocol, code, identifier, data):
        packet = struct.pack("!HBBH", protocol, code, identifier, len(data) + 4) + data
        self.send(SESSION, 0, SESSION_ID, packet)

    def on_frame(self, frame):
        if len(frame) < 20 or frame[6:12] == AC_MAC:
            return
        ethertype = struct.unpack_from("!H", frame, 12)[0]
        _, code, session, length = struct.unpack_from("!BBHH", frame, 14)
        payload = frame[20 : 20 + length]
        if ethertype == DISCOVERY:
            self.on_discovery(frame[6:12], code, payload)
        elif ethertype == SESSION and session == SESSION_ID:
            self.on_ppp(struct.unpack_from("!H", payload)[0], payload[2:])

    def on_discovery(self, source, code, payload):
        tags = tags_of(payload)
        uniq = tag(HOST_UNIQ, tags[HOST_UNIQ]) if HOST_UNIQ in tags else b""
        service = tag(SERVICE_NAME, b"BIOS")
        if code == PADI:
            self.client = source
            cookie = tag(AC_COOKIE, hashlib.md5(source).digest())
            offer = service + tag(AC_NAME, b"kesto-test-ac") + uniq + cookie
            self.send(DISCOVERY, PADO, 0, offer)
        elif code == PADR and source == self.client:
            self.send(DISCOVERY, PADS, SESSION_ID, service + uniq)
        elif code == PADT:
            self.report["padt"] = True

    def on_ppp(self, protocol, packet):
        if protocol == IPV4:
            self.report["ip_packets_in"] += 1
            if self.tun is not None:
                os.write(self.tun, packet)
            return
        code, identifier, length = struct.unpack_from("!BBH", packet)
        data = packet[4:length]
        handlers = {LCP: self.on_lcp, PAP: self.on_pap, CHAP: self.on_chap, IPCP: self.on_ipcp}
        if protocol in handlers:
            handlers[protocol](code, identifier, data)

    def on_lcp(self, code, identifier, data):
        if code == 1:
            self.report["lcp_requests"] += 1
            if not self.sent_request:
                self.sent_request = True
                options = bytes([1, 4, 0x05, 0xD4, 5, 6]) + os.urandom(4)
                if self.auth == "pap":
                    options += bytes([3, 4, 0xC0, 0x23])
                elif self.auth == "chap":
                    options += bytes([3, 5, 0xC2, 0x23, 5])
                self.send_ppp(LCP, 1, 0x21, options)
            self.send_ppp(LCP, 2, identifier, data)
            self.we_acked = True
        elif code == 2 and identifier == 0x21:
            self.they_acked = True
        elif code == 5:
            self.send_ppp(LCP, 6, identifier, data)
        if self.we_acked and self.they_acked and not self.started_auth:
            self.started_auth = True
            self.send_ppp(LCP, 9, 0x22, os.urandom(4) + b"echo")
            if self.auth == "chap":
                self.send_ppp(CHAP, 1, 0x42, bytes([len(CHALLENGE)]) + CHALLENGE + b"ac")
            elif self.auth == "none":
                self.authenticated()

    def on_pap(self, code, identifier, data):
        name = data[1 : 1 + data[0]]
        secret = data[2 + data[0] :]
        good = code == 1 and name == self.name and secret == self.password
        self.send_ppp(PAP, 2 if good else 3, identifier, b"\x00")
        if good:
            self.authenticated()

    def on_chap(self, code, identifier, data):
        expected = hashlib.md5(bytes([0x42]) + self.password + CHALLENGE).digest()
        good = code == 2 and data[0] == 16 and data[1:17] == expected and data[17:] == self.name
        self.send_ppp(CHAP, 3 if good else 4, identifier, b"")
        if good:
            self.authenticated()

    def authenticated(self):
        self.report["authenticated"] = True
        self.send_ppp(IPCP, 1, 0x31, bytes([3, 6, 10, 0, 0, 1]))

    def on_ipcp(self, code, identifier, data):
        if code != 1:
            return
        self.report["ipcp_requests"].append(data.hex())
        options = options_of(data)
        for kind, value in options:
            if kind == 0x83:
                return self.send_ppp(IPCP, 4, identifier, bytes([0x83, 6]) + value)
        if options[0] != (3, bytes([10, 0, 0, 5])):
            nak = bytes([3, 6, 10, 0, 0, 5, 0x81, 6, 10, 0, 0, 1])
            return self.send_ppp(IPCP, 3, identifier, nak)
        self.send_ppp(IPCP, 2, identifier, data)

    def on_tun(self):
        packet = os.read(self.tun, 2048)
        if self.client is not None and packet and packet[0] >> 4 == 4:
            self.report["ip_packets_out"] += 1
            self.send(SESSION, 0, SESSION_ID, struct.pack("!H", IPV4) + packet)


class Capture:
    """Every frame on the wire, both ways, as a pcap file for tshark."""

    def __init__(self, path):
        self.file = open(path, "wb", buffering=0)
        self.file.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, 1))

    def write(self, frame):
        now = time.time()
        seconds, micros = int(now), int((now % 1) * 1e6)
        self.file.write(struct.pack("<IIII", seconds, micros, len(frame), len(frame)) + frame)


def open_tun(name):
    tun = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(tun, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TUN | IFF_NO_PI))
    return tun


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--interface", required=True)
    parser.add_argument("--auth", choices=["pap", "chap", "none"], default="pap")
    parser.add_argument("--name", default="kesto")
    parser.add_argument("--password", default="pppoe-test-pw")
    parser.add_argument("--tun")
    parser.add_argument("--seconds", type=float, default=600)
    parser.add_argument("--capture", help="pcap file of all frames on the interface")
    parser.add_argument("--passive", action="store_true", help="capture only, answer nothing")
    arguments = parser.parse_args()
    wire = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(0x0003))
    wire.bind((arguments.interface, 0))
    arguments.tun = open_tun(arguments.tun) if arguments.tun else None
    peer = Concentrator(wire, arguments)
    capture = Capture(arguments.capture) if arguments.capture else None
    peer.capture = capture
    print("ready", flush=True)
    ends = time.monotonic() + arguments.seconds
    sources = [wire] + ([arguments.tun] if arguments.tun is not None else [])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while time.monotonic() < ends and (arguments.passive or not peer.report["padt"]):
        ready, _, _ = select.select(sources, [], [], 0.5)
        if wire in ready:
            frame, address = wire.recvfrom(2048)
            if capture is not None:
                capture.write(frame)
            if address[2] != socket.PACKET_OUTGOING and not arguments.passive:
                peer.on_frame(frame)
        if arguments.tun is not None and arguments.tun in ready:
            peer.on_tun()
    print(json.dumps(peer.report), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
