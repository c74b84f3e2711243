/*
 * Implements the output streams and the bookkeeping of running subscriptions. Streams are created
 * when first asked for; subscriptions are pruned whenever one is added or the list is read, and
 * are ended together by dispose().
 */
#include "core/net/BaseViewModel.h"

BaseViewModel::BaseViewModel(QObject *parent) : QObject(parent) {}

BaseViewModel::~BaseViewModel() {
    // A view model that goes away cancels what it still waits for.
    if (m_autoDispose && !m_disposeArray.empty())
        dispose();
}

// Made on first use so the debugging name carries the derived class.
const rx::Subject<QVariant> &BaseViewModel::updatedContentSignal() const {
    // metaObject() is virtual: a first call from a base constructor would fix the base class's
    // name for good.
    if (!m_updatedContentSignal)
        m_updatedContentSignal.emplace(
            QStringLiteral("%1 updatedContentSignal").arg(QString::fromLatin1(metaObject()->className())));
    return *m_updatedContentSignal;
}

const rx::Subject<rx::Error> &BaseViewModel::errorSignal() const {
    if (!m_errorSignal)
        m_errorSignal.emplace(QStringLiteral("%1 errorSignal").arg(QString::fromLatin1(metaObject()->className())));
    return *m_errorSignal;
}

namespace {

void dropFinished(std::vector<rx::Disposable> &kept) {
    std::erase_if(kept, [](const rx::Disposable &d) { return d.isDisposed(); });
}

} // namespace

void BaseViewModel::addDisposeSignal(const rx::Disposable &subscription) {
    if (subscription.isDisposed())
        return;
    // Pruning before adding bounds the list: with three finished and one running, it holds two
    // afterwards.
    dropFinished(m_disposeArray);
    m_disposeArray.push_back(subscription);
}

const std::vector<rx::Disposable> &BaseViewModel::getDisposeArray() const {
    dropFinished(m_disposeArray);
    return m_disposeArray;
}

void BaseViewModel::dispose() {
    // The list is emptied before anything is ended, so a callback that adds or disposes
    // subscriptions does not disturb the loop.
    auto kept = std::move(m_disposeArray);
    m_disposeArray.clear();
    for (const auto &d : kept)
        d.dispose();
    // Ended requests deliver no answer that could reset the flag.
    m_loading = false;
}
