#include "online/net/RealWWW.h"

#include <cctype>
#include <cstring>

namespace Pellucor::Net {

std::string RealWWW::EscapeUri(const std::string& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr const char* kAllowed = "-_.~:/?#[]@!$&'()*+,;=%";
    std::string out;
    for (unsigned char c : url) {
        if (std::isalnum(c) || (c && std::strchr(kAllowed, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

RealWWW::RealWWW(const std::string& url) : request_(Engine::HttpRequest::Get(EscapeUri(url))) {
    Send();
}

RealWWW::RealWWW(const std::string& url, const Engine::HttpForm& form)
    : request_(Engine::HttpRequest::Post(EscapeUri(url), form)) {
    Send();
}

void RealWWW::Send() {
    request_->SetTimeout(timeout);
    request_->Send();
}

std::string RealWWW::text() const {
    return request_->Text();
}

std::string RealWWW::error() const {
    if (!request_->IsDone()) return {};
    switch (request_->Result()) {
        case Engine::HttpResult::Success:
        case Engine::HttpResult::InProgress:
            return {};
        case Engine::HttpResult::ProtocolError:
            return std::to_string(request_->ResponseCode()) + " " +
                   (request_->Error().empty() ? std::string("HTTP error") : request_->Error());
        default:
            return request_->Error().empty() ? std::string("Request failed") : request_->Error();
    }
}

std::string RealWWW::url() const {
    return request_->Url();
}

bool RealWWW::isDone() const {
    return request_->IsDone();
}

std::vector<std::uint8_t> RealWWW::bytes() const {
    auto data = request_->Data();
    return {data.begin(), data.end()};
}

std::map<std::string, std::string> RealWWW::responseHeaders() const {
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : request_->ResponseHeaders()) headers.emplace(name, value);
    if (request_->ResponseCode() > 0) headers.emplace("STATUS", std::to_string(request_->ResponseCode()));
    return headers;
}

}  // namespace Pellucor::Net
