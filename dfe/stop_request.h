#pragma once

#include "dfe/error.h"

namespace dfe {

// A request to stop that came as a signal (SIGTERM from the window's "Cancelar" or from the
// system's service manager, SIGINT from Ctrl-C): the run finishes the document in hand, saves
// its state and ends, rather than dying between an answer and its record.

// From now on SIGTERM and SIGINT are noted rather than fatal (a program that must end the
// process at once sends SIGKILL, as the window does five seconds later). Interrupted system
// calls are not restarted, so that a wait sees the request.
void ListenForStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();
// Notes a request to stop as if signal had come (for the tests), or forgets it with 0.
void SetStopSignal(int signal);

// The run ended on a request to stop.
class Stopped : public Error {
public:
    explicit Stopped(int signal);
    int signal() const { return signal_; }

private:
    int signal_;
};

// Throws Stopped when a stop was requested.
void ThrowIfStopRequested();

}  // namespace dfe
