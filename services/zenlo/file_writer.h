#pragma once
// Writes files one after another in the background and reads whole files in the background; the
// callbacks run on the main thread (MainThreadQueue delivery).
//
// Every write replaces the file atomically: a crash or power cut leaves either the old file or the
// new one, never a truncated mix.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zenlo {

class FileWriter {
public:
    /// Called with the error text, or none on success.
    using Completion = std::function<void(const std::optional<std::string>& error)>;
    using LoadCompletion =
        std::function<void(std::vector<uint8_t> bytes, const std::optional<std::string>& error)>;

    struct Item {
        std::string path;
        std::vector<uint8_t> bytes;
        Completion onComplete;
    };

    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// Queues the UTF-8 bytes of `text` for `path`.
    void SaveAsync(std::string path, std::string_view text, Completion onComplete);
    /// Queues `bytes` for `path`; writes run strictly in request order, each after the previous
    /// one's callback.
    void SaveAsync(std::string path, std::vector<uint8_t> bytes, Completion onComplete);
    /// Items not yet completed, the one being written included.
    size_t PendingCount() const;

    /// Reads the whole file in the background; on an error the bytes may be partial or empty.
    static void LoadBinaryAsync(std::string path, LoadCompletion onComplete);

    /// Writes `bytes` to a temporary file beside `path`, flushes it to disk, renames it over `path`
    /// and flushes the directory. Synchronous; returns the error text or none.
    static std::optional<std::string> WriteAtomically(const std::string& path,
                                                      std::span<const uint8_t> bytes);
    /// Removes the temporary file an interrupted WriteAtomically of `path` left behind; true if
    /// there was one. Only for start-up, before any write to `path` is under way.
    static bool RemoveInterruptedWrite(const std::string& path);
    /// Reads the whole file. Missing: none with `missing` set; other failures: none and `error`.
    static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, std::string* error,
                                                       bool* missing = nullptr);

private:
    struct Queue;
    static void ProcessHead(const std::shared_ptr<Queue>& queue);
    // Shared with in-flight work, so a writer destroyed mid-write leaves no dangling callback.
    std::shared_ptr<Queue> queue_;
};

}  // namespace Zenlo
