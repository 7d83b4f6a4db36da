#pragma once
// Base of the economy tables that can be replaced at run time by a downloaded sheet.
//
// Each table ships with designer values and a version id. The remote configuration names, per
// table, the version that should be live and the address of a comma-separated sheet holding it.
// A fetch downloads and parses that sheet into pending data; ActivatePendingData copies it into
// the asset at a safe moment (a menu screen change), so values never change while racing.
// Nothing here is saved: every process start begins from the asset's authored values.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/CSVReader.h"
#include "core/util/SerializedDateTime.h"
#include "engine/assets/Asset.h"
#include "engine/core/Routine.h"

namespace Pellucor::Quarnvane {

class AssetRegistry;

class AbstractRemoteEconomyObject : public Engine::Asset {
public:
    // Parsed and validated contents of a newer version, waiting for activation. Each table
    // derives its own class holding the parsed contents.
    class AbstractPendingData {
    public:
        virtual ~AbstractPendingData() = default;
        std::string versionId;
        std::string sheetUrl;
    };

    using FetchCompleted = std::function<void(AbstractRemoteEconomyObject*)>;

    std::string baseKey;          // the table's name in log lines and csvFileName
    std::string remoteConfigKey;  // remote-configuration key pointing at the live version
    std::string currentVersionId;
    std::string currentSheetUrl;
    // When a downloaded sheet last failed validation; the zero date means never.
    Utils::SerializedDateTime lastFailedDownloadAttempt;
    std::unique_ptr<AbstractPendingData> pendingData;

    explicit AbstractRemoteEconomyObject(std::string objectName = {})
        : Engine::Asset(std::move(objectName)) {}
    // A copy has the same authored values and no pending data.
    AbstractRemoteEconomyObject(const AbstractRemoteEconomyObject& other);
    AbstractRemoteEconomyObject& operator=(const AbstractRemoteEconomyObject& other);
    ~AbstractRemoteEconomyObject() override = default;

    template <class V>
    void Fields(V& v) {
        v("baseKey", baseKey);
        v("remoteConfigKey", remoteConfigKey);
        v("currentVersionId", currentVersionId);
        v("currentSheetUrl", currentSheetUrl);
        v("lastFailedDownloadAttempt", lastFailedDownloadAttempt);
    }

    // The pointer of the remote configuration: the live version id and its sheet address
    // (empty optionals when the key is absent or unreadable).
    std::optional<std::string> remoteVersionId() const;
    std::optional<std::string> remoteSheetUrl() const;
    // The pending version id, empty without pending data.
    std::string pendingVersionId() const;
    // Hours from the last validation failure to now (very large for the zero date).
    double hoursSinceLastFailedDownloadAttempt() const;
    // baseKey and currentVersionId in lower case: "<basekey>_<version>.csv".
    std::string csvFileName() const;

    // Pending data is waiting.
    virtual bool needsActivation() const;
    // The pointer names a version that is neither current nor pending, and no sheet failed
    // validation in the last hour.
    virtual bool needsDownload() const;

    // The table's parser: on success sets data to the table's pending object (version fields
    // left to the caller) and returns true; on failure logs why, resets data and returns false.
    virtual bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) = 0;
    // Copies pending contents into the asset; ignores null. Never fails on accepted data.
    virtual void ApplyData(const AbstractPendingData* data) = 0;

    // Downloads the live version's sheet and parses it into pending data (frame-stepped).
    Engine::Routine DownloadCSV();
    // DownloadCSV to its end, then onComplete(this) when given.
    Engine::Routine Fetch(FetchCompleted onComplete);
    // Applies pending data of the pointer's current version, or drops stale pending data.
    void ActivatePendingData();
    // For tools: parse and apply at once, version fields untouched. Logs a validation error on failure.
    bool ParseAndApply(const std::string& csv);

    // The registry held by the hub, for parsers that resolve asset names (null before boot).
    static AssetRegistry* GetAssetRegistry();

protected:
    // A reader over the sheet with skipLines header lines dropped; a sheet shorter than its
    // header gives an empty table instead of failing.
    static Utils::CSVReader OpenSheet(const std::string& csv, int skipLines);
    // Cells of the sheet's first line up to its last non-empty one.
    static int HeaderWidth(const std::string& csv);

public:
    // Checks shared by the parsers. A failure is logged as "Invalid <table> data: ..." and names
    // the cell as a spreadsheet shows it: "row 5, column C" (rows from 1 with the header lines
    // counted, columns lettered from A). Rows passed in are the reader's, which starts below the
    // header lines.
    struct SheetCheck {
        std::string table;
        int headerLines = 0;

        std::string Cell(int row, int column) const;
        // The sheet's own row number of a reader row.
        int SheetRow(int row) const { return row + headerLines + 1; }
        // False, logged, when a cell's value is below the least the sheet's meaning allows
        // ("<what> at row R, column C is negative (v)" for a minimum of 0).
        bool AtLeast(long long value, long long minimum, int row, int column, std::string_view what) const;
        bool NotNegative(long long value, int row, int column, std::string_view what) const {
            return AtLeast(value, 0, row, column, what);
        }
        bool NotNegativeFloat(double value, int row, int column, std::string_view what) const;
        // False, logged, when a table whose meaning fixes its length holds fewer entries: a sheet
        // cut short ("The sheet ends at row R with 4 of the 8 zones").
        bool Complete(int found, int needed, std::string_view what, int rowsRead) const;
        // The whole numbers in columns first to end - 1 of a row; none, logged, when one of those
        // cells is empty, not a whole number or negative, or a cell after them holds anything.
        std::optional<std::vector<int>> Counts(const Utils::CSVReader& reader, int row, int first, int end,
                                               std::string_view what) const;
        void Fail(const std::string& message) const;
    };

protected:
    // The pending data as this table's own kind, for ApplyData: none for no data, and none with an
    // error logged for another table's data.
    template <class Pending>
    const Pending* PendingAs(const AbstractPendingData* data) const {
        if (!data) return nullptr;
        const auto* pending = dynamic_cast<const Pending*>(data);
        if (!pending) LogForeignPendingData();
        return pending;
    }

private:
    void LogForeignPendingData() const;
};

}  // namespace Pellucor::Quarnvane
