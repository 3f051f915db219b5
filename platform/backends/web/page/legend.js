// Help for fingers: the game's help speaks of keys, so on a touch screen,
// while it is open, a short legend of the gestures and the buttons lies
// beside its box, whole on the part of the page the browser shows and clear
// of the box and the game: below them, above them, right or left of them,
// first where the touch controls leave room, else in the controls' place
// (they do nothing while the help is open, and are hidden while it lies on
// them). It takes the largest letters that fit, in one column or more; where
// nothing fits, it scrolls within itself. The game tells the page whenever
// it places, shows or takes away a window (the event "falvik-placed" from
// its canvas).
'use strict';

(function () {
    if (!document.body.classList.contains('touch')) {
        return;
    }
    const legend = document.getElementById('legend');
    const groups = [document.getElementById('arrows'), document.getElementById('commands')];
    const gap = 6; // CSS pixels between the boxes, the legend and the edges
    const sizes = [13, 12, 11, 10, 9]; // its letters, CSS pixels, as large as fit
    const columns = [1, 2, 3];
    let help = null; // the help's canvas while it is shown

    function edges(element) {
        const box = element.getBoundingClientRect();
        return [box.left, box.top, box.right, box.bottom];
    }

    function overlap(a, b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    }

    // The four sides of box within [left, top, right, bottom].
    function sides(box, within) {
        const [left, top, right, bottom] = within;
        return [
            [left, box[3] + gap, right, bottom],
            [left, top, right, box[1] - gap],
            [box[2] + gap, top, right, bottom],
            [left, top, box[0] - gap, bottom],
        ];
    }

    // Whether the legend, as it is styled now and no wider than side, fits
    // it whole.
    function fits(side) {
        const width = side[2] - side[0];
        legend.style.maxWidth = Math.max(0, width) + 'px';
        return width > 0 && legend.scrollWidth <= legend.clientWidth &&
            legend.scrollHeight <= legend.clientHeight &&
            legend.offsetWidth <= width && legend.offsetHeight <= side[3] - side[1];
    }

    function style(size, count, scrolls) {
        legend.style.fontSize = size + 'px';
        // One column is no columns: a column of a box cut short sends what
        // does not fit into columns beside it, not into its scrolling.
        legend.style.columnCount = count > 1 ? count : '';
        legend.classList.toggle('scrolls', scrolls);
    }

    // The side and the style the legend takes.
    function choose(places) {
        for (const size of sizes) {
            for (const side of places) {
                for (const count of columns) {
                    style(size, count, false);
                    if (fits(side)) {
                        return side;
                    }
                }
            }
        }
        // Nothing fits: the smallest letters, on the roomiest side, scrolled.
        const roomiest = places.reduce(function (best, side) {
            const room = Math.max(0, side[2] - side[0]) * Math.max(0, side[3] - side[1]);
            return room > best[0] ? [room, side] : best;
        }, [-1, places[0]])[1];
        style(sizes[sizes.length - 1], 1, true);
        legend.style.maxWidth = Math.max(0, roomiest[2] - roomiest[0]) + 'px';
        legend.style.maxHeight = Math.max(0, roomiest[3] - roomiest[1]) + 'px';
        return roomiest;
    }

    // length centred on middle, moved the least into [low, high].
    function into(middle, length, low, high) {
        return Math.max(low, Math.min(middle - length / 2, high - length));
    }

    function place() {
        legend.hidden = help === null;
        legend.style.maxHeight = '';
        for (const group of groups) group.style.visibility = '';
        if (help === null) {
            return;
        }
        const box = edges(help);
        const game = edges(document.querySelector('canvas.form'));
        const taken = [Math.min(box[0], game[0]), Math.min(box[1], game[1]),
                       Math.max(box[2], game[2]), Math.max(box[3], game[3])];
        const seen = falvikPixels.shown().map(function (edge, i) {
            return i < 2 ? edge + gap : edge - gap;
        });
        const free = edges(document.getElementById('usable-area'));
        const beside = [Math.max(seen[0], free[0]), Math.max(seen[1], free[1]),
                        Math.min(seen[2], free[2]), Math.min(seen[3], free[3])];
        const side = choose(sides(taken, beside).concat(sides(taken, seen)));
        const x = into((box[0] + box[2]) / 2, legend.offsetWidth, side[0], side[2]);
        const y = into((box[1] + box[3]) / 2, legend.offsetHeight, side[1], side[3]);
        legend.style.transform = 'translate(' + x + 'px, ' + y + 'px)';
        const placed = [x, y, x + legend.offsetWidth, y + legend.offsetHeight];
        for (const group of groups) {
            if (overlap(placed, edges(group))) {
                group.style.visibility = 'hidden';
            }
        }
    }

    document.getElementById('desk').addEventListener('falvik-placed', function (event) {
        if (event.target.classList.contains('message')) {
            help = event.target.hidden ? null : event.target;
            place();
        }
    });
    falvikPixels.watchUsableArea(place);
})();
