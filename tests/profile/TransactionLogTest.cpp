/*
 * Checks how transactions are added to a capped log, written to TransactionLog.json and restored
 * from disk. The first test drives the plain log in memory. The other five call
 * RestoreTransactionLog on a prepared or empty storage folder, then inspect the object and the
 * files left behind. Damaged input has to be moved aside under a new name, so that a fresh log can
 * be saved without destroying what was there.
 */
#include "profile/storage/TransactionLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/io/Files.h"
#include "profile/storage/StorageTestSupport.h"
#include "profile/storage/TransactionLogStorageObject.h"

namespace Pellucor::Quarnvane {
namespace {

class TransactionLogTest : public StorageTests::StorageWorld {};

TEST_F(TransactionLogTest, AddEntryCopiesTheItemsDatesOnTheDeviceClockAndKeepsTheNewest500) {
    TransactionLog log;
    std::map<std::string, int> items{{"GOLD", 50}};
    log.AddEntry(TransactionType::Spent, "entry_fee", items);
    // Changing the caller's map after the call shows that the entry owns its items: it has to keep
    // 50 gold and gain no gems.
    items["GOLD"] = 1;
    items["GEMS"] = 2;
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].items, (std::map<std::string, int>{{"GOLD", 50}}));
    EXPECT_EQ(log.entries[0].type, TransactionType::Spent);
    // The clock is read a second time here and compared exactly, so this holds only while the
    // fixture's clock stands still between the two reads.
    EXPECT_EQ(log.entries[0].date, Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros()));

    // Adds 500 entries to the one already there. The total of 501 is one over the cap, so
    // entry_fee drops out and "1" becomes the oldest.
    for (int i = 1; i <= TransactionLog::maxLoggedTransactions; ++i)
        log.AddEntry(TransactionType::Gained, std::to_string(i), {});
    ASSERT_EQ(log.entries.size(), 500u);
    EXPECT_EQ(log.entries.front().source, "1") << "the oldest entry went";
    EXPECT_EQ(log.entries.back().source, "500");

    // A loaded list above the cap is trimmed so that it ends at 500 with the new entry.
    log.entries.resize(600);
    // The list would reach 601, so one call has to drop 101 entries. Removing a single entry per
    // call would leave the log over the cap.
    log.AddEntry(TransactionType::Gained, "new", {});
    EXPECT_EQ(log.entries.size(), 500u);
    EXPECT_EQ(log.entries.back().source, "new");
}

TEST_F(TransactionLogTest, LogTransactionSavesTheLogMarkedForUpload) {
    auto object = TransactionLogStorageObject::RestoreTransactionLog();
    EXPECT_TRUE(Logged(Engine::LogType::Log, "No transaction log. Creating a fresh one!"));
    ASSERT_TRUE(object->value);
    EXPECT_TRUE(object->value->entries.empty());
    // Restoring from an empty folder writes nothing; the file first appears when a transaction is
    // logged.
    EXPECT_FALSE(std::filesystem::exists(File("TransactionLog.json")));

    object->LogTransaction(TransactionType::Spent, "upgrades", {{"GOLD", 50}, {"Starter Engine", 1}});
    EXPECT_TRUE(object->needsUpload);
    // Reads the raw JSON, not a restored object, to pin down the stored format: the type is saved
    // by name and the date as text ending in the UTC mark.
    Engine::JsonValue json = Engine::JsonValue::parse(ReadFile(File("TransactionLog.json")));
    const Engine::JsonValue& entry = json["value"]["entries"][0];
    EXPECT_EQ(entry["type"], "Spent");
    EXPECT_EQ(entry["source"], "upgrades");
    EXPECT_EQ(entry["items"], (Engine::JsonValue{{"GOLD", 50}, {"Starter Engine", 1}}));
    EXPECT_TRUE(entry["date"].get<std::string>().ends_with("Z"));
    EXPECT_FALSE(json["value"].contains("maxLoggedTransactions"));
}

