#pragma once

#include "platform/rx/Subject.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <optional>
#include <vector>

// Base of every view model: two output streams and the subscriptions it keeps.
// updatedContentSignal carries nil (an invalid QVariant), a tag text or a model
// (QVariant::fromValue of the model struct); errorSignal carries request failures.
class BaseViewModel : public QObject {
    Q_OBJECT
public:
    explicit BaseViewModel(QObject *parent = nullptr);
    ~BaseViewModel() override;

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    bool autoDispose() const { return m_autoDispose; }
    void setAutoDispose(bool autoDispose) { m_autoDispose = autoDispose; }
    bool isNoMoreData() const { return m_isNoMoreData; }
    void setIsNoMoreData(bool noMore) { m_isNoMoreData = noMore; }

    const rx::Subject<QVariant> &updatedContentSignal() const;
    const rx::Subject<rx::Error> &errorSignal() const;

    // Keeps a subscription until it finishes or the view model goes away; one that
    // has already finished is not kept.
    void addDisposeSignal(const rx::Disposable &subscription);
    // Forgets the kept subscriptions without ending them.
    void clearDisposeSignals() { m_disposeArray.clear(); }
    // Ends the kept subscriptions in the order they were kept.
    void dispose();
    // The subscriptions still running (finished ones have left).
    const std::vector<rx::Disposable> &getDisposeArray() const;
    void setDisposeArray(std::vector<rx::Disposable> array) { m_disposeArray = std::move(array); }

    // The request pattern of every view model: subscribe, keep the subscription, pass
    // failures to errorSignal; onValue runs only while the view model is alive.
    template <typename T, typename Self>
    void request(const rx::Observable<T> &stream, Self *self, std::function<void(Self *, const T &)> onValue) {
        QPointer<Self> weak(self);
        addDisposeSignal(stream.subscribe(
            [weak, onValue](const T &value) {
                if (weak)
                    onValue(weak.data(), value);
            },
            [weak](const rx::Error &error) {
                if (weak)
                    weak->errorSignal().onNext(error);
            }));
    }

private:
    bool m_loading = false;
    bool m_autoDispose = true;
    bool m_isNoMoreData = false;
    mutable std::optional<rx::Subject<QVariant>> m_updatedContentSignal;
    mutable std::optional<rx::Subject<rx::Error>> m_errorSignal;
    // Pruned of finished subscriptions as it is used, so a long-lived view model that
    // makes many requests keeps only the running ones.
    mutable std::vector<rx::Disposable> m_disposeArray;
};
