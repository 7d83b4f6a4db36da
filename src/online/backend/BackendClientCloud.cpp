// The backend client's cloud save: uploads of the saved records as player files, the account
// download at sign-in, and the player-file listing the storage objects download through.
#include <map>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/tasks/Tasks.h"
#include "online/backend/BackendClient.h"
#include "profile/storage/StorageCloud.h"

namespace Pellucor::Quarnvane::Backend {

namespace {

// Turns one callback call of the backend SDK into a task to co_await: start receives a Done<A>
// built on the task's completion, so the awaiting coroutine resumes with the answer given to that
// callback. start is copied into the lambda, but what it captures by reference must stay alive
// until it has run.
template <class A, class Start>
Engine::Task<A> Ask(Start start) {
    return Engine::Tasks::FromCallback<A>(
        [start](Engine::Tasks::CallbackCompletion<A> done) { start(Platform::GameBackend::Done<A>(done)); });
}

}  // namespace

// object must be non-null and outlive the task, since it is used again after the await. A missing
// SDK or a refused upload leaves the response at its initial status, while a std::exception sets
// Failed instead of reaching the awaiting code.
Engine::Task<BackendClient::UploadResponse> BackendClient::Upload(StorageObjectBase* object) {
    UploadResponse response;
    try {
        Log::Login("Uploading " + object->name() + ", id " + std::to_string(object->id) + "...");
        Platform::GameBackend* sdk = Platform::GameBackend::Current();
        if (!sdk) co_return response;
        // The text reads as uploaded; the record keeps its marks until the backend confirms.
        const StorageObjectBase::UploadSnapshot snapshot =
            object->MakeUploadSnapshot(Utils::TimeUtil::serverTimeNow());
        // Copied before the await, so the request and the failure message use the values the
        // upload started with, whatever happens to the record meanwhile.
        const std::int32_t id = object->id;
        const std::string name = object->name();
        // The lambda may hold snapshot by reference because snapshot lives in this coroutine's
        // frame, which lasts past the co_await below.
        Engine::Task<Platform::BackendFileAnswer> answerTask =
            Ask<Platform::BackendFileAnswer>([sdk, id, name, &snapshot](auto done) {
                // Id 0 stands for a record without a player file: a record named "A" with id 0
                // creates "A.json", while one with id 57 overwrites file 57.
                if (id != 0)
                    sdk->UpdatePlayerFile(id, snapshot.text, done);
                else
                    sdk->UploadPlayerFile(snapshot.text, name + ".json", name, done);
            });
        Platform::BackendFileAnswer answer = co_await answerTask;
        if (answer.success) {
            response.status = UploadResponse::Status::Success;
            // Hands back the snapshot that was sent, not the record's present state, so changes
            // made during the request can be told apart from what the backend confirmed.
            object->UploadSucceeded(answer.fileId, snapshot);
        } else {
            if (answer.statusCode == 401) sessionRejected_ = true;
            Log::Login("Uploading " + name + " failed: HTTP " + std::to_string(answer.statusCode) + " " +
                       answer.errorData);
        }
    } catch (const std::exception& e) {
        Log::Login(std::string("Failed to upload data. ") + typeid(e).name() + ": " + e.what() + ":");
        response.status = UploadResponse::Status::Failed;
    }
    co_return response;
}

// Starts from one task per record and waits for them all. The single-record Upload turns a
// std::exception into a Failed response, so one failing record does not cost the others their
// responses.
Engine::Task<std::vector<BackendClient::UploadResponse>> BackendClient::Upload(
    std::vector<StorageObjectBase*> objects) {
    std::vector<Engine::Task<UploadResponse>> uploads;
    for (StorageObjectBase* object : objects) uploads.push_back(Upload(object));
    std::vector<UploadResponse> responses = co_await Engine::Tasks::WhenAll(std::move(uploads));
    co_return responses;
}

// Local records stay untouched until both the server time and a non-empty download are there;
// every failure before that returns false. True means the download was applied where names
// matched, not that each of the three records was found.
Engine::Task<bool> BackendClient::DownloadAccount(bool wipeLocalProgress) {
    Log::Login("Downloading and replacing account with server data");
    if (!co_await Utils::TimeUtil::HasServerTimeAsync()) {
        Log::Warning("Unable to fetch server time from the server. Local progress is not altered.");
        co_return false;
    }
    std::optional<std::vector<StorageCloud::Downloaded>> downloaded = co_await StorageCloud::DownloadAll();
    // An empty list counts as a failure like a missing one, so wipeLocalProgress cannot discard
    // progress with nothing to replace it.
    if (!downloaded || downloaded->empty()) {
        Log::Warning("Unable to get all the files from the server. Local progress is not altered.");
        co_return false;
    }
    // Downloaded objects are matched to local ones by name. Entries without an object are skipped,
    // and of two with the same name the later one wins.
    std::map<std::string, StorageObjectBase*> byName;
    for (StorageCloud::Downloaded& entry : *downloaded)
        if (entry.object) byName[entry.object->name()] = entry.object;
    for (auto type :
         {StorageObjectBase::StorageType::ProfileData, StorageObjectBase::StorageType::UserSettings,
          StorageObjectBase::StorageType::TransactionLog}) {
        StorageObjectBase* local = StorageCloud::Get(type);
        if (!local) continue;
        auto it = byName.find(local->name());
        // A record missing from the download is neither wiped nor synchronized, and the loop goes
        // on to the next type.
        if (it == byName.end()) {
            Log::Login(local->name() + " not found among downloaded objects!");
            continue;
        }
        // Has to come before the synchronization, which then works on a local record already made
        // old.
        if (wipeLocalProgress) local->MakeOld();
        // OnDataChanged runs only when the synchronization returns true.
        if (local->SynchronizeWithDownloadedData(it->second)) local->OnDataChanged();
    }
    co_return true;
}

// nullopt means the listing failed or there is no SDK; an empty vector means the backend answered
// and the player has no files. Callers need to keep the two apart.
Engine::Task<std::optional<std::vector<CloudFile>>> BackendClient::ListFiles() {
    Platform::GameBackend* sdk = Platform::GameBackend::Current();
    if (!sdk) co_return std::nullopt;
    Engine::Task<Platform::BackendFileListAnswer> answerTask =
        Ask<Platform::BackendFileListAnswer>([sdk](auto done) { sdk->ListPlayerFiles(done); });
    Platform::BackendFileListAnswer answer = co_await answerTask;
    if (!answer.success) {
        // HTTP 401 says the session was not accepted, so it is remembered in the client beyond
        // this one call.
        if (answer.statusCode == 401) sessionRejected_ = true;
        Log::Login("Failed to download file metadata: " + std::to_string(answer.statusCode) + " - " +
                   answer.errorData);
        co_return std::nullopt;
    }
    std::vector<CloudFile> files;
    for (const Platform::BackendFileInfo& f : answer.files) files.push_back({f.id, f.name});
    co_return files;
}

// nullopt stands for a missing SDK or a failed request, so a file with empty content still comes
// back as an empty string.
Engine::Task<std::optional<std::string>> BackendClient::FetchFile(std::int32_t id) {
    Platform::GameBackend* sdk = Platform::GameBackend::Current();
    if (!sdk) co_return std::nullopt;
    Engine::Task<Platform::BackendFileContentAnswer> answerTask =
        Ask<Platform::BackendFileContentAnswer>([sdk, id](auto done) { sdk->GetPlayerFile(id, done); });
    Platform::BackendFileContentAnswer answer = co_await answerTask;
    if (!answer.success) co_return std::nullopt;
    co_return answer.content;
}

}  // namespace Pellucor::Quarnvane::Backend
