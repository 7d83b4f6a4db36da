// The backend client's leaderboards, player name and account deletion.
#include <cmath>
#include <limits>

#include "core/logging/Log.h"
#include "engine/tasks/Tasks.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "online/auth/AppleLogin.h"
#include "online/auth/Authenticator.h"
#include "online/backend/BackendClient.h"
#include "online/net/MakerWebServiceClient.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane::Backend {

namespace {

// Turns one SDK call that answers through a callback into a task that can be awaited. The caller
// passes a lambda that receives `done` and hands it to the SDK; the task completes with whatever
// answer reaches `done`. The lambda is copied into the task's own callback, so it should capture
// by value and not refer to locals of its caller.
template <class A, class Start>
Engine::Task<A> Ask(Start start) {
    return Engine::Tasks::FromCallback<A>(
        [start](Engine::Tasks::CallbackCompletion<A> done) { start(Platform::GameBackend::Done<A>(done)); });
}

// Takes the answer by its common base, so only these three fields are printed. GetLeaderboard and
// GetPlayerScore append their entry count or rank to the log line themselves.
std::string AnswerJson(const Platform::BackendAnswer& a) {
    return Engine::Json::Dump(
        Engine::JsonValue{{"success", a.success}, {"statusCode", a.statusCode}, {"errorData", a.errorData}},
        2);
}

// Gives Invalid while there is no profile or no inventory. Callers cast the result to int and send
// it as it is, Invalid included.
AvatarId EquippedAvatar() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    auto* inventory = profile ? profile->inventory() : nullptr;
    return inventory ? inventory->equippedAvatar : AvatarId::Invalid;
}

// Submits without waiting; the answer is only logged.
void Submit(std::string board, std::int64_t score, std::string metadata) {
    Platform::GameBackend* sdk = Platform::GameBackend::Current();
    if (!sdk) return;
    // The answer can arrive after Submit has returned, so the callback keeps its own copy of the
    // board name.
    sdk->SubmitScore("", score, board, metadata, [board](Platform::BackendAnswer a) {
        Log::Login("Score on " + board + ": " + AnswerJson(a));
    });
}

}  // namespace

