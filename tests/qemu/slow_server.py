"""An HTTP server of the tests' own that a test can slow down: it holds answers or trickles them.

It serves the files of a folder over HTTP/1.1, keeping the connection, and writes each request line
to a log file as it comes. Commands on its standard input, one a line, each answered with "ok":

    hold PATH       holds every answer for PATH until it is released
    release PATH    lets the held answers for PATH go, and sends the later ones at once and whole
    trickle PATH    sends the answers for PATH in pieces of 200 bytes, one every 15 seconds
    answer-dns      closes the silent DNS server, so that a real one can take its address

It starts with "ready" on its standard output.
"""

import argparse
import http.server
import socket
import sys
import threading
import time
from functools import partial
from pathlib import Path

PIECE = 200
PIECE_SECONDS = 15


class Plan:
    """What the test has asked for, shared by the request threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.held = {}  # Path -> the event that releases it.
        self.trickled = set()

    def gate(self, path):
        with self.lock:
            return self.held.get(path)

    def command(self, line):
        verb, path = line.split(maxsplit=1)
        with self.lock:
            if verb == "hold":
                self.held[path] = threading.Event()
            elif verb == "release":
                self.trickled.discard(path)
                if path in self.held:
                    self.held.pop(path).set()
            elif verb == "trickle":
                self.trickled.add(path)
            else:
                raise ValueError(line)


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, plan, log, **options):
        self.plan = plan
        self.request_log = log
        super().__init__(*args, **options)

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        with self.request_log.open("a") as log:
            log.write(f"{self.client_address[0]} {self.requestline}\n")
        gate = self.plan.gate(self.path)
        if gate:
            gate.wait()
        if self.path not in self.plan.trickled:
            super().do_GET()
            return
        body = Path(self.translate_path(self.path)).read_bytes()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for start in range(0, len(body), PIECE):
                self.wfile.write(body[start : start + PIECE])
                self.wfile.flush()
                time.sleep(PIECE_SECONDS)
        except OSError:
            pass  # The client gave up.


def swallow_queries(address, log):
    """A DNS server that never answers, so that a client waits for it; each query is logged.
    Returns what closes it."""
    sink = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sink.bind((address, 53))
    sink.settimeout(0.1)
    done = threading.Event()

    def serve():
        with sink:
            while not done.is_set():
                try:
                    sink.recv(512)
                except TimeoutError:
                    continue
                with log.open("a") as file:
                    file.write("DNS query\n")

    thread = threading.Thread(target=serve, daemon=True)
    thread.start()
    return lambda: (done.set(), thread.join())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--address", required=True)
    parser.add_argument("--root", required=True, type=Path)
    parser.add_argument("--log", required=True, type=Path)
    parser.add_argument("--silent-dns", help="an address on which DNS queries go unanswered")
    options = parser.parse_args()

    plan = Plan()
    handler = partial(Handler, plan=plan, log=options.log, directory=str(options.root))
    server = http.server.ThreadingHTTPServer((options.address, 80), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    close_dns = swallow_queries(options.silent_dns, options.log) if options.silent_dns else None
    print("ready", flush=True)
    for line in sys.stdin:
        if line.strip() == "answer-dns":
            close_dns()
        else:
            plan.command(line.strip())
        print("ok", flush=True)
    server.shutdown()


if __name__ == "__main__":
    main()
