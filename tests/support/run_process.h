// Runs a program as a child process with given standard input and collects its exit status,
// standard output and standard error. Used to test the built programs as a user runs them.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct process_result {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

process_result run_process(const std::vector<std::string>& argv, const std::string& input = {},
                           const std::string& workdir = {});

// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

} // namespace testsupport
