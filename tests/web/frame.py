"""A canvas of the game read back: its pixels and, at size 1, what they show
of the game. Shared by the page's tests and bench/web."""

BLACK = 0x000000
WELL_LEFT = 5 + 1
WELL_TOP = 35 + 1


class Frame:
    """A canvas read back: its size and pixels, and the game's state on it
    at size 1."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        return self.pixels[y * self.width + x]

    def filled_cells(self):
        return {
            (c, r)
            for c in range(10)
            for r in range(20)
            if self.pixel(WELL_LEFT + 12 * c + 6, WELL_TOP + 12 * r + 6) != BLACK
        }

    def preview_has_figure(self):
        return any(
            self.pixel(141 + 12 * x + 6, 101 + 12 * y + 6) != BLACK
            for x in range(4)
            for y in range(4)
        )
