"""What lists and animations cost on an emulated processor."""

FRAME_LIMIT_IN_BLTS = 40


def test_lists_build_in_linear_time_and_animations_keep_their_frame_rate(power_on, costs):
    power_on("widget_costs").wait_for("debug measured")
    cost = costs()
    assert cost["build-400"] / 400 < 1.7 * cost["build-50"] / 50
    assert 1 < cost["scroll-frame"] <= FRAME_LIMIT_IN_BLTS
    assert 1 < cost["page-switch-frame"] <= FRAME_LIMIT_IN_BLTS
