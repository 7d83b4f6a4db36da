/*
 * Checks how a record inside its upload envelope is saved, loaded, merged with a downloaded copy
 * and sent to the server. Most tests use a small record whose wrapper takes its behaviour from the
 * StorageObject template, so the rules are exercised without real profile data. The envelope's
 * stamps and its two upload marks link the steps: saving sets a mark, a merge under a known server
 * time stamps the download, only then can an upload fall due, and a successful upload clears the
 * marks unless something was saved meanwhile. File() waits for pending writes, so tests go through
 * it before looking at the disk.
 */
#include "profile/storage/StorageObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/io/SaveFailures.h"
#include "profile/Wallet.h"

namespace Pellucor::Quarnvane {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// The default of 7 coins differs from the amounts the tests set themselves, so finding 7 after a
// load proves that the record was built from defaults.
struct TestRecord {
    // Supplies both the file name, TestRecord.json, and the name used in the log messages, which
    // is why the tests look for "TestRecord" and not for the wrapper's class name.
    static constexpr const char* TypeName = "TestRecord";
    int coins = 7;
    std::string label = "start";
    Wallet::Currency currency = Wallet::Currency::GOLD;

    // One listing serves both directions: the visitor gets each member by reference, so it can
    // write the value out or fill it in. The strings are the JSON keys, and changing one would
    // orphan that member in saved files.
    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("label", label);
        v("currency", currency);
    }
};

class TestStorageObject : public StorageObject<TestRecord> {
public:
    const char* className() const override { return "TestStorageObject"; }
    // Hands the wrapper's own type to the shared template. The StorageObject:: prefix is needed
    // because this override hides the base template of the same name.
    bool SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) override {
        return StorageObject::SynchronizeWithDownloadedData<TestStorageObject>(downloadedData);
    }
};

// A fixed moment lets the tests compare stamps as exact text, and the Utc kind gives that text its
// closing Z.
const DateTime kNow(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);

// Sets only the record. The id, stamps and marks keep their initial values, and both stamps start
// at DateTime::MinValue(), which counts as never uploaded and never downloaded.
std::unique_ptr<TestStorageObject> MakeObject(int coins) {
    auto object = std::make_unique<TestStorageObject>();
    object->value = std::make_unique<TestRecord>();
    object->value->coins = coins;
    return object;
}

class StorageObjectTest : public StorageTests::StorageWorld {};

TEST_F(StorageObjectTest, EnvelopeRoundTripKeepsMemberOrderAndLeavesForceUploadInMemory) {
    auto object = MakeObject(42);
    object->value->currency = Wallet::Currency::GEMS;
    object->id = 17;
    object->lastUpload = kNow;
    object->lastDownload = kNow + TimeSpan::FromSeconds(5);
    object->forceUpload = true;
    // Passing true marks the record as needing upload before it is written: needsUpload is not set
    // by hand in this test, yet it is true in the file and after loading.
    object->Save(true);

    EXPECT_EQ(std::filesystem::path(object->path()), File("TestRecord.json"));
    const std::string text = ReadFile(File("TestRecord.json"));
    Engine::JsonValue json = Engine::JsonValue::parse(text);
    // Collects the keys in file order. forceUpload is missing from the expected list, which is why
    // it reads false after the load below although it was true when saved.
    std::vector<std::string> members;
    for (auto it = json.begin(); it != json.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members,
              (std::vector<std::string>{"value", "id", "lastUpload", "lastDownload", "needsUpload"}));
    EXPECT_NE(text.find("\n  \"value\": {"), std::string::npos) << "indented";
    EXPECT_EQ(json["value"]["currency"], "GEMS");
    EXPECT_EQ(json["lastUpload"], "2026-03-01T12:00:00.0000000Z");
    EXPECT_EQ(json["needsUpload"], true);

    StorageObjectBase::LoadStatus status{};
    auto loaded = TestStorageObject::Load<TestStorageObject>(object->path(), &status);
    EXPECT_EQ(status, StorageObjectBase::LoadStatus::Loaded);
    EXPECT_EQ(loaded->value->coins, 42);
    EXPECT_EQ(loaded->value->currency, Wallet::Currency::GEMS);
    EXPECT_EQ(loaded->id, 17);
    EXPECT_EQ(loaded->lastUpload, kNow);
    EXPECT_EQ(loaded->lastDownload, kNow + TimeSpan::FromSeconds(5));
    EXPECT_TRUE(loaded->needsUpload);
    EXPECT_FALSE(loaded->forceUpload);

    // Save(false) on a dirty record keeps the mark.
    loaded->Save(false);
    EXPECT_TRUE(loaded->needsUpload);
    EXPECT_EQ(Engine::JsonValue::parse(ReadFile(File("TestRecord.json")))["needsUpload"], true);
}

