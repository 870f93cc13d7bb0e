// Stop signals: how a program that polls its keyboard ends at a safe point.
//
// Once CatchStopSignals() has been called, SIGINT (Ctrl-C), SIGTERM (cron,
// a shutdown) and SIGHUP (the terminal went away) no longer end the process
// where it stands, which could be in the middle of an append to a message
// base. Each only sets a stop flag (async-signal-safe), and from then on the
// real keyboard (TerminalKeyboard) reads ESC at every read, terminal or not,
// so that the program ends as ESC ends it, at the next place where it reads
// a key. Interrupted system calls are restarted, and a wait for a child
// command goes on until the child ends.
//
// A second signal of the same kind while a stop is pending ends the process
// at once (the terminal given back first), so that a run that is stuck
// somewhere without reading a key can still be killed. A signal that was
// ignored when the program started (nohup, a background job) stays ignored.
// SIGQUIT always ends the process at once.
//
// Without CatchStopSignals() (the converters, which read no keys) the
// signals end the process at once, after the terminal is given back.
#pragma once

namespace platform {

void CatchStopSignals();

// True once a stop signal has arrived.
bool StopRequested();

}  // namespace platform
