/*
 * Runs one HTTP exchange from setup to callback. Send turns the stored settings into a curl handle
 * and hands it to HttpClient::Start; while HttpClient drives it, OnBody and OnHeader gather the
 * answer in Impl. The exchange then ends either in Finish, when Poll sees the transfer end, or in
 * Complete, for a failed start or an abort. Both release the curl objects and record the outcome,
 * and Poll calls RunCallback afterwards. The sent and done flags keep this one-way: a second Send
 * is ignored, and Abort does nothing once done.
 */
#include "engine/io/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/io/HttpClient.h"

namespace Engine {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool ValidHeaderPart(std::string_view s) {
    // The explicit length 3 keeps the zero byte in the search set, which a plain C string would
    // lose. A line break would let a value start a header of its own, and a zero byte would cut
    // the line short at c_str().
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

struct HttpRequest::Impl {
    std::string method;
    std::string url;
    std::vector<Header> requestHeaders;
    std::string body;
    std::string contentType;
    std::optional<HttpForm> form;
    std::chrono::milliseconds timeout = kDefaultTimeout;
    bool followRedirects = true;

    std::uint64_t serial = 0;
    Callback callback;
    bool sent = false;
    bool done = false;
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string text;
    std::string error;
    std::string statusLine;
    std::vector<Header> responseHeaders;
    bool tooLarge = false;

    CURL* easy = nullptr;
    bool transferring = false;  // easy is in the multi handle
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    // curl writes here during the transfer, so it has to live as long as easy.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Can run repeatedly, as each pointer is cleared once freed: Finish or Complete calls it, then
    // the destructor again. The handle leaves the multi handle before it is cleaned up, and the
    // header list, which curl only references, goes after the handle that points to it.
    void ReleaseTransfer() {
        if (transferring) HttpClient::Stop(easy);
        transferring = false;
        if (mime) curl_mime_free(mime);
        mime = nullptr;
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* impl = static_cast<Impl*>(user);
        size_t bytes = size * count;  // curl guarantees size == 1
        // text never exceeds the limit, so the subtraction cannot wrap. With 4194300 of the
        // 4194304 bytes held, a block of 4 is appended and one of 5 refused. curl has already
        // decompressed the data, so the limit counts decoded bytes.
        if (bytes > HttpRequest::kMaxResponseBytes - impl->text.size()) {
            impl->tooLarge = true;
            return 0;  // makes curl stop with CURLE_WRITE_ERROR
        }
        impl->text.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* impl = static_cast<Impl*>(user);
        size_t bytes = size * count;
        // curl passes one header line per call, line end included. "X-Time: 10:20" splits at the
        // first colon only, giving "X-Time" and "10:20"; the blank line closing the headers has no
        // colon and adds nothing.
        std::string_view line = Trim(std::string_view(data, bytes));
        if (line.substr(0, 5) == "HTTP/") {
            // A new answer (after a redirect or a 100 Continue): only the last one counts.
            impl->statusLine = std::string(line);
            impl->responseHeaders.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            impl->responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                               std::string(Trim(line.substr(colon + 1))));
        }
        return bytes;
    }
};

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "InProgress";
}

HttpRequest::HttpRequest(std::string method, std::string url) : impl_(std::make_unique<Impl>()) {
    impl_->method = std::move(method);
    impl_->url = std::move(url);
    impl_->serial = HttpClient::Register(this);
}

HttpRequest::~HttpRequest() {
    impl_->ReleaseTransfer();
    // A serial still queued in HttpClient finds nothing after this, so no callback runs for a
    // destroyed request.
    HttpClient::Unregister(impl_->serial);
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::unique_ptr<HttpRequest>(new HttpRequest("GET", std::move(url)));
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, HttpForm form) {
    std::unique_ptr<HttpRequest> request(new HttpRequest("POST", std::move(url)));
    request->impl_->form = std::move(form);
    return request;
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    std::unique_ptr<HttpRequest> request(new HttpRequest("POST", std::move(url)));
    request->impl_->body = std::move(body);
    request->impl_->contentType = std::move(contentType);
    return request;
}

bool HttpRequest::SetRequestHeader(std::string name, std::string value) {
    if (impl_->sent || name.empty() || name.find(':') != std::string::npos || !ValidHeaderPart(name) ||
        !ValidHeaderPart(value))
        return false;
    impl_->requestHeaders.emplace_back(std::move(name), std::move(value));
    return true;
}

void HttpRequest::SetFollowRedirects(bool follow) {
    impl_->followRedirects = follow;
}

void HttpRequest::SetTimeout(std::chrono::milliseconds timeout) {
    impl_->timeout = timeout.count() > 0 ? timeout : kDefaultTimeout;
}

std::chrono::milliseconds HttpRequest::Timeout() const {
    return impl_->timeout;
}

