// Touch screens (a coarse pointer): the game itself takes taps and swipes,
// and the buttons of #touch carry the rest. Both send the game's keys as a
// keyboard does, so the game sees one kind of input.
'use strict';

(function () {
    if (!matchMedia('(pointer: coarse)').matches) {
        return;
    }
    // A held key repeats as a keyboard's does.
    const repeatDelay = 400;
    const repeatInterval = 50;

    function send(type, code, isRepeat) {
        window.dispatchEvent(new KeyboardEvent(type, {
            key: code, code: code, repeat: isRepeat, bubbles: true, cancelable: true,
        }));
    }

    function press(code) {
        send('keydown', code, false);
        send('keyup', code, false);
    }

    // Holds a key down, repeating after delay; returns what releases it.
    function hold(code, delay) {
        let repeat = null;
        send('keydown', code, false);
        repeat = setTimeout(function () {
            repeat = setInterval(function () { send('keydown', code, true); }, repeatInterval);
        }, delay);
        return function () {
            clearTimeout(repeat);
            clearInterval(repeat);
            send('keyup', code, false);
        };
    }

    // An arrow is held while the finger is down; a command acts when the
    // finger is lifted, as its key does on release.
    function wireButton(button) {
        const code = button.dataset.key;
        let release = null;
        button.addEventListener('pointerdown', function (event) {
            event.preventDefault();
            button.setPointerCapture(event.pointerId);
            if (release !== null) {
                return;
            }
            if (code.startsWith('Arrow')) {
                release = hold(code, repeatDelay);
            } else {
                send('keydown', code, false);
                release = function () { send('keyup', code, false); };
            }
        });
        function lift() {
            if (release !== null) {
                release();
                release = null;
            }
        }
        button.addEventListener('pointerup', lift);
        button.addEventListener('pointercancel', lift);
        button.addEventListener('lostpointercapture', lift);
    }

    // On the game: a tap turns the figure; a swipe across moves it a column
    // for each cell's width the finger travels (a short flick one column);
    // a swipe down holds the down arrow until the finger is lifted.
    function followGestures(desk) {
        const slop = 8; // CSS pixels a finger may wander in a tap
        let gesture = null;

        desk.addEventListener('pointerdown', function (event) {
            if (event.pointerType !== 'touch' || !event.target.matches('canvas.form')
                || gesture !== null) {
                return;
            }
            event.preventDefault(); // no mouse events follow: the title strip is not dragged
            event.target.setPointerCapture(event.pointerId);
            // The game's window is 17 of its cells wide (204 pixels at size 1,
            // cells of 12), its thin frame aside, at every size: the cell's
            // width on the page follows from the canvas's, within a pixel or two.
            gesture = {
                pointer: event.pointerId,
                x: event.clientX,
                y: event.clientY,
                cell: event.target.getBoundingClientRect().width / 17,
                axis: null,
                columns: 0,
                release: null,
            };
        });

        desk.addEventListener('pointermove', function (event) {
            if (gesture === null || event.pointerId !== gesture.pointer) {
                return;
            }
            const dx = event.clientX - gesture.x;
            const dy = event.clientY - gesture.y;
            if (gesture.axis === null && Math.hypot(dx, dy) >= slop) {
                gesture.axis = Math.abs(dx) >= Math.abs(dy) ? 'across' : dy > 0 ? 'down' : 'up';
            }
            if (gesture.axis === 'across') {
                const columns = Math.trunc(dx / gesture.cell);
                for (; gesture.columns < columns; ++gesture.columns) press('ArrowRight');
                for (; gesture.columns > columns; --gesture.columns) press('ArrowLeft');
            } else if (gesture.axis === 'down' && gesture.release === null) {
                gesture.release = hold('ArrowDown', repeatInterval);
            }
        });

        function end(event, lifted) {
            if (gesture === null || event.pointerId !== gesture.pointer) {
                return;
            }
            if (gesture.release !== null) {
                gesture.release();
            } else if (lifted && gesture.axis === null) {
                press('ArrowUp');
            } else if (lifted && gesture.axis === 'across' && gesture.columns === 0) {
                press(event.clientX < gesture.x ? 'ArrowLeft' : 'ArrowRight');
            }
            gesture = null;
        }
        desk.addEventListener('pointerup', function (event) { end(event, true); });
        desk.addEventListener('pointercancel', function (event) { end(event, false); });
        desk.addEventListener('lostpointercapture', function (event) { end(event, false); });
    }

    for (const button of document.querySelectorAll('#touch button')) {
        wireButton(button);
    }
    followGestures(document.getElementById('desk'));
    document.getElementById('touch').hidden = false;
    document.body.classList.add('touch');
})();
