// Help for fingers: the game's help speaks of keys, so on a touch screen,
// while it is open, a short legend of the gestures and the buttons lies
// beside its box: below it, above it, right or left of it, on the first side
// with room, whole on the part of the page the browser shows. The game
// tells the page whenever it places, shows or takes away a window (the event
// "falvik-placed" from its canvas).
'use strict';

(function () {
    if (!document.body.classList.contains('touch')) {
        return;
    }
    const legend = document.getElementById('legend');
    const gap = 6; // CSS pixels between the box, the legend and the edges
    let help = null; // the help's canvas while it is shown

    // The part of the page the browser shows (a pinch shows less), in the
    // CSS pixels that fixed boxes are placed in: [left, top, right, bottom].
    function shown() {
        const seen = window.visualViewport;
        return seen ? [seen.offsetLeft, seen.offsetTop,
                       seen.offsetLeft + seen.width, seen.offsetTop + seen.height]
                    : [0, 0, innerWidth, innerHeight];
    }

    // length centred on middle, moved the least into [low, high].
    function into(middle, length, low, high) {
        return Math.max(low, Math.min(middle - length / 2, high - length));
    }

    function place() {
        legend.hidden = help === null;
        if (help === null) {
            return;
        }
        const box = help.getBoundingClientRect();
        const [left, top, right, bottom] = shown().map(function (edge, i) {
            return i < 2 ? edge + gap : edge - gap;
        });
        const sides = [
            [left, box.bottom + gap, right, bottom],
            [left, top, right, box.top - gap],
            [box.right + gap, top, right, bottom],
            [left, top, box.left - gap, bottom],
        ];
        // Whether the legend, no wider than a side, fits it whole.
        function fits(side) {
            legend.style.maxWidth = Math.max(0, side[2] - side[0]) + 'px';
            return legend.scrollWidth <= legend.clientWidth &&
                legend.offsetWidth <= side[2] - side[0] &&
                legend.offsetHeight <= side[3] - side[1];
        }
        const roomy = sides.find(fits) || sides[0];
        fits(roomy);
        const x = into((box.left + box.right) / 2, legend.offsetWidth, roomy[0], roomy[2]);
        const y = into((box.top + box.bottom) / 2, legend.offsetHeight, roomy[1], roomy[3]);
        legend.style.transform = 'translate(' + x + 'px, ' + y + 'px)';
    }

    document.getElementById('desk').addEventListener('falvik-placed', function (event) {
        if (event.target.classList.contains('message')) {
            help = event.target.hidden ? null : event.target;
            place();
        }
    });
    falvikPixels.watchUsableArea(place);
})();