void HttpRequest::Send(Callback onComplete) {
    Impl& m = *impl_;
    if (m.sent) return;
    m.sent = true;
    m.callback = std::move(onComplete);

    m.easy = curl_easy_init();
    if (!m.easy) {
        // Even here the callback does not run inside Send: Complete queues it for the next Poll.
        Complete(HttpResult::ConnectionError, "cannot create the transfer handle");
        return;
    }
    CURL* e = m.easy;
    curl_easy_setopt(e, CURLOPT_URL, m.url.c_str());
    // Carries the serial as a pointer-sized number that is not dereferenced; Poll reads it back to
    // find the request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<std::uintptr_t>(m.serial)));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(m.timeout.count()));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m.timeout.count()));
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // never send loopback via a proxy
    // Other schemes curl may know, such as file, are refused both for the first address and for
    // redirect targets.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, m.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Quarnvane");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &m);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &m);

    bool hasContentType = false;
    for (const auto& [name, value] : m.requestHeaders) {
        hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        m.headerList = curl_slist_append(m.headerList, line.c_str());
    }
    if (m.method == "POST") {
        if (m.form) {
            m.mime = curl_mime_init(e);
            for (const HttpForm::Field& field : m.form->Fields()) {
                curl_mimepart* part = curl_mime_addpart(m.mime);
                curl_mime_name(part, field.name.c_str());
                curl_mime_data(part, field.data.data(), field.data.size());
                if (field.binary) {
                    curl_mime_filename(part, field.fileName.c_str());
                    curl_mime_type(part, field.mimeType.c_str());
                }
            }
            // curl writes the multipart Content-Type with its boundary itself, so contentType
            // plays no part here.
            curl_easy_setopt(e, CURLOPT_MIMEPOST, m.mime);
        } else {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m.body.size()));
            // Not copied by curl: body must stay unchanged until the transfer is released. The
            // size is set separately, so the body may hold zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, m.body.data());
            // A Content-Type from SetRequestHeader wins over the one given to Post, so that two
            // are not sent.
            if (!hasContentType && !m.contentType.empty())
                m.headerList = curl_slist_append(m.headerList, ("Content-Type: " + m.contentType).c_str());
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        m.headerList = curl_slist_append(m.headerList, "Expect:");
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, m.headerList);

    std::string error;
    if (!HttpClient::Start(e, &error)) {
        Complete(HttpResult::ConnectionError, std::move(error));
        return;
    }
    // Set only after Start succeeded: on the failure path above, ReleaseTransfer must not remove a
    // handle that was never added.
    m.transferring = true;
}

void HttpRequest::Abort() {
    if (!impl_->sent || impl_->done) return;
    Complete(HttpResult::ConnectionError, "Request aborted");
}

void HttpRequest::Complete(HttpResult result, std::string error) {
    impl_->ReleaseTransfer();
    impl_->done = true;
    impl_->result = result;
    impl_->error = std::move(error);
    HttpClient::NotifyLater(impl_->serial);
}

void HttpRequest::Finish(int curlCode) {
    Impl& m = *impl_;
    // Has to be read before ReleaseTransfer frees the handle.
    curl_easy_getinfo(m.easy, CURLINFO_RESPONSE_CODE, &m.responseCode);
    auto code = static_cast<CURLcode>(curlCode);
    HttpResult result;
    std::string error;
    if (code == CURLE_OK) {
        // A redirect that was not followed is no answer either.
        if (m.responseCode >= 400 || (!m.followRedirects && m.responseCode >= 300)) {
            // With redirects followed, a 304 counts as Success; with them switched off, 302 and
            // 304 alike end here. The status line, such as "HTTP/1.1 404 Not Found", serves as the
            // error text.
            result = HttpResult::ProtocolError;
            error = m.statusLine.empty() ? "HTTP " + std::to_string(m.responseCode) : m.statusLine;
        } else {
            result = HttpResult::Success;
        }
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result = HttpResult::ConnectionError;
        error = "Request timeout";
    } else if (m.tooLarge || code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_FILESIZE_EXCEEDED) {
        // OnBody's refusal arrives as a write error, so the tooLarge flag, not the code, tells it
        // apart from other failures.
        result = HttpResult::DataProcessingError;
        error = m.tooLarge ? "Response too large" : curl_easy_strerror(code);
    } else {
        result = HttpResult::ConnectionError;
        error = m.errorBuffer[0] ? m.errorBuffer : curl_easy_strerror(code);
    }
    m.ReleaseTransfer();
    // Unlike Complete, this queues no callback: Poll adds the serial itself once Finish returns.
    m.done = true;
    m.result = result;
    m.error = std::move(error);
}

void HttpRequest::RunCallback() {
    // Moved out first: the callback may destroy this request.
    Callback callback = std::move(impl_->callback);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly; a second
    // call then does nothing.
    impl_->callback = nullptr;
    if (callback) callback(*this);
}

const std::string& HttpRequest::Url() const {
    return impl_->url;
}
const std::string& HttpRequest::Method() const {
    return impl_->method;
}
bool HttpRequest::IsDone() const {
    return impl_->done;
}
HttpResult HttpRequest::Result() const {
    return impl_->result;
}
long HttpRequest::ResponseCode() const {
    return impl_->responseCode;
}
const std::string& HttpRequest::Text() const {
    return impl_->text;
}
const std::string& HttpRequest::Error() const {
    return impl_->error;
}
const std::vector<HttpRequest::Header>& HttpRequest::ResponseHeaders() const {
    return impl_->responseHeaders;
}

std::span<const std::uint8_t> HttpRequest::Data() const {
    // A view into text, not a copy, so it is valid only while the request lives.
    return {reinterpret_cast<const std::uint8_t*>(impl_->text.data()), impl_->text.size()};
}

std::optional<std::string> HttpRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : impl_->responseHeaders)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

}  // namespace Engine
