/*
 * Builds the text of each log call and hands it to the engine log, the crash reporter or both. The
 * level functions format through Text, and the category and event helpers add a prefix and go
 * through Verbose. Exceptions are first wrapped by MakeLoggedException, which may redact the
 * message, and then flattened with their inner exceptions into one string. Breadcrumbs go to the
 * crash reporter in every build, while the build type decides whether GetLogMethod echoes them.
 */
#include "core/logging/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "platform/CrashReporter.h"

namespace Pellucor {
namespace {

std::string Text(std::string_view message, std::span<const FormatArg> parameters) {
    // Without parameters the format parser is not run, so braces in a plain message stay as they
    // are.
    return parameters.empty() ? std::string(message) : FormatList(message, parameters);
}

std::string TypeName(const std::exception& e) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free; when
    // demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(e).name();
    std::free(demangled);
    return name;
}

// The text the engine log gets for a logged exception: "Exception: <message>", followed by
// " ---> <inner type>: <inner message>" for each inner exception.
std::string ExceptionText(const LoggedException& logged) {
    std::string text = "Exception: " + logged.message();
    std::exception_ptr inner = logged.innerException();
    // The depth limit bounds the text to 16 inner exceptions, however long the chain is.
    for (int depth = 0; inner && depth < 16; ++depth) {
        std::exception_ptr next;
        try {
            // An exception_ptr can only be examined by rethrowing it. LoggedException must be
            // caught before its base std::exception, or its line would show the C++ type name and
            // its inner exception would be lost.
            std::rethrow_exception(inner);
        } catch (const LoggedException& e) {
            text += " ---> Exception: " + e.message();
            next = e.innerException();
        } catch (const std::exception& e) {
            text += " ---> " + TypeName(e) + ": " + e.what();
            try {
                // Throws only if the exception also carries a nested one, which the handler below
                // picks up as the next link; otherwise next stays null and the loop ends.
                std::rethrow_if_nested(e);
            } catch (...) {
                next = std::current_exception();
            }
        } catch (...) {
            text += " ---> unknown exception";
        }
        inner = next;
    }
    return text;
}

// Gives an empty string for a null pointer and for a thrown object that is not a std::exception.
std::string MessageOf(const std::exception_ptr& exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

}  // namespace

Engine::LogType Log::MaxLogTypeFor(BuildInfo::BuildType buildType) {
    return BuildInfo::IsRelease(buildType) ? Engine::LogType::Error : Engine::LogType::Log;
}

void Log::Verbose(std::string_view message, std::span<const FormatArg> parameters) {
    Engine::Debug::Log(Text(message, parameters));
}

void Log::Warning(std::string_view message, std::span<const FormatArg> parameters) {
    Engine::Debug::LogWarning(Text(message, parameters));
}

void Log::Error(std::string_view message, std::span<const FormatArg> parameters) {
    Engine::Debug::LogError(Text(message, parameters));
}

void Log::BetaError(std::string_view message, std::span<const FormatArg> parameters) {
    // Where the check fails nothing is formatted, so a bad format string throws only in builds
    // that log beta errors.
    if (IsBetaErrorEnabled(BuildInfo::buildType)) Error(message, parameters);
}

LoggedException Log::MakeLoggedException(std::exception_ptr exception, std::string_view errorMessage) {
    std::string text;
    if (!errorMessage.empty()) text = std::string(errorMessage) + ":\n";
    std::string message = MessageOf(exception);
    if (message.find("Disk Full") != std::string::npos) {
        // The match is greedy and runs to the last slash on the line: "Disk Full. Path
        // /data/user/a.sav" becomes "Disk Full. <full-path-redacted>/a.sav". The inner exception
        // is dropped as well, because ExceptionText would print its unredacted message.
        static const std::regex kPath("Path /.*/");
        text += std::regex_replace(message, kPath, "<full-path-redacted>/") + "\n";
        return LoggedException(text, nullptr);
    }
    // The text holds just the prefix, or nothing; the caught message reaches the log through the
    // inner exception.
    return LoggedException(text, exception);
}

void Log::Exception(std::exception_ptr exception, std::string_view errorMessage) {
    Engine::Debug::Write(Engine::LogType::Exception,
                         ExceptionText(MakeLoggedException(exception, errorMessage)));
}

void Log::Exception(const std::exception& exception, std::string_view errorMessage) {
    // Inside its handler the caught exception is current and is kept whole; otherwise only its
    // message can be carried.
    std::exception_ptr pointer = std::current_exception();
    bool same = false;
    if (pointer) {
        try {
            std::rethrow_exception(pointer);
        } catch (const std::exception& e) {
            // Compares addresses, not contents: a different exception with the same text must not
            // bring in the one being handled.
            same = &e == &exception;
        } catch (...) {
        }
    }
    if (!same) pointer = std::make_exception_ptr(LoggedException(exception.what(), nullptr));
    Log::Exception(pointer, errorMessage);
}

void Log::WriteMethod(const std::source_location& caller, std::span<const FormatArg> parameters) {
    std::string joined;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) joined += ',';
        joined += parameters[i].ToString();
    }
    std::ostringstream thread;
    // The remainder keeps the hashed id to at most five digits, so two threads can show the same
    // number.
    thread << std::hash<std::thread::id>()(std::this_thread::get_id()) % 100000;
    std::string file = caller.file_name() ? caller.file_name() : "";
    // Accepts both separators, so "src/core/Log.cpp" becomes "Log.cpp"; a name without a separator
    // is kept whole.
    size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    if (file.empty())
        Info(Format("{0}:{1}({2})", thread.str(), caller.function_name(), joined));
    else
        Info(Format("{0}:{1}:{2}({3})", thread.str(), file, caller.function_name(), joined));
}

