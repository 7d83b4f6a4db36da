#pragma once
// Exceptions that mark an operation or a task as canceled rather than failed.
#include <stdexcept>
#include <string>

namespace Engine {

// Thrown by CancellationToken::ThrowIfCancellationRequested. A task coroutine that lets one of these
// escape ends canceled, not faulted, and is never reported as an unhandled failure.
class OperationCanceledException : public std::runtime_error {
public:
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : std::runtime_error(message) {}
};

// Thrown when a canceled task is awaited or its Result() is read.
class TaskCanceledException : public OperationCanceledException {
public:
    explicit TaskCanceledException(const std::string& message = "A task was canceled.")
        : OperationCanceledException(message) {}
};

}  // namespace Engine
