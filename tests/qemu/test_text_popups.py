"""Another driver calls the post manager, and its pop-ups answer real keys on the real console."""

import pytest
from PIL import ImageChops

CELL_WIDTH, CELL_HEIGHT = 8, 19
# The console centres itself on the mode that it started in, whichever the logo has set since.
CONSOLE_WIDTH, CONSOLE_HEIGHT = 800, 600


class TextScreen:
    """The machine's screen in character cells."""

    def __init__(self, machine, columns, rows):
        self.machine, self.columns, self.rows = machine, columns, rows

    def blue_cells(self, picture):
        """Left, top, width and height of everything that has a pop-up's background."""
        red, green, blue = picture.split()
        is_blue = ImageChops.subtract(blue, ImageChops.lighter(red, green)).point(
            lambda excess: 255 * (excess > 128)
        )
        if not (box := is_blue.getbbox()):
            return None
        x = (CONSOLE_WIDTH - self.columns * CELL_WIDTH) // 2
        y = (CONSOLE_HEIGHT - self.rows * CELL_HEIGHT) // 2
        return (
            (box[0] - x) // CELL_WIDTH,
            (box[1] - y) // CELL_HEIGHT,
            (box[2] - box[0]) // CELL_WIDTH,
            (box[3] - box[1]) // CELL_HEIGHT,
        )

    def wait_for_popup(self, width, height, rows_above=0, rows_below=0):
        """Waits for a centred window, with a title box above it and a legend box below."""
        left, top = (self.columns - width) // 2, (self.rows - height) // 2
        wanted = (left, top - rows_above, width, rows_above + height + rows_below)
        self.machine.wait_for_screen(lambda now: self.blue_cells(now) == wanted, f"{wanted}")
        return self.machine.settled_screen()

    def press(self, *keys):
        """Pop-ups drop type-ahead, so each key waits for the last to show."""
        for key in keys:
            before = self.machine.screen()
            self.machine.press(key)
            self.machine.wait_for_change(before)
            picture = self.machine.settled_screen(still_seconds=0.15)
        return picture


@pytest.mark.parametrize(
    "drivers, columns, rows", [([], 100, 31), (["narrow_console"], 80, 25)], ids=["100", "80"]
)
def test_popups_answer_real_keys(power_on, keep_picture, drivers, columns, rows):
    machine = power_on("popups", *drivers)
    screen = TextScreen(machine, columns, rows)

    keep_picture(f"over_logo_{columns}", screen.wait_for_popup(23, 7))
    machine.press("esc")
    machine.wait_for("debug box EFI_SUCCESS 1$")

    machine.wait_for("debug menu open")
    screen.wait_for_popup(35, rows - 10, rows_above=2, rows_below=3)
    keep_picture(f"menu_{columns}", screen.press("down"))
    machine.press("enter")
    machine.wait_for("debug menu EFI_SUCCESS 3$")

    screen.wait_for_popup(28, 4, rows_above=2)
    keep_picture(f"text_entry_{columns}", screen.press("1", "2", "enter", "p", "shift+w"))
    machine.press("enter")
    machine.wait_for("debug entry EFI_SUCCESS 12 pW$")

    keep_picture(f"message_box_{columns}", screen.wait_for_popup(22, 7))
    screen.press("right")
    machine.press("enter")
    machine.wait_for("debug box EFI_SUCCESS 1$")

    keep_picture(f"progress_{columns}", screen.wait_for_popup(30, 7))
    machine.press("x")
    machine.wait_for("debug progress key x$")

    # Fourteen wide glyphs: the box keeps its shape only if each takes two cells.
    keep_picture(f"wide_glyphs_{columns}", screen.wait_for_popup(32, 7))
    machine.press("enter")
    machine.wait_for("debug box EFI_SUCCESS 0$")
