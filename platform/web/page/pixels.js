// The page's pixels and the game's. One game pixel is a whole number of the
// screen's pixels, k = the largest whole number not above devicePixelRatio,
// at least 1: never a fraction, which would repeat some rows and columns
// and not others. Every conversion between the page's CSS pixels and the
// game's is here: the canvases' size and place (page.css scales their game
// pixels by --game-scale), the area the game may use, and the pointer.
'use strict';

window.falvikPixels = (function () {
    let cssPerGamePixel = 1;

    // Follows the ratio as it changes: the browser's zoom, or the window
    // moved to a screen of another density.
    function follow() {
        const ratio = window.devicePixelRatio || 1;
        cssPerGamePixel = Math.max(1, Math.floor(ratio)) / ratio;
        document.documentElement.style.setProperty('--game-scale', cssPerGamePixel);
        matchMedia('(resolution: ' + ratio + 'dppx)')
            .addEventListener('change', follow, {once: true});
    }
    follow();

    // CSS pixels in game pixels, rounded by round unless they are whole but
    // for the error of the division.
    function inGamePixels(css, round) {
        const exact = css / cssPerGamePixel;
        const near = Math.round(exact);
        return Math.abs(exact - near) < 1e-3 ? near : round(exact);
    }

    return {
        // The area the game's windows may use, whole game pixels inside
        // #area: [left, top, right, bottom] from the page's top-left corner.
        area: function () {
            const box = document.getElementById('area').getBoundingClientRect();
            return [inGamePixels(box.left, Math.ceil), inGamePixels(box.top, Math.ceil),
                    inGamePixels(box.right, Math.floor), inGamePixels(box.bottom, Math.floor)];
        },
        // A point of the page, in CSS pixels from its top-left corner, in
        // game pixels.
        point: function (css) {
            return inGamePixels(css, Math.floor);
        },
    };
})();
