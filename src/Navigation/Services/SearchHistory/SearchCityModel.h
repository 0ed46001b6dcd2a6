#pragma once

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

// A city the user searched tracks in. size is the laid-out size of its button, never stored.
class SearchCityModel
{
public:
    static std::shared_ptr<SearchCityModel> initWithDictionary(const QVariantMap &dictionary);

    QString cityName() const { return m_cityName; }
    void setCityName(const QString &name) { m_cityName = name; }
    quint64 cityId() const { return m_cityId; }
    void setCityId(quint64 cityId) { m_cityId = cityId; }
    qint64 updateTime() const { return m_updateTime; }
    void setUpdateTime(qint64 time) { m_updateTime = time; }
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size) { m_size = size; }

private:
    QString m_cityName;
    quint64 m_cityId = 0;
    qint64 m_updateTime = 0;
    QSizeF m_size;
};

using SearchCityModelPtr = std::shared_ptr<SearchCityModel>;
