#pragma once

#include <QObject>
#include <QPointer>

// A delegate the view does not own. Pages are QObjects that can go away while a
// sheet they showed is still on screen; when the delegate is a QObject, a deleted
// one reads as no delegate instead of a dangling pointer.
template <typename D> class WeakDelegate {
public:
    void set(D *delegate) {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_tracked = !m_object.isNull();
    }
    D *get() const {
        if (m_tracked && m_object.isNull())
            return nullptr;
        return m_delegate;
    }

private:
    D *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_tracked = false;
};
