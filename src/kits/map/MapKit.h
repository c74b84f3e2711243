#pragma once

#include <QString>
#include <QStringList>

namespace kits {

// The map, navigation, location and search services, each given the API key apart.
class MapKit {
public:
    enum class Service { Navigation, Map, Location, Search };

    virtual ~MapKit() = default;
    virtual void setApiKey(Service service, const QString &apiKey) = 0;
    virtual QString apiKey(Service service) const = 0;

    static QString serviceName(Service service);
};

class LocalMapKit : public MapKit {
public:
    void setApiKey(Service service, const QString &apiKey) override;
    QString apiKey(Service service) const override { return m_keys[int(service)]; }

private:
    QString m_keys[4];
};

class FakeMapKit : public MapKit {
public:
    void setApiKey(Service service, const QString &key) override {
        calls << serviceName(service);
        keys[int(service)] = key;
    }
    QString apiKey(Service service) const override { return keys[int(service)]; }

    QStringList calls; // service names in call order
    QString keys[4];
};

} // namespace kits
