// Where the touch controls go (the body's data-controls, page.css) and how
// large they are (--button): below the game on a screen standing, beside it
// on one lying, in the first arrangement that leaves the game its smallest
// size, 204 x 282 game pixels, with every label inside its button. Where no
// arrangement does with buttons of 52 CSS pixels, the buttons shrink, down
// to 36, before the game goes below that size; where even that leaves it
// less, it gets the most any arrangement leaves it. Laid out before the game
// reads its area, and again whenever the page's size or ratio changes (the
// game reads the area after its watchers have run).
'use strict';

(function () {
    if (!document.body.classList.contains('touch')) {
        return;
    }
    const body = document.body;
    const area = document.getElementById('usable-area');
    const buttons = [...document.querySelectorAll('#touch button')];
    const commands = document.getElementById('commands');
    const largest = 52; // CSS pixels: a thumb's comfortable button
    const smallest = 36; // the least a thumb still hits surely
    const step = 2;
    const labelFloor = 8; // CSS pixels: the smallest label shrunk to fit
    // In the order they are preferred (page.css draws each).
    const standing = ['below', 'stacked', 'compact'];
    const lying = ['sides', 'column', 'shelf'];

    // The game's largest factor up to 1 in the area the controls leave, as
    // they are laid out now; -1 where a control is not whole on the page or
    // smaller than the floor.
    function gameFactor() {
        const page = document.documentElement;
        for (const button of buttons) {
            const box = button.getBoundingClientRect();
            if (box.left < 0 || box.top < 0 || box.right > page.clientWidth + 0.01 ||
                box.bottom > page.clientHeight + 0.01 ||
                box.width < smallest - 0.01 || box.height < smallest - 0.01) {
                return -1;
            }
        }
        const box = area.getBoundingClientRect();
        return Math.min(1, falvikPixels.point(box.width) / 204,
                        falvikPixels.point(box.height) / 282);
    }

    function labelsInside() {
        return buttons.every(function (button) {
            return button.scrollWidth <= button.clientWidth &&
                button.scrollHeight <= button.clientHeight;
        });
    }

    function trial(arrangement, button) {
        body.dataset.controls = arrangement;
        body.style.setProperty('--button', button + 'px');
        return {arrangement: arrangement, button: button, game: gameFactor(),
                labels: labelsInside()};
    }

    // The largest buttons, in the first arrangement, that leave the game
    // the factor it can have at most, with the labels inside where any
    // does so.
    function choose(order) {
        const due = Math.max.apply(null, order.map(function (arrangement) {
            return trial(arrangement, smallest).game;
        }));
        if (due < 0) {
            return null; // a page smaller than any arrangement
        }
        let fallback = null;
        for (let button = largest; button >= smallest; button -= step) {
            for (const arrangement of order) {
                const result = trial(arrangement, button);
                if (result.game >= due - 1e-9) {
                    if (result.labels) {
                        return result;
                    }
                    fallback = fallback || result;
                }
            }
        }
        return fallback;
    }

    // A label whose word does not fit its button (a large text setting, a
    // narrow button) is made smaller; «Новая игра» takes two lines first.
    function fitLabels() {
        let size = parseFloat(getComputedStyle(buttons[buttons.length - 1]).fontSize);
        while (!labelsInside() && size > labelFloor) {
            size -= 0.5;
            commands.style.setProperty('--label', size + 'px');
        }
    }

    let laidOut = '';
    function layOut() {
        const page = document.documentElement;
        const key = [page.clientWidth, page.clientHeight, window.devicePixelRatio].join();
        if (key === laidOut) {
            return;
        }
        laidOut = key;
        commands.style.removeProperty('--label');
        const order = page.clientWidth > page.clientHeight ? lying : standing;
        // Most screens: the first arrangement at full size does.
        const first = trial(order[0], largest);
        if (first.game < 1 || !first.labels) {
            const chosen = choose(order) || {arrangement: order[order.length - 1], button: smallest};
            trial(chosen.arrangement, chosen.button);
        }
        fitLabels();
    }

    layOut();
    falvikPixels.watchUsableArea(layOut);
})();
