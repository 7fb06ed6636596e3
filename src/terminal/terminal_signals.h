#pragma once
// Signals while the game holds the terminal. An ending signal (any whose default action ends the
// process: termination, hang-up, a crash, a broken pipe, a timer, a real-time signal, the two the
// C library keeps below those where the kernel lets them be caught) puts the terminal back at
// once, with async-signal-safe calls only, and then takes its earlier course; an interrupt, a
// resize, a stop or a continue becomes an event the host serves at its next look at the terminal.

#include <termios.h>

#include <string_view>

namespace semator::terminal_signals {

struct Events {
    bool interrupt = false;  // SIGINT from outside: the break key
    bool resize = false;
    bool suspend = false;  // the stop key
    bool resumed = false;  // continued after a stop
};

// Starts catching the signals that are not ignored. An ending signal writes the reset bytes to
// screenFd, never waiting for the terminal to take them, and sets modes on keyboardFd;
// screenFlags are the file status flags screenFd is left with.
void Install(int screenFd, int screenFlags, int keyboardFd, const termios& modes);
// The bytes that put the terminal's screen back (a basic ANSI reset until they are known).
void SetReset(std::string_view reset);
// Every signal back to what it did before Install.
void Uninstall();
// Readable while events wait.
int WakeFd();
// The events since the last call.
Events TakeEvents();
// Stops the process as the stop key would; returns once it is continued.
void StopSelf();
// The put-back of an ending signal, for ways out the host does not see (exit, a crash).
void RestoreNow();

}  // namespace semator::terminal_signals
