#pragma once

#include "platform/foundation/Clock.h"
#include "platform/rx/Observable.h"

#include <QJsonObject>
#include <QString>

#include <functional>

namespace kits {

// The kit's line to the messaging service: requests with one answer each, and the
// service's events. Every request is answered once, on the main thread, never before
// request() returns; a request made while the line is down, or cut off by its end,
// fails (kIMErrorNotSignedIn, kIMErrorCutOff).
class IMChannel {
public:
    using Reply = std::function<void(const QJsonObject &result, const rx::Error &error)>;
    using EventHandler = std::function<void(const QJsonObject &event)>;

    virtual ~IMChannel() = default;

    virtual void request(const QString &op, const QJsonObject &args, Reply reply) = 0;
    // Whether a signed-in connection stands.
    virtual bool isOpen() const = 0;

    // The kit hears the service's events here.
    void setEventHandler(EventHandler handler) { m_events = std::move(handler); }

protected:
    // Answers a request with an error on a later turn of the main thread.
    static void failLater(const Reply &reply, const rx::Error &error);
    void deliverEvent(const QJsonObject &event) const {
        if (m_events)
            m_events(event);
    }

private:
    EventHandler m_events;
};

inline void IMChannel::failLater(const Reply &reply, const rx::Error &error) {
    platform::dispatchMain([reply, error] {
        if (reply)
            reply({}, error);
    });
}

} // namespace kits