std::string Log::EventToString(const Engine::Object& eventChannel, const Engine::JsonValue& arguments) {
    return eventChannel.name + ": " + Engine::Json::Dump(arguments);
}

void Log::Event(const Engine::Object& eventChannel, const Engine::JsonValue& arguments) {
    // The JSON goes in as a finished message, not as a format string, so its braces are not taken
    // for placeholders.
    Verbose(EventToString(eventChannel, arguments));
}

void Log::CrashReportEvent(const Engine::Object& eventChannel, const Engine::JsonValue& arguments) {
    CrashReport(EventToString(eventChannel, arguments));
}

void Log::AnalyticsEvent(std::string_view analyticsEventName, const Engine::JsonValue& parameters) {
    Verbose(std::string(analyticsEventName) + ": " + Engine::Json::Dump(parameters));
}

void Log::CrashReportLog(std::string_view message, Engine::LogType logType, BuildInfo::BuildType buildType) {
    std::string text = Format("({0}): {1}", Engine::LogTypeName(logType), message);
    // The crash reporter stand-in plays the phone's: every breadcrumb goes to it.
    Platform::CrashReporter::Current().Log(text);
    // The empty parameter list makes the writer take the finished text unchanged, even if the
    // message contains braces.
    GetLogMethod(logType, buildType)(text, {});
}

Log::LogMethod Log::GetLogMethod(Engine::LogType logType, BuildInfo::BuildType buildType) {
    // Compares the numeric values of the enumerators, so their declared order decides what a build
    // echoes.
    if (static_cast<int>(logType) > static_cast<int>(MaxLogTypeFor(buildType))) return &Log::None;
    switch (logType) {
        case Engine::LogType::Error:
            return &Log::Error;
        case Engine::LogType::Warning:
            return &Log::Warning;
        case Engine::LogType::Log:
            return &Log::Verbose;
        case Engine::LogType::Assert:
        case Engine::LogType::Exception:
            break;
    }
    return &Log::None;
}

void Log::Login(std::string_view message) {
    Verbose("Login - " + std::string(message));
}

void Log::Backend(std::string_view message) {
    Verbose(std::string(BackendServiceName) + " - " + std::string(message));
}

void Log::PelluNet(std::string_view message) {
    Verbose("PelluNet - " + std::string(message));
}

void Log::Attribution(std::string_view message) {
    Verbose(std::string(AttributionServiceName) + " - " + std::string(message));
}

void Log::RemoteEconomy(std::string_view message) {
    Verbose("RemoteEconomy - " + std::string(message));
}

void Log::BotDifficulty(std::string_view message) {
    Verbose("BotDifficulty - " + std::string(message));
}

void Log::RemoteConfig(std::string_view message) {
    Verbose(message);
}

void Log::Startup(std::string_view message) {
    Info(message);
}

void Log::LoginCrashReport(std::string_view message) {
    Login(message);
    Platform::CrashReporter::Current().Log(message);
}

}  // namespace Pellucor
