"""What the browser tests share beside the drivers: the page's server, the
game's frame read back from a canvas, the checks and bases of the tests, and
linux_frames, which plays a replay on the Linux build."""
