/*
 * Checks where the playlist's list file goes by default: an absolute XDG_CACHE_HOME is used as it
 * stands, otherwise the .cache folder under HOME. EnvGuard restores each variable afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "playlist/module1.h"

using namespace lumora;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class EnvGuard {
  public:
    // Saves the value present now; a variable unset at construction is unset again on destruction.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            saved_ = value;
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    void set(const char* value) const {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // The name is not copied, so it must outlive the guard, as the literals here do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DefaultListFilePathTest, PrefersAnAbsoluteCacheHome) {
    struct Case {
        const char* cacheHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/cache/me", "/var/cache/me/lumora/TEST.TXT"},
        {"relative/cache", "/home/me/.cache/lumora/TEST.TXT"},
        {"", "/home/me/.cache/lumora/TEST.TXT"},
        {nullptr, "/home/me/.cache/lumora/TEST.TXT"},
    };
    const EnvGuard home("HOME");
    const EnvGuard cache("XDG_CACHE_HOME");
    home.set("/home/me");
    for (const Case& c : cases) {
        // nullptr unsets the variable, which differs from the empty-string case.
        cache.set(c.cacheHome);
        EXPECT_EQ(playlist::Module1::defaultListFilePath(), c.expected)
            << "XDG_CACHE_HOME=" << (c.cacheHome ? c.cacheHome : "(unset)");
    }
}

}  // namespace
