/*
 * Passes logged messages to one output sink on the calling thread, then to subscribers on the main
 * thread. The logging calls meet in Write, which calls the sink first and then either delivers the
 * message directly or queues it, depending on the thread and on whether a handler is already
 * running. DispatchPending empties that queue in arrival order. A single State holds the
 * subscribers, the queue and the sink, with one mutex for the sink and another for the rest. The
 * second is released before handlers run, so they can log and change subscriptions.
 */
#include "engine/io/Debug.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Queued messages beyond this are dropped (and counted) so a worker thread logging in a loop
// cannot eat the memory while the main thread is not dispatching.
constexpr size_t kMaxPending = 10000;

// Held by shared_ptr, so an entry erased by Unsubscribe stays alive while a snapshot in Deliver
// still refers to it.
struct Subscriber {
    Debug::SubscriptionId id;
    Debug::Handler handler;
    // Atomic because Unsubscribe clears it under the mutex while Deliver reads it without.
    std::atomic<bool> active{true};
};

// Owns its text, since a queued message outlives the string_views passed to Write.
struct Message {
    LogType type;
    std::string message;
    std::string stackTrace;
};

struct State {
    std::mutex mutex;
    std::thread::id mainThread;
    std::vector<std::shared_ptr<Subscriber>> subscribers;
    std::deque<Message> pending;
    // Messages refused since the last dispatch, which reports the number and resets it to 0.
    size_t dropped = 0;
    Debug::SubscriptionId nextId = 1;

    // Guards sink and stays locked during the sink call, so messages from different threads do not
    // mix. A sink that logs takes mutex while this one is held, so never lock this one while
    // holding mutex.
    std::mutex sinkMutex;
    Debug::Sink sink = Debug::StderrSink();
};

// Static initialisation runs on the thread that starts the program.
const std::thread::id g_startThread = std::this_thread::get_id();

// Never destroyed: objects torn down at exit may still log.
State& S() {
    static State* state = [] {
        auto* s = new State;
        s->mainThread = g_startThread;
        return s;
    }();
    return *state;
}

thread_local int t_delivering = 0;  // > 0 while this thread runs subscribers
thread_local bool t_inSink = false;

// A message logged by the sink itself skips the sink but still reaches subscribers, because Write
// goes on after this returns. Exceptions from the sink are swallowed so that logging does not
// throw them into the caller and t_inSink is reset.
void WriteToSink(LogType type, std::string_view message, std::string_view stackTrace) {
    if (t_inSink) return;  // a sink that logs would deadlock
    State& s = S();
    std::lock_guard lock(s.sinkMutex);
    if (!s.sink) return;
    t_inSink = true;
    try {
        s.sink(type, message, stackTrace);
    } catch (...) {
    }
    t_inSink = false;
}

// Works on a copy of the subscriber list, so handlers can subscribe or unsubscribe without
// deadlock or broken iterators. A handler added during the loop first sees the next message. One
// that throws is reported to the sink only, and the remaining handlers still run.
void Deliver(const Message& m) {
    State& s = S();
    std::vector<std::shared_ptr<Subscriber>> snapshot;
    {
        std::lock_guard lock(s.mutex);
        snapshot = s.subscribers;
    }
    ++t_delivering;
    for (const auto& sub : snapshot) {
        if (!sub->active.load()) continue;  // unsubscribed by an earlier handler
        try {
            sub->handler(m.message, m.stackTrace, m.type);
        } catch (const std::exception& e) {
            WriteToSink(LogType::Exception, std::string("log handler threw: ") + e.what(), {});
        } catch (...) {
            WriteToSink(LogType::Exception, "log handler threw", {});
        }
    }
    --t_delivering;
}

void Enqueue(Message m) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // When the queue is full the newest message is the one refused; those already waiting keep
    // their place.
    if (s.pending.size() >= kMaxPending) {
        ++s.dropped;
        return;
    }
    s.pending.push_back(std::move(m));
}

