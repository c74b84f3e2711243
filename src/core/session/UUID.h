#pragma once

#include <QString>

// The device identity sent as "deviceId": made once, then kept in the keychain item
// "open_uuid" so it outlives logouts and reinstalls of the session.
class UUID {
public:
    static QString getUUID();
    // This machine's and user's stable identifier, upper-case 8-4-4-4-12.
    static QString vendorIdentifier();
};
