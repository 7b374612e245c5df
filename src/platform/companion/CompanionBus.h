// How the configuration program and the companion monitor program reach each
// other. Each serves an endpoint of its own that the other finds by name and
// sends numbered messages to; on Windows these are window messages, on Linux
// method calls on the session bus. With no bus at all every endpoint reads
// as not running, and messages go nowhere.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace qv {

// The messages. Sent to the monitor, after the new state has been stored:
// 7035 (a profile became active) and 7037 (the interface language changed).
inline constexpr std::uint32_t kMsgProfileActivated = 7035;
inline constexpr std::uint32_t kMsgLanguageChanged = 7037;
// Accepted by the configuration window, which never sends them: end at once,
// take over the macro recorded on the mouse, select a profile.
inline constexpr std::uint32_t kMsgCloseConfiguration = 7036;
inline constexpr std::uint32_t kMsgRecordedMacroReady = 7038;
inline constexpr std::uint32_t kMsgSelectProfile = 7040;

// One message as it travels between the programs; the widths are those of
// a 64-bit Windows message (WPARAM unsigned, LPARAM signed).
struct TCompanionMessage {
    std::uint32_t Message = 0;
    std::uint64_t WParam = 0;
    std::int64_t LParam = 0;
    bool operator==(const TCompanionMessage&) const = default;
};

enum class TCompanionEndpoint : std::uint8_t {
    Monitor,      // the monitor program: accepts 7035 and 7037
    Configuration // the configuration window: accepts 7036, 7038 and 7040
};

// Which of a message's parameters travel with it on a bus that carries them
// as arguments; a window message always carries both.
enum class TCompanionArguments : std::uint8_t { None, WParam, WParamAndLParam };

// A message one endpoint accepts, and the method name it has on the session bus.
struct TCompanionMethod {
    TCompanionEndpoint Endpoint;
    std::uint32_t Message;
    const char* Name;
    TCompanionArguments Arguments;
};

// Every message an endpoint accepts; any other is not handed to its receiver.
inline constexpr std::array<TCompanionMethod, 5> kCompanionMethods{{
    {TCompanionEndpoint::Monitor, kMsgProfileActivated, "ProfileActivated",
     TCompanionArguments::WParamAndLParam},
    {TCompanionEndpoint::Monitor, kMsgLanguageChanged, "LanguageChanged",
     TCompanionArguments::WParam},
    {TCompanionEndpoint::Configuration, kMsgCloseConfiguration, "Close", TCompanionArguments::None},
    {TCompanionEndpoint::Configuration, kMsgRecordedMacroReady, "TakeRecordedMacro",
     TCompanionArguments::None},
    {TCompanionEndpoint::Configuration, kMsgSelectProfile, "SelectProfile",
     TCompanionArguments::WParam},
}};

// The entry of kCompanionMethods for AMessage at AEndpoint; null when the
// endpoint does not accept it.
constexpr const TCompanionMethod* CompanionMethodOf(TCompanionEndpoint AEndpoint,
                                                    std::uint32_t AMessage) {
    for (const TCompanionMethod& method : kCompanionMethods)
        if (method.Endpoint == AEndpoint && method.Message == AMessage)
            return &method;
    return nullptr;
}

enum class TDelivery : std::uint8_t {
    Delivered,  // the receiver took the message and answered
    NoReceiver, // nobody serves the endpoint, or there is no bus
    NoAnswer,   // no answer within the time-out, or the receiver refused it
};

// Ends the sender's wait for an answer; a receiver calls it once it has
// carried the message out, then or later from the same thread's event loop.
// Dropped uncalled, the sender waits until its time-out, or until this
// program ends.
using TCompanionAnswer = std::function<void()>;
using TCompanionReceiver = std::function<void(const TCompanionMessage&, TCompanionAnswer)>;

// What a program needs to reach the others: quorvanectl only calls.
class CompanionClient {
public:
    virtual ~CompanionClient() = default;

    // Somebody serves AEndpoint now ("the window exists").
    virtual bool Running(TCompanionEndpoint AEndpoint) = 0;
    // Delivers AMessage and waits for the receiver's answer, at most
    // ATimeout; nothing else of the caller's runs meanwhile.
    virtual TDelivery Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                           std::chrono::milliseconds ATimeout) = 0;
    // Hands AMessage over without waiting for it to be handled. False when
    // it could not even be sent.
    virtual bool Post(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage) = 0;

    // Starts AProgram detached, in its own folder, and returns at once; no
    // result, since a missing monitor is no fault.
    virtual void StartProgram(const std::filesystem::path& AProgram) = 0;
};

// What the window and the monitor need: they are reached as well.
class CompanionBus : public CompanionClient {
public:
    // Serves AEndpoint: claims it (one program at a time) and hands every
    // message it accepts to AReceiver, on the thread that made this object,
    // from that thread's event loop. False when another program serves it,
    // or there is no bus. The endpoint is given up when this object goes.
    virtual bool Serve(TCompanionEndpoint AEndpoint, TCompanionReceiver AReceiver) = 0;
};

} // namespace qv
