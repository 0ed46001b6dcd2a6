#pragma once

#include "Controls/Alerts/AlertView.h"
#include "Controls/Alerts/LimitedTextView.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <memory>
#include <optional>

class QLabel;
namespace platform {
struct KeyboardFrames;
}

// The program's confirmation alert: its own background, white title, green button titles;
// a second styled alert shown over a first dims the window, and the alert moves out of the
// keyboard's way.
class QXAlertView : public AlertView
{
    Q_OBJECT
public:
    QXAlertView();
    QXAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                const QString &otherButtonTitle);
    ~QXAlertView() override;

    // The styled alert shown last and not yet dismissed.
    static QXAlertView *currentAlert();

    void showInWindow(QWidget *window) override;
    void dismiss() override;

    static QColor programGreen() { return Palette::color(PaletteRole::Brand); }

protected:
    virtual void initialSetup();
    void keyboardWillShow(const platform::KeyboardFrames &note);
    void keyboardWillHide(const platform::KeyboardFrames &note);

private:
    bool m_setUp = false;
};

// A styled alert with a text box, an optional length limit and a live counter.
class QXMultilineAlertView : public QXAlertView
{
    Q_OBJECT
public:
    QXMultilineAlertView();
    QXMultilineAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                         const QString &otherButtonTitle);

    LimitedTextView *textView() const { return m_textView; }
    QLabel *countLabel() const { return m_countLabel; }
    unsigned lengthLimit() const { return m_lengthLimit; }
    void setLengthLimit(unsigned limit);
    bool allowMultipleLine() const { return m_allowMultipleLine; }
    void setAllowMultipleLine(bool allow) { m_allowMultipleLine = allow; }
    bool supportLengthlimit() const { return m_lengthLimit != 0; }
    void refreshCountLabel();

    // The text view's questions: whether to take the change, and after it.
    bool textViewShouldChangeTextInRange(int start, int length, const QString &replacement);
    void textViewDidChange();

    void show() override;

protected:
    void initialSetup() override;

private:
    LimitedTextView *m_textView = nullptr;
    QLabel *m_countLabel = nullptr;
    unsigned m_lengthLimit = 0;
    bool m_allowMultipleLine = false;
};

class QXOption
{
public:
    QString title;
    QImage image;
    qint64 tag = 0;

    static std::shared_ptr<QXOption> optionWithTitle(const QString &title, const QImage &image = {}, qint64 tag = 0);
};
using QXOptionPtr = std::shared_ptr<QXOption>;

// A styled alert with a list of options, single or multiple choice.
class QXOptionAlertView : public QXAlertView, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    QXOptionAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                      const QString &otherButtonTitle);
    ~QXOptionAlertView() override;

    QList<QXOptionPtr> options() const { return m_options; }
    void setOptions(const QList<QXOptionPtr> &options);
    std::optional<QSet<int>> selectedIndexes() const { return m_selected; }
    void setSelectedIndexes(const QSet<int> &indexes);
    bool allowMultipleSelect() const { return m_multiple; }
    void setAllowMultipleSelect(bool allow) { m_multiple = allow; }
    platform::TableView *tableView() const { return m_table; }

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_options.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    QList<QXOptionPtr> m_options;
    std::optional<QSet<int>> m_selected;
    bool m_multiple = false;
    platform::TableView *m_table = nullptr;
};
