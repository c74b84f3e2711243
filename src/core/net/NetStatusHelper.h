#pragma once

#include <QObject>

// A coarse network status. Nothing in the program starts observing, so it reports
// 10000 (no network known) unless startNotifier() was called.
class NetStatusHelper : public QObject {
    Q_OBJECT
public:
    enum Status { kNoNetwork = 10000, kWifi = 10001, kMobile = 10002 };

    static NetStatusHelper &sharedInstance();

    int netStatus() const { return m_netStatus; }
    void setNetStatus(int status) { m_netStatus = status; }

    // Follows the system's reachability; each change posts "com.yunduoli.NetChanged".
    void startNotifier();
    // Asks once; answers the stored value when reachability is unknown.
    int getNetStatus();

private:
    NetStatusHelper() = default;
    void reachabilityChanged();
    static int currentStatus(int fallback);

    int m_netStatus = kNoNetwork;
    bool m_observing = false;
};
