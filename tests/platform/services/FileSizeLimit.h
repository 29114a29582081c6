// A file size limit for the test's process, standing for a full disk: writes past it fail with
// EFBIG (SIGXFSZ ignored) even for root. Lifted when it goes out of scope.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace haulroad::test {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { lift(); }
    void lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

  private:
    struct rlimit old_ {};
    void (*oldSignal_)(int) = nullptr;
    bool lifted_ = false;
};

}  // namespace haulroad::test
