"""Fails when an image's code outside platform/ can reach, other than through a LibraryGuard,
a function that uses the red zone or %fs.

A firmware interrupt overwrites what lies below the stack pointer, and %fs points nowhere. Such a
fault strikes once in thousands of runs, so it is looked for in the disassembly, not by a test.
"""

import bisect
import re
import subprocess
import sys
from collections import defaultdict, deque
from dataclasses import dataclass, field
from pathlib import Path

GUARD_CONSTRUCTOR = re.compile(r"_ZN8platform12LibraryGuardC[12]Ev")
MAPPED_CODE = re.compile(r"^ \.text\S*\s+0x([0-9a-f]+)\s+0x[0-9a-f]+ (.+)$", re.M)
FUNCTION = re.compile(r"^([0-9a-f]{16}) <(.+)>:$", re.M)
REFERENCE = re.compile(r"\b([0-9a-f]+) <")
RED_ZONE = re.compile(r"^\s*[0-9a-f]+:\t(?!lea).*-0x[0-9a-f]+\(%rsp[,)]", re.M)
INDIRECT_CALL = re.compile(r"\tcall\s+\*")
PLATFORM_OBJECT = re.compile(r"libplatform_firmware\.a|/platform/runtime/")


@dataclass
class Function:
    name: str
    origin: str
    hazard: str = ""
    callees: set = field(default_factory=set)

    @property
    def is_library(self):
        return self.origin.startswith("/usr/")

    @property
    def may_call_libraries(self):
        return self.is_library or PLATFORM_OBJECT.search(self.origin)


def hazard_in(code, is_library):
    if "%fs:" in code:
        return "uses %fs"
    if "(%rsp" in code and RED_ZONE.search(code):
        return "uses the red zone"
    if is_library and INDIRECT_CALL.search(code):
        return "calls through a pointer"
    return ""


def read_functions(elf, link_map):
    """The image's functions by address, each with those that it calls or takes the address of."""
    placed = link_map.partition("Linker script and memory map")[2]
    origins = sorted((int(start, 16), origin) for start, origin in MAPPED_CODE.findall(placed))
    listing = subprocess.run(
        ["objdump", "--disassemble", "--no-show-raw-insn", "--section=.text", elf],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    fields = FUNCTION.split(listing)[1:]
    starts = [int(address, 16) for address in fields[0::3]]
    end_of_code = int(listing.rsplit(":\t", 1)[0].rsplit("\n", 1)[1], 16)

    functions = {}
    for start, name, code in zip(starts, fields[1::3], fields[2::3]):
        function = Function(name, origins[bisect.bisect(origins, (start + 1,)) - 1][1])
        function.hazard = hazard_in(code, function.is_library)
        targets = {int(target, 16) for target in set(REFERENCE.findall(code))}
        function.callees = {
            starts[bisect.bisect(starts, target) - 1]
            for target in targets
            if starts[0] <= target <= end_of_code
        }
        functions[start] = function
    return functions


def unguarded_paths(functions):
    """For each offending function, the calls that lead from it to a hazard."""
    guards = {start for start, f in functions.items() if GUARD_CONSTRUCTOR.fullmatch(f.name)}
    callers = defaultdict(list)
    for start, function in functions.items():
        if not function.callees & guards:
            for callee in function.callees:
                callers[callee].append(start)

    paths = {start: [function] for start, function in functions.items() if function.hazard}
    waiting = deque(paths)
    while waiting:
        start = waiting.popleft()
        if not functions[start].may_call_libraries:
            yield paths[start]
            continue
        for caller in callers[start]:
            if caller not in paths:
                paths[caller] = [functions[caller], *paths[start]]
                waiting.append(caller)


def main(elf, link_map):
    report = [
        f"{Path(path[0].origin).name}: no LibraryGuard on the way from "
        f"{' to '.join(function.name for function in path)}, which {path[-1].hazard}"
        for path in unguarded_paths(read_functions(elf, Path(link_map).read_text()))
    ]
    if report:
        text = "\n".join(report)
        sys.exit(subprocess.run(["c++filt"], input=text, capture_output=True, text=True).stdout)


if __name__ == "__main__":
    main(*sys.argv[1:])
