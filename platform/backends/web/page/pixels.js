// The page's pixels and the game's. One game pixel is a whole number of the
// screen's pixels, k = the largest whole number not above devicePixelRatio,
// at least 1: never a fraction, which would repeat some rows and columns
// and not others; only a window the game shrinks to show it whole, where
// even its smallest size does not fit, has smaller ones (its --shrink,
// page.css). Every conversion between the page's CSS pixels and the game's
// is here: the canvases' size and place (page.css scales their game pixels
// by --game-scale), the area the game may use and its changes, and the
// pointer.
'use strict';

window.falvikPixels = (function () {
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
        cssPerGamePixel = Math.max(1, Math.floor(ratio)) / ratio;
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

    // CSS pixels in game pixels, rounded by round unless they are whole but
    // for the error of the division.
    function inGamePixels(css, round) {
        const exact = css / cssPerGamePixel;
        const near = Math.round(exact);
        return Math.abs(exact - near) < 1e-3 ? near : round(exact);
    }

    return {
        // The area the game's windows may use, whole game pixels inside
        // #usable-area and the part of the page the browser shows:
        // [left, top, right, bottom] from the page's top-left corner.
        usableArea: function () {
            const box = document.getElementById('usable-area').getBoundingClientRect();
            let [left, top, right, bottom] = [box.left, box.top, box.right, box.bottom];
            const seen = window.visualViewport;
            if (seen) {
                left = Math.max(left, seen.offsetLeft);
                top = Math.max(top, seen.offsetTop);
                right = Math.max(left, Math.min(right, seen.offsetLeft + seen.width));
                bottom = Math.max(top, Math.min(bottom, seen.offsetTop + seen.height));
            }
            return [inGamePixels(left, Math.ceil), inGamePixels(top, Math.ceil),
                    inGamePixels(right, Math.floor), inGamePixels(bottom, Math.floor)];
        },
        // Calls watcher whenever the area may have changed; returns what
        // stops it.
        watchUsableArea: function (watcher) {
            watchers.add(watcher);
            return function () { watchers.delete(watcher); };
        },
        // A point of the page, in CSS pixels from its top-left corner, in
        // game pixels.
        point: function (css) {
            return inGamePixels(css, Math.floor);
        },
    };
})();
