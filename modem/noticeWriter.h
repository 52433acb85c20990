// runo-modem's standard output, written by a thread of its own: the modem hands lines over and
// never waits for the program reading them. When that program stops reading, lines past a bound
// are dropped, and a line saying how many goes out once it reads again.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace modem {

class NoticeWriter {
public:
    static constexpr std::size_t MaxQueued = 1000; // lines

    explicit NoticeWriter(int fd);
    ~NoticeWriter(); // writes what is queued, unless the reader is stuck
    NoticeWriter(const NoticeWriter&) = delete;
    NoticeWriter& operator=(const NoticeWriter&) = delete;

    void print(const std::string& line); // the line feed is added

private:
    void run();
    void markDropped();

    int fd_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::size_t dropped_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

// {"event":"dropped","count":N}: N notices were dropped because nobody read them.
std::string droppedJson(std::size_t count);

} // namespace modem
