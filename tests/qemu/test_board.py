"""The reference board on real firmware."""


def test_keys_and_tablet_arrive_through_the_platform_protocols(power_on):
    machine = power_on("input_echo")
    machine.wait_for("debug listening")

    machine.press("a", "shift+b", "ctrl+f2")
    for key in ("0 61 shift 0", "0 42 ", "c 0 shift 8"):
        machine.wait_for(f"debug key {key}")

    machine.click(100, 200)
    machine.click(700, 31, "right")
    machine.wheel("down")
    # A release may arrive together with the next move, so only the presses are sure to be seen
    # where they happened.
    states = ("100 200 buttons 6", "700 31 buttons 1", "700 31 buttons 10", "700 31 buttons 0")
    for state in states:
        machine.wait_for(f"debug pointer {state}$")
