"""What all resource tools share: errors that point into a source, and careful output."""

import sys
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Place:
    """A line of a source file."""

    path: Path
    line: int = 1

    def __str__(self):
        return f"{self.path}:{self.line}"


class SourceError(Exception):
    """A mistake in a source file, worded the way compilers do so that editors can jump to it."""

    def __init__(self, place, message):
        super().__init__(f"{place}: error: {message}")


def write_if_changed(path, content):
    """Leaves an up-to-date file untouched, so that nothing made from it is built again."""
    data = content.encode() if isinstance(content, str) else content
    path = Path(path)
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def generated_header(origin, body):
    """The text of a generated C++ header."""
    return (
        f"// Generated from {origin}. Do not edit.\n"
        f"#pragma once\n\n#include <cstdint>\n\n{body}"
    )


def enum_definition(name, values):
    """A C++ enum of 16-bit ids from a mapping of names to numbers."""
    ordered = sorted(values.items(), key=lambda item: item[1])
    rows = "".join(f"  {key} = {number},\n" for key, number in ordered)
    return f"enum class {name} : uint16_t {{\n{rows}}};\n"


def run_tool(main):
    """Runs a tool's entry point; a mistake in a source ends it with one line, not a traceback."""
    try:
        main()
    except SourceError as error:
        sys.exit(str(error))
