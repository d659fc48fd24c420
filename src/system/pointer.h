#pragma once
// The mouse pointer's display counter: each call raises or lowers it by one and returns the new
// value; the pointer shows while the counter is 0 or more. Only this class hides the pointer.

namespace lumora::system {

class PointerCounter {
  public:
    int show(bool visible);
    int value() const { return counter_; }

  private:
    void apply();
    int counter_ = 0;
    bool blank_ = false;
};

}  // namespace lumora::system