// typeid on a reference gives the dynamic type, so a std::runtime_error caught as std::exception
// is named as such. The demangled buffer comes from malloc and needs free, which accepts null; if
// demangling fails the mangled name is used.
std::string TypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

// Builds the whole text first and hands it over in one fwrite. The flush after each message keeps
// the last lines visible if the program dies.
Debug::Sink LineSink(std::FILE* stream) {
    return [stream](LogType type, std::string_view message, std::string_view stackTrace) {
        std::string line;
        line.reserve(message.size() + stackTrace.size() + 16);
        line += '[';
        line += LogTypeName(type);
        line += "] ";
        line += message;
        if (!stackTrace.empty()) {
            line += '\n';
            line += stackTrace;
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stream);
        std::fflush(stream);
    };
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value cast from outside the enum.
    return "Log";
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(std::string_view message) {
    Write(LogType::Exception, message);
}

void Debug::LogException(const std::exception& exception) {
    Write(LogType::Exception, TypeName(exception) + ": " + exception.what());
}

// An exception_ptr can only be inspected by rethrowing it, so it is thrown and caught here.
void Debug::LogException(const std::exception_ptr& exception) {
    if (!exception) {
        Write(LogType::Exception, "unknown exception");
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

// Only logs: execution continues after a failed condition.
void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Write(LogType::Assert, message);
}

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    WriteToSink(type, message, stackTrace);
    Message m{type, std::string(message), std::string(stackTrace)};
    // Inside a handler t_delivering is above 0, so even the main thread queues its message instead
    // of calling handlers recursively.
    if (IsMainThread() && t_delivering == 0) {
        DispatchPending();  // older messages from other threads first, to keep the order
        Deliver(m);
    } else {
        Enqueue(std::move(m));
    }
}

Debug::SubscriptionId Debug::Subscribe(Handler handler) {
    State& s = S();
    auto sub = std::make_shared<Subscriber>();
    sub->handler = std::move(handler);
    std::lock_guard lock(s.mutex);
    sub->id = s.nextId++;
    s.subscribers.push_back(sub);
    return sub->id;
}

// An unknown or already removed id is ignored. Clearing active also stops a Deliver in progress
// from calling this handler if its turn has not come yet.
void Debug::Unsubscribe(SubscriptionId id) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    for (auto it = s.subscribers.begin(); it != s.subscribers.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->active = false;
            s.subscribers.erase(it);
            return;
        }
    }
}

void Debug::SetMainThread() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
}

bool Debug::IsMainThread() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.mainThread == std::this_thread::get_id();
}

void Debug::DispatchPending() {
    // The second test makes a call from inside a handler do nothing, which keeps delivery from
    // nesting.
    if (!IsMainThread() || t_delivering > 0) return;
    State& s = S();
    std::unique_lock lock(s.mutex);
    // Most frames have nothing queued: no batch is made for them.
    if (s.pending.empty() && s.dropped == 0) return;
    // Taking the whole queue at once bounds the work: messages that handlers log meanwhile go into
    // the fresh queue and wait for the next call. The lock must be released before delivery, as
    // Deliver takes it again.
    std::deque<Message> batch;
    batch.swap(s.pending);
    const size_t dropped = std::exchange(s.dropped, 0);
    lock.unlock();
    for (const Message& m : batch) Deliver(m);
    // Comes after the batch because the dropped messages were newer than the queued ones. It goes
    // to the sink and Deliver directly, since Write would start another dispatch first.
    if (dropped > 0) {
        Message warning{LogType::Warning, std::to_string(dropped) + " queued log messages were dropped", {}};
        WriteToSink(warning.type, warning.message, {});
        Deliver(warning);
    }
}

void Debug::SetSink(Sink sink) {
    State& s = S();
    std::lock_guard lock(s.sinkMutex);
    s.sink = std::move(sink);
}

Debug::Sink Debug::StderrSink() {
    return LineSink(stderr);
}
Debug::Sink Debug::StdoutSink() {
    return LineSink(stdout);
}

}  // namespace Engine
