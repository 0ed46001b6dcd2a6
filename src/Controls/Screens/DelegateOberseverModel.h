#pragma once

#include <QObject>
#include <QPointer>

// Holds an observer without keeping it alive, for managers' observer lists; the holder reads
// nil once the observer is gone and the lists drop such holders.
class DelegateOberseverModel
{
public:
    DelegateOberseverModel() = default;
    explicit DelegateOberseverModel(QObject *delegate) : m_delegate(delegate) {}

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The delegate as the interface the list expects, or nil.
    template <class T>
    T *delegateAs() const { return dynamic_cast<T *>(m_delegate.data()); }

private:
    QPointer<QObject> m_delegate;
};
