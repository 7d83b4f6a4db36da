/*
 * Stores players, their session and refresh tokens, their files and their leaderboard scores in
 * one SQLite database, and works out ranks from sorted lists kept in memory. Open has to succeed
 * first, because the other operations use the handle without checking it. Operations that touch
 * the handle or the rank lists hold one mutex throughout; helpers such as PlayerById, NewSession
 * and Ranked do not lock and rely on their caller for it. Changes of several statements run in a
 * Transaction, and score changes reach the rank lists only after the commit. Tokens are returned
 * in plain form once and stored only as hashes.
 */
#include "server/BackendDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <sqlite3.h>

#include "server/ServerStore.h"

#include <algorithm>
#include <stdexcept>

#include "server/Tokens.h"

namespace Platform::Server {

// A prepared statement; binds by position from 1, steps, reads columns from 0.
class BackendDatabase::Statement {
public:
    // The handle is kept because SQLite reports error texts per connection. When preparing fails,
    // stmt_ is null and there is nothing to release, so throwing from here leaks nothing.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    // Also ends a read that was left part way, as happens in lookups that take one row and return.
    ~Statement() { sqlite3_finalize(stmt_); }
    // Returns the statement so that binds can be chained. A temporary Statement lives until the
    // end of the full expression, which is why a chain ending in Run works without a named
    // variable.
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the argument may be a temporary
    // such as the result of Hash. The explicit length keeps zero bytes inside the text.
    Statement& Bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Stores the value with blob type, so file content comes back byte for byte with no text
    // encoding applied.
    Statement& BindBlob(int i, const std::string& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is available.
    bool Step() {
        // Anything other than a row or the end is an error, including a lock still held by another
        // connection when the busy timeout runs out.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
    }
    // For statements whose rows do not matter; errors still throw.
    void Run() { Step(); }
    // SQLite refuses new values on a statement that has been stepped and not reset, so this has to
    // come before each reuse. Clearing the bindings turns any parameter that is not bound again
    // into NULL.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t Int(int c) { return sqlite3_column_int64(stmt_, c); }
    std::string Text(int c) {
        // Fetched as a blob so that one method serves text and blob columns alike. The pointer is
        // taken before the length, the order SQLite asks for, and it is null for NULL and for
        // empty blobs, which both become an empty string.
        const void* p = sqlite3_column_blob(stmt_, c);
        return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, c)) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// BEGIN IMMEDIATE ... COMMIT; rolled back when the scope ends by an exception or without Commit.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        // IMMEDIATE asks for the write lock at the start. A plain BEGIN would ask for it at the
        // first write, which can fail if another connection has written since the first read.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // The early returns in Refresh, SetName and SubmitScore depend on this to end their
    // transaction.
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("commit: ") + sqlite3_errmsg(db_));
        // Set only after a successful COMMIT, so a failed one throws and the destructor then rolls
        // back.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// Run at every Open, and IF NOT EXISTS leaves existing tables as they are, so a changed column
// here does not reach a database already made. The name index skips empty names, so many players
// can be unnamed, while other names are unique regardless of ASCII case. AUTOINCREMENT keeps the
// id of a deleted player or file from being given out again. No table declares a foreign key, so
// DeletePlayer has to clear the dependent rows itself.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY AUTOINCREMENT, identity TEXT NOT NULL UNIQUE, public_id TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '', created_ms INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS players_name ON players(name COLLATE NOCASE) WHERE name <> '';
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL, expires_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens(
  token_hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL, service TEXT NOT NULL,
  expires_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS files(
  id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL, name TEXT NOT NULL,
  purpose TEXT NOT NULL, content BLOB NOT NULL, updated_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS files_player ON files(player_id);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL, player_id INTEGER NOT NULL, score INTEGER NOT NULL,
  metadata TEXT NOT NULL DEFAULT '', updated_ms INTEGER NOT NULL, PRIMARY KEY(board, player_id));
CREATE INDEX IF NOT EXISTS scores_rank ON scores(board, score, player_id);
)";

}  // namespace

// Only remembers the path; the disk is first touched by Open.
BackendDatabase::BackendDatabase(std::filesystem::path file) : file_(std::move(file)) {}

