"""A canvas of the game read back: its pixels and what they show of the
game. Shared by the page's tests, the phone's and bench/web."""

BLACK = 0x000000
WELL_LEFT = 5 + 1
WELL_TOP = 35 + 1


class Frame:
    """A canvas read back: its size and pixels, and the game's state on it
    (the preview at size 1)."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        return self.pixels[y * self.width + x]

    def filled_cells(self, scale=1.0):
        """The well's filled cells, the game at a size factor (a length of
        the game's is truncated at each size, as the game draws it)."""
        cell = int(12 * scale)
        left = int((WELL_LEFT - 1) * scale) + 1
        top = int((WELL_TOP - 1) * scale) + 1
        return {
            (c, r)
            for c in range(10)
            for r in range(20)
            if self.pixel(left + cell * c + cell // 2, top + cell * r + cell // 2) != BLACK
        }

    def preview_has_figure(self):
        return any(
            self.pixel(141 + 12 * x + 6, 101 + 12 * y + 6) != BLACK
            for x in range(4)
            for y in range(4)
        )
