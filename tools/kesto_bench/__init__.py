"""The benchmark: what the real driver costs on real firmware under emulation."""
