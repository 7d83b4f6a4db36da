#pragma once
// The game-backend SDK as the game calls it: initialisation, sessions, the player name, player
// files, leaderboards and player deletion. Every call answers once through its callback, on the
// main thread; an answer carries a success flag, the HTTP status code and the error data (a JSON
// text). The SDK keeps the session token of the last started session and sends it with later calls.
// The local stand-in speaks HTTP and JSON to the game backend of the local services; tests script
// its transport (tests/support/fakes).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/serialization/Json.h"
#include "engine/tasks/Task.h"
#include "platform/LocalServiceCall.h"

namespace Platform {

struct BackendAnswer {
    bool success = false;
    long statusCode = 0;
    std::string errorData;  // compact JSON, "{}" when none
};

struct BackendSessionAnswer : BackendAnswer {
    std::string sessionToken, refreshToken;  // secret
    std::int32_t playerId = 0;
    std::string publicId;
    bool seenBefore = false;
    std::int64_t createdAtMillis = 0;  // the player's creation, server clock
};

struct BackendNameAnswer : BackendAnswer {
    std::string name;
};

struct BackendFileAnswer : BackendAnswer {
    std::int32_t fileId = 0;
};

struct BackendFileInfo {
    std::int32_t id = 0;
    std::string name, purpose;
};
struct BackendFileListAnswer : BackendAnswer {
    std::vector<BackendFileInfo> files;
};
struct BackendFileContentAnswer : BackendAnswer {
    std::string content;
};

struct BackendScoreEntry {
    std::int64_t rank = 0;
    std::string memberId;
    std::int64_t score = 0;
    std::string metadata, playerName;
};
struct BackendScoreListAnswer : BackendAnswer {
    std::vector<BackendScoreEntry> entries;
};
struct BackendRankAnswer : BackendAnswer {
    BackendScoreEntry entry;
};

class GameBackend {
public:
    template <class A>
    using Done = std::function<void(A)>;

    virtual ~GameBackend() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool Initialize(const std::string& apiKey, const std::string& gameVersion,
                            const std::string& domainKey) = 0;

    virtual void StartGuestSession(const std::string& identifier, Done<BackendSessionAnswer> done) = 0;
    virtual void StartGoogleSession(const std::string& idToken, Done<BackendSessionAnswer> done) = 0;
    virtual void StartAppleSession(const std::string& authorizationCode, Done<BackendSessionAnswer> done) = 0;
    virtual void RefreshGoogleSession(const std::string& refreshToken, Done<BackendSessionAnswer> done) = 0;
    virtual void RefreshAppleSession(const std::string& refreshToken, Done<BackendSessionAnswer> done) = 0;
    virtual void EndSession(Done<BackendAnswer> done) = 0;

    virtual void GetPlayerName(Done<BackendNameAnswer> done) = 0;
    virtual void SetPlayerName(const std::string& name, Done<BackendNameAnswer> done) = 0;
    virtual void DeletePlayer(Done<BackendAnswer> done) = 0;

    virtual void UploadPlayerFile(const std::string& content, const std::string& fileName,
                                  const std::string& purpose, Done<BackendFileAnswer> done) = 0;
    virtual void UpdatePlayerFile(std::int32_t fileId, const std::string& content,
                                  Done<BackendFileAnswer> done) = 0;
    virtual void ListPlayerFiles(Done<BackendFileListAnswer> done) = 0;
    virtual void GetPlayerFile(std::int32_t fileId, Done<BackendFileContentAnswer> done) = 0;

    // An empty member id stands for the session's player.
    virtual void SubmitScore(const std::string& memberId, std::int64_t score, const std::string& boardId,
                             const std::string& metadata, Done<BackendAnswer> done) = 0;
    virtual void GetScoreList(const std::string& boardId, int count, int startIndex,
                              Done<BackendScoreListAnswer> done) = 0;
    virtual void GetMemberRank(const std::string& boardId, const std::string& memberId,
                               Done<BackendRankAnswer> done) = 0;

    static GameBackend* Current();
    static void SetCurrent(std::unique_ptr<GameBackend> sdk);
};

// Over the game backend at baseUrl ("http://127.0.0.1:N/"). A transport failure answers with status
// code 0; an answer that is not the expected JSON fails with error data naming the fault.
class GameBackendLocal : public GameBackend {
public:
    // One POST of a JSON body with headers; completes on the main thread.
    using Transport = std::function<Engine::Task<ServiceAnswer>(
        std::string url, Engine::JsonValue body, std::vector<std::pair<std::string, std::string>> headers,
        std::chrono::milliseconds timeout)>;

    explicit GameBackendLocal(std::string baseUrl, Transport transport = {});

    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    const std::string& sessionToken() const { return *sessionToken_; }

    bool IsInitialized() const override { return initialized_; }
    bool Initialize(const std::string& apiKey, const std::string& gameVersion,
                    const std::string& domainKey) override;
    void StartGuestSession(const std::string& identifier, Done<BackendSessionAnswer> done) override;
    void StartGoogleSession(const std::string& idToken, Done<BackendSessionAnswer> done) override;
    void StartAppleSession(const std::string& authorizationCode, Done<BackendSessionAnswer> done) override;
    void RefreshGoogleSession(const std::string& refreshToken, Done<BackendSessionAnswer> done) override;
    void RefreshAppleSession(const std::string& refreshToken, Done<BackendSessionAnswer> done) override;
    void EndSession(Done<BackendAnswer> done) override;
    void GetPlayerName(Done<BackendNameAnswer> done) override;
    void SetPlayerName(const std::string& name, Done<BackendNameAnswer> done) override;
    void DeletePlayer(Done<BackendAnswer> done) override;
    void UploadPlayerFile(const std::string& content, const std::string& fileName, const std::string& purpose,
                          Done<BackendFileAnswer> done) override;
    void UpdatePlayerFile(std::int32_t fileId, const std::string& content,
                          Done<BackendFileAnswer> done) override;
    void ListPlayerFiles(Done<BackendFileListAnswer> done) override;
    void GetPlayerFile(std::int32_t fileId, Done<BackendFileContentAnswer> done) override;
    void SubmitScore(const std::string& memberId, std::int64_t score, const std::string& boardId,
                     const std::string& metadata, Done<BackendAnswer> done) override;
    void GetScoreList(const std::string& boardId, int count, int startIndex,
                      Done<BackendScoreListAnswer> done) override;
    void GetMemberRank(const std::string& boardId, const std::string& memberId,
                       Done<BackendRankAnswer> done) override;

private:
    // Posts and hands the answer's object (null on failure) with the common fields filled in.
    void Call(std::string operation, Engine::JsonValue body,
              std::function<void(const Engine::JsonValue&, BackendAnswer)> handle);
    void StartSession(std::string operation, Engine::JsonValue body, Done<BackendSessionAnswer> done);

    std::string baseUrl_;
    Transport transport_;
    std::chrono::milliseconds timeout_ = kServiceCallTimeout;
    bool initialized_ = false;
    // Shared with the calls in flight, so an answer after the stand-in is gone touches nothing freed.
    std::shared_ptr<std::string> sessionToken_ = std::make_shared<std::string>();
};

}  // namespace Platform
