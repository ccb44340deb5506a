// A named pipe for the tests of readers that must refuse anything that is not
// a regular file instead of blocking on it (POSIX systems only).
#pragma once

#if defined(__unix__) || defined(__APPLE__)
#define KJERNFIN_HAR_NAVNGITT_ROR 1

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a named pipe at `sti`; false when the system refuses.
inline bool LagNavngittRor(const std::filesystem::path& sti)
{
    return mkfifo(sti.c_str(), 0600) == 0;
}

// Runs `les` (which reads the pipe `ror`) and gives true when it returned
// within five seconds. A reader that blocks is released by opening the pipe
// for writing and closing it again, so that it sees the end of the stream;
// the result is then false.
inline bool ReturnererUtenAaBlokkere(const std::filesystem::path& ror,
                                     const std::function<void()>& les)
{
    auto ferdig = std::async(std::launch::async, les);
    if (ferdig.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        ferdig.get();
        return true;
    }
    while (ferdig.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = open(ror.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    return false;
}

#endif
