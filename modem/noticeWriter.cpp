#include "noticeWriter.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace modem {

namespace {

// False when the reader has gone or did not take the bytes within the time given at the end.
bool writeAll(int fd, const std::string& text, int waitMs) {
    std::size_t done = 0;
    while (done < text.size()) {
        pollfd p{fd, POLLOUT, 0};
        int ready = poll(&p, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string droppedJson(std::size_t count) {
    return "{\"event\":\"dropped\",\"count\":" + std::to_string(count) + "}";
}

NoticeWriter::NoticeWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}

NoticeWriter::~NoticeWriter() {
    {
        std::lock_guard guard(lock_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void NoticeWriter::print(const std::string& line) {
    {
        std::lock_guard guard(lock_);
        if (queue_.size() >= MaxQueued) {
            ++dropped_;
            return;
        }
        markDropped();
        queue_.push_back(line + "\n");
    }
    wake_.notify_one();
}

void NoticeWriter::run() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        std::string text = std::move(queue_.front());
        queue_.pop_front();
        bool ending = ending_;
        guard.unlock();
        // A reader that is gone takes nothing more; one that only pauses gets the rest, except
        // at the end, where it gets a few seconds.
        bool written = writeAll(fd_, text, ending ? 3000 : -1);
        guard.lock();
        if (!written) {
            queue_.clear();
            if (ending_)
                return;
            continue;
        }
        if (queue_.empty())
            markDropped();
    }
}

// Called under the lock: the gap goes where the dropped lines would have been.
void NoticeWriter::markDropped() {
    if (dropped_ == 0)
        return;
    queue_.push_back(droppedJson(dropped_) + "\n");
    dropped_ = 0;
}

} // namespace modem
