#pragma once

#include <QPlainTextEdit>
#include <functional>

// A text editor that asks before every change whether to take it.
class LimitedTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    using ShouldChange = std::function<bool(int start, int length, const QString &replacement)>;
    explicit LimitedTextView(QWidget *parent = nullptr);
    void setShouldChange(ShouldChange shouldChange) { m_shouldChange = std::move(shouldChange); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool ask(const QString &replacement);
    ShouldChange m_shouldChange;
};
