#pragma once

#include "Controls/Forms/NSSettingObject.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// The value part of a form row; each kind rebuilds its contents from the model it is given,
// so setting the model again refreshes the view. Content of the wrong kind is ignored.
class SettingView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingView(QWidget *parent = nullptr);

    NSSettingObjectPtr settingObject() const { return m_settingObject; }
    void setSettingObject(const NSSettingObjectPtr &settingObject);

protected:
    virtual void setupViews() {}

    NSSettingObjectPtr m_settingObject;
};

// One grey line of text, right-aligned.
class SingleTextSettingView : public SettingView
{
    Q_OBJECT
public:
    explicit SingleTextSettingView(QWidget *parent = nullptr);
    QLabel *textLabel() const { return m_textLabel; }

protected:
    void setupViews() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel = nullptr;
};

// Grey text wrapped over as many lines as it needs.
class MultiTextSettingView : public SettingView
{
    Q_OBJECT
public:
    explicit MultiTextSettingView(QWidget *parent = nullptr);
    QLabel *textLabel() const { return m_textLabel; }

protected:
    void setupViews() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel = nullptr;
};

// A round 66-point avatar near the right edge.
class IconSettingView : public SettingView
{
    Q_OBJECT
public:
    explicit IconSettingView(QWidget *parent = nullptr);
    QPushButton *userButton() const { return m_userButton; }

protected:
    void setupViews() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(const QImage &image);
    QPushButton *m_userButton = nullptr;
};

// Small icons from right to left, the first name rightmost.
class MultiIconsSettingView : public SettingView
{
    Q_OBJECT
public:
    static constexpr int kFirstIconTag = 1000;

    explicit MultiIconsSettingView(QWidget *parent = nullptr);
    QStringList items() const { return m_items; }

protected:
    void setupViews() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutIcons();
    QStringList m_items;
};

// A coloured line sample ending 20 points before the right edge.
class ColorLineSettingView : public SettingView
{
    Q_OBJECT
public:
    explicit ColorLineSettingView(QWidget *parent = nullptr);
    QWidget *lineView() const { return m_lineView; }
    QSizeF lineSize() const { return m_lineSize; }

protected:
    void setupViews() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLine();
    QWidget *m_lineView = nullptr;
    QSizeF m_lineSize;
};
