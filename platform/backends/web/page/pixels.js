// The page's pixels and the game's. With a fine pointer the page is a
// desktop whose scale is devicePixelRatio: one game pixel is one screen
// pixel, and the game draws itself at the size the scale gives it (1.5 at
// 150 %). On a touch screen (a coarse pointer) one game pixel is a whole
// number of the screen's pixels, k = the largest whole number not above
// devicePixelRatio, at least 1, and the game takes the largest size that
// fits. Never a fraction, which would repeat some rows and columns and not
// others; only a window the game shrinks to show it whole, where even its
// smallest size does not fit, has smaller ones (its --shrink, page.css).
// Every conversion between the page's CSS pixels and the game's is here: the
// canvases' size and place (page.css scales their game pixels by
// --game-scale), the area the game may use and its changes, the pointer, and
// the scale.
'use strict';

window.falvikPixels = (function () {
    const touchScreen = matchMedia('(pointer: coarse)').matches;
    let cssPerGamePixel = 1;
    let followed = 0; // the ratio cssPerGamePixel is for
    const watchers = new Set();

    // Follows the ratio as it changes: the browser's zoom, or the window
    // moved to a screen of another density.
    function follow() {
        const ratio = window.devicePixelRatio || 1;
        if (ratio === followed) {
            return;
        }
        followed = ratio;
        cssPerGamePixel = (touchScreen ? Math.max(1, Math.floor(ratio)) : 1) / ratio;
        document.documentElement.style.setProperty('--game-scale', cssPerGamePixel);
        matchMedia('(resolution: ' + ratio + 'dppx)')
            .addEventListener('change', areaChanged, {once: true});
    }
    follow();

    // The area in game pixels changes with the ratio too; whichever the
    // browser reports first, the ratio is followed before the area is read.
    function areaChanged() {
        follow();
        for (const watcher of watchers) watcher();
    }
    // The page's size (the window, the phone turned) and the part of it the
    // browser shows (its bars, an on-screen keyboard, a pinch). Chromium
    // reports the first as the second too; not every engine need, and a
    // change reported twice moves nothing more.
    addEventListener('resize', areaChanged);
    if (window.visualViewport) {
        visualViewport.addEventListener('resize', areaChanged);
        visualViewport.addEventListener('scroll', areaChanged);
    }

    // The part of the page the browser shows (a pinch shows less), in CSS
    // pixels from the page's top-left corner: [left, top, right, bottom].
    function shown() {
        const seen = window.visualViewport;
        return seen ? [seen.offsetLeft, seen.offsetTop,
                       seen.offsetLeft + seen.width, seen.offsetTop + seen.height]
                    : [0, 0, innerWidth, innerHeight];
    }

    // The least factor a message is shrunk by: its letters, 9 points (12
    // game pixels), at least 9 CSS pixels high where they are at all.
    function readable() {
        return Math.min(1, 9 / (12 * cssPerGamePixel));
    }

    // CSS pixels in game pixels, rounded by round unless they are whole but
    // for the error of the division.
    function inGamePixels(css, round) {
        const exact = css / cssPerGamePixel;
        const near = Math.round(exact);
        return Math.abs(exact - near) < 1e-3 ? near : round(exact);
    }

    return {
        // The area a window may use (its canvas's id), in whole game pixels
        // from the page's top-left corner: [left, top, right, bottom]. The
        // part of #usable-area the browser shows; for a message (the help),
        // all the browser shows, over the touch controls (which do nothing
        // while it is open), where beside them it would be shrunk below
        // readable letters (of 12 game pixels, see readable).
        usableArea: function (canvasId) {
            const all = shown();
            const box = document.getElementById('usable-area').getBoundingClientRect();
            let area = [Math.max(box.left, all[0]), Math.max(box.top, all[1])];
            area.push(Math.max(area[0], Math.min(box.right, all[2])),
                      Math.max(area[1], Math.min(box.bottom, all[3])));
            const canvas = canvasId && document.getElementById(canvasId);
            if (canvas && canvas.classList.contains('message')) {
                const fits = Math.min((area[2] - area[0]) / canvas.width,
                                      (area[3] - area[1]) / canvas.height) / cssPerGamePixel;
                if (fits < readable()) {
                    area = all;
                }
            }
            return [inGamePixels(area[0], Math.ceil), inGamePixels(area[1], Math.ceil),
                    inGamePixels(area[2], Math.floor), inGamePixels(area[3], Math.floor)];
        },
        // Calls watcher whenever the area may have changed; returns what
        // stops it.
        watchUsableArea: function (watcher) {
            watchers.add(watcher);
            return function () { watchers.delete(watcher); };
        },
        // The part of the page the browser shows, in CSS pixels.
        shown: shown,
        // A point of the page, in CSS pixels from its top-left corner, in
        // game pixels.
        point: function (css) {
            return inGamePixels(css, Math.floor);
        },
        // The desktop's scale: the ratio a game pixel is drawn for, 1 on a
        // touch screen.
        scale: function () {
            follow();
            return touchScreen ? 1 : followed;
        },
    };
})();
