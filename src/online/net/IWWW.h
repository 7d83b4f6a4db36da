#pragma once
// One HTTP exchange of the maker's network library: the real one over the engine's HTTP request,
// or (outside Release builds) a test double that replaces it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Pellucor::Net {

class IWWW {
public:
    virtual ~IWWW() = default;
    virtual std::string text() const = 0;
    // Transport or HTTP error; empty when the exchange succeeded.
    virtual std::string error() const = 0;
    virtual std::string url() const = 0;
    virtual bool isDone() const = 0;
    virtual std::vector<std::uint8_t> bytes() const = 0;
    virtual std::map<std::string, std::string> responseHeaders() const = 0;
};

// Interface of the handlers that complete their requests only when polled.
class Pollable {
public:
    virtual ~Pollable() = default;
    virtual void Poll() = 0;
};

}  // namespace Pellucor::Net
