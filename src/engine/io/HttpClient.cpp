/*
 * Advances libcurl transfers for registered requests from a per-frame Poll. A request registers on
 * construction and is known here by its serial number; Start puts its curl handle into the shared
 * multi handle, and Poll moves data, finishes the transfers that ended and then runs the callbacks
 * that are due. One State holds all of this without a lock, so calls must come from one thread.
 * Callbacks are queued as serials rather than pointers, because a callback may destroy a request
 * still waiting in the queue.
 */
#include "engine/io/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/io/HttpRequest.h"

namespace Engine {
namespace {

struct State {
    CURLM* multi = nullptr;
    std::unordered_map<std::uint64_t, HttpRequest*> live;  // every request not yet destroyed
    std::vector<std::uint64_t> notify;                     // callbacks due at the next Poll
    // Starts at 1, so the 0 a request holds before Register matches no live entry.
    std::uint64_t nextSerial = 1;
    // Handles now in multi. It drops in Stop, not when a transfer ends, so a transfer that Settle
    // drove to its end still makes the next Poll read its message.
    std::size_t running = 0;
    bool polling = false;

    State() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
};

// Never destroyed: requests owned by static objects may outlive any teardown order.
State& S() {
    static State* state = new State;
    return *state;
}

}  // namespace

std::uint64_t HttpClient::Register(HttpRequest* request) {
    State& s = S();
    std::uint64_t serial = s.nextSerial++;
    s.live[serial] = request;
    return serial;
}

void HttpClient::Unregister(std::uint64_t serial) {
    S().live.erase(serial);
}

bool HttpClient::Start(void* easy, std::string* error) {
    State& s = S();
    if (!s.multi) {
        *error = "HTTP is unavailable: cannot create the transfer handle";
        return false;
    }
    CURLMcode code = curl_multi_add_handle(s.multi, static_cast<CURL*>(easy));
    if (code != CURLM_OK) {
        *error = curl_multi_strerror(code);
        return false;
    }
    ++s.running;
    return true;
}

void HttpClient::Stop(void* easy) {
    State& s = S();
    if (curl_multi_remove_handle(s.multi, static_cast<CURL*>(easy)) == CURLM_OK && s.running > 0) --s.running;
}

void HttpClient::NotifyLater(std::uint64_t serial) {
    S().notify.push_back(serial);
}

std::size_t HttpClient::PendingCount() {
    return S().running;
}

void HttpClient::CloseIdleConnections() {
    State& s = S();
    // The multi handle may be cleaned up only when no easy handle is attached to it and Poll is
    // not using it.
    if (!s.multi || s.running > 0 || s.polling) return;
    curl_multi_cleanup(s.multi);  // the connection cache goes with the handle
    s.multi = curl_multi_init();
}

void HttpClient::Settle(std::chrono::milliseconds maxWait) {
    State& s = S();
    if (!s.multi || s.running == 0 || s.polling) return;
    const auto deadline = std::chrono::steady_clock::now() + maxWait;
    while (true) {
        int stillRunning = 0;
        if (curl_multi_perform(s.multi, &stillRunning) != CURLM_OK || stillRunning == 0) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        // Wakes on network activity or after at most 50 ms: with 120 ms left and a silent network
        // the waits are about 50, 50 and 20 ms.
        curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)),
                        nullptr);
    }
}

void HttpClient::Poll() {
    State& s = S();
    if (s.polling) return;  // Poll from inside a callback
    s.polling = true;

    if (s.multi && s.running > 0) {
        int stillRunning = 0;
        curl_multi_perform(s.multi, &stillRunning);
        // Take every finished transfer first: finishing one may not disturb the message queue.
        std::vector<std::pair<CURL*, CURLcode>> finished;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
        }
        for (auto [easy, code] : finished) {
            char* priv = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
            // Undoes the cast made in Send: the private pointer carries the serial, not an
            // address.
            auto serial = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv));
            auto it = s.live.find(serial);
            if (it == s.live.end()) continue;
            it->second->Finish(static_cast<int>(code));
            s.notify.push_back(serial);
        }
    }

    // Callbacks may send, abort or destroy any request, this one included: look each one up again.
    std::vector<std::uint64_t> due;
    // Swapping leaves an empty list for serials queued by callbacks: if callback A aborts request
    // B, B's callback waits for the next Poll instead of growing the list being walked.
    due.swap(s.notify);
    for (std::uint64_t serial : due) {
        auto it = s.live.find(serial);
        if (it == s.live.end()) continue;
        try {
            it->second->RunCallback();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("unknown exception in an HTTP completion callback");
        }
    }
    s.polling = false;
}

}  // namespace Engine
