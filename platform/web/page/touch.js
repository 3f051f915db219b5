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
                release = hold(code);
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

    for (const button of document.querySelectorAll('#touch button')) {
        wireButton(button);
    }
    document.getElementById('touch').hidden = false;
    document.body.classList.add('touch');
})();
