#pragma once
// The logging facade all game code writes through. It sits on the engine log (plain, warning,
// error and exception levels) and on the crash reporter's breadcrumb log, and adds:
//  - levels: Verbose and Info (plain), Warning, Error, BetaError (an error in Alpha and Beta builds,
//    nothing in Release), Exception;
//  - category helpers that put a prefix before the message ("Login - ", "RemoteEconomy - ", ...);
//  - crash-report breadcrumbs "(<log type>): <message>", echoed to the engine log by build type;
//  - the JSON text of channel events and analytics events.
// With parameters, a message is a composite format string ("{0} took {1:F4} seconds", see
// core/text/Format.h); without, it is written unchanged. A bad format string throws FormatException.
#include <array>
#include <exception>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/BuildInfo.h"
#include "core/text/Format.h"
#include "engine/core/Object.h"
#include "engine/io/Debug.h"
#include "engine/serialization/Json.h"

namespace Pellucor {

// The exception the facade logs in place of a caught one: a message and, unless the message was
// cleaned of file paths, the caught exception as its inner exception.
class LoggedException : public std::exception {
public:
    LoggedException(std::string message, std::exception_ptr inner)
        : message_(std::move(message)), inner_(inner) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }
    const std::exception_ptr& innerException() const { return inner_; }

private:
    std::string message_;
    std::exception_ptr inner_;
};

class Log {
public:
    // A writer of one log level, as GetLogMethod hands it out.
    using LogMethod = void (*)(std::string_view message, std::span<const FormatArg> parameters);

    // The highest log type that crash-report breadcrumbs echo to the engine log: Error in Release,
    // Log in Alpha and Beta.
    static Engine::LogType maxLogType() { return MaxLogTypeFor(BuildInfo::buildType); }
    static Engine::LogType MaxLogTypeFor(BuildInfo::BuildType buildType);

    // Plain level, in every build type.
    static void Verbose(std::string_view message, std::span<const FormatArg> parameters);
    static void Verbose(std::string_view message) { Verbose(message, {}); }
    template <class... P>
    static void Verbose(std::string_view message, const P&... parameters) {
        WithArgs(&Log::Verbose, message, parameters...);
    }
    // Same as Verbose.
    static void Info(std::string_view message, std::span<const FormatArg> parameters) {
        Verbose(message, parameters);
    }
    static void Info(std::string_view message) { Verbose(message, {}); }
    template <class... P>
    static void Info(std::string_view message, const P&... parameters) {
        WithArgs(&Log::Verbose, message, parameters...);
    }
    static void Warning(std::string_view message, std::span<const FormatArg> parameters);
    static void Warning(std::string_view message) { Warning(message, {}); }
    template <class... P>
    static void Warning(std::string_view message, const P&... parameters) {
        WithArgs(&Log::Warning, message, parameters...);
    }
    static void Error(std::string_view message, std::span<const FormatArg> parameters);
    static void Error(std::string_view message) { Error(message, {}); }
    template <class... P>
    static void Error(std::string_view message, const P&... parameters) {
        WithArgs(&Log::Error, message, parameters...);
    }
    // Error in Alpha and Beta builds; nothing in Release builds.
    static void BetaError(std::string_view message, std::span<const FormatArg> parameters);
    static void BetaError(std::string_view message) { BetaError(message, {}); }
    template <class... P>
    static void BetaError(std::string_view message, const P&... parameters) {
        WithArgs(&Log::BetaError, message, parameters...);
    }
    static bool IsBetaErrorEnabled(BuildInfo::BuildType buildType) {
        return BuildInfo::IsAlphaOrBeta(buildType);
    }
    // Does nothing: the writer of the types that are not echoed.
    static void None(std::string_view, std::span<const FormatArg>) {}
    template <class... P>
    static void None(std::string_view, const P&...) {}