// The handle is null when Open was never called or did not succeed.
BackendDatabase::~BackendDatabase() {
    if (db_) sqlite3_close(db_);
}

// Runs one or more statements separated by semicolons and stops at the first that fails. SQLite
// allocates the message, so it is copied before being freed and only then thrown.
void BackendDatabase::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

bool BackendDatabase::Open(std::string* error) {
    std::lock_guard lock(mutex_);
    // Repeated calls are harmless. Each failure below leaves the handle null, so Open can also be
    // tried again.
    if (db_) return true;
    // The database holds every player's files: the owner's alone, as are the -wal and -shm files,
    // which SQLite makes with the database file's mode.
    if (!MakePrivateFolder(file_.parent_path())) {
        if (error) *error = "cannot make the folder " + file_.parent_path().string();
        return false;
    }
    // Creates the file before SQLite does, so it has the narrow mode from the start; the fchmod
    // covers a file that already existed, for which the mode given to open is ignored. The
    // descriptor must be closed before SQLite opens the file, because closing any descriptor of a
    // file drops the process's POSIX locks on it. A failure here is left for the SQLite calls
    // below to report.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the error text belongs
        // to it, so the text is copied before the handle is closed.
        if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    try {
        // Set first, so that the journal change and the schema also wait up to five seconds for a
        // lock held elsewhere.
        sqlite3_busy_timeout(db_, 5000);
        // With WAL, readers are not blocked by a writer. NORMAL means a power cut can lose the
        // latest commits but does not damage the database.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        Exec(kSchema);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

// SHA-256 as 64 lowercase hex digits. Stored tokens are looked up by this exact text, so changing
// the digest or its format would end every session and refresh token.
std::string BackendDatabase::Hash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::optional<BackendPlayer> BackendDatabase::PlayerById(std::int64_t id) {
    Statement s(db_, "SELECT id, identity, public_id, name, created_ms FROM players WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return BackendPlayer{s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4)};
}

// The plain token exists only in the return value; the table gets its hash, so a lost token cannot
// be read back. Called inside the transaction of the operation that signs the player in.
std::string BackendDatabase::NewSession(std::int64_t playerId, std::int64_t now) {
    std::string token = "qvs." + Tokens::RandomHex(24);
    Statement(db_, "INSERT INTO sessions(token_hash, player_id, expires_ms) VALUES(?, ?, ?)")
        .Bind(1, Hash(token))
        .Bind(2, playerId)
        .Bind(3, now + kSessionMillis)
        .Run();
    return token;
}

// The service is stored with the token because Refresh accepts the token only for that same
// service.
std::string BackendDatabase::NewRefreshToken(std::int64_t playerId, const std::string& service,
                                             std::int64_t now) {
    std::string token = "qvr." + Tokens::RandomHex(24);
    Statement(db_,
              "INSERT INTO refresh_tokens(token_hash, player_id, service, expires_ms) VALUES(?, ?, ?, ?)")
        .Bind(1, Hash(token))
        .Bind(2, playerId)
        .Bind(3, service)
        .Bind(4, now + kRefreshMillis)
        .Run();
    return token;
}

// Finds the player for this identity or creates one, then issues the tokens, all in one
// transaction. A failure along the way therefore leaves neither a new player nor a stray token.
BackendSession BackendDatabase::StartSession(const std::string& identity, bool withRefreshToken,
                                             std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    BackendSession session;
    Statement find(db_, "SELECT id FROM players WHERE identity = ?");
    find.Bind(1, identity);
    if (find.Step()) {
        session.seenBefore = true;
        session.player = *PlayerById(find.Int(0));
    } else {
        Statement(db_, "INSERT INTO players(identity, public_id, created_ms) VALUES(?, '', ?)")
            .Bind(1, identity)
            .Bind(2, now)
            .Run();
        // Read straight after the insert, since a later insert on this connection would replace
        // it. The public id is derived from this number, which is why the row first goes in with
        // an empty one and is updated before the commit.
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        // Derived, not random: a headless run on the virtual clock saves the same public id.
        const std::string publicId = Hash("public:" + identity + ":" + std::to_string(id)).substr(0, 16);
        Statement(db_, "UPDATE players SET public_id = ? WHERE id = ?").Bind(1, publicId).Bind(2, id).Run();
        session.player = *PlayerById(id);
    }
    session.sessionToken = NewSession(session.player.id, now);
    if (withRefreshToken) {
        // The part before the first colon: "guest:42" gives "guest". An identity without a colon
        // is used whole, because find then returns npos.
        const std::string service = identity.substr(0, identity.find(':'));
        session.refreshToken = NewRefreshToken(session.player.id, service, now);
    }
    t.Commit();
    return session;
}

// Exchanges a refresh token for a new session and a new refresh token. Sessions already open for
// the player are not ended.
std::optional<BackendSession> BackendDatabase::Refresh(const std::string& refreshToken,
                                                       const std::string& service, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    Statement find(db_, "SELECT player_id, service, expires_ms FROM refresh_tokens WHERE token_hash = ?");
    find.Bind(1, Hash(refreshToken));
    // An unknown token, another service and an expired token all give the same empty result. A
    // token is already expired at its exact expiry time: with an expiry of 5000, it works at 4999
    // and not at 5000.
    if (!find.Step() || find.Text(1) != service || find.Int(2) <= now) return std::nullopt;
    const std::int64_t playerId = find.Int(0);
    std::optional<BackendPlayer> player = PlayerById(playerId);
    if (!player) return std::nullopt;
    // Rotation: the used token ends here.
    Statement(db_, "DELETE FROM refresh_tokens WHERE token_hash = ?").Bind(1, Hash(refreshToken)).Run();
    // The new tokens commit together with the removal of the old one, so if an insert fails the
    // old token is still there to try again.
    BackendSession session{*player, true, NewSession(playerId, now), NewRefreshToken(playerId, service, now)};
    t.Commit();
    return session;
}

// Using a session does not extend it, and an expired row is refused but not removed here. The
// result is also empty when the player no longer exists.
std::optional<BackendPlayer> BackendDatabase::SessionPlayer(const std::string& sessionToken,
                                                            std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT player_id, expires_ms FROM sessions WHERE token_hash = ?");
    s.Bind(1, Hash(sessionToken));
    if (!s.Step() || s.Int(1) <= now) return std::nullopt;
    return PlayerById(s.Int(0));
}

// A token that is not found deletes nothing and is no error. The player's refresh tokens stay
// valid.
void BackendDatabase::EndSession(const std::string& sessionToken) {
    std::lock_guard lock(mutex_);
    Statement(db_, "DELETE FROM sessions WHERE token_hash = ?").Bind(1, Hash(sessionToken)).Run();
}

bool BackendDatabase::SetName(std::int64_t playerId, const std::string& name) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    // Leaving out the player's own row lets them change only the case of their name, such as "Ana"
    // to "ANA". The check and the update share a transaction, and the unique index stands behind
    // them.
    Statement taken(db_, "SELECT 1 FROM players WHERE name = ? COLLATE NOCASE AND id <> ?");
    taken.Bind(1, name).Bind(2, playerId);
    if (taken.Step()) return false;
    Statement(db_, "UPDATE players SET name = ? WHERE id = ?").Bind(1, name).Bind(2, playerId).Run();
    t.Commit();
    return true;
}

bool BackendDatabase::DeletePlayer(std::int64_t playerId) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    // The players row goes last because sqlite3_changes reports only the most recent statement;
    // moving it would make the result tell of some other table.
    for (const char* sql :
         {"DELETE FROM sessions WHERE player_id = ?", "DELETE FROM refresh_tokens WHERE player_id = ?",
          "DELETE FROM files WHERE player_id = ?", "DELETE FROM scores WHERE player_id = ?",
          "DELETE FROM players WHERE id = ?"})
        Statement(db_, sql).Bind(1, playerId).Run();
    const bool deleted = sqlite3_changes(db_) > 0;
    t.Commit();
    // Done after the commit, so a rollback cannot leave the lists without a player who still
    // exists. Removing entries this way keeps the rest in order, so no new sort is needed.
    for (auto& [board, ranked] : ranks_)
        std::erase_if(ranked.keys, [playerId](const RankKey& k) { return k.second == playerId; });
    return deleted;
}

// Names are not unique: adding the same name twice makes two files with different ids, and the id
// is what later calls use.
std::int64_t BackendDatabase::AddFile(std::int64_t playerId, const std::string& name,
                                      const std::string& purpose, const std::string& content,
                                      std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    Statement(db_, "INSERT INTO files(player_id, name, purpose, content, updated_ms) VALUES(?, ?, ?, ?, ?)")
        .Bind(1, playerId)
        .Bind(2, name)
        .Bind(3, purpose)
        .BindBlob(4, content)
        .Bind(5, now)
        .Run();
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    t.Commit();
    return id;
}

bool BackendDatabase::UpdateFile(std::int64_t playerId, std::int64_t fileId, const std::string& content,
                                 std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    // The owner is part of the condition, so the id of another player's file changes nothing and
    // gives false, just like an id that does not exist. The name and purpose stay as they were.
    Statement(db_, "UPDATE files SET content = ?, updated_ms = ? WHERE id = ? AND player_id = ?")
        .BindBlob(1, content)
        .Bind(2, now)
        .Bind(3, fileId)
        .Bind(4, playerId)
        .Run();
    // Counts matched rows, so writing identical content still gives true.
    const bool updated = sqlite3_changes(db_) > 0;
    t.Commit();
    return updated;
}

std::vector<BackendFile> BackendDatabase::ListFiles(std::int64_t playerId) {
    std::lock_guard lock(mutex_);
    // Leaves the content out, so listing does not load every file. Ordering by id gives the order
    // in which the files were added.
    Statement s(db_, "SELECT id, name, purpose FROM files WHERE player_id = ? ORDER BY id");
    s.Bind(1, playerId);
    std::vector<BackendFile> files;
    while (s.Step()) files.push_back({s.Int(0), s.Text(1), s.Text(2)});
    return files;
}

std::optional<std::string> BackendDatabase::FileContent(std::int64_t playerId, std::int64_t fileId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT content FROM files WHERE id = ? AND player_id = ?");
    s.Bind(1, fileId).Bind(2, playerId);
    // No value means no such file for this player; an existing file with no content gives an empty
    // string.
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// On these two boards each submission replaces the last, better or worse. Any other board keeps
// the lowest score.
bool BackendDatabase::KeepsLatest(const std::string& board) {
    return board == "trophies_world" || board == "player_avatars";
}

// Returns the board's keys in rank order, loading them on first use. The reference points into the
// cache, so it must be used under the caller's lock and before another board is requested, which
// may evict this one.
std::vector<BackendDatabase::RankKey>& BackendDatabase::Ranked(const std::string& board) {
    auto it = ranks_.find(board);
    if (it != ranks_.end()) {
        it->second.lastUse = ++rankUses_;
        return it->second.keys;
    }
    // Makes room before loading by dropping the board used longest ago: with last uses 7, 9 and
    // 12, the one with 7 goes. Only a miss gets here, so a cached board never pushes another out.
    if (ranks_.size() >= kCachedBoards)
        ranks_.erase(std::min_element(ranks_.begin(), ranks_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        }));
    std::vector<RankKey> ranked;
    Statement s(db_, "SELECT score, player_id FROM scores WHERE board = ?");
    s.Bind(1, board);
    while (s.Step()) ranked.push_back(Key(board, s.Int(0), s.Int(1)));
    // Sorted by the same keys that the binary searches in SubmitScore and Entry use. An ORDER BY
    // in the query could differ from them and make those searches miss.
    std::sort(ranked.begin(), ranked.end());
    RankedBoard& cached = ranks_[board];
    // Stored only once loading and sorting are done, so an error on the way leaves no partial list
    // behind.
    cached = {std::move(ranked), ++rankUses_};
    return cached.keys;
}

void BackendDatabase::SubmitScore(const std::string& board, std::int64_t playerId, std::int64_t score,
                                  const std::string& metadata, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    // The old score serves twice: to decide whether the new one counts, and to find the old key in
    // the cached list.
    std::optional<std::int64_t> before;
    Statement old(db_, "SELECT score FROM scores WHERE board = ? AND player_id = ?");
    old.Bind(1, board).Bind(2, playerId);
    if (old.Step()) before = old.Int(0);
    // Track boards keep the best time: a slower one changes nothing.
    if (before && !KeepsLatest(board) && score >= *before) return;
    // One row per board and player: a first score inserts it, a later one overwrites the score,
    // metadata and time together.
    Statement(db_,
              "INSERT INTO scores(board, player_id, score, metadata, updated_ms) VALUES(?, ?, ?, ?, ?) "
              "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, "
              "metadata = excluded.metadata, updated_ms = excluded.updated_ms")
        .Bind(1, board)
        .Bind(2, playerId)
        .Bind(3, score)
        .Bind(4, metadata)
        .Bind(5, now)
        .Run();
    t.Commit();
    auto it = ranks_.find(board);
    // A board that is not cached needs no update, since Ranked will read the new row when it loads
    // the board.
    if (it == ranks_.end()) return;
    std::vector<RankKey>& ranked = it->second.keys;
    if (before) {
        // The old key has to go before the new one is added, or the player would be ranked twice.
        // The comparison after the search keeps a neighbour from being erased if the key is not
        // there.
        auto at = std::lower_bound(ranked.begin(), ranked.end(), Key(board, *before, playerId));
        if (at != ranked.end() && *at == Key(board, *before, playerId)) ranked.erase(at);
    }
    const RankKey key = Key(board, score, playerId);
    // Inserting at the search position keeps the list sorted without sorting it again.
    ranked.insert(std::lower_bound(ranked.begin(), ranked.end(), key), key);
}

// The start counts from zero and must not be negative, since it indexes the list directly, while
// ranks count from one: a start of 20 and a count of 10 give ranks 21 to 30. A start past the end
// gives an empty page.
std::vector<BackendScore> BackendDatabase::Page(const std::string& board, int count, std::int64_t start) {
    std::lock_guard lock(mutex_);
    const std::vector<RankKey>& ranked = Ranked(board);
    std::vector<BackendScore> page;
    // Prepared once and reset for each row, which saves parsing the same query for every entry.
    Statement row(db_,
                  "SELECT s.score, s.metadata, p.name FROM scores s JOIN players p ON p.id = s.player_id "
                  "WHERE s.board = ? AND s.player_id = ?");
    for (std::int64_t i = start; i < static_cast<std::int64_t>(ranked.size()) && i < start + count; ++i) {
        row.Reset();
        row.Bind(1, board).Bind(2, ranked[i].second);
        // An entry whose score or player row is not found is left out, so a page can be shorter
        // than asked. The ranks of the others still come from their place in the list.
        if (row.Step()) page.push_back({i + 1, ranked[i].second, row.Int(0), row.Text(1), row.Text(2)});
    }
    return page;
}

std::optional<BackendScore> BackendDatabase::Entry(const std::string& board, std::int64_t playerId) {
    std::lock_guard lock(mutex_);
    Statement own(db_,
                  "SELECT s.score, s.metadata, p.name FROM scores s JOIN players p ON p.id = s.player_id "
                  "WHERE s.board = ? AND s.player_id = ?");
    own.Bind(1, board).Bind(2, playerId);
    if (!own.Step()) return std::nullopt;
    // The rank is 0 only until it is worked out below.
    BackendScore entry{0, playerId, own.Int(0), own.Text(1), own.Text(2)};
    const std::vector<RankKey>& ranked = Ranked(board);
    // The number of keys ahead of the player's own, plus one: with three ahead, the rank is 4. The
    // key is rebuilt from the stored score, so it matches the one in the list.
    entry.rank = std::lower_bound(ranked.begin(), ranked.end(), Key(board, entry.score, playerId)) -
                 ranked.begin() + 1;
    return entry;
}

// Counts the boards held in memory, not those in the database.
std::size_t BackendDatabase::CachedBoards() {
    std::lock_guard lock(mutex_);
    return ranks_.size();
}

}  // namespace Platform::Server
