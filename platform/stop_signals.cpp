// The stop signals: an async-signal-safe handler that only stores the signal's number.
#include "platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace qv {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void NoteStopSignal(int signal) {
  caughtSignal = signal;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the waits look at the flag often; no call need fail
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

int StopSignal() {
  return caughtSignal;
}

void CheckStopSignal() {
  if (caughtSignal != 0) throw StopRequested();
}

}  // namespace qv
