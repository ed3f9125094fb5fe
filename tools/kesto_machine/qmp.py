"""A minimal client of QEMU's control protocol."""

import errno
import json
import socket

from . import MachineError

REPLY_SECONDS = 120


class Qmp:
    def __init__(self, connection):
        connection.settimeout(REPLY_SECONDS)
        self._connection = connection
        self._stream = connection.makefile("rw")
        self.events = []
        self._receive()
        self.call("qmp_capabilities")

    def _receive(self):
        if not (line := self._stream.readline()):
            raise ConnectionError("QEMU has quit")
        return json.loads(line)

    def call(self, command, **arguments):
        print(
            json.dumps({"execute": command, "arguments": arguments}), file=self._stream, flush=True
        )
        while "event" in (reply := self._receive()):
            self.events.append(reply["event"])
        if "error" in reply:
            raise MachineError(f"{command}: {reply['error']['desc']}")
        return reply["return"]

    def close(self):
        self._connection.close()


def is_listening(path):
    with socket.socket(socket.AF_UNIX) as probe:
        probe.settimeout(1)
        return probe.connect_ex(str(path)) in (0, errno.EAGAIN)
