#include "session/HandlerGate.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// The type of an unknown exception, where the C++ runtime can tell it (Emscripten's
// cannot).
#if defined(__GNUG__) && !defined(__EMSCRIPTEN__)
#include <cxxabi.h>
#endif

namespace zabel {

std::string UnknownExceptionName() {
#if defined(__GNUG__) && !defined(__EMSCRIPTEN__)
  if (const std::type_info* t = abi::__cxa_current_exception_type()) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : t->name();
  }
#endif
  return "an exception of unknown type";
}

void HandlerGate::Guarded(const Handler& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (hooks_.error) {
      try {
        hooks_.error(e);
      } catch (...) {
        std::fprintf(stderr, "zabel2: the error box failed for: %s\n", e.what());
      }
    }
  } catch (...) {
    std::fprintf(stderr, "zabel2: a handler ended with %s\n", UnknownExceptionName().c_str());
  }
}

void HandlerGate::RunNow(const Handler& handler) {
  ++handlerDepth_;
  Guarded(handler);
  --handlerDepth_;
  AfterAction();
}

void HandlerGate::AfterAction() {
  if (!Busy() && closeWaiting_) {
    // The action a close waited for is over: the close comes before any click.
    if (CloseNow() && hooks_.closeWindow) hooks_.closeWindow();
    return;
  }
  Schedule();
}

void HandlerGate::Click(Handler handler, std::function<bool()> stillWanted) {
  if (closed_) return;
  if (Busy() || closeWaiting_ || !pending_.empty()) {
    pending_.push_back({std::move(handler), std::move(stillWanted)});
    Schedule();
    return;
  }
  RunNow(handler);
}

void HandlerGate::Tick(const Handler& handler) {
  if (closed_ || revealDepth_ > 0) return;
  RunNow(handler);
}

void HandlerGate::Run(const Handler& handler) { RunNow(handler); }

void HandlerGate::EndReveal() {
  --revealDepth_;
  AfterAction();
}

bool HandlerGate::RequestClose() {
  if (closed_) return true;
  if (Busy()) {
    closeWaiting_ = true;  // the reveals hurry; the close runs when the handler is over
    return false;
  }
  return CloseNow();
}

bool HandlerGate::CloseNow() {
  closeWaiting_ = false;
  bool mayClose = false;
  ++handlerDepth_;
  Guarded([&] { mayClose = !hooks_.close || hooks_.close(); });
  --handlerDepth_;
  if (mayClose) {
    closed_ = true;
    pending_.clear();
  } else {
    Schedule();  // kept open: the clicks in line go on
  }
  return mayClose;
}

void HandlerGate::Schedule() {
  if (drainScheduled_ || Busy() || (pending_.empty() && !closeWaiting_)) return;
  drainScheduled_ = true;
  if (hooks_.schedule)
    hooks_.schedule();
  else
    Drain();
}

void HandlerGate::Drain() {
  drainScheduled_ = false;
  if (Busy()) return;  // the end of the running handler schedules it again
  if (closeWaiting_ && CloseNow()) {
    if (hooks_.closeWindow) hooks_.closeWindow();
    return;
  }
  while (!pending_.empty() && !Busy() && !closeWaiting_ && !closed_) {
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    if (p.stillWanted && !p.stillWanted()) continue;
    RunNow(p.handler);
  }
  Schedule();
}

}  // namespace zabel
