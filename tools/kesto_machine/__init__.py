"""The emulated PC that Kesto Setup runs on, for ./run, the QEMU tests and the benchmark."""

from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FIRMWARE = ROOT / "build" / "firmware"


class MachineError(Exception):
    """Something that the user can put right, said in one sentence."""