TEST_F(StorageObjectTest, MissingFileStartsFromTheDefaultRecord) {
    StorageObjectBase::LoadStatus status{};
    // The factory gives 500 coins where a plain record has 7, so the check shows that the factory
    // was used.
    auto loaded = TestStorageObject::Load<TestStorageObject>(
        File("TestRecord.json").string(), &status, {.requireValue = true, .makeDefault = [] {
                                                        auto record = std::make_unique<TestRecord>();
                                                        record->coins = 500;
                                                        return record;
                                                    }});
    EXPECT_EQ(status, StorageObjectBase::LoadStatus::Missing);
    EXPECT_EQ(loaded->value->coins, 500);
    EXPECT_EQ(loaded->id, 0);
    EXPECT_EQ(loaded->lastDownload, DateTime::MinValue());
    // Loading a missing record creates no file; that is left to the first save.
    EXPECT_FALSE(std::filesystem::exists(File("TestRecord.json")));
}

struct CorruptCase {
    const char* what;
    std::string text;
};

TEST_F(StorageObjectTest, UnreadableFilesAreKeptAsideAndTheRecordStartsFromDefaults) {
    auto good = MakeObject(42);
    good->Save(true);
    const std::string saved = ReadFile(File("TestRecord.json"));
    // The first row cuts a real save in half, so it starts as valid JSON and ends in the middle.
    // The last row is a sound envelope without a record, and its id of 3 and its upload mark are
    // dropped too: the loaded object has id 0 and no mark.
    const std::vector<CorruptCase> cases = {
        {"truncated", saved.substr(0, saved.size() / 2)},
        {"empty", ""},
        {"not JSON", "this is no save file"},
        {"not an object", "[1, 2, 3]"},
        {"no record", R"({"id": 3, "lastUpload": "2026-01-01T00:00:00Z", "needsUpload": true})"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the name for this row's copy, whose text is compared below. The log is cleared for
        // a similar reason: an error from an earlier row would otherwise satisfy the check.
        std::filesystem::remove(File("TestRecord.json.corrupt"));
        log.clear();
        WriteFile(File("TestRecord.json"), c.text);

        StorageObjectBase::LoadStatus status{};
        auto loaded = TestStorageObject::Load<TestStorageObject>(File("TestRecord.json").string(), &status);
        EXPECT_EQ(status, StorageObjectBase::LoadStatus::Corrupt);
        ASSERT_TRUE(loaded->value);
        EXPECT_EQ(loaded->value->coins, 7);
        EXPECT_EQ(loaded->id, 0);
        EXPECT_FALSE(loaded->needsUpload);
        EXPECT_FALSE(std::filesystem::exists(File("TestRecord.json")));
        EXPECT_EQ(ReadFile(File("TestRecord.json.corrupt")), c.text);
        EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not read TestRecord"));

        // Saving the defaults now writes a new file and leaves the kept copy alone.
        loaded->Save(true);
        EXPECT_TRUE(std::filesystem::exists(File("TestRecord.json")));
        EXPECT_EQ(ReadFile(File("TestRecord.json.corrupt")), c.text);
    }
}

// One row of the merge rule. Stamps are offsets from the server clock; nullopt means zero ticks.
struct MergeCase {
    const char* what;
    bool serverTime;
    std::optional<int> localUploadSeconds;
    int remoteUploadSeconds;
    bool replaced;
};

// A remote copy wins only if its stamp is later than the local one and not later than the server
// clock. With local at -61 and remote at -60 it replaces the record, and at -60 against -60 it
// does not. A stamp of 0 is accepted and +1 is refused.
TEST_F(StorageObjectTest, MergeTakesOnlyAStrictlyNewerCopyNotAheadOfTheServerClock) {
    const std::vector<MergeCase> cases = {
        {"remote newer", true, -3600, -1, true},
        {"remote one second newer", true, -61, -60, true},
        {"remote older", true, -60, -61, false},
        {"equal stamps", true, -60, -60, false},
        {"stamped after the server clock", true, -3600, 1, false},
        {"stamped at the server clock", true, -3600, 0, true},
        {"never uploaded nor downloaded", true, std::nullopt, -10, true},
        {"no server time", false, -3600, -1, false},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The server clock is shared static state, so without the reset the row with no server
        // time would inherit the clock set by the row before. Likewise, a file left over from that
        // row would break the check that nothing was written.
        Utils::TimeUtil::Reset();
        std::filesystem::remove(File("TestRecord.json"));
        if (c.serverTime) SetServerTime(kNow);

        auto local = MakeObject(1);
        local->id = 5;
        // Zero ticks is the earliest possible stamp, so a record that was never uploaded loses to
        // any remote copy with a real stamp.
        local->lastUpload = c.localUploadSeconds ? kNow + TimeSpan::FromSeconds(*c.localUploadSeconds)
                                                 : DateTime(0, DateTimeKind::Utc);
        local->needsUpload = true;
        local->forceUpload = true;
        // Taken before the merge, because an accepted copy overwrites the local stamp.
        const DateTime localUpload = local->lastUpload;
        auto remote = MakeObject(2);
        remote->id = 9;
        remote->lastUpload = kNow + TimeSpan::FromSeconds(c.remoteUploadSeconds);

        const bool replaced = local->SynchronizeWithDownloadedData(remote.get());
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(local->value->coins, c.replaced ? 2 : 1);
        EXPECT_EQ(local->id, c.replaced ? 9 : 5);
        EXPECT_EQ(local->lastUpload, c.replaced ? remote->lastUpload : localUpload);
        // Once replaced, the local record holds the server's data and has nothing left to send. If
        // the copy is refused, the local change is still unsent and the mark must survive.
        EXPECT_EQ(local->needsUpload, !c.replaced);
        EXPECT_TRUE(local->forceUpload) << "a merge leaves the force mark";
        // The download time is set even when the copy is refused, because it records that a
        // comparison took place and not that data changed.
        EXPECT_EQ(local->lastDownload, c.serverTime ? kNow : DateTime::MinValue());
        // Every merge with a server time rewrites the file unmarked; without one nothing is written.
        EXPECT_EQ(std::filesystem::exists(File("TestRecord.json")), c.serverTime);
    }
}

// Equal stamps are not strictly newer, so an object merged with itself keeps its data and its
// mark. The next test uses this as a short way to stamp a download.
TEST_F(StorageObjectTest, MergeWithItselfOnlySetsTheDownloadTime) {
    SetServerTime(kNow);
    auto local = MakeObject(1);
    local->lastUpload = kNow - TimeSpan::FromHours(1);
    local->needsUpload = true;
    EXPECT_FALSE(local->SynchronizeWithDownloadedData(local.get()));
    EXPECT_EQ(local->value->coins, 1);
    EXPECT_TRUE(local->needsUpload);
    EXPECT_EQ(local->lastDownload, kNow);
}

TEST_F(StorageObjectTest, UploadIsNeverDueBeforeTheFirstMergeAndThenAfterTheInterval) {
    const TimeSpan interval = TimeSpan::FromMinutes(10);
    auto object = MakeObject(1);
    object->lastUpload = kNow;
    object->needsUpload = true;
    // Five hours is far beyond the ten-minute interval, so only the missing download can hold the
    // upload back. Even the force mark below does not lift that condition.
    EXPECT_FALSE(object->IsTimeToUpload(kNow + TimeSpan::FromHours(5), interval)) << "never downloaded";
    object->forceUpload = true;
    EXPECT_FALSE(object->IsTimeToUpload(kNow, interval)) << "forced but never downloaded";
    EXPECT_TRUE(object->IsTimeToDownload(kNow, TimeSpan::FromMinutes(60)));

    SetServerTime(kNow);
    // Sets lastDownload to kNow and leaves lastUpload and the marks as they were, so the checks
    // that follow differ from those above only in the download having happened.
    object->SynchronizeWithDownloadedData(object.get());
    EXPECT_TRUE(object->IsTimeToUpload(kNow, interval)) << "forced";
    object->forceUpload = false;
    // The interval must be exceeded, not just reached: exactly ten minutes after the last upload
    // is too early, and one tick more is enough. Downloads follow the same rule below, with 60
    // minutes refused and 61 accepted.
    EXPECT_FALSE(object->IsTimeToUpload(kNow + interval, interval));
    EXPECT_TRUE(object->IsTimeToUpload(kNow + interval + TimeSpan::FromTicks(1), interval));
    // Without a mark nothing is due, however long ago the last upload was.
    object->needsUpload = false;
    EXPECT_FALSE(object->IsTimeToUpload(kNow + TimeSpan::FromHours(5), interval));
    EXPECT_FALSE(object->IsTimeToDownload(kNow + TimeSpan::FromMinutes(60), TimeSpan::FromMinutes(60)));
    EXPECT_TRUE(object->IsTimeToDownload(kNow + TimeSpan::FromMinutes(61), TimeSpan::FromMinutes(60)));

    // Clears both stamps but keeps the record. By the checks above, the object is then due for a
    // download and cannot upload until it has been merged again.
    object->MakeOld();
    EXPECT_EQ(object->lastDownload, DateTime::MinValue());
    EXPECT_EQ(object->lastUpload, DateTime::MinValue());
    EXPECT_EQ(object->value->coins, 1);
}

TEST_F(StorageObjectTest, UploadSnapshotIsStampedAndASaveDuringTheUploadKeepsTheMark) {
    auto object = MakeObject(1);
    object->Save(true);
    const DateTime stamp = kNow;

    // The text already carries the new stamp and a cleared mark, as the record should look once
    // the server has it. The object itself is not changed, so an upload that fails leaves nothing
    // to undo.
    StorageObjectBase::UploadSnapshot first = object->MakeUploadSnapshot(stamp);
    Engine::JsonValue sent = Engine::JsonValue::parse(first.text);
    EXPECT_EQ(sent["lastUpload"], "2026-03-01T12:00:00.0000000Z");
    EXPECT_EQ(sent["needsUpload"], false);
    EXPECT_EQ(sent.begin().key(), "value");
    EXPECT_TRUE(object->needsUpload) << "the object keeps its marks while the text is made";
    EXPECT_EQ(object->lastUpload, DateTime::MinValue());

    // A change saved while the upload is in flight.
    object->value->coins = 2;
    object->forceUpload = true;
    // This save falls between making the snapshot and reporting its success, which is the order
    // that must not lose a change.
    object->Save(true);
    // The server now holds 1 coin while the object holds 2. The id and stamp are taken over
    // because the upload did succeed, but both marks stay so that the later change is sent as
    // well.
    object->UploadSucceeded(31, first);
    EXPECT_EQ(object->id, 31);
    EXPECT_EQ(object->lastUpload, stamp);
    EXPECT_TRUE(object->needsUpload);
    EXPECT_TRUE(object->forceUpload);
    EXPECT_EQ(Engine::JsonValue::parse(ReadFile(File("TestRecord.json")))["needsUpload"], true);

    // The next upload, with nothing saved meanwhile, clears both marks.
    StorageObjectBase::UploadSnapshot second = object->MakeUploadSnapshot(stamp + TimeSpan::FromMinutes(11));
    object->UploadSucceeded(31, second);
    EXPECT_FALSE(object->needsUpload);
    EXPECT_FALSE(object->forceUpload);
    EXPECT_EQ(object->lastUpload, stamp + TimeSpan::FromMinutes(11));
    // The id was already 31 when the second snapshot was made, so success adds nothing that the
    // sent text lacks and the two can match byte for byte.
    EXPECT_EQ(ReadFile(File("TestRecord.json")), second.text) << "the local file equals what was sent";
}

// A member whose reading throws, as a failing allocation or a bug in a custom reader would.
struct Exploding {
    Engine::JsonValue ToJsonValue() const { return "fine"; }
    // Throws instead of returning false with an error text, so the loader meets an exception in
    // the middle of reading a record and not an ordinary refusal.
    bool FromJsonValue(const Engine::JsonValue&, std::string&) { throw std::runtime_error("boom"); }
};
struct ExplodingRecord {
    static constexpr const char* TypeName = "ExplodingRecord";
    Exploding part;
    template <class V>
    void Fields(V& v) {
        v("part", part);
    }
};
class ExplodingStorageObject : public StorageObject<ExplodingRecord> {
public:
    const char* className() const override { return "ExplodingStorageObject"; }
    bool SynchronizeWithDownloadedData(StorageObjectBase* d) override {
        return StorageObject::SynchronizeWithDownloadedData<ExplodingStorageObject>(d);
    }
};

TEST_F(StorageObjectTest, FilesThatCannotBeReadInAnyWayAreKeptAsideAndNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The first row is valid JSON, but its label of 2000 characters exceeds the 1000 bytes allowed
    // below. The link opens normally and has no end, so a loader that read until end of file would
    // never return. That row needs a system with /dev/zero.
    const std::vector<Case> cases = {
        {"over the size limit",
         [](const auto& f) { WriteFile(f, R"({"value": {"label": ")" + std::string(2000, 'x') + "\"}}"); }},
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }},
        {"a link to an endless device",
         [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = File("TestRecord.json");
        // The copy kept from the row before may be a folder or a link, not only a file. remove_all
        // handles all of these and removes a link without touching its target.
        std::filesystem::remove_all(File("TestRecord.json.corrupt"));
        log.clear();
        c.make(file);
        StorageObjectBase::LoadStatus status{};
        // With an empty makeDefault the loader falls back to a plain record, hence the 7 coins
        // expected below.
        auto loaded = TestStorageObject::Load<TestStorageObject>(
            file.string(), &status, {.requireValue = true, .makeDefault = {}, .maxBytes = 1000});
        EXPECT_EQ(status, StorageObjectBase::LoadStatus::Corrupt);
        EXPECT_EQ(loaded->value->coins, 7);
        EXPECT_TRUE(Engine::Files::EntryExists(File("TestRecord.json.corrupt")));
        EXPECT_FALSE(Engine::Files::EntryExists(file));
        EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not read TestRecord"));
        loaded->Save(true);
        EXPECT_EQ(Engine::JsonValue::parse(ReadFile(File("TestRecord.json")))["value"]["coins"], 7);
        // The next row creates its own folder or link at this path, which fails if a regular file
        // is still there.
        std::filesystem::remove(File("TestRecord.json"));
    }

    // A reading that throws is a reading that failed.
    WriteFile(File("ExplodingRecord.json"), R"({"value": {"part": 1}})");
    StorageObjectBase::LoadStatus status{};
    auto exploding =
        ExplodingStorageObject::Load<ExplodingStorageObject>(File("ExplodingRecord.json").string(), &status);
    EXPECT_EQ(status, StorageObjectBase::LoadStatus::Corrupt);
    EXPECT_TRUE(exploding->value);
    // The file is well-formed JSON and is still kept unchanged, because the failure arose while
    // filling the record and not while parsing.
    EXPECT_EQ(ReadFile(File("ExplodingRecord.json.corrupt")), R"({"value": {"part": 1}})");
    EXPECT_TRUE(Logged(Engine::LogType::Error, "boom"));
}

