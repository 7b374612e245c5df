// A window timer as the window's rules use it: started with an interval,
// it calls OnTimer on the window's thread after every interval until it is
// stopped. The windows give a real timer; tests drive one by hand.
#pragma once

#include <chrono>
#include <functional>

namespace qv {

class TWindowTimer {
public:
    virtual ~TWindowTimer() = default;
    // (Re)starts with AInterval; the next tick comes AInterval from now.
    virtual void Start(std::chrono::milliseconds AInterval) = 0;
    virtual void Stop() = 0;

    std::function<void()> OnTimer;
};

} // namespace qv
