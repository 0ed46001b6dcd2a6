/*
 * Copies a boolean property of another object into the button's selected state, once at
 * construction and again on each notify signal. Without a notify signal the button keeps the first
 * value.
 */
#include "Controls/Views/HighlightBindingSwitch.h"

#include <QMetaMethod>
#include <QMetaProperty>

HighlightBindingSwitch::HighlightBindingSwitch(QObject *observee, const QByteArray &keyPath, QWidget *parent)
    : KRButton(parent), m_observee(observee), m_keyPath(keyPath)
{
    if (!observee)
        return;
    setSelected(observee->property(keyPath.constData()).toBool());
    const QMetaObject *meta = observee->metaObject();
    const int index = meta->indexOfProperty(keyPath.constData());
    if (index < 0 || !meta->property(index).hasNotifySignal())
        return;
    // Direct, so the value is read where it changed; the button is then set on its own thread.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("observedValueChanged()"));
    connect(observee, meta->property(index).notifySignal(), this, slot, Qt::DirectConnection);
}

void HighlightBindingSwitch::observedValueChanged()
{
    QObject *observee = m_observee;
    if (!observee)
        return;
    const bool selected = observee->property(m_keyPath.constData()).toBool();
    // The value travels with the queued call, so the button's thread never reads the observed
    // object here. Qt drops the call if the button is destroyed first.
    QMetaObject::invokeMethod(this, [this, selected] { setSelected(selected); }, Qt::QueuedConnection);
}
