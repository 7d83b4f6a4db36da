/*
 * Fetches text over HTTP in a routine that waits across frames, and separately picks one column
 * out of comma-separated text. The two are not chained here: whoever receives the text in the
 * callback passes it on to the column lookup.
 */
#include "core/util/CSVDownloader.h"

#include <memory>
#include <utility>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane::Utils {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The parts are views into text and are valid only as long as its buffer. An empty text gives one
// empty part.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t cut = text.find(at, start);
        parts.push_back(
            text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return parts;
}

}  // namespace

Engine::Routine CSVDownloader::GetDataFromSpreadSheet(std::string address, OnComplete onComplete,
                                                      std::chrono::milliseconds timeout) {
    std::unique_ptr<Engine::HttpRequest> request = Engine::HttpRequest::Get(std::move(address));
    request->SetTimeout(timeout);
    request->Send();
    // The routine's frame owns the request while suspended, so the raw pointer captured by the
    // wait stays valid until the routine ends.
    Engine::HttpRequest* pending = request.get();
    co_await Engine::Wait::Until([pending] { return pending->IsDone(); });
    if (request->Result() == Engine::HttpResult::Success) {
        if (onComplete) onComplete(true, request->Text());
        co_return;
    }
    std::string error = request->Error();
    Log::Error(error);
    if (onComplete) onComplete(false, error);
}

std::vector<std::string> CSVDownloader::GetColumnData(std::string_view csvData,
                                                      std::string_view identifierHeader, int rowsToRead,
                                                      int indexOffsetFromHeader) {
    std::vector<std::string> slots(rowsToRead > 0 ? static_cast<std::size_t>(rowsToRead) : 0);
    if (slots.empty()) return slots;
    std::string identifier = Lower(identifierHeader);
    long long column = -1;
    bool headerFound = false;
    std::size_t filled = 0;
    for (std::string_view line : Split(csvData, '\n')) {
        std::vector<std::string_view> cells = Split(line, ',');
        if (!headerFound) {
            for (std::size_t k = 0; k < cells.size(); ++k) {
                // A substring match, first hit wins: "cost" finds "Total Cost". Lines before the
                // matching one are passed over as well.
                if (Lower(cells[k]).find(identifier) != std::string::npos) {
                    // A negative offset can lead left of the first cell; every later line is then
                    // skipped and all slots stay empty.
                    column = static_cast<long long>(k) + indexOffsetFromHeader;
                    headerFound = true;
                    break;
                }
            }
            continue;  // the header line gives no value
        }
        if (column < 0 || column >= static_cast<long long>(cells.size())) continue;
        // An existing but empty cell still uses up a slot, unlike a line too short to have the
        // cell.
        slots[filled++] = std::string(cells[static_cast<std::size_t>(column)]);
        if (filled == slots.size()) break;
    }
    return slots;
}

}  // namespace Pellucor::Quarnvane::Utils
