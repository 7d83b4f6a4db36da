#pragma once
// The engine log. Every message goes at once to the output sink (stderr by default) and to the
// message event. Subscribers are called on the main thread only: at once for messages logged on
// the main thread, and from DispatchPending(), once per frame, for messages from other threads.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log", "Exception".
const char* LogTypeName(LogType type);

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // "<exception type>: <what()>".
    static void LogException(const std::exception& exception);
    static void LogException(const std::exception_ptr& exception);
    static void LogException(std::string_view message);
    // Logs an Assert message when `condition` is false.
    static void Assert(bool condition, std::string_view message = "Assertion failed");
    // Any type, with an optional stack trace text (from a crash handler, say).
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // The message event. Handlers may log, subscribe and unsubscribe; a message logged from inside
    // a handler is delivered by the next DispatchPending(), so handlers never recurse.
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace, LogType)>;
    using SubscriptionId = std::uint64_t;
    static SubscriptionId Subscribe(Handler handler);
    static void Unsubscribe(SubscriptionId id);

    // The thread that receives the event. Until this is called it is the thread that started the
    // program.
    static void SetMainThread();
    static bool IsMainThread();
    // Delivers messages queued by other threads (and by handlers). Main thread only; a no-op elsewhere.
    static void DispatchPending();

    // Where each message is written, from the thread that logs it, one call at a time. An empty
    // sink is quiet mode.
    using Sink = std::function<void(LogType, std::string_view message, std::string_view stackTrace)>;
    static void SetSink(Sink sink);
    // Sinks writing one line per message, like "[Warning] text" (then the stack trace, if any).
    static Sink StderrSink();
    static Sink StdoutSink();
};

}  // namespace Engine
