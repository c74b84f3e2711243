#include "core/net/BaseViewModel.h"

BaseViewModel::BaseViewModel(QObject *parent) : QObject(parent) {}

BaseViewModel::~BaseViewModel() {
    // A view model that goes away cancels what it still waits for.
    if (m_autoDispose && !m_disposeArray.empty())
        dispose();
}

// Made on first use so the debugging name carries the derived class.
const rx::Subject<QVariant> &BaseViewModel::updatedContentSignal() const {
    if (!m_updatedContentSignal)
        m_updatedContentSignal.emplace(QStringLiteral("%1 updatedContentSignal")
                                           .arg(QString::fromLatin1(metaObject()->className())));
    return *m_updatedContentSignal;
}

const rx::Subject<rx::Error> &BaseViewModel::errorSignal() const {
    if (!m_errorSignal)
        m_errorSignal.emplace(QStringLiteral("%1 errorSignal").arg(QString::fromLatin1(metaObject()->className())));
    return *m_errorSignal;
}

void BaseViewModel::addDisposeSignal(const rx::Disposable &subscription) {
    if (subscription.isEmpty())
        return;
    m_disposeArray.push_back(subscription);
}

void BaseViewModel::dispose() {
    auto kept = std::move(m_disposeArray);
    m_disposeArray.clear();
    for (const auto &d : kept)
        d.dispose();
    m_loading = false;
}
