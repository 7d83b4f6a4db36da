#pragma once
// The game backend's data on SQLite: players by identity, sessions and refresh tokens (kept as
// SHA-256 hashes, so the file holds no usable token), player files, names and leaderboard scores.
// One connection in write-ahead-log mode, every statement prepared, every change in a transaction;
// a process killed mid-write leaves the last committed state. Safe to use from several threads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Platform::Server {

// What the backend accepts: player names (the game's name rules) and player files.
struct BackendLimits {
    static constexpr std::size_t kMinNameLength = 4;
    static constexpr std::size_t kMaxNameLength = 16;
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
};

struct BackendPlayer {
    std::int64_t id = 0;
    std::string identity;  // "<service>:<user id>": the same identity is the same player
    std::string publicId;
    std::string name;
    std::int64_t createdMillis = 0;
};

struct BackendSession {
    BackendPlayer player;
    bool seenBefore = false;
    std::string sessionToken;
    std::string refreshToken;  // empty for guest sessions
};

struct BackendFile {
    std::int64_t id = 0;
    std::string name, purpose;
};

struct BackendScore {
    std::int64_t rank = 0;  // from 1
    std::int64_t playerId = 0;
    std::int64_t score = 0;
    std::string metadata, playerName;
};

class BackendDatabase {
public:
    static constexpr std::int64_t kSessionMillis = 24LL * 60 * 60 * 1000;
    static constexpr std::int64_t kRefreshMillis = 90LL * 24 * 60 * 60 * 1000;

    explicit BackendDatabase(std::filesystem::path file);
    ~BackendDatabase();
    BackendDatabase(const BackendDatabase&) = delete;
    BackendDatabase& operator=(const BackendDatabase&) = delete;

    // Opens (creating the file and tables when missing); false with *error when it cannot.
    bool Open(std::string* error);

    // The identity's player (made when new) with a new session; a refresh token when asked for.
    BackendSession StartSession(const std::string& identity, bool withRefreshToken, std::int64_t now);
    // A new session for the refresh token's player; the token is used up and a new one issued.
    // Nothing when the token is unknown, used, expired or of another service.
    std::optional<BackendSession> Refresh(const std::string& refreshToken, const std::string& service,
                                          std::int64_t now);
    // The player of an unexpired session.
    std::optional<BackendPlayer> SessionPlayer(const std::string& sessionToken, std::int64_t now);
    void EndSession(const std::string& sessionToken);

    // False when another player holds the name (ignoring case).
    bool SetName(std::int64_t playerId, const std::string& name);
    // The player, the sessions, refresh tokens, files and scores; the identity's next session is a
    // new player.
    bool DeletePlayer(std::int64_t playerId);

    std::int64_t AddFile(std::int64_t playerId, const std::string& name, const std::string& purpose,
                         const std::string& content, std::int64_t now);
    // False when the file is not one of the player's.
    bool UpdateFile(std::int64_t playerId, std::int64_t fileId, const std::string& content, std::int64_t now);
    std::vector<BackendFile> ListFiles(std::int64_t playerId);
    std::optional<std::string> FileContent(std::int64_t playerId, std::int64_t fileId);

    // Track boards keep each player's best (lowest) time; "trophies_world" and "player_avatars" keep
    // the latest value and rank the highest first.
    static bool KeepsLatest(const std::string& board);
    void SubmitScore(const std::string& board, std::int64_t playerId, std::int64_t score,
                     const std::string& metadata, std::int64_t now);
    std::vector<BackendScore> Page(const std::string& board, int count, std::int64_t start);
    std::optional<BackendScore> Entry(const std::string& board, std::int64_t playerId);

    static std::string Hash(const std::string& token);

    static constexpr std::size_t kCachedBoards = 64;
    std::size_t CachedBoards();

private:
    class Statement;
    void Exec(const char* sql);
    std::optional<BackendPlayer> PlayerById(std::int64_t id);
    std::string NewSession(std::int64_t playerId, std::int64_t now);
    std::string NewRefreshToken(std::int64_t playerId, const std::string& service, std::int64_t now);

    // Each board's entries in rank order, (ordered score, player id), read from the database on the
    // board's first page or rank and kept in step with every change after; the offset of an entry
    // is its rank, so pages and ranks take no scan. The database stays the record.
    // At most kCachedBoards boards are kept; the one unused longest leaves for a new one.
    using RankKey = std::pair<std::int64_t, std::int64_t>;
    struct RankedBoard {
        std::vector<RankKey> keys;
        std::uint64_t lastUse = 0;
    };
    std::vector<RankKey>& Ranked(const std::string& board);
    static RankKey Key(const std::string& board, std::int64_t score, std::int64_t playerId) {
        return {KeepsLatest(board) ? -score : score, playerId};
    }

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, RankedBoard> ranks_;
    std::uint64_t rankUses_ = 0;
    std::mutex mutex_;
};

}  // namespace Platform::Server
