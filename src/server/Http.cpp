/*
 * Reads what a handler needs out of a request held whole in memory, and picks that handler.
 * FormField chooses by content type between cutting a part out of a multipart body and splitting
 * url-encoded pairs. Find takes the first fitting route and fills in the request's matches, so it
 * must run before a handler reads them. Nothing is cached: each lookup scans the headers or body
 * again and returns a copy.
 */
#include "server/Http.h"

#include <cctype>
#include <cstdlib>

namespace Platform::Server {

namespace {

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative values, which a plain char may hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "a+b%21" becomes "a b!". A '%' without two hex digits after it stays as it is, so "100%" comes
// through unchanged.
std::string UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of a parameter such as boundary=... or name="..." in a header value.
std::string HeaderParameter(const std::string& value, const std::string& key) {
    for (std::size_t at = value.find(key + "="); at != std::string::npos;
         at = value.find(key + "=", at + 1)) {
        // Skips a key that is only the tail of a longer one: in filename="x" the text name= is
        // found after an 'e', and the search goes on.
        if (at > 0 && value[at - 1] != ';' && value[at - 1] != ' ') continue;
        std::size_t start = at + key.size() + 1;
        if (start < value.size() && value[start] == '"') {
            const std::size_t end = value.find('"', start + 1);
            return end == std::string::npos ? std::string() : value.substr(start + 1, end - start - 1);
        }
        const std::size_t end = value.find_first_of("; ", start);
        return value.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return {};
}

// Each round handles one part: delimiter line, headers, blank line, content. A part counts only if
// another delimiter follows, so a body cut short gives nullopt, not a partial value.
std::optional<std::string> MultipartField(const std::string& body, const std::string& boundary,
                                          const std::string& name) {
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        const std::size_t headersStart = body.find("\r\n", at + delimiter.size());
        if (headersStart == std::string::npos) return std::nullopt;
        const std::size_t headersEnd = body.find("\r\n\r\n", headersStart);
        if (headersEnd == std::string::npos) return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // content.
        const std::size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string::npos) return std::nullopt;
        const std::string headers = body.substr(headersStart + 2, headersEnd - headersStart - 2);
        std::size_t line = 0;
        while (line < headers.size()) {
            std::size_t end = headers.find("\r\n", line);
            if (end == std::string::npos) end = headers.size();
            const std::string header = headers.substr(line, end - line);
            const std::size_t colon = header.find(':');
            if (colon != std::string::npos && SameText(header.substr(0, colon), "Content-Disposition") &&
                HeaderParameter(header.substr(colon + 1), "name") == name)
                return body.substr(headersEnd + 4, next - headersEnd - 4);
            line = end + 2;
        }
        // Steps over the line break onto the delimiter that opens the next part.
        at = next + 2;
    }
    return std::nullopt;
}

}  // namespace

std::string HttpRequest::Header(const std::string& name) const {
    // When a header is repeated, the first one wins.
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return {};
}

std::optional<std::string> HttpRequest::FormField(const std::string& name) const {
    const std::string type = Header("Content-Type");
    if (type.rfind("multipart/form-data", 0) == 0) {
        const std::string boundary = HeaderParameter(type, "boundary");
        if (boundary.empty()) return std::nullopt;
        return MultipartField(body, boundary, name);
    }
    // Any type other than multipart, or none, is read as url-encoded.
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' stays in its value. In
        // "a=1%262&b", a is "1&2", b is "" and c is nullopt.
        if (UrlDecode(pair.substr(0, equals)) == name)
            return equals == std::string::npos ? std::string() : UrlDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    return std::nullopt;
}

// Routes are tried in the order they were added, so a prefix hides later routes beneath it. The
// pointer leads into routes_ and holds only until another route is added.
const HttpHandler* HttpRoutes::Find(HttpRequest& request) const {
    for (const Route& route : routes_) {
        if (route.method != request.method) continue;
        if (route.prefix ? request.path.rfind(route.path, 0) == 0 : request.path == route.path) {
            request.matches = {request.path, request.path.substr(route.path.size())};
            return &route.handler;
        }
    }
    return nullptr;
}

}  // namespace Platform::Server
