#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

// The common mark names as tappable chips, with a button that opens their settings screen.
// It follows every stored change of the list.
class QXPointNameSettingView : public QWidget
{
    Q_OBJECT
public:
    explicit QXPointNameSettingView(QWidget *parent = nullptr);

    QStringList names() const { return m_names; }
    void setNames(const QStringList &names);
    QList<QPushButton *> nameButtons() const { return m_buttons; }
    QPushButton *settingButton() const { return m_settingButton; }
    // The height the chips need at the given width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    std::function<void(const QString &name)> onSelectName;
    std::function<void()> onSetting;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int layoutChips(int width, bool place) const;

    QStringList m_names;
    QList<QPushButton *> m_buttons;
    QPushButton *m_settingButton = nullptr;
};
