#pragma once
// Times a stretch of work in the engine log: "<label>..." when created and
// "<label> took <seconds, four decimals> seconds" when disposed, in real seconds. Each Dispose
// writes a line; a scope that was never disposed writes one when it is destroyed.
#include <string>

namespace Pellucor {

class StopwatchScope {
public:
    explicit StopwatchScope(std::string description);
    ~StopwatchScope();
    StopwatchScope(const StopwatchScope&) = delete;
    StopwatchScope& operator=(const StopwatchScope&) = delete;

    void Dispose();

    std::string description;
    double startTime = 0.0;  // real seconds since the application started

private:
    bool disposed_ = false;
};

}  // namespace Pellucor