TEST_F(StorageObjectTest, AFailedSaveIsReportedOncePerStreakAndTheNextSaveTriesAgain) {
    // Failure streaks are kept outside the object, so one left by an earlier test could swallow
    // the single error expected here.
    Engine::SaveFailures::Reset();
    auto object = MakeObject(3);
    std::filesystem::create_directory(File("TestRecord.json"));  // a folder where the file should be
    object->Save(true);
    object->Save(true);
    (void)File("TestRecord.json");  // waits for the writes and delivers their log
    int errors = 0;
    for (const auto& entry : log)
        if (entry.type == Engine::LogType::Error &&
            entry.message.find("Could not save TestRecord") != std::string::npos)
            ++errors;
    // Both saves failed, but the second continued the same streak and added no error of its own.
    EXPECT_EQ(errors, 1);
    std::filesystem::remove(File("TestRecord.json"));
    // The same object writes successfully once the folder is gone: earlier failures do not stop it
    // from trying, and a success ends the streak.
    object->Save(true);
    EXPECT_EQ(Engine::JsonValue::parse(ReadFile(File("TestRecord.json")))["value"]["coins"], 3);
    EXPECT_FALSE(Engine::SaveFailures::IsFailing(File("TestRecord.json")));
}

TEST_F(StorageObjectTest, NameToTypeIgnoresCaseAndDeserializeRefusesNonEnvelopes) {
    EXPECT_EQ(StorageObjectBase::NameToType("transactionlog"),
              StorageObjectBase::StorageType::TransactionLog);
    EXPECT_EQ(StorageObjectBase::NameToType("ProfileData"), StorageObjectBase::StorageType::ProfileData);
    EXPECT_EQ(StorageObjectBase::NameToType("player_profile"), StorageObjectBase::StorageType::Unknown);

    std::string error;
    EXPECT_EQ(TestStorageObject::Deserialize<TestStorageObject>("{oops", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // 42 parses as JSON but is not an object, so it is refused like broken text. The error
    // argument may be left out.
    EXPECT_EQ(TestStorageObject::Deserialize<TestStorageObject>("42"), nullptr);
    auto read = TestStorageObject::Deserialize<TestStorageObject>(R"({"id": 4, "needsUpload": true})");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 4);
    // Deserialize does not fill in a default record as Load does, so callers must check value
    // before using it.
    EXPECT_EQ(read->value, nullptr) << "a file without value gives an absent record";
}

}  // namespace
}  // namespace Pellucor::Quarnvane
