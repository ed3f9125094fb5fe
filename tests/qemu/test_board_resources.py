"""The board's forms, languages, glyphs and pictures on real firmware."""


def test_resources_are_served_and_changes_outlast_a_reset(power_on):
    machine = power_on("board_resources")
    for line in (
        "language en-US of en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR",
        "extract EFI_SUCCESS VALUE=64",
        "route EFI_SUCCESS",
        "glyph 0416 width 8",
        "glyph D55C width 16",
        "image 2560 EFI_SUCCESS PNG",
        "image 1 EFI_NOT_FOUND",
        "image 2560 EFI_NOT_READY",
    ):
        machine.wait_for(f"debug {line}$")

    machine.reset()
    machine.wait_for("debug language ko-KR of")
    machine.wait_for("debug extract EFI_SUCCESS VALUE=67")
