// PlayerPoller: the player's queries on a thread of their own, so that a player slow to answer
// holds up no drawing.
//
// A player answers on its own thread, and some take milliseconds for each answer (one that
// logs every query it does not know to its console); a round of a dozen queries then costs more
// than a tick. The poller's thread asks the rounds; the worker's Poll takes the newest answers
// without waiting for a slow player. With a prompt player (its last round took at most
// kPromptRoundMicros) Poll starts a round and waits for it, up to kPromptWaitMs, so the answers
// are those of this very tick, as when Poll asks itself. With a slow one Poll takes the answers
// of the round that ended last and starts the next; the panel is then a round behind the player,
// and marquees and visualizations keep their pace.
//
// Threads: Start and Stop on the host's thread that calls Init and Quit, Take on the worker
// thread only (through PlayerState::Poll); the poller's own thread asks through the state's
// PlayerQueries and nothing else. The hand-over needs no lock: a round starts only when Take
// starts it (inFlight_ set), the thread writes published_ and lastRoundMicros_ only during the
// round, and Take reads them only once the round has ended (inFlight_ cleared, with release and
// acquire order). The thread uses this object and the state's PlayerQueries only, both of which
// live as long as the plug-in's objects.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/platform/threads.h"
#include "plugin/player/player_queries.h"

namespace dotmq::player {

class PlayerState;

// How long a round may take for the player to count as prompt, and how long Poll then waits.
constexpr uint64_t kPromptRoundMicros = 2000;
constexpr uint32_t kPromptWaitMs = 10;
// How long Stop waits for a round under way to end: a stopping round sends no further query,
// so it ends within the query under way (at most 200 ms).
constexpr uint32_t kPollerStopWaitMs = 2500;
// How long Stop waits on the thread that answers the player window's queries: a query under way
// is sent to that very thread and cannot be answered before Stop returns, so a round that is
// not between two queries is let go at once.
constexpr uint32_t kPlayerThreadStopWaitMs = 10;

class PlayerPoller {
  public:
    explicit PlayerPoller(PlayerState& state) : state_(state) {}
    PlayerPoller(const PlayerPoller&) = delete;
    PlayerPoller& operator=(const PlayerPoller&) = delete;

    // Starts the thread and, once the thread has answered a first wake that asks nothing, makes
    // the state's Poll take its answers from it. A thread that the last Stop let go is waited for
    // first, up to kPollerStopWaitMs. False when the thread or its events cannot be made, when
    // the thread does not answer that wake, or when the let-go thread still has not ended; the
    // state then goes on asking for itself (or, while a let-go thread runs, gets no new answers,
    // so that two threads never ask at once).
    bool Start();
    // Stops the thread: tells its round to send no further query and waits for it to end, up to
    // kPollerStopWaitMs, or kPlayerThreadStopWaitMs when called on the thread that answers the
    // player window. A thread that has not ended then is let go: it ends when its query under way
    // returns, touching only this object, its events and the queries, and keeps the library
    // loaded until then. The state asks for itself again once the thread has ended. Nothing when
    // no thread runs.
    void Stop();

    // The worker's side, for PlayerState::Poll: the newest answers not yet taken into `out`,
    // starting the next round where none is under way. True when there were such answers.
    bool Take(PlayerAnswers& out);

  private:
    static uint32_t Run(void* self);
    uint32_t Loop();
    // Copies the answers of the round that ended, if not taken yet; true when there were any.
    // Only while no round is under way.
    bool TakeFresh(PlayerAnswers& out);
    // Closes the thread, which has ended, and its events, and gives the state its own queries.
    void Finish();

    PlayerState& state_;
    platform::Threads* threads_ = nullptr;  // the service the thread and events came from
    platform::EventHandle wake_ = nullptr;  // set: a round is wanted, or the thread is to stop
    platform::EventHandle done_ = nullptr;  // set: the round last started has ended
    platform::ThreadHandle thread_ = nullptr;
    bool letGo_ = false;  // thread_ was let go by Stop and may still be running
    std::atomic<bool> stopping_{false};
    std::atomic<bool> priming_{false};  // the thread's first wake, from Start: no round

    std::atomic<bool> inFlight_{false};  // a round is under way: published_ is the thread's
    PlayerAnswers published_;
    uint64_t lastRoundMicros_ = 0;
    bool fresh_ = false;  // the worker's: the answers of the round it started are not taken yet
};

}  // namespace dotmq::player
