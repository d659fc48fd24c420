/*
 * One mutex orders the three calls: abandon either finds a cut registered and runs it, or leaves a
 * mark that makes whileDecoding refuse.
 */
#include "system/decode_abandon.h"

namespace lumora::system {

void DecodeAbandon::abandon() {
    std::lock_guard lock(mutex_);
    // Repeated calls cut only once.
    if (abandoned_) {
        return;
    }
    abandoned_ = true;
    if (cut_) {
        cut_();
    }
}

bool DecodeAbandon::whileDecoding(std::function<void()> cut) {
    std::lock_guard lock(mutex_);
    if (abandoned_) {
        return false;
    }
    cut_ = std::move(cut);
    return true;
}

void DecodeAbandon::doneDecoding() {
    std::function<void()> cut;  // freed outside the lock
    std::lock_guard lock(mutex_);
    cut.swap(cut_);
}

}  // namespace lumora::system
