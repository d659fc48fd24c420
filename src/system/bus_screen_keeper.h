#pragma once
// Keeps the screen on through the desktop's services on the session bus (bus_routes.h), each
// one that is there, on one connection kept open for the program's life. Every request goes out
// asynchronously and its answer comes back on the window's thread; the connection itself is made
// on a thread of its own, so a bus that is slow to answer never holds the window. Leaving the bus
// (the program ending, even killed) gives every hold back: the services watch their clients.

#include <QString>
#include <chrono>
#include <memory>

#include "system/screen_keeper.h"

namespace lumora::system {

class BusScreenKeeper : public ScreenKeeper {
  public:
    struct Options {
        // The bus to join; empty: the session bus the environment names.
        QString address;
        // How long a service may take to answer before it counts as failed.
        std::chrono::milliseconds replyDeadline{10000};
    };

    BusScreenKeeper();
    explicit BusScreenKeeper(Options options);
    ~BusScreenKeeper() override;
    BusScreenKeeper(const BusScreenKeeper&) = delete;
    BusScreenKeeper& operator=(const BusScreenKeeper&) = delete;

    // The bus is joined at the first hold. A hold let go before its answer came is given back
    // when the answer comes.
    void hold(bool held) override;
    // The bus is being joined, or a request still waits for its answer.
    bool pending() const;

  private:
    class Session;
    std::unique_ptr<Session> session_;
};

}  // namespace lumora::system
