// Touch screens (a coarse pointer): the buttons of #touch are shown, and
// send the game's keys as a keyboard does. The body's class "touch" tells
// the page's style and the game that this is a touch screen; the fingers on
// the game itself go to the game, which recognises their gestures.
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

    // Holds a key down, repeating after a delay; returns what releases it.
    function hold(code) {
        let repeat = null;
        send('keydown', code, false);
        repeat = setTimeout(function () {
            repeat = setInterval(function () { send('keydown', code, true); }, repeatInterval);
        }, repeatDelay);
        return function () {
            clearTimeout(repeat);
            clearInterval(repeat);
            send('keyup', code, false);
        };
    }

    // An arrow acts as soon as the finger is down, and is held while it stays.
    // A command acts when the finger is lifted on its button, as a key acts
    // on release; a finger slid off before lifting has changed its mind, and
    // the command does nothing.
    function wireButton(button) {
        const code = button.dataset.key;
        const isArrow = code.startsWith('Arrow');
        let pressed = false;
        let release = null; // an arrow's hold
        button.addEventListener('pointerdown', function (event) {
            event.preventDefault();
            button.setPointerCapture(event.pointerId);
            if (pressed) {
                return;
            }
            pressed = true;
            if (isArrow) {
                release = hold(code);
            }
        });
        function liftedOn(event) {
            const box = button.getBoundingClientRect();
            return event.clientX >= box.left && event.clientX < box.right &&
                event.clientY >= box.top && event.clientY < box.bottom;
        }
        function lift(event) {
            if (!pressed) {
                return;
            }
            pressed = false;
            if (isArrow) {
                release();
                release = null;
            } else if (event.type === 'pointerup' && liftedOn(event)) {
                send('keydown', code, false);
                send('keyup', code, false);
            }
        }
        button.addEventListener('pointerup', lift);
        button.addEventListener('pointercancel', lift);
        button.addEventListener('lostpointercapture', lift);
    }

    for (const button of document.querySelectorAll('#touch button')) {
        wireButton(button);
    }
    document.getElementById('touch').hidden = false;
    document.body.classList.add('touch');
})();
