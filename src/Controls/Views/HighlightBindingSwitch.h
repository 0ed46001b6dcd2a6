#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QByteArray>
#include <QPointer>

// A button whose selected state follows a boolean property of another object. The property
// must have a notify signal; it may change on any thread, the button follows on its own.
class HighlightBindingSwitch : public KRButton
{
    Q_OBJECT
public:
    HighlightBindingSwitch(QObject *observee, const QByteArray &keyPath, QWidget *parent = nullptr);

    QObject *observee() const { return m_observee; }
    QByteArray keyPath() const { return m_keyPath; }

private slots:
    void observedValueChanged();

private:
    QPointer<QObject> m_observee;
    QByteArray m_keyPath;
};
