"""Setup on a machine with little memory, on real firmware."""

from kesto_machine.hardware import SHORT_SCREEN, TALL_SCREEN
from kesto_machine.tour import enter_setup

# With this little memory the screen's picture cannot be had.
SMALL_MEMORY = ["-m", "80"]


def has_text_box(picture):
    """Whether the text console shows a pop-up: white on blue, in the middle."""
    red, green, blue = picture.convert("RGB").getpixel((picture.width // 2, picture.height // 2))
    return blue > 128 and red < 64 and green < 64


def test_without_memory_for_the_screen_delete_says_so_and_boots(power_on, keep_picture):
    machine = power_on(screen=TALL_SCREEN, extra_arguments=SMALL_MEMORY)
    machine.wait_for("stage wait-begins")
    machine.press("delete")
    machine.wait_for_screen(has_text_box, "the message box")
    keep_picture("low_memory_message", machine.settled_screen())
    assert "setup-left" not in machine.log
    machine.press("ret")
    machine.wait_for("stage setup-left")
    machine.wait_for("stage before-boot")


def test_a_stop_for_want_of_memory_says_so_and_restarts_at_a_key(power_on, keep_picture):
    # The page fits in this memory, the discard question's pictures no longer do.
    machine = power_on(screen=SHORT_SCREEN, extra_arguments=SMALL_MEMORY)
    _, page = enter_setup(machine)
    machine.press("esc")
    # The stop message is on the text console, whose mode is not the setup's.
    stop = machine.wait_for_screen(lambda now: now.size != page.size, "the text console")
    keep_picture("low_memory_stop", machine.settled_screen())
    assert stop.getbbox() is not None
    machine.press("ret")
    machine.wait_for("board: firmware")
    machine.wait_for("stage wait-begins")