    // Logs, at the engine's exception level, a new exception whose message is errorMessage + ":" and a
    // line break (when errorMessage is given) and whose inner exception is the caught one. A message
    // containing "Disk Full" is logged with every "Path /.../" cut down to "<full-path-redacted>/" and
    // without the caught exception, so folder names do not reach the logs.
    static void Exception(const std::exception& exception, std::string_view errorMessage = {});
    static void Exception(std::exception_ptr exception, std::string_view errorMessage = {});
    // The exception that Exception logs.
    static LoggedException MakeLoggedException(std::exception_ptr exception, std::string_view errorMessage);

    // Writes at plain level a line naming the caller and the parameters,
    // "<thread id>:<file name>:<function>(<p1>,<p2>)". Use with braces: Log::Method{a, b};
    template <class... P>
    struct Method {
        Method(const P&... parameters, std::source_location caller = std::source_location::current()) {
            const std::array<FormatArg, sizeof...(P)> list{FormatArg(parameters)...};
            WriteMethod(caller, list);
        }
    };
    template <class... P>
    Method(const P&...) -> Method<P...>;

    // "<channel asset name>: <arguments as compact JSON>".
    static std::string EventToString(const Engine::Object& eventChannel, const Engine::JsonValue& arguments);
    // Verbose of EventToString.
    static void Event(const Engine::Object& eventChannel, const Engine::JsonValue& arguments);
    // CrashReport of EventToString; breadcrumb channels call it before they run their listeners.
    static void CrashReportEvent(const Engine::Object& eventChannel, const Engine::JsonValue& arguments);
    // Verbose of "<event name>: <parameters as compact JSON>".
    static void AnalyticsEvent(std::string_view analyticsEventName, const Engine::JsonValue& parameters);

    // Sends "(<type>): <message>" to the crash reporter's breadcrumbs and echoes it through
    // GetLogMethod(logType).
    static void CrashReportLog(std::string_view message, Engine::LogType logType) {
        CrashReportLog(message, logType, BuildInfo::buildType);
    }
    static void CrashReportLog(std::string_view message, Engine::LogType logType,
                               BuildInfo::BuildType buildType);
    static void CrashReport(std::string_view message) { CrashReportLog(message, Engine::LogType::Log); }
    static void CrashReportError(std::string_view message) {
        CrashReportLog(message, Engine::LogType::Error);
    }

    // The echo writer of a log type: None above maxLogType; Error, Warning and Verbose for their
    // types; None for Assert and Exception.
    static LogMethod GetLogMethod(Engine::LogType logType) {
        return GetLogMethod(logType, BuildInfo::buildType);
    }
    static LogMethod GetLogMethod(Engine::LogType logType, BuildInfo::BuildType buildType);

    // Category helpers; each writes one Verbose line unless said otherwise.
    static void Login(std::string_view message);          // "Login - " + message
    static void Backend(std::string_view message);        // game-backend service name + " - " + message
    static void PelluNet(std::string_view message);       // "PelluNet - " + message
    static void Attribution(std::string_view message);    // attribution service name + " - " + message
    static void RemoteEconomy(std::string_view message);  // "RemoteEconomy - " + message
    static void BotDifficulty(std::string_view message);  // "BotDifficulty - " + message
    static void RemoteConfig(std::string_view message);   // the message as it is
    static void Startup(std::string_view message);        // Info of the message
    // Login of the message, then the bare message to the crash reporter's breadcrumbs (no type
    // wrapping, no echo).
    static void LoginCrashReport(std::string_view message);

    static constexpr const char* BackendServiceName = "GameBackend";
    static constexpr const char* AttributionServiceName = "Attribution";

private:
    template <class... P>
    static void WithArgs(void (*writer)(std::string_view, std::span<const FormatArg>),
                         std::string_view message, const P&... parameters) {
        const std::array<FormatArg, sizeof...(P)> list{FormatArg(parameters)...};
        writer(message, list);
    }
    static void WriteMethod(const std::source_location& caller, std::span<const FormatArg> parameters);
};

}  // namespace Pellucor
