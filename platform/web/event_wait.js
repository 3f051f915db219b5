// The message loop's sleep in the browser: the game's loop is suspended
// (Asyncify) until an event arrives or the next timer deadline passes, and the
// browser runs meanwhile. No busy wait: a stopped game sleeps without limit.
//
// Browsers hold nested setTimeout calls to about 4 ms, which would slow the
// fastest level's 1 ms ticks to about 240 a second; scheduler.postTask keeps
// short delays short, so short sleeps go through it where the browser has it.

mergeInto(LibraryManager.library, {
    $EventWait: {
        watchingMain: false,
        wakeUp: null,
        timer: null,
        cancel: null,

        // Resumes the sleeping loop, after the current browser task: the
        // event handler that asks for it is itself running in the game's code.
        wake: function () {
            const wakeUp = EventWait.wakeUp;
            if (wakeUp === null) {
                return;
            }
            EventWait.wakeUp = null;
            if (EventWait.cancel !== null) {
                EventWait.cancel();
                EventWait.cancel = null;
            }
            queueMicrotask(wakeUp);
        },

        // Calls EventWait.wake after milliseconds; returns how to cancel it.
        after: function (milliseconds) {
            if (milliseconds < 8 && typeof scheduler === 'object' &&
                typeof scheduler.postTask === 'function') {
                const controller = new TaskController();
                scheduler.postTask(EventWait.wake, {
                    delay: milliseconds, signal: controller.signal,
                }).catch(function () {}); // an aborted task rejects
                return function () { controller.abort(); };
            }
            const timer = setTimeout(EventWait.wake, milliseconds);
            return function () { clearTimeout(timer); };
        },
    },

    // Sleeps until falvik_web_wake or the timeout in milliseconds (negative:
    // no timeout).
    falvik_web_wait__deps: ['$EventWait'],
    falvik_web_wait: function (milliseconds) {
        if (!EventWait.watchingMain) {
            // Emscripten ends the program when main returns; once main has
            // slept, it returns at the end of a resumed sleep instead, and
            // the program is ended here, so the page learns of it.
            EventWait.watchingMain = true;
            Asyncify.whenDone().then(function (status) {
                try {
                    exit(status);
                } catch (thrown) {
                    if (!(thrown instanceof ExitStatus)) {
                        throw thrown;
                    }
                }
            }, function (error) {
                abort(error);
            });
        }
        return Asyncify.handleSleep(function (wakeUp) {
            EventWait.wakeUp = wakeUp;
            if (milliseconds >= 0) {
                EventWait.cancel = EventWait.after(milliseconds);
            }
        });
    },

    // Ends the current sleep: an event has been queued.
    falvik_web_wake__deps: ['$EventWait'],
    falvik_web_wake: function () {
        EventWait.wake();
    },
});
