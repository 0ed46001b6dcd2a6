#pragma once

#include <QRectF>
#include <QWidget>

class QLabel;

// A section header: a 15-point gap above a white band holding a title, with a hairline at
// its foot.
class PromptSectionView : public QWidget
{
    Q_OBJECT
public:
    explicit PromptSectionView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);

    QWidget *backgroundView() const { return m_background; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *lineView() const { return m_line; }
    // The hairline in points; the line view covers it on whole pixels.
    QRectF lineFrame() const;
    QRectF backgroundFrame() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_prompt;
    QWidget *m_background;
    QLabel *m_titleLabel;
    QWidget *m_line;
};