namespace Leaderboards {

// UpdateScore submits under this id, so code that reads a track's board has to ask for the same
// one.
std::string GetTrackId(const TrackInfo& track) {
    return track.LeaderboardIdOrSceneName();
}

// Converts seconds to whole microseconds, clamped to 32 bits: 83.456 s gives 83456000. The upper
// limit is reached at about 2147.48 s, a little under 36 minutes, and all longer times share the
// maximum score.
std::int32_t GetScoreFromTime(float seconds) {
    const float product = seconds * static_cast<float>(timeScoreFactor);
    if (std::isnan(product)) {
        Log::Exception(std::runtime_error("A race time that is not a number has no score"));
        return 0;
    }
    // The bound is 2^31 because a float cannot hold 2147483647 exactly. A product of exactly 2^31
    // passes this test and is caught after rounding, before the cast could overflow. The lower
    // bound needs no second test, since -2^31 fits in the result.
    if (product > 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (product < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    const double rounded = std::nearbyint(static_cast<double>(product));  // halves to even
    if (rounded > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

// Inverse of GetScoreFromTime, within float precision. Above 16777216 (about 16.8 s) not every
// score has its own float: 90000001 comes back as 90.0 s.
float GetTimeFromScore(std::int32_t score) {
    return static_cast<float>(score) / static_cast<float>(timeScoreFactor);
}

}  // namespace Leaderboards

void BackendClient::UpdateTrophies(int numTrophies) {
    // Updates made outside the Connected state are dropped, not queued, and that includes the time
    // spent re-authenticating.
    if (!isLoggedIn()) return;
    Log::Backend("Updating trophies: " + std::to_string(numTrophies));
    Submit(Leaderboards::trophiesWorld, numTrophies, "");
}

void BackendClient::UpdateScore(const TrackInfo& track, float raceTime) {
    if (!isLoggedIn()) return;
    const std::string board = Leaderboards::GetTrackId(track);
    const std::int32_t score = Leaderboards::GetScoreFromTime(raceTime);
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", raceTime);
    // Catches zero and negative times, the 0 returned for a time that is not a number, and times
    // that round down to nothing, such as 0.0000004 s. These are reported and never reach the
    // board.
    if (score < 1) {
        Log::CrashReportError("Error updating score on " + board + " - time: " + time +
                              " score: " + std::to_string(score));
        return;
    }
    // The avatar is read at submission, so the entry carries the one equipped at that moment.
    const std::string metadata =
        Engine::Json::Dump(Engine::JsonValue{{"avatarId", static_cast<int>(EquippedAvatar())}});
    Log::Backend("Updating score on " + track.sceneName + " - time: " + time +
                 " score: " + std::to_string(score) + " metadata: " + metadata);
    Submit(board, score, metadata);
}

void BackendClient::UpdateAvatar() {
    UpdateAvatarAfterDelay().Forget();
}

// Collapses a burst of avatar changes into one submission. With the 5 s delay and changes at 0, 2
// and 4 s, the counter reaches 3; the waits ending at 5 and 7 s only lower it, and the one ending
// at 9 s submits. The avatar is read after the wait, so the last choice is sent. The client must
// outlive the wait, because the counter is a member.
Engine::Task<> BackendClient::UpdateAvatarAfterDelay() {
    ++numWaitingUpdateAvatarTasks;
    Log::Backend("UpdateAvatar numTasks: " + std::to_string(numWaitingUpdateAvatarTasks) +
                 " timeToDelay: " + timeToDelayAvatarUpdate.ToString());
    co_await Engine::Tasks::DelayGameTime(timeToDelayAvatarUpdate.TotalSeconds());
    // Compares the value before the decrement: 1 means that no later call is still waiting.
    if (numWaitingUpdateAvatarTasks-- == 1) {
        Log::Backend("Updating avatar now!");
        Submit(Leaderboards::avatarLeaderboard, static_cast<int>(EquippedAvatar()), "");
    } else {
        Log::Backend("Update delayed, numTasks: " + std::to_string(numWaitingUpdateAvatarTasks));
    }
}

Engine::Task<Platform::BackendScoreListAnswer> BackendClient::GetLeaderboard(std::string id, int count,
                                                                             int startIndex) {
    Log::Login("GetLeaderboard(" + id + ")");
    Platform::GameBackend* sdk = Platform::GameBackend::Current();
    // Without an SDK the caller gets a default answer at once, with no wait and no exception.
    if (!sdk) co_return Platform::BackendScoreListAnswer{};
    Engine::Task<Platform::BackendScoreListAnswer> answerTask = Ask<Platform::BackendScoreListAnswer>(
        [sdk, id, count, startIndex](auto done) { sdk->GetScoreList(id, count, startIndex, done); });
    Platform::BackendScoreListAnswer answer = co_await answerTask;
    Log::Backend("GetLeaderboard(" + id + ") response: " + AnswerJson(answer) + ", " +
                 std::to_string(answer.entries.size()) + " entries");
    co_return answer;
}

Engine::Task<Platform::BackendRankAnswer> BackendClient::GetPlayerScore(std::string id) {
    Log::Login("GetPlayerScore(" + id + ")");
    Platform::GameBackend* sdk = Platform::GameBackend::Current();
    if (!sdk) co_return Platform::BackendRankAnswer{};
    // The board is queried by the backend user id written as decimal text, not by the public id or
    // the platform user id.
    const std::string member = std::to_string(clientData.backendUserId);
    Engine::Task<Platform::BackendRankAnswer> answerTask = Ask<Platform::BackendRankAnswer>(
        [sdk, id, member](auto done) { sdk->GetMemberRank(id, member, done); });
    Platform::BackendRankAnswer answer = co_await answerTask;
    Log::Backend("GetPlayerScore(" + id + ") response: " + AnswerJson(answer) + ", rank " +
                 std::to_string(answer.entry.rank));
    co_return answer;
}

// Any answer without success becomes NotAvailable, whatever its status code, which is only logged.
// Unknown covers a missing SDK and exceptions other than cancellation. The local name changes on
// success alone.
Engine::Task<BackendClient::UpdateUsernameResult> BackendClient::UpdateUsername(std::string newUsername) {
    Platform::GameBackend* sdk = Platform::GameBackend::Current();
    if (!sdk) co_return UpdateUsernameResult::Unknown;
    try {
        Engine::Task<Platform::BackendNameAnswer> answerTask = Ask<Platform::BackendNameAnswer>(
            [sdk, newUsername](auto done) { sdk->SetPlayerName(newUsername, done); });
        Platform::BackendNameAnswer answer = co_await answerTask;
        if (answer.success) {
            // Keeps the name the backend returned, which need not equal the requested one, and
            // saves it with the session.
            clientData.playerName = answer.name;
            SaveClientData();
            co_return UpdateUsernameResult::Success;
        }
        Log::Login("Failed to update user name: " + std::to_string(answer.statusCode) + " - " +
                   answer.errorData);
        co_return UpdateUsernameResult::NotAvailable;
    } catch (const Engine::OperationCanceledException&) {
        co_return UpdateUsernameResult::Canceled;
    } catch (const std::exception& e) {
        Log::Login(std::string("Failed to update user account data: ") + e.what());
        Log::Verbose("Login - " + Engine::Json::Dump(clientData.ToPublicJson(), 2));
    }
    co_return UpdateUsernameResult::Unknown;
}

// Deletes the backend account first and touches local data only once that has succeeded. After
// that point nothing turns the result back to false: failed Apple revocation or sign-outs are
// logged and the cleanup goes on.
Engine::Task<bool> BackendClient::DeleteAccount() {
    Log::Login("Deleting account with id " + std::to_string(clientData.backendUserId) + " (platformId " +
               Login::LoggedId(clientData.platformUserId) + ", player name " + clientData.playerName + ")!");
    // Set before the first wait, so isLoggedIn is false during the deletion and score and trophy
    // updates are dropped.
    SetClientStatus(ClientStatus::DeletingAccount);
    bool deleted = false;
    if (Platform::GameBackend* sdk = Platform::GameBackend::Current()) {
        try {
            Engine::Task<Platform::BackendAnswer> answerTask =
                Ask<Platform::BackendAnswer>([sdk](auto done) { sdk->DeletePlayer(done); });
            Platform::BackendAnswer answer = co_await answerTask;
            Log::Login(AnswerJson(answer));
            deleted = answer.success;
        } catch (const std::exception& e) {
            Log::Login(std::string("Failed delete account: ") + e.what() + " - " + typeid(e).name());
        }
    }
    // A refusal, an exception and a missing SDK all end here, with the session data and its file
    // still in place.
    if (!deleted) {
        SetClientStatus(ClientStatus::Connected);
        co_return false;
    }
    auto* authenticator = dynamic_cast<Login::Authenticator*>(DV::Authenticator());
    // Revocation needs the authorization code and identity token of a new Apple sign-in, so the
    // player may be prompted again. It has to come before the sign-out loop, after which this
    // check would no longer find Apple signed in.
    if (authenticator && authenticator->IsLoggedIn(Login::LoginType::Apple)) {
        try {
            auto* apple = dynamic_cast<Login::AppleLogin*>(authenticator->Find(Login::LoginType::Apple));
            Login::AppleLogin::AppleLoginResult signIn;
            if (apple) signIn = co_await apple->LogInApple();
            auto* web = dynamic_cast<MakerWebServiceClient*>(DV::MakerWebService());
            if (signIn.appleIdCredential && web) {
                const auto& c = *signIn.appleIdCredential;
                Engine::Task<bool> revocation = web->RevokeAppleToken(c.authorizationCode, c.identityToken);
                const bool revoked = co_await revocation;
                Log::Login(std::string("Apple token revoked: ") + (revoked ? "True" : "False"));
            }
        } catch (const std::exception& e) {
            Log::Login(std::string("Failed to revoke apple token: ") + e.what());
        }
    }
    if (authenticator)
        for (auto& [type, method] : authenticator->supportedMethods) {
            // Each method has its own try, so one that throws does not keep the others signed in.
            try {
                if (method->IsLoggedIn()) method->LogOut();
            } catch (const std::exception& e) {
                Log::Login(std::string("Failed to log out from ") + std::string(Engine::EnumToString(type)) +
                           " - " + e.what());
            }
        }
    ResetClientData();
    // No session file at all: the next start is NoSession, not a request to sign in again.
    SessionFile::Delete();
    // The queued records were chosen under the deleted account; clearing them keeps them out of
    // the next session's uploads.
    pendingUploads.clear();
    // The status changes last, so code that reacts to NoSession finds the client data, file and
    // queue already cleared.
    SetClientStatus(ClientStatus::NoSession);
    co_return true;
}

}  // namespace Pellucor::Quarnvane::Backend
