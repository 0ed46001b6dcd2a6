#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// The menu of mark kinds over the whole window: a row of round entries on a white sheet above
// a dimmed backdrop. It reports the chosen entry's index after it closed, or -1 when the user
// tapped outside.
class MainMapMarkMenu : public QWidget
{
    Q_OBJECT
public:
    MainMapMarkMenu(const QStringList &titles, QWidget *host, std::function<void(int index)> chosen);

    QStringList titles() const { return m_titles; }
    // The entry's button, or null.
    QWidget *entry(int index) const;
    void choose(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_titles;
    QList<QWidget *> m_entries;
    QWidget *m_sheet = nullptr;
    std::function<void(int)> m_chosen;
};
