#pragma once
// The exchanges that replace the real one in tests (HTTPRequestHandler::SetWWWType). They are
// compiled outside Release builds only, so a shipped game always talks to the network it names.
#include "core/BuildInfo.h"

#if !(defined(QV_BUILD_TYPE_Release) && QV_BUILD_TYPE_Release)
#include "online/net/IWWW.h"

namespace Pellucor::Net {

// Holds whatever a test puts there.
class TestingWWW : public IWWW {
public:
    explicit TestingWWW(std::string url) : url_(std::move(url)) {}
    std::string text() const override { return text_; }
    std::string error() const override { return error_; }
    std::string url() const override { return url_; }
    bool isDone() const override { return done_; }
    std::vector<std::uint8_t> bytes() const override { return bytes_; }
    std::map<std::string, std::string> responseHeaders() const override { return {{"STATUS", "200 OK"}}; }
    void SetText(std::string text) { text_ = std::move(text); }
    void SetError(std::string error) { error_ = std::move(error); }
    void SetDone(bool done) { done_ = done; }
    void SetBytes(std::vector<std::uint8_t> bytes) { bytes_ = std::move(bytes); }

private:
    std::string url_, text_, error_;
    bool done_ = false;
    std::vector<std::uint8_t> bytes_;
};

// Finished at once with an HTML page for a body.
class BadResponseBodyWWW : public IWWW {
public:
    static constexpr const char* kPage =
        "<!DOCTYPE html><html><head><title>Welcome</title></head><body><p>Hello.</p></body></html>";
    explicit BadResponseBodyWWW(std::string url) : url_(std::move(url)) {}
    std::string text() const override { return kPage; }
    std::string error() const override { return error_; }
    std::string url() const override { return url_; }
    bool isDone() const override { return true; }
    std::vector<std::uint8_t> bytes() const override { return Utf16(kPage); }
    std::map<std::string, std::string> responseHeaders() const override { return {{"STATUS", "200 OK"}}; }
    void SetError(std::string error) { error_ = std::move(error); }
    // The text's UTF-16 code units, low byte first (the texts here are ASCII).
    static std::vector<std::uint8_t> Utf16(const std::string& ascii) {
        std::vector<std::uint8_t> out;
        for (unsigned char c : ascii) {
            out.push_back(c);
            out.push_back(0);
        }
        return out;
    }

private:
    std::string url_, error_;
};

// Finished at once with an HTTP 500.
class InternalServerErrorWWW : public IWWW {
public:
    explicit InternalServerErrorWWW(std::string url) : url_(std::move(url)) {}
    std::string text() const override { return "500"; }
    std::string error() const override { return "500 Internal server error"; }
    std::string url() const override { return url_; }
    bool isDone() const override { return true; }
    std::vector<std::uint8_t> bytes() const override { return BadResponseBodyWWW::Utf16("500"); }
    std::map<std::string, std::string> responseHeaders() const override {
        return {{"STATUS", "500 Internal server error"}};
    }

private:
    std::string url_;
};

}  // namespace Pellucor::Net
#endif