TEST_F(TransactionLogTest, TheOlderFileIsMigratedUnmarkedAndDeleted) {
    // The id of 12 and the cleared upload mark are here to be carried over. Moving the data to the
    // new file is not a change that needs uploading.
    const std::string old = R"({"value": {"entries": [{"date": "2025-05-01T10:00:00Z", "type": "Gained",
        "items": {"GEMS": 5}, "source": "Watch_ad"}]}, "id": 12, "needsUpload": false})";
    WriteFile(File("transaction_log.json"), old);

    auto object = TransactionLogStorageObject::RestoreTransactionLog();
    EXPECT_TRUE(Logged(Engine::LogType::Log, "Found transaction log to restore"));
    ASSERT_EQ(object->value->entries.size(), 1u);
    EXPECT_EQ(object->value->entries[0].items.at("GEMS"), 5);
    EXPECT_EQ(object->id, 12);
    EXPECT_FALSE(object->needsUpload);
    EXPECT_FALSE(std::filesystem::exists(File("transaction_log.json")));
    // Reads the new file back from disk, because the restored object alone would not show that the
    // entry was written before the old file was deleted.
    auto reread = TransactionLogStorageObject::Deserialize<TransactionLogStorageObject>(
        ReadFile(File("TransactionLog.json")));
    ASSERT_NE(reread, nullptr);
    EXPECT_FALSE(reread->needsUpload);
    EXPECT_EQ(reread->value->entries[0].source, "Watch_ad");

    // With both files present the new one wins and the old one is left alone.
    WriteFile(File("transaction_log.json"), old);
    // Gives the new file a second entry while the old one still holds one, so the size of the next
    // restored log tells which file was read.
    object->LogTransaction(TransactionType::Spent, "packs", {});
    auto again = TransactionLogStorageObject::RestoreTransactionLog();
    EXPECT_EQ(again->value->entries.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(File("transaction_log.json")));
}

TEST_F(TransactionLogTest, AnUnreadableFileIsKeptAsideAndAFreshLogStarts) {
    // Covers two kinds of damage: JSON cut off in the middle of a string, and bytes that are not
    // JSON at all.
    for (const std::string& text :
         {std::string(R"({"value": {"entries": [{"date": "20)"), std::string("\x01\x02")}) {
        // Clears the copy kept by the previous pass, so that this pass can use the same name
        // without a number added.
        std::filesystem::remove(File("TransactionLog.json.corrupt"));
        WriteFile(File("TransactionLog.json"), text);
        auto object = TransactionLogStorageObject::RestoreTransactionLog();
        ASSERT_TRUE(object->value);
        EXPECT_TRUE(object->value->entries.empty());
        EXPECT_EQ(object->id, 0);
        EXPECT_EQ(ReadFile(File("TransactionLog.json.corrupt")), text);
        EXPECT_TRUE(Logged(Engine::LogType::Error, "Could not read TransactionLog"));
        object->LogTransaction(TransactionType::Gained, "purchase", {{"GEMS", 1}});
        // The first save of the fresh log must not overwrite the kept copy.
        EXPECT_EQ(ReadFile(File("TransactionLog.json.corrupt")), text);
        std::filesystem::remove(File("TransactionLog.json"));
    }
}

TEST_F(TransactionLogTest, ALogTooLargeOrNotAFileIsKeptAsideInsteadOfStoppingTheBoot) {
    const std::filesystem::path file = File("TransactionLog.json");
    // The kept copies are not removed between rounds, so each one needs a free name: .corrupt,
    // then .corrupt.2, then .corrupt.3.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            std::ofstream(file).close();
            // Extends the empty file to one byte over the limit, the smallest size that has to be
            // refused, without writing out its contents.
            std::filesystem::resize_file(file, TransactionLogStorageObject::kMaxFileBytes + 1);
        } else if (round == 2) {
            // This device never reaches an end, so a restore that read it until end of file would
            // hang.
            std::filesystem::create_symlink("/dev/zero", file);
        } else {
            std::filesystem::create_directory(file);
        }
        auto object = TransactionLogStorageObject::RestoreTransactionLog();
        ASSERT_TRUE(object->value);
        EXPECT_TRUE(object->value->entries.empty());
        EXPECT_FALSE(Engine::Files::EntryExists(file));
        EXPECT_TRUE(Engine::Files::EntryExists(File(
            "TransactionLog.json.corrupt" + (round == 1 ? std::string() : "." + std::to_string(round)))));
        object->LogTransaction(TransactionType::Gained, "purchase", {{"GEMS", 1}});
        // The log has to be saved as a real file, not through the link or into the directory that
        // stood at this path.
        EXPECT_TRUE(std::filesystem::is_regular_file(File("TransactionLog.json")));
        // Frees the path, since the next round could not create its link or directory over an
        // existing file.
        std::filesystem::remove(File("TransactionLog.json"));
    }
}

TEST_F(TransactionLogTest, AnEnvelopeWithoutALogKeepsItsMarksAndGetsAnEmptyLog) {
    // Valid JSON without a "value" is not treated as damage. The envelope's id, download date and
    // upload mark survive, and only the missing log is filled in.
    WriteFile(File("TransactionLog.json"),
              R"({"id": 8, "lastDownload": "2026-02-01T00:00:00Z", "needsUpload": true})");
    auto object = TransactionLogStorageObject::RestoreTransactionLog();
    ASSERT_TRUE(object->value);
    EXPECT_TRUE(object->value->entries.empty());
    EXPECT_EQ(object->id, 8);
    EXPECT_TRUE(object->needsUpload);
    EXPECT_EQ(object->lastDownload, Engine::DateTime(2026, 2, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
}

}  // namespace
}  // namespace Pellucor::Quarnvane
