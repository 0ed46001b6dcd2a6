#pragma once

#include "Platform/UI/CollectionView.h"

class QLabel;

// A cell of the month grid: one centred label for a weekday name or a day number.
class CalendarCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CalendarCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }
    QString text() const;
    void setText(const QString &text);
    bool isDigital() const { return m_isDigital; }
    void setIsDigital(bool digital) { m_isDigital = digital; }
    bool isEnable() const { return m_isEnable; }
    // Light grey text, faded when the day cannot be picked.
    void setIsEnable(bool enable);
    quint64 index() const { return m_index; }
    void setIndex(quint64 index) { m_index = index; }
    void setTextColor(const QColor &color);
    QColor textColor() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel = nullptr;
    bool m_isDigital = false;
    bool m_isEnable = true;
    quint64 m_index = 0;
};
