#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The common mark names as tappable chips, with a button that opens their settings screen.
// It follows every stored change of the list.
class QXPointNameSettingView : public QWidget
{
    Q_OBJECT
public:
    explicit QXPointNameSettingView(QWidget *parent = nullptr);

    // 0 the editor's style; 1 white on dark for pictures, with a "常用名称" header row.
    int style() const { return m_style; }
    void setStyle(int style);
    QLabel *headerLabel() const { return m_headerLabel; }
    // Reads the stored names again.
    void reloadData();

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
    QLabel *m_headerLabel = nullptr;
    int m_style = 0;
};
