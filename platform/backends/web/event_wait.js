// The message loop's sleep in the browser: the game's loop is suspended
// (Asyncify) until an event arrives or the next timer deadline passes, and the
// browser runs meanwhile. No busy wait: a stopped game sleeps without limit.
//
// Browsers hold a setTimeout set from a timer's callback, five deep, to about
// 4 ms, which would slow the fastest level's 1 ms ticks to about 240 a second.
// Short sleeps go through alarms that keep short delays short, in whole
// milliseconds (a shorter delay runs at once): scheduler.postTask where the
// browser has it, elsewhere (WebKit) a setTimeout set from a message task,
// which the browser does not count as nested. An alarm fires a
// little after the delay, and the delay counts from when it is set: an alarm
// set after the game's tick would add the tick's own time, and the alarm's
// lateness, to every 1 ms interval. So when an alarm wakes the game for a
// short sleep, the next alarm is set 1 ms ahead at once, before the game runs,
// and the game's next sleep keeps it when nothing sooner is possible; keys
// that wake the game in between leave it alone.

mergeInto(LibraryManager.library, {
    $EventWait: {
        watchingMain: false,
        // The sleeping game's resumption; null while the game runs.
        wakeUp: null,
        // When the sleeping game's timer is due, on performance.now(); null
        // when it sleeps until an event. (This object is written out as JSON:
        // no Infinity.)
        due: null,
        // Sleeps shorter than this go through alarms, longer ones through
        // setTimeout, which is exact enough for them.
        shortSleep: 8,
        // The pending alarm: when it should fire (null: none), and its
        // number; an alarm whose number is not the current one does nothing.
        alarmAt: null,
        alarms: 0,
        timer: null,

        // Resumes the sleeping game after the current browser task: the
        // event handler that asks for it may itself be running in the game's
        // code.
        wake: function () {
            const wakeUp = EventWait.wakeUp;
            if (wakeUp === null) {
                return;
            }
            EventWait.wakeUp = null;
            EventWait.due = null;
            if (EventWait.timer !== null) {
                clearTimeout(EventWait.timer);
                EventWait.timer = null;
            }
            queueMicrotask(wakeUp);
        },

        // Runs a function after a delay in whole milliseconds; made at the
        // first alarm, from what the browser has.
        postAlarm: null,

        alarmsOfThisBrowser: function () {
            if (typeof scheduler === 'object' && typeof scheduler.postTask === 'function') {
                return function (run, milliseconds) {
                    scheduler.postTask(run, {delay: milliseconds});
                };
            }
            const channel = new MessageChannel();
            const waiting = [];
            channel.port1.onmessage = function () {
                const [run, milliseconds] = waiting.shift();
                setTimeout(run, milliseconds);
            };
            return function (run, milliseconds) {
                waiting.push([run, milliseconds]);
                channel.port2.postMessage(null);
            };
        },

        setAlarm: function (milliseconds) {
            if (EventWait.postAlarm === null) {
                EventWait.postAlarm = EventWait.alarmsOfThisBrowser();
            }
            const alarm = ++EventWait.alarms;
            EventWait.alarmAt = performance.now() + milliseconds;
            EventWait.postAlarm(function () {
                if (alarm === EventWait.alarms) {
                    EventWait.alarmAt = null;
                    EventWait.onAlarm();
                }
            }, milliseconds);
        },

        onAlarm: function () {
            if (EventWait.wakeUp === null || EventWait.due === null) {
                return; // running, or sleeping until an event
            }
            if (performance.now() < EventWait.due) {
                EventWait.arm();
                return;
            }
            EventWait.wake();
            // The game runs its tick once this task ends; the next interval
            // counts from now.
            EventWait.setAlarm(1);
        },

        // Makes sure that something wakes the sleeping game when it is due.
        arm: function () {
            if (EventWait.due === null) {
                return; // until an event
            }
            const left = EventWait.due - performance.now();
            if (left <= 0) {
                EventWait.wake();
                return;
            }
            if (left >= EventWait.shortSleep) {
                clearTimeout(EventWait.timer);
                EventWait.timer = setTimeout(EventWait.wake, left);
                return;
            }
            // A new alarm could not fire before a whole millisecond, nor
            // before the deadline; a pending one that fires by then is kept.
            const soonest = performance.now() + Math.max(1, Math.ceil(left));
            if (EventWait.alarmAt === null || EventWait.alarmAt > soonest) {
                EventWait.setAlarm(Math.ceil(left));
            }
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
                EventWait.due = performance.now() + milliseconds;
                EventWait.arm();
            }
        });
    },

    // Ends the current sleep: an event has been queued.
    falvik_web_wake__deps: ['$EventWait'],
    falvik_web_wake: function () {
        EventWait.wake();
    },
});
