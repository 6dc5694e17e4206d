#include "dfe/stop_request.h"

#include <signal.h>

#include <csignal>
#include <string>

namespace dfe {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

// The first signal names the stop; another one, as a signal sent both to the process and to
// its group arrives twice, changes nothing.
void NoteStop(int number) {
    if (stopSignal == 0) {
        stopSignal = number;
    }
}

}  // namespace

void ListenForStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

int StopSignal() {
    return stopSignal;
}

void SetStopSignal(int signal) {
    stopSignal = signal;
}

Stopped::Stopped(int signal)
    : Error(std::string("Interrompido a pedido (") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
            "): o que chegou até aqui foi gravado e o estado das consultas, guardado."),
      signal_(signal) {}

void ThrowIfStopRequested() {
    if (const int signal = StopSignal(); signal != 0) {
        throw Stopped(signal);
    }
}

}  // namespace dfe
