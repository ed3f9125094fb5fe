"""A tap device for the machine's network card, in a network namespace of its own.

Whatever the tests start runs inside the namespace, so that no packet can leave this computer. Our
own PPPoE concentrator (pppoe_peer.py) can sit on the tap device and keep a capture of the wire.
"""

import itertools
import os
import signal
import subprocess
import sys
from pathlib import Path

CONCENTRATOR = Path(__file__).with_name("pppoe_peer.py")
_names = itertools.count()


class Wire:
    def __init__(self, folder, tap):
        self.folder = folder
        self.tap = tap
        self.name = f"kesto{os.getpid() % 100000}x{next(_names)}"
        self.inside = ["ip", "netns", "exec", self.name]
        self.capture_file = folder / "wire.pcap"
        self.processes = []
        self.concentrator = None
        subprocess.run(["ip", "netns", "add", self.name], check=True)
        self.run("ip", "link", "set", "lo", "up")
        self.run("ip", "tuntap", "add", "dev", tap, "mode", "tap")
        self.run("sysctl", "-q", "-w", f"net.ipv6.conf.{tap}.disable_ipv6=1")

    def run(self, *command):
        return subprocess.run(
            self.inside + list(command), check=True, capture_output=True, text=True
        )

    def start(self, *command, **options):
        process = subprocess.Popen(self.inside + list(command), **options)
        self.processes.append(process)
        return process

    def stop(self, process):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def start_concentrator(self, *options):
        """Our concentrator on the tap device, which also keeps the capture of all that passes."""
        command = [sys.executable, str(CONCENTRATOR), "--interface", self.tap]
        command += ["--capture", str(self.capture_file), *options]
        self.concentrator = self.start(*command, stdout=subprocess.PIPE, text=True)
        assert self.concentrator.stdout.readline().strip() == "ready"
        return self.concentrator

    def decoded(self, *fields, shown=""):
        """The capture's packets, one tuple of fields a packet, as tshark decodes them. The
        concentrator stops first, so that the capture is whole."""
        if self.concentrator:
            self.stop(self.concentrator)
        command = ["tshark", "-r", str(self.capture_file), "-T", "fields"]
        command += [word for field in fields for word in ("-e", field)]
        command += ["-Y", shown] if shown else []
        lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout
        return [tuple(line.split("\t")) for line in lines.splitlines()]

    def hardware(self):
        return {
            "network": f"tap,ifname={self.tap},script=no,downscript=no",
            "wrapper": self.inside,
        }

    def close(self):
        for process in reversed(self.processes):
            self.stop(process)
        subprocess.run(["ip", "netns", "delete", self.name], check=False)
