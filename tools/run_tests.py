"""Builds both targets and runs the format and lint checks, the host tests and the QEMU tests."""

import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import time
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from xml.etree import ElementTree

ROOT = Path(__file__).resolve().parents[1]
RESULTS = ROOT / "build" / "test-results"
CORES = len(os.sched_getaffinity(0))
SUPPORT_FOLDERS = {"host_firmware", "host_machine", "support", "qemu", "fuzz"}
HOST_SUITES = sorted(
    {path.relative_to(ROOT / "tests").parts[0] for path in (ROOT / "tests").rglob("*.cpp")}
    - SUPPORT_FOLDERS
)
PYTEST_SUITES = ["tools", "qemu"]
SHARDS = 8
SHARD_SECONDS = 1200


def passes(*command):
    return subprocess.run(command, cwd=ROOT).returncode == 0


def outcome(passed):
    return Counter(["passed" if passed else "failed"])


def sources(*patterns):
    folders = [
        path
        for path in ROOT.iterdir()
        if path.is_dir() and path.name not in ("build", "state", ".git")
    ]
    return sorted(
        path for folder in folders for pattern in patterns for path in folder.rglob(pattern)
    )


def python_sources():
    scripts = [
        path
        for path in (ROOT / "tools").iterdir()
        if path.is_file() and path.read_bytes().startswith(b"#!/usr/bin/python3")
    ]
    return sources("*.py") + scripts


def check_format():
    return outcome(
        passes("clang-format", "--dry-run", "--Werror", *sources("*.h", "*.cpp"))
    ) + outcome(passes("/usr/bin/black", "--quiet", "--check", "--diff", *python_sources()))


def check_lint():
    return outcome(passes("/usr/bin/flake8", *python_sources())) + outcome(passes("tools/lint"))


def count_results(report, succeeded):
    """The outcomes in a JUnit report. A run that failed always counts as at least one failure."""
    counts = Counter()
    for case in ElementTree.parse(report).iter("testcase") if report.exists() else []:
        tags = {child.tag for child in case}
        counts[
            "failed"
            if tags & {"failure", "error"}
            else "skipped"
            if "skipped" in tags
            else "passed"
        ] += 1
    if not succeeded and not counts["failed"]:
        counts["failed"] = 1
    return counts


def run_host_shard(suite, shard):
    report = RESULTS / f"{suite}-{shard}.xml"
    result = subprocess.run(
        [
            "timeout",
            str(SHARD_SECONDS),
            f"build/host/{suite}_tests",
            "--gtest_brief=1",
            f"--gtest_output=xml:{report}",
        ],
        cwd=ROOT,
        env={**os.environ, "GTEST_TOTAL_SHARDS": str(SHARDS), "GTEST_SHARD_INDEX": str(shard)},
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
    )
    if result.returncode:
        print(f"{suite}_tests failed:\n{result.stdout}", flush=True)
    return count_results(report, result.returncode == 0)


def run_host(suites):
    jobs = [(suite, shard) for suite in suites for shard in range(SHARDS)]
    with ThreadPoolExecutor(CORES) as pool:
        return sum(pool.map(lambda job: run_host_shard(*job), jobs), Counter())


def run_pytest(suite):
    report = RESULTS / f"{suite}.xml"
    options = ["--quiet", f"--numprocesses={CORES}", f"--junitxml={report}"]
    return count_results(report, passes(sys.executable, "-m", "pytest", *options, f"tests/{suite}"))


def replay_fuzz_inputs():
    """Builds the fuzz targets with clang and runs each kept input once; fuzzing is tools/fuzz."""
    return outcome(passes("tools/fuzz", "--replay", f"--jobs={CORES}"))


def plan(suite):
    """The build targets and the named steps of one suite, or of all of them."""
    steps = {
        "format": check_format,
        "lint": check_lint,
        "host": lambda: run_host(HOST_SUITES),
        "fuzz": replay_fuzz_inputs,
        **{name: lambda name=name: run_pytest(name) for name in PYTEST_SUITES},
    }
    if suite is None:
        return ["firmware", "test_images", "host"], steps
    if suite in HOST_SUITES:
        return ["firmware", f"{suite}_tests"], {suite: lambda: run_host([suite])}
    targets = {"format": [], "fuzz": [], "host": ["host"], "qemu": ["firmware", "test_images"]}
    return targets.get(suite, ["firmware"]), {suite: steps[suite]}


def build(targets):
    return not targets or (
        passes("cmake", "--preset", "default", "--log-level=ERROR")
        and passes("cmake", "--build", "build", "--target", *targets, "--", "--quiet")
    )


def timed(name, step):
    print(f"== {name}", flush=True)
    start = time.monotonic()
    result = step()
    load = " ".join(f"{figure:.1f}" for figure in os.getloadavg())
    print(f"== {name} took {time.monotonic() - start:.0f} s, load average {load}", flush=True)
    return result


@contextlib.contextmanager
def busy_host(loops_per_processor):
    """Keeps every processor busy with that many endless loops until the block ends."""
    loops = [
        subprocess.Popen([sys.executable, "-c", "while True: pass"])
        for _ in range(loops_per_processor * CORES)
    ]
    try:
        yield
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


def main():
    parser = argparse.ArgumentParser("./test", description=__doc__)
    suites = ["format", "lint", "host", "fuzz", *HOST_SUITES, *PYTEST_SUITES]
    parser.add_argument("--suite", choices=suites, help="run only this one")
    parser.add_argument(
        "--busy",
        action="store_true",
        help=f"run the tests on a host kept busy: two endless loops per processor ({2 * CORES})"
        ", started after the build and stopped at the end",
    )
    arguments = parser.parse_args()
    targets, steps = plan(arguments.suite)

    shutil.rmtree(RESULTS, ignore_errors=True)
    RESULTS.mkdir(parents=True)
    if timed("build", lambda: build(targets)):
        with busy_host(2 if arguments.busy else 0):
            counts = sum((timed(name, step) for name, step in steps.items()), Counter())
    else:
        counts = outcome(False)

    skipped = f", {counts['skipped']} skipped" if counts["skipped"] else ""
    print(f"{counts['passed']} passed, {counts['failed']} failed{skipped}")
    sys.exit(1 if counts["failed"] else 0)


if __name__ == "__main__":
    main()
