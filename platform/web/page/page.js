// The page around the game: it checks that the browser can run it, hands the
// game the settings of its address, says when the game has ended or could not
// start, and on touch screens offers buttons that send the game's keys.
'use strict';

(function () {
    const notice = document.getElementById('notice');
    function say(text) {
        notice.textContent = text;
        notice.hidden = false;
    }

    if (typeof WebAssembly !== 'object') {
        say('Этому браузеру не хватает WebAssembly: без него игра не запускается.');
        return;
    }

    const query = new URLSearchParams(location.search);
    const errors = [];
    window.Module = {
        preRun: [function () {
            // For replays and measurements: ?seed=N starts the random
            // generator at N, ?timer-statistics counts the timer's ticks.
            if (query.has('seed')) {
                ENV.FALVIK_SEED = query.get('seed');
            }
            if (query.has('timer-statistics')) {
                ENV.FALVIK_TIMER_STATISTICS = '1';
            }
        }],
        print: function (line) {
            console.log(line);
        },
        printErr: function (line) {
            errors.push(line);
            console.error(line);
        },
        // Lines the game wrote on stderr, for the tests and measurements.
        falvikErrors: errors,
        // The WebAssembly that index.html began to fetch, compiled while it
        // downloads; from a server that does not call it application/wasm,
        // once it has arrived.
        instantiateWasm: function (imports, receiveInstance) {
            const download = window.falvikWasm ||
                fetch('falvik.wasm', {credentials: 'same-origin'});
            download.then(function (response) {
                if (!response.ok) {
                    throw new Error('falvik.wasm: HTTP ' + response.status);
                }
                const type = response.headers.get('Content-Type') || '';
                if (type.startsWith('application/wasm')) {
                    return WebAssembly.instantiateStreaming(response, imports);
                }
                return response.arrayBuffer().then(function (bytes) {
                    return WebAssembly.instantiate(bytes, imports);
                });
            }).then(function (result) {
                receiveInstance(result.instance, result.module);
            }, function (error) {
                errors.push(String(error));
                window.Module.onAbort(error);
            });
            return {};
        },
        onExit: function (status) {
            document.getElementById('desk').hidden = true;
            say(status === 0
                ? 'Игра закрыта. Чтобы начать заново, обновите страницу.'
                : 'Игра не смогла работать: ' + errors.join(' '));
        },
        onAbort: function (what) {
            document.getElementById('desk').hidden = true;
            say('Игра остановилась из-за ошибки: ' + (errors.join(' ') || what));
        },
    };

    const script = document.createElement('script');
    script.src = 'falvik.js';
    script.onerror = function () {
        say('Не удалось загрузить игру (falvik.js).');
    };
    document.body.appendChild(script);

    if (matchMedia('(pointer: coarse)').matches) {
        addTouchKeys();
    }

    // The buttons send the same keys as a keyboard: an arrow is pressed while
    // the finger is down and repeats as a held key does; a command acts when
    // the finger is lifted, as its key does on release.
    function addTouchKeys() {
        const keys = [
            ['←', 'ArrowLeft'], ['↑', 'ArrowUp'], ['→', 'ArrowRight'], ['↓', 'ArrowDown'],
            ['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'],
            ['F4', 'F4'], ['F7', 'F7'], ['F8', 'F8'], ['Esc', 'Escape'],
        ];
        const repeatDelay = 400;
        const repeatInterval = 50;
        const panel = document.getElementById('touch');
        for (const [label, code] of keys) {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = label;
            button.dataset.code = code;
            let repeat = null;
            let held = false;
            function send(type, isRepeat) {
                window.dispatchEvent(new KeyboardEvent(type, {
                    key: code, code: code, repeat: isRepeat, bubbles: true, cancelable: true,
                }));
            }
            function release() {
                if (!held) {
                    return;
                }
                held = false;
                clearTimeout(repeat);
                clearInterval(repeat);
                send('keyup', false);
            }
            button.addEventListener('pointerdown', function (event) {
                event.preventDefault();
                button.setPointerCapture(event.pointerId);
                held = true;
                send('keydown', false);
                if (code.startsWith('Arrow')) {
                    repeat = setTimeout(function () {
                        repeat = setInterval(function () { send('keydown', true); }, repeatInterval);
                    }, repeatDelay);
                }
            });
            button.addEventListener('pointerup', release);
            button.addEventListener('pointercancel', release);
            button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
            panel.appendChild(button);
        }
        panel.hidden = false;
        document.body.classList.add('touch');
    }
})();
