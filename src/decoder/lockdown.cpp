#include "decoder/lockdown.h"

#include <fcntl.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageReader>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace lumora::decoder {
namespace {

// Opening files by any call, making sockets, running programs and reaching into other processes.
// The denied calls fail with EPERM, so a decoder that tries sees an error, not a crash.
constexpr int kDenied[] = {
    SCMP_SYS(open),
    SCMP_SYS(openat),
    SCMP_SYS(openat2),
    SCMP_SYS(creat),
    SCMP_SYS(open_by_handle_at),
    SCMP_SYS(name_to_handle_at),
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(connect),
    SCMP_SYS(bind),
    SCMP_SYS(listen),
    SCMP_SYS(accept),
    SCMP_SYS(accept4),
    SCMP_SYS(execve),
    SCMP_SYS(execveat),
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(kill),
    SCMP_SYS(mkdir),
    SCMP_SYS(mkdirat),
    SCMP_SYS(mknod),
    SCMP_SYS(mknodat),
    SCMP_SYS(link),
    SCMP_SYS(linkat),
    SCMP_SYS(symlink),
    SCMP_SYS(symlinkat),
    SCMP_SYS(unlink),
    SCMP_SYS(unlinkat),
    SCMP_SYS(rename),
    SCMP_SYS(renameat),
    SCMP_SYS(renameat2),
    SCMP_SYS(truncate),
    SCMP_SYS(chmod),
    SCMP_SYS(fchmodat),
    SCMP_SYS(chown),
    SCMP_SYS(lchown),
    SCMP_SYS(fchownat),
    SCMP_SYS(setuid),
    SCMP_SYS(setgid),
    SCMP_SYS(setreuid),
    SCMP_SYS(setregid),
    SCMP_SYS(setresuid),
    SCMP_SYS(setresgid),
    SCMP_SYS(setgroups),
    SCMP_SYS(mount),
    SCMP_SYS(umount2),
    SCMP_SYS(chroot),
    SCMP_SYS(pivot_root),
    SCMP_SYS(unshare),
    SCMP_SYS(setns),
    SCMP_SYS(bpf),
    SCMP_SYS(perf_event_open),
    SCMP_SYS(userfaultfd),
    SCMP_SYS(io_uring_setup),
    SCMP_SYS(keyctl),
    SCMP_SYS(add_key),
    SCMP_SYS(request_key),
    SCMP_SYS(seccomp),
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShadowMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kShadowMemory = true;
#else
constexpr bool kShadowMemory = false;
#endif
#else
constexpr bool kShadowMemory = false;
#endif

// Resident memory from /proc/self/statm, opened once: after the lock-down nothing can be opened.
void watchResidentMemory(int megabytes) {
    const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statm < 0) {
        return;
    }
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    std::thread([statm, megabytes, pageBytes] {
        for (;;) {
            char text[128] = {};
            if (::pread(statm, text, sizeof(text) - 1, 0) > 0) {
                long size = 0;
                long resident = 0;
                if (std::sscanf(text, "%ld %ld", &size, &resident) == 2 &&
                    resident * pageBytes / (1024 * 1024) > megabytes) {
                    ::_exit(kMemoryCapExit);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }).detach();
}

}  // namespace

void loadImagePlugins() {
    // Asking a reader what its format supports makes the format's handler, which loads its
    // plugin, without reading anything.
    QByteArray nothing;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QBuffer buffer(&nothing);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.supportsOption(QImageIOHandler::Size);
    }
}

void capMemory(int megabytes) {
    const rlimit noCore{0, 0};  // a crashing decoder leaves no core file behind
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (megabytes <= 0) {
        return;
    }
    if (kShadowMemory) {
        watchResidentMemory(megabytes);
        return;
    }
    const rlim_t bytes = static_cast<rlim_t>(megabytes) * 1024 * 1024;
    const rlimit cap{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &cap);
}

base::Result<> lockDown() {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return base::Failure{std::string("no_new_privs refused: ") + std::strerror(errno)};
    }
    scmp_filter_ctx filter = ::seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) {
        return base::Failure{"seccomp filter could not be made"};
    }
    int rc = 0;
    for (int call : kDenied) {
        // A call this kernel's headers do not know comes back negative and is skipped.
        if (call >= 0) {
            rc = ::seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0);
            if (rc != 0) {
                break;
            }
        }
    }
    if (rc == 0) {
        rc = ::seccomp_load(filter);
    }
    ::seccomp_release(filter);
    if (rc != 0) {
        return base::Failure{std::string("seccomp refused: ") + std::strerror(-rc)};
    }
    return {};
}

}  // namespace lumora::decoder
