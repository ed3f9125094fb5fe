"""The two checks that the build runs, each seen to fail on a planted violation."""

import subprocess

import pytest

from kesto_build import check_guard, check_includes
from kesto_machine import ROOT

ORDER = ["platform", "engine", "gui", "driver"]


@pytest.mark.parametrize(
    "path, line, complaint",
    [
        ("gui/a.cpp", '#include "engine/b.h"', None),
        ("platform/a.cpp", "#include <cairo.h>", None),
        ("engine/a.cpp", '#include "gui/b.h"', "engine/a.cpp:2: engine/ may not include gui/b.h"),
        ("board/a.h", '#include "engine/b.h"', "board/ may not include"),
        ("driver/a.h", '#include "board/b.h"', "driver/ may not include"),
        ("include/base/a.h", '#include "platform/b.h"', "include/ may not include"),
        ("engine/a.cpp", '#include "../gui/b.h"', "engine/ may not include"),
        ("gui/a.cpp", "#include <cairo/cairo.h>", "only platform/ may include"),
    ],
)
def test_includes_follow_the_folder_order(tmp_path, path, line, complaint):
    (tmp_path / path).parent.mkdir(parents=True)
    (tmp_path / path).write_text(f"// A file.\n{line}\n")
    found = list(check_includes.violations(tmp_path, ORDER))
    assert (len(found) == 1 and complaint in found[0]) if complaint else not found


PLATFORM = """
#include <cmath>
#include "platform/runtime/library_guard.h"
double Guarded(double x) { const platform::LibraryGuard guard; return std::sin(x); }
double Careless(double x) { return std::sin(x); }
"""


def unguarded_paths(folder, body):
    """Links a small image whose entry, outside platform/, has the given body."""
    sources = {
        "platform/runtime/maths.cpp": PLATFORM,
        "platform/runtime/guard.cpp": (
            ROOT / "platform/runtime/image/library_guard.cpp"
        ).read_text(),
        "engine/entry.cpp": "double Guarded(double); double Careless(double);"
        f'extern "C" double Entry(double x) {{ {body} }}',
    }
    flags = [
        "-std=c++20",
        "-O2",
        "-mno-red-zone",
        "-fno-exceptions",
        "-ffunction-sections",
        f"-I{ROOT}",
    ]
    objects = []
    for name, text in sources.items():
        objects.append((folder / name).with_suffix(".o"))
        objects[-1].parent.mkdir(parents=True, exist_ok=True)
        command = ["g++", *flags, "-xc++", "-c", "-", "-o", objects[-1]]
        subprocess.run(command, input=text, text=True, check=True)
    elf, link_map = folder / "image.elf", folder / "image.map"
    musl = "/usr/lib/x86_64-linux-musl/libc.a"
    subprocess.run(
        ["ld", "-eEntry", "--gc-sections", "-Map", link_map, "-o", elf, *objects, musl], check=True
    )
    return list(check_guard.unguarded_paths(check_guard.read_functions(elf, link_map.read_text())))


@pytest.mark.parametrize(
    "body, route",
    [
        ("return Guarded(x);", None),
        ("return Careless(x);", ["Entry", "_Z8Carelessd", "sin"]),
        ("return __builtin_sin(x);", ["Entry", "sin"]),
        ('asm volatile("movq %rax, -24(%rsp)"); return x;', ["Entry"]),
        ('asm volatile("movq %fs:0x28, %rax"); return x;', ["Entry"]),
    ],
)
def test_libraries_are_reached_only_through_the_guard(tmp_path, body, route):
    routes = [[function.name for function in path[:3]] for path in unguarded_paths(tmp_path, body)]
    assert routes == ([route] if route else [])
