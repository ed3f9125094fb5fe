"""The build's own tools: they turn editable sources into what the firmware carries."""
