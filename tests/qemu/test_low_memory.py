"""Setup on a machine with little memory, on real firmware."""

from kesto_machine.hardware import TALL_SCREEN

# With 80 MiB the screen's picture cannot be had; with 88 MiB it can, yet the pages' cannot.
SCREEN_MISSING = ["-m", "80"]
PAGES_MISSING = ["-m", "88"]


def has_text_box(picture):
    """Whether the text console shows a pop-up: white on blue, in the middle."""
    red, green, blue = picture.convert("RGB").getpixel((picture.width // 2, picture.height // 2))
    return blue > 128 and red < 64 and green < 64


def test_without_memory_for_the_screen_delete_says_so_and_boots(power_on, keep_picture):
    machine = power_on(screen=TALL_SCREEN, extra_arguments=SCREEN_MISSING)
    machine.wait_for("stage wait-begins")
    machine.press("delete")
    machine.wait_for_screen(has_text_box, "the message box")
    keep_picture("low_memory_message", machine.settled_screen())
    assert "setup-left" not in machine.log
    machine.press("ret")
    machine.wait_for("stage setup-left")
    machine.wait_for("stage before-boot")


def stop_then_restart(machine, before, keep_picture, name):
    """The stop's message is on the text console, whose mode is another; a key restarts."""
    stop = machine.wait_for_screen(lambda now: now.size != before.size, "the text console")
    keep_picture(name, machine.settled_screen())
    assert stop.getbbox() is not None
    assert "setup-left" not in machine.log
    machine.press("ret")
    machine.wait_for("board: firmware")
    machine.wait_for("stage wait-begins")


def test_pages_that_cannot_be_drawn_stop_setup_with_a_message(power_on, keep_picture):
    machine = power_on(screen=TALL_SCREEN, extra_arguments=PAGES_MISSING)
    machine.wait_for("stage wait-begins")
    post = machine.screen()
    machine.press("delete")
    stop_then_restart(machine, post, keep_picture, "low_memory_pages")
