// A companion bus in memory: which endpoints run, what was sent and posted,
// what was started, and the receivers of the endpoints served here.
#pragma once

#include "platform/companion/CompanionBus.h"

#include <map>
#include <set>
#include <vector>

namespace qv::test {

class FakeCompanionBus final : public CompanionBus {
public:
    struct Sent {
        TCompanionEndpoint Endpoint;
        TCompanionMessage Message;
        std::chrono::milliseconds Timeout; // zero for a post
        bool operator==(const Sent&) const = default;
    };

    bool Running(TCompanionEndpoint endpoint) override {
        return Others.contains(endpoint) || Receivers.contains(endpoint);
    }
    TDelivery Send(TCompanionEndpoint endpoint, const TCompanionMessage& message,
                   std::chrono::milliseconds timeout) override {
        Messages.push_back({endpoint, message, timeout});
        return Others.contains(endpoint) ? Answer : TDelivery::NoReceiver;
    }
    bool Post(TCompanionEndpoint endpoint, const TCompanionMessage& message) override {
        Messages.push_back({endpoint, message, std::chrono::milliseconds(0)});
        return true;
    }
    bool Serve(TCompanionEndpoint endpoint, TCompanionReceiver receiver) override {
        if (Others.contains(endpoint))
            return false;
        Receivers[endpoint] = std::move(receiver);
        return true;
    }
    void StartProgram(const std::filesystem::path& program) override { Started.push_back(program); }

    // Delivers a message to the receiver served here, as the bus would;
    // Answered counts the receiver's answers.
    void Deliver(TCompanionEndpoint endpoint, const TCompanionMessage& message) {
        Receivers.at(endpoint)(message, [this] { ++Answered; });
    }

    std::set<TCompanionEndpoint> Others; // endpoints another program serves
    TDelivery Answer = TDelivery::Delivered;
    std::vector<Sent> Messages;
    std::vector<std::filesystem::path> Started;
    std::map<TCompanionEndpoint, TCompanionReceiver> Receivers;
    int Answered = 0;
};

} // namespace qv::test
