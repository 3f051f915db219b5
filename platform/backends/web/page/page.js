// The page around the game: it checks that the browser can run it and that
// the game's files belong together, hands the game the settings of its
// address, says when the game has ended or could not start, offers to play
// again after the game was closed, and keeps the page's files for playing
// without a network (sw.js).
'use strict';

(function () {
    const notice = document.getElementById('notice');
    const again = document.getElementById('again');
    const desk = document.getElementById('desk');
    // A notice means the game is closed or cannot start: its controls go too,
    // since they no longer act.
    function say(text) {
        notice.textContent = text;
        notice.hidden = false;
        document.body.classList.add('closed');
    }

    // No menu of the browser's over the game ("Save image as…").
    document.addEventListener('contextmenu', function (event) { event.preventDefault(); });

    if (typeof WebAssembly !== 'object') {
        say('Этому браузеру не хватает WebAssembly: без него игра не запускается.');
        return;
    }

    // A file of the game's that cannot be loaded, compiled or started is named
    // in one line; the details go to the console. The error goes on, so that
    // nothing waiting on the file goes on.
    function fail(text) {
        return function (error) {
            console.error(error);
            say(text);
            throw error;
        };
    }

    // The game's WebAssembly, fetched and compiled once: a game played again
    // after Esc starts from it without loading anything.
    let compiled = null;
    function compile() {
        if (compiled !== null) {
            return compiled;
        }
        const unloaded = fail('Не удалось загрузить игру (falvik.wasm).');
        // index.html began the download before the style sheet could hold
        // scripts back; the fetch here is for a page opened without it.
        const download = window.falvikWasm || fetch('falvik.wasm', {credentials: 'same-origin'});
        compiled = download.catch(unloaded).then(function (response) {
            if (!response.ok) {
                unloaded(new Error('falvik.wasm: HTTP ' + response.status));
            }
            // A host that names the file's type wrongly defeats compiling
            // while it downloads, not compiling.
            const copy = response.clone();
            return WebAssembly.compileStreaming(response).catch(function () {
                return copy.arrayBuffer().then(WebAssembly.compile);
            }).catch(fail('Игра не запускается: файл falvik.wasm повреждён.'));
        });
        compiled.catch(function () {}); // reported above
        return compiled;
    }

    // A partial upload, or a stale cache in front of the host, can pair
    // falvik.js with a falvik.wasm of another build, whose imports it does
    // not provide: both carry their build's identity (cmake/stamp_build.py).
    function checkBuild(wasm, script) {
        const stamps = WebAssembly.Module.customSections(wasm, 'falvik-build');
        const build = stamps.length === 1 ? new TextDecoder().decode(stamps[0]) : 'none';
        if (build !== script) {
            fail('Игра не запускается: falvik.js и falvik.wasm от разных версий.')(
                new Error('falvik.wasm is of build ' + build + ', falvik.js of ' + script));
        }
    }

    const query = new URLSearchParams(location.search);
    const later = [];

    function start() {
        const errors = [];
        const module = {
            preRun: [function (module) {
                // For replays and measurements: ?seed=N starts the random
                // generator at N, ?timer-statistics counts the timer's ticks.
                if (query.has('seed')) {
                    module.ENV.FALVIK_SEED = query.get('seed');
                }
                if (query.has('timer-statistics')) {
                    module.ENV.FALVIK_TIMER_STATISTICS = '1';
                }
            }],
            instantiateWasm: function (imports, receive) {
                compile().then(function (wasm) {
                    checkBuild(wasm, module.falvikBuild);
                    return WebAssembly.instantiate(wasm, imports)
                        .catch(fail('Игра не запускается: не удалось запустить falvik.wasm.'));
                }).then(receive, function () {}); // said above
                return {}; // the exports arrive through receive
            },
            print: function (line) {
                console.log(line);
            },
            printErr: function (line) {
                errors.push(line);
                console.error(line);
            },
            // Lines the game wrote on stderr, for the tests and measurements.
            falvikErrors: errors,
            // What the first frame does not wait for, done once it is shown.
            falvikLater: later,
            onExit: function (status) {
                desk.hidden = true;
                if (status === 0) {
                    say('Игра закрыта.');
                    again.hidden = false;
                    again.focus(); // Enter or Space plays again
                } else {
                    say('Игра не смогла работать: ' + errors.join(' '));
                }
            },
            onAbort: function (what) {
                desk.hidden = true;
                say('Игра остановилась из-за ошибки: ' + (errors.join(' ') || what));
            },
        };
        window.Module = module;
        createFalvik(module);
    }

    again.addEventListener('click', function () {
        again.hidden = true;
        notice.hidden = true;
        document.body.classList.remove('closed');
        desk.hidden = false;
        start();
    });

    compile();
    const script = document.createElement('script');
    script.src = 'falvik.js';
    script.onload = function () {
        // A file cut short does not parse, and defines nothing; the browser
        // has put its error in the console.
        if (typeof createFalvik !== 'function') {
            console.error('falvik.js defines no createFalvik');
            say('Игра не запускается: файл falvik.js повреждён.');
            return;
        }
        start();
    };
    script.onerror = function () {
        say('Не удалось загрузить игру (falvik.js).');
    };
    document.body.appendChild(script);

    // Served from HTTPS or this machine, the page keeps its files for
    // playing without a network; elsewhere it plays as it is. The worker
    // fetches them all again: not before the first frame, which would wait.
    if ('serviceWorker' in navigator) {
        later.push(function () {
            navigator.serviceWorker.register('sw.js').catch(function (error) {
                console.warn('The page cannot be kept for playing offline:', error);
            });
        });
    }
})();
