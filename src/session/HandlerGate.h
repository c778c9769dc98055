// The handler gate: decides when the events of the window reach the rules. It knows
// nothing of the form or of any toolkit; the front end hands it each click, tick and
// close request, marks its reveals, and gives it a few hooks.
//
// The rules of the gate:
// - A click runs at once when nothing runs. While a handler runs (in a reveal, in a
//   question or another box of its own), it waits in line and runs after the handler,
//   in the order of the clicks, if its control still takes it then.
// - A tick is skipped during a reveal (the next one comes soon enough). Otherwise it
//   runs at once, also inside a handler's question or box: the refresh goes on while
//   a box is open.
// - A close request is never lost and never waits behind a click. Made while nothing
//   runs, the close runs at once. Made while a handler runs, the running reveal ends
//   at once, so do the handler's further reveals, and the close runs as soon as the
//   handler is over (a question still open is answered first). A close that succeeds
//   drops the clicks still in line.
// - Every handler and the close run guarded: an exception ends the handler and is
//   reported, it never leaves the gate.
#pragma once
#include <deque>
#include <exception>
#include <functional>
#include <string>

namespace zabel {

class HandlerGate {
 public:
  using Handler = std::function<void()>;

  struct Hooks {
    // Shows an error that ended a handler (the form's error box).
    std::function<void(const std::exception&)> error;
    // Calls Drain() soon from the event loop, not from inside the caller.
    std::function<void()> schedule;
    // Runs the close (the rules' FormClose with its box); true when the window may
    // close, false when the player keeps it open.
    std::function<bool()> close;
    // Closes the window for good, after a close that had to wait succeeded.
    std::function<void()> closeWindow;
  };

  explicit HandlerGate(Hooks hooks) : hooks_(std::move(hooks)) {}

  // A click on a control. `stillWanted` tells, when the click has waited, whether its
  // control still takes it (enabled and visible); empty: always.
  void Click(Handler handler, std::function<bool()> stillWanted = {});
  // A tick of one of the game's timers.
  void Tick(const Handler& handler);
  // A handler that is no click (start-up): it runs at once, guarded.
  void Run(const Handler& handler);
  // A close request from the window. True: the window may close now. False: it stays
  // open for now; when the close had to wait, closeWindow() follows once it succeeds.
  bool RequestClose();

  // A reveal runs from BeginReveal to EndReveal.
  void BeginReveal() { ++revealDepth_; }
  void EndReveal();
  // Whether a reveal should end at once: a close is waiting.
  bool Hurry() const { return closeWaiting_; }

  bool Revealing() const { return revealDepth_ > 0; }
  bool Busy() const { return revealDepth_ > 0 || handlerDepth_ > 0; }
  size_t Waiting() const { return pending_.size(); }

  // Runs what waited: the close first, then the clicks in line. Called through the
  // schedule hook.
  void Drain();

  // Runs `handler`, turning what it throws into the error hook (or, for what is no
  // std::exception, a line on standard error).
  void Guarded(const Handler& handler);

 private:
  struct Pending {
    Handler handler;
    std::function<bool()> stillWanted;
  };
  void RunNow(const Handler& handler);
  // At the end of a handler or a reveal: the close that waited, or the clicks in line.
  void AfterAction();
  void Schedule();
  // Runs the close now; true when the window may close.
  bool CloseNow();

  Hooks hooks_;
  std::deque<Pending> pending_;
  int revealDepth_ = 0;
  int handlerDepth_ = 0;
  bool closeWaiting_ = false;
  bool drainScheduled_ = false;
  bool closed_ = false;
};

// What an exception that is no std::exception is, as far as can be told.
std::string UnknownExceptionName();

}  // namespace zabel
