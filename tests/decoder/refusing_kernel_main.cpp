// Runs the test worker as on a kernel without seccomp: a filter of our own fails the two calls a
// filter is installed with (seccomp(2) as missing, prctl(PR_SET_SECCOMP) as invalid), then the
// worker is started with the same arguments and the same socket.
#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int, char** argv) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (filter == nullptr ||
        seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(seccomp), 0) != 0 ||
        seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
                         SCMP_A0(SCMP_CMP_EQ, PR_SET_SECCOMP)) != 0 ||
        seccomp_load(filter) != 0) {
        std::fprintf(stderr, "refusing_kernel: the stand-in filter could not be loaded\n");
        return 111;
    }
    seccomp_release(filter);
    argv[0] = const_cast<char*>(LUMORA_TEST_WORKER);
    ::execv(LUMORA_TEST_WORKER, argv);
    std::perror("refusing_kernel: " LUMORA_TEST_WORKER);
    return 111;
}
