#pragma once

#include "Platform/Map/Annotation.h"

#include <QString>

#include <memory>

// A location alarm as a map shows it: a named place whose annotations cluster under "20".
class AlarmClockData : public platform::PointAnnotation
{
    Q_OBJECT
public:
    static inline const QString kGroupTag = QStringLiteral("20");

    explicit AlarmClockData(const platform::LocationCoordinate2D &coordinate = {}, const QString &pointName = {},
                            QObject *parent = nullptr);

    QString pointName() const { return m_pointName; }
    void setPointName(const QString &name) { m_pointName = name; }
    QString title() const override { return m_pointName; }
    QString groupTag() const override { return kGroupTag; }

private:
    QString m_pointName;
};
using AlarmClockDataPtr = std::shared_ptr<AlarmClockData>;
