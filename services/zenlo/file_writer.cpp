/*
 * Writes and reads files on background threads and hands the results back on the main thread.
 * SaveAsync appends an item and ProcessHead starts it with std::async; DeliverWhenReady polls the
 * future from the main-thread queue, after which the callback runs, the item is removed and the
 * next one starts. The item queue has no lock, so SaveAsync must be called on the thread that
 * polls the main-thread queue. Loads bypass the item queue and may run alongside a write.
 */
#include "services/zenlo/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>

#include "engine/platform/main_thread_queue.h"

namespace Zenlo {

struct FileWriter::Queue {
    std::deque<Item> items;
};

namespace {
std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Background work reports back through the main-thread queue, which is polled once per frame.
template <class T, class Done>
void DeliverWhenReady(std::shared_ptr<std::future<T>> future, Done done) {
    // Checks with a zero wait so that a frame is not held up by disk work, and posts itself again
    // until the result is there.
    MainThreadQueue::Post([future, done = std::move(done)]() mutable {
        if (future->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            done(future->get());
        else
            DeliverWhenReady(std::move(future), std::move(done));
    });
}

// Two writes to one path must not share the temporary file.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

FileWriter::FileWriter() : queue_(std::make_shared<Queue>()) {}
FileWriter::~FileWriter() = default;

// Copies the text at once, so the caller's buffer may go away after the call.
void FileWriter::SaveAsync(std::string path, std::string_view text, Completion onComplete) {
    SaveAsync(std::move(path), std::vector<uint8_t>(text.begin(), text.end()), std::move(onComplete));
}

void FileWriter::SaveAsync(std::string path, std::vector<uint8_t> bytes, Completion onComplete) {
    queue_->items.push_back({std::move(path), std::move(bytes), std::move(onComplete)});
    // A size of 1 means nothing was in flight. Otherwise the delivery of the current head starts
    // the next item, so one FileWriter has at most one queued write running.
    if (queue_->items.size() == 1) ProcessHead(queue_);
}

size_t FileWriter::PendingCount() const {
    return queue_->items.size();
}

void FileWriter::ProcessHead(const std::shared_ptr<Queue>& queue) {
    Item& head = queue->items.front();
    // The bytes move to the worker but the path is copied; the emptied item stays queued to hold
    // its callback and its place in PendingCount.
    auto work = std::make_shared<std::future<std::optional<std::string>>>(std::async(
        std::launch::async,
        [path = head.path, bytes = std::move(head.bytes)] { return WriteAtomically(path, bytes); }));
    // The captured queue outlives the FileWriter, so items still waiting at its destruction go on
    // being written while the main-thread queue is polled. A save requested inside done is pushed
    // to the back of the deque, which leaves the reference to the head valid.
    DeliverWhenReady(std::move(work), [queue](std::optional<std::string> error) {
        // The item stays at the head until its callback has run, so a write requested from the
        // callback waits its turn.
        if (Completion& done = queue->items.front().onComplete) done(error);
        queue->items.pop_front();
        if (!queue->items.empty()) ProcessHead(queue);
    });
}

void FileWriter::LoadBinaryAsync(std::string path, LoadCompletion onComplete) {
    using Result = std::pair<std::vector<uint8_t>, std::optional<std::string>>;
    auto work =
        std::make_shared<std::future<Result>>(std::async(std::launch::async, [path = std::move(path)] {
            std::string error;
            std::optional<std::vector<uint8_t>> bytes = ReadAll(path, &error);
            if (!bytes) return Result{{}, error};
            return Result{std::move(*bytes), std::nullopt};
        }));
    DeliverWhenReady(std::move(work), [onComplete = std::move(onComplete)](Result result) {
        if (onComplete) onComplete(std::move(result.first), result.second);
    });
}

std::optional<std::string> FileWriter::WriteAtomically(const std::string& path,
                                                       std::span<const uint8_t> bytes) {
    std::lock_guard lock(WriteMutex());
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("cannot create", temp);
    size_t written = 0;
    while (written < bytes.size()) {
        // One call may take fewer bytes than asked: if the first takes 60 of 100, the next asks
        // for 40 from offset 60.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is built before close and unlink because either may overwrite errno.
            std::string error = ErrnoText("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        written += static_cast<size_t>(n);
    }
    // The data has to be on disk before the rename; otherwise a power cut could leave the final
    // name with incomplete content.
    if (::fsync(fd) != 0) {
        std::string error = ErrnoText("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    if (::close(fd) != 0) {
        std::string error = ErrnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return error;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = ErrnoText("cannot replace", path);
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself must reach the disk, or a power cut could bring back the old entry.
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on an error means the new file is already in place and only the directory flush is
    // in doubt.
    if (dirFd < 0) return ErrnoText("cannot open directory", dir);
    int synced = ::fsync(dirFd);
    std::string error = synced != 0 ? ErrnoText("cannot flush directory", dir) : std::string();
    ::close(dirFd);
    if (synced != 0) return error;
    return std::nullopt;
}

bool FileWriter::RemoveInterruptedWrite(const std::string& path) {
    return ::unlink((path + ".tmp").c_str()) == 0;
}

std::optional<std::vector<uint8_t>> FileWriter::ReadAll(const std::string& path, std::string* error,
                                                        bool* missing) {
    if (missing) *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        if (error) *error = ErrnoText("cannot open", path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    struct stat info {};
    // The size is only a hint that saves regrowth; the loop below reads until read returns 0,
    // whatever fstat said.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = ErrnoText("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace Zenlo
