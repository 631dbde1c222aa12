#pragma once

namespace eng {

// How the process is to end when its frame loop stops: 0 unless something
// failed at run time (a game thread that cannot go on sets 1) or a stop
// signal arrived (SIGINT, SIGTERM: 128 + the signal's number). The first
// failure set wins. The frame loops leave at the next frame once a stop is
// requested. Safe from any thread; requestStopBySignal from a signal handler.
class ExitStatus {
public:
    static void fail(int code);        // and stop the loop
    static void setFailure(int code);  // the run goes on
    static void requestStopBySignal(int signal);
    static bool isStopRequested();
    static int get();
    static void reset();  // a new run (tests run many in one process)

    // SIGINT and SIGTERM stop the frame loop cleanly instead of killing the
    // process on the spot.
    static void installSignalHandlers();
};

}  // namespace eng
