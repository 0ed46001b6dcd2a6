#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QPointer>
#include <QString>

#include <functional>

class KRTextField;
class QPoint;

// Edits one line of text: opens with the keyboard up on a field holding the current value;
// "保存" hands the text back and closes the screen. Going back hands back nothing.
class KOEditTextViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using SaveBlock = std::function<void(KOEditTextViewController *screen, const QString &text)>;

    explicit KOEditTextViewController(QObject *parent = nullptr);
    ~KOEditTextViewController() override;

    // Pushes a new edit screen on from's stack; nothing without both from and saveBlock.
    // An empty title becomes "编辑". Returns the screen pushed, or nullptr.
    static KOEditTextViewController *showEditViewControllerBy(KorvaViewController *from, const QString &title,
                                                              const QString &originText,
                                                              const QString &placeholder, SaveBlock saveBlock);

    KRTextField *textEditView() const { return m_textEditView; }
    QString originText() const { return m_originText; }
    void setOriginText(const QString &text) { m_originText = text; }
    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString &placeholder) { m_placeHolder = placeholder; }
    SaveBlock saveBlock() const { return m_saveBlock; }
    void setSaveBlock(SaveBlock block) { m_saveBlock = std::move(block); }

    // The "保存" button.
    void saveTheTrackInfo();
    // A tap at point (in the screen's view) outside the field closes the keyboard.
    void handleTapGesture(const QPoint &point);
    void editViewDidEndOnExit();

    static constexpr int kFieldTop = 64 + 20;
    static constexpr int kFieldHeight = 44;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<KRTextField> m_textEditView;
    QString m_originText;
    QString m_placeHolder;
    SaveBlock m_saveBlock;
};
