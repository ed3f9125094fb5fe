"""The scripted tour that ./run takes when there is no display."""


def take_tour(machine, keep):
    """Calls keep(name, picture) for each sight."""
    machine.wait_for("board: devices connected")
    keep("post", machine.settled_screen())
