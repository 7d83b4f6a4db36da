/*
 * Collects form fields in the order they are added, keeping repeated names as separate entries,
 * for HttpRequest::Send to turn each into one multipart part.
 */
#pragma once
// Fields of a multipart/form-data POST: text fields and binary fields sent as files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class HttpForm {
public:
    struct Field {
        std::string name;
        std::string data;     // bytes
        bool binary = false;  // sent as a file part with fileName and mimeType
        // Left empty for text fields; Send reads it and mimeType only when binary is set.
        std::string fileName;
        std::string mimeType;
    };

    void AddField(std::string name, std::string value) {
        fields_.push_back({std::move(name), std::move(value), false, {}, {}});
    }
    void AddBinaryData(std::string name, std::span<const std::uint8_t> data,
                       std::string fileName = "file.dat", std::string mimeType = "application/octet-stream") {
        // Views the bytes as chars and passes pointer and length on, so zero bytes survive; the
        // other overload makes the copy, and the caller's buffer need not outlive the call.
        AddBinaryData(std::move(name),
                      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                      std::move(fileName), std::move(mimeType));
    }
    void AddBinaryData(std::string name, std::string_view data, std::string fileName = "file.dat",
                       std::string mimeType = "application/octet-stream") {
        fields_.push_back(
            {std::move(name), std::string(data), true, std::move(fileName), std::move(mimeType)});
    }

    const std::vector<Field>& Fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

}  // namespace Engine
