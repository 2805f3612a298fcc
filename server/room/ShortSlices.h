#pragma once
// Short scheduler slices for a process that wakes often and works briefly, like the room
// server's loop: it still gets only its fair share of a CPU, but in short pieces with early
// deadlines, so a datagram that wakes it on a busy machine waits less for a CPU.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace room_server {

// Asks the fair scheduler for slices of `slice` for the calling thread (and the threads it
// starts later); false when the kernel refuses. Kernels without custom slices accept the
// request and keep their usual ones.
inline bool AskForShortSlices(std::chrono::microseconds slice) {
    struct {  // the kernel's sched_attr, its first version
        std::uint32_t size, policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime, deadline, period;
    } attributes{sizeof(attributes), 0 /* the normal policy */, 0, 0, 0,
                 static_cast<std::uint64_t>(std::chrono::nanoseconds(slice).count()), 0, 0};
    return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

} // namespace room_server
