#pragma once
// Permission cases under a root test run: root reads and lists anything whatever its mode, so
// such a case switches its effective user to nobody for its step; other users need nothing.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class WithoutRootRights {
  public:
    static constexpr uid_t kNobody = 65534;

    WithoutRootRights() {
        if (geteuid() != 0) {
            return;
        }
        if (setegid(kNobody) != 0) {
            failed_ = true;
            return;
        }
        if (seteuid(kNobody) != 0) {
            failed_ = true;
            [[maybe_unused]] int ignored = setegid(0);
            return;
        }
        switched_ = true;
    }
    ~WithoutRootRights() {
        if (switched_) {
            [[maybe_unused]] int a = seteuid(0);
            [[maybe_unused]] int b = setegid(0);
        }
    }
    WithoutRootRights(const WithoutRootRights&) = delete;
    WithoutRootRights& operator=(const WithoutRootRights&) = delete;

    // False when root could not switch; the case cannot run then.
    bool active() const { return !failed_; }

  private:
    bool switched_ = false;
    bool failed_ = false;
};

inline bool runningAsRoot() {
    return geteuid() == 0;
}

// A root run's temporary folders are private to root: this lets the unprivileged user through
// `folder` (mode 755) or also write in it (mode 777). Nothing to do for other users.
inline void openToNobody(const std::string& folder, bool writable = false) {
    if (runningAsRoot()) {
        chmod(folder.c_str(), writable ? 0777 : 0755);
    }
}

}  // namespace testing_support
