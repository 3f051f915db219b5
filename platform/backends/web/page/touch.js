// Touch screens (a coarse pointer): the buttons of #touch are shown, and
// report to the game as controls of their own. The body's class "touch" tells
// the page's style and the game that this is a touch screen; the fingers on
// the game itself go to the game, which recognises their gestures.
'use strict';

(function () {
    if (!matchMedia('(pointer: coarse)').matches) {
        return;
    }
    // Each button reports to the game what happened to it (falvik-button:
    // its number, and 0 pressed, 1 let go on it, 2 let go after sliding off);
    // the game decides what it does, and repeats what repeats while it is
    // held. A second finger on a button already held does nothing.
    const pressed = 0;
    const letGo = 1;
    const slidOff = 2;

    function report(number, change) {
        window.dispatchEvent(new CustomEvent('falvik-button', {
            detail: {number: number, change: change},
        }));
    }

    function wireButton(button) {
        const number = Number(button.dataset.control);
        let held = false;
        button.addEventListener('pointerdown', function (event) {
            event.preventDefault();
            button.setPointerCapture(event.pointerId);
            if (!held) {
                held = true;
                report(number, pressed);
            }
        });
        function liftedOn(event) {
            const box = button.getBoundingClientRect();
            return event.clientX >= box.left && event.clientX < box.right &&
                event.clientY >= box.top && event.clientY < box.bottom;
        }
        function lift(event) {
            if (held) {
                held = false;
                report(number, event.type === 'pointerup' && liftedOn(event) ? letGo : slidOff);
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
