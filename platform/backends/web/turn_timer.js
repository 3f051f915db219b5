// The one timer that gives the game its next turn in the browser: the game's
// code returns to the browser between turns, and this calls it back when the
// next of its timers is due (falvik_web_turn). No busy wait: a stopped game
// sets no timer at all.
//
// Browsers hold a setTimeout set from a timer's callback, five deep, to about
// 4 ms, which would slow the fastest level's 1 ms ticks to about 240 a second.
// Short delays go through alarms that keep short delays short, in whole
// milliseconds (a shorter delay runs at once): scheduler.postTask where the
// browser has it, elsewhere (WebKit) a setTimeout set from a message task,
// which the browser does not count as nested. An alarm fires a little after
// the delay, and the delay counts from when it is set: an alarm set after the
// game's tick would add the tick's own time, and the alarm's lateness, to
// every 1 ms interval. So when an alarm gives the game a turn for a short
// delay, the next alarm is set 1 ms ahead at once, before the game runs, and
// the game's next deadline keeps it when nothing sooner is possible; events
// that give the game turns in between leave it alone.

mergeInto(LibraryManager.library, {
    $TurnTimer: {
        // When the game's next turn is due, on performance.now(); null when
        // it needs none before an event. (This object is written out as
        // JSON: no Infinity.)
        due: null,
        // Delays shorter than this go through alarms, longer ones through
        // setTimeout, which is exact enough for them.
        shortDelay: 8,
        // The pending alarm: when it should fire (null: none), and its
        // number; an alarm whose number is not the current one does nothing.
        alarmAt: null,
        alarms: 0,
        timer: null,

        // Gives the game its turn, in a task of its own.
        fire: function () {
            TurnTimer.due = null;
            if (TurnTimer.timer !== null) {
                clearTimeout(TurnTimer.timer);
                TurnTimer.timer = null;
            }
            _falvik_web_turn();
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
            if (TurnTimer.postAlarm === null) {
                TurnTimer.postAlarm = TurnTimer.alarmsOfThisBrowser();
            }
            const alarm = ++TurnTimer.alarms;
            TurnTimer.alarmAt = performance.now() + milliseconds;
            TurnTimer.postAlarm(function () {
                if (alarm === TurnTimer.alarms) {
                    TurnTimer.alarmAt = null;
                    TurnTimer.onAlarm();
                }
            }, milliseconds);
        },

        onAlarm: function () {
            if (TurnTimer.due === null) {
                return; // no turn asked for
            }
            if (performance.now() < TurnTimer.due) {
                TurnTimer.arm();
                return;
            }
            // The next interval counts from now, before the game's tick.
            TurnTimer.setAlarm(1);
            TurnTimer.fire();
        },

        // Makes sure that something gives the game its turn when it is due.
        arm: function () {
            const left = TurnTimer.due - performance.now();
            if (left >= TurnTimer.shortDelay) {
                clearTimeout(TurnTimer.timer);
                TurnTimer.timer = setTimeout(TurnTimer.fire, left);
                return;
            }
            // A new alarm could not fire before a whole millisecond, nor
            // before the deadline; a pending one that fires by then is kept.
            const soonest = performance.now() + Math.max(1, Math.ceil(left));
            if (TurnTimer.alarmAt === null || TurnTimer.alarmAt > soonest) {
                TurnTimer.setAlarm(Math.max(0, Math.ceil(left)));
            }
        },
    },

    // Asks for the game's next turn in the given milliseconds (negative:
    // none), in place of the one asked before.
    falvik_web_turn_in__deps: ['$TurnTimer'],
    falvik_web_turn_in: function (milliseconds) {
        if (TurnTimer.timer !== null) {
            clearTimeout(TurnTimer.timer);
            TurnTimer.timer = null;
        }
        if (milliseconds < 0) {
            TurnTimer.due = null;
            return;
        }
        TurnTimer.due = performance.now() + milliseconds;
        TurnTimer.arm();
    },

    // Ends the program with its exit status, which the page hears (its
    // onExit) as when main returns: from a task of its own, where the
    // runtime's exit, which throws to leave the game's code, is caught.
    falvik_web_end__deps: ['emscripten_force_exit'],
    falvik_web_end: function (status) {
        setTimeout(function () {
            try {
                _emscripten_force_exit(status);
            } catch (thrown) {
                if (!(thrown instanceof ExitStatus)) {
                    throw thrown;
                }
            }
        });
    },
});
