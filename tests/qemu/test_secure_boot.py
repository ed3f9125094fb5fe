"""Secure boot as a user has it: the platform's secure-boot build with keys enrolled, so that only a
signed loader brings the driver in, and the Secure Boot page that tells what the keys are."""

import shutil
import struct
import subprocess
import uuid

import pytest

from kesto_machine import FIRMWARE, ROOT
from kesto_machine.hardware import SHORT_SCREEN, TALL_SCREEN
from kesto_machine.reading import screen_lines
from kesto_machine.state import SECURE_PLATFORM_VARIABLES
from kesto_machine.tour import PAGE, area, enter_setup, next_tab, page_at_rest, press
from kesto_machine.variables import GLOBAL, read_variable, write_variable

IMAGE_SECURITY = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"
X509_CERTIFICATE = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"
SHA256_HASH = "C1C41626-504C-4092-ACA9-41F936934328"
OWNER = uuid.UUID("6B657374-6F00-4B65-7973-000000000001")
# Stored, at boot and run time, and written only with a time-based signature.
AUTHENTICATED = 0x27
SAMPLE_KEK = ROOT / "resources" / "secure_boot" / "sample_kek.der"

TABS_TO_BOOT = 4
ROWS_TO_SECURE_BOOT = 4
RESTING_PLACE = (1015, 400)
# The prompts and values, clear of the choice lists' arrows.
ROWS = (24, 196, 750, 630)


def signature_list(kind, data):
    header = struct.pack("<III", 28 + 16 + len(data), 0, 16 + len(data))
    return uuid.UUID(kind).bytes_le + header + OWNER.bytes_le + data


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, **options).stdout


def signed_loader(folder):
    """The built loader signed with a new key of our own; gives it and the key's certificate."""
    key, certificate, loader = folder / "db.key", folder / "db.crt", folder / "loader.efi"
    subject = "/CN=Kesto test signer/"
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", subject,
        "-keyout", key, "-out", certificate)  # fmt: skip
    run("sbsign", "--key", key, "--cert", certificate, "--output", loader,
        FIRMWARE / "KestoLoader.efi")  # fmt: skip
    return loader, run("openssl", "x509", "-in", certificate, "-outform", "der")


def enrol(state, signer):
    """As a tester does while the machine is off: the keys' defaults beside them, the signer added
    to db, the board's flagged sample added to KEK, and dbx shorter than its defaults."""
    store = state.variables
    shutil.copyfile(SECURE_PLATFORM_VARIABLES, store)
    pk, kek = read_variable(store, "PK", GLOBAL), read_variable(store, "KEK", GLOBAL)
    db, dbx = read_variable(store, "db", IMAGE_SECURITY), read_variable(
        store, "dbx", IMAGE_SECURITY
    )
    write_variable(store, "PKDefault", pk)
    write_variable(store, "KEKDefault", kek)
    write_variable(store, "dbDefault", db)
    write_variable(store, "dbxDefault", dbx + signature_list(SHA256_HASH, bytes(32)))
    sample = signature_list(X509_CERTIFICATE, SAMPLE_KEK.read_bytes())
    write_variable(store, "KEK", kek + sample, attributes=AUTHENTICATED)
    own = signature_list(X509_CERTIFICATE, signer)
    write_variable(store, "db", db + own, IMAGE_SECURITY, AUTHENTICATED)


def open_secure_boot_page(machine):
    """From power-on: setup, the Boot tab, and the page; gives its picture and its lines."""
    enter_setup(machine)
    machine.move(*RESTING_PLACE)
    for _ in range(TABS_TO_BOOT):
        next_tab(machine)
    for _ in range(ROWS_TO_SECURE_BOOT):
        press(machine, "down", PAGE)
    press(machine, "ret", PAGE)
    page_at_rest(machine)
    lines = []

    def shows_the_keys(picture):
        lines[:] = screen_lines(picture, area(picture, ROWS))
        return any(line.startswith("Recovery Signatures (dbr)") for line in lines)

    return machine.wait_for_screen(shows_the_keys, "the Secure Boot page"), lines


@pytest.mark.parametrize("screen", [TALL_SCREEN, SHORT_SCREEN], ids=["768", "600"])
def test_the_secure_boot_page_tells_the_keys_apart_as_it_opens(
    power_on, state, tmp_path, keep_picture, screen
):
    loader, signer = signed_loader(tmp_path)
    enrol(state, signer)
    # The platform keeps whether the keys are its own beside them.
    vendor_keys = (
        "Active" if read_variable(state.variables, "VendorKeysNv") == b"\1" else "Not Active"
    )
    expected = [
        "Secure Boot State Enabled",
        "System Mode User Mode",
        f"Vendor Keys {vendor_keys}",
        "Platform Key (PK) Factory keys",
        "Key Exchange Keys (KEK) Test key: do not trust",
        "Allowed Signatures (db) Factory and own keys",
        "Forbidden Signatures (dbx) Installed",
        "Timestamp Signatures (dbt) Not Installed",
        "Recovery Signatures (dbr) Not Installed",
    ]

    machine = power_on(secure_boot=True, loader=loader, screen=screen)
    for boot in ("power_on", "reset"):
        picture, lines = open_secure_boot_page(machine)
        keep_picture(f"secure_boot_{picture.height}_{boot}", picture)
        assert [line for line in lines if line in expected] == expected, lines
        machine.reset()
