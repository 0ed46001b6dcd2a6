/*
 * Builds a one-text editor in a scroll view, sends the text to the server and closes once the
 * server accepts it. Typing reaches didChangeText, which records the change and enables the save
 * button; saveBtnClick sends the text, and a successful reply hands it to the success block before
 * leave() pops the screen. Going back with changed text passes through askToSave instead, whose
 * answers lead to the same saveBtnClick or leave(). m_operation is set exactly while a save is
 * running, and m_leaving lets the final pop through without another question.
 */
#include "Outings/Screens/Resume/EditResumeStateViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/ScrollView.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QPushButton>
#include <QTextEdit>

namespace {
using platform::keytext::text;

// The vertical layout adds up from these: the editor takes 0 to 150, the sample button starts 20
// lower at 170, and the sample panel opens under it at 210.
constexpr double kResumeTextEditorHeight = 150;
constexpr double kResumeSampleButtonHeight = 40;
// Seconds between dismissing the keyboard and showing the question, so the alert does not appear
// while the keyboard is still going away.
constexpr double kResumeAskDelayWithKeyboard = 0.5;

// Spaces and line breaks alone count as blank here, while the save button's enabled state only
// looks at isEmpty(). Text of two spaces therefore enables the button but is stopped in
// saveBtnClick.
bool isBlankResumeText(const QString &text) { return text.trimmed().isEmpty(); }

QWidget *resumeTextLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    platform::setBackgroundColor(line, Palette::color(PaletteRole::FieldLine));
    return line;
}
} // namespace

EditResumeStateViewController::EditResumeStateViewController(qint64 type, const std::optional<QString> &text, QObject *parent)
    : KorvaViewController(parent)
    , m_type(type)
    , m_preText(text)
{
    setHidesBottomBarWhenPushed(true);
}

// The editor view calls back through a plain delegate pointer, so it is detached in case it
// outlives this object. m_editView is null by itself if the view was destroyed first.
EditResumeStateViewController::~EditResumeStateViewController()
{
    if (m_editView)
        m_editView->setDelegate(nullptr);
}

QString EditResumeStateViewController::titleWord(qint64 type)
{
    switch (type) {
    case 1: return text("户外足迹");
    case 2: return text("领队风格");
    case 3: return text("其他说明");
    default: return text("户外履历");
    }
}

// Fills the %1 in getPlaceholder. The wording for the style differs from titleWord, so the two
// switches cannot be merged.
QString EditResumeStateViewController::placeholderKind(qint64 type)
{
    switch (type) {
    case 1: return text("户外足迹");
    case 2: return text("领队特点或风格");
    case 3: return text("其他说明");
    default: return QString();
    }
}

QString EditResumeStateViewController::modelText(qint64 type)
{
    switch (type) {
    case 1:
        return text("我从2004年开始接触户外，2008年创立了本地的户外俱乐部并一直带队至今，累计带队200次以上。"
                   "走过的线路和山峰有：武功山、鳌太线、贡嘎环线、四姑娘山二峰、雨崩、稻城亚丁、虎跳峡、"
                   "雅丹魔鬼城、太白山、黄山西海大峡谷、徽杭古道、大鹏半岛东西涌、龙脊梯田、五台山、"
                   "长白山西坡、梅里雪山外转、冈仁波齐转山、麦理浩径、阿尔山、秦岭子午古道、泰山、华山等。");
    case 2:
        return text("速度不快，体力还行，耐力很好；喜爱风景的线路，走走停停，行行摄摄；不擅长组织娱乐活动；"
                   "喜欢与平等、自助、信任、具有与活动相符的能力和装备的驴友同行。");
    default: return QString();
    }
}

// Whether a text was passed decides the prefix, not whether it has content: type 1 with nullopt
// gives "添加户外足迹", while an empty but present string gives "编辑户外足迹".
QString EditResumeStateViewController::getTitle() const
{
    return (m_preText ? text("编辑") : text("添加")) + titleWord(m_type);
}

QString EditResumeStateViewController::getPlaceholder() const
{
    return text("请填写%1（限500以内）").arg(placeholderKind(m_type));
}

QString EditResumeStateViewController::getModelText() const { return modelText(m_type); }

void EditResumeStateViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(getTitle());
    QPointer<EditResumeStateViewController> self(this);
    auto *save = new platform::BarButtonItem(text("保存"), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->saveBtnClick();
                                             });
    // Starts disabled even when an existing text is opened; only a change reported to
    // didChangeText enables it.
    save->setEnabled(false);
    navigationItem()->setRightBarButtonItem(save);
    auto &center = platform::NotificationCenter::defaultCenter();
    // The flag turns on once the keyboard is fully up and off as soon as it starts to hide.
    // navigationControllerShouldPopBack relies on it to choose between asking at once and asking
    // after a delay.
    center.observe<platform::KeyboardDidShowNote>(this, [this](const platform::KeyboardDidShowNote &) { keyboardDidShow(); });
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &) { keyboardDidHide(); });
    setupViews();
}

void EditResumeStateViewController::setupViews()
{
    auto *scroll = new platform::ScrollView(view());
    platform::setBackgroundColor(scroll, Palette::color(PaletteRole::Paper));
    scroll->setAlwaysBounceVertical(true);
    scroll->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    m_scrollView = scroll;

    auto *editor = new TeamTextEditView;
    editor->setTextCountLimit(kTextLimit);
    editor->setPlaceholder(getPlaceholder());
    // The text goes in before the delegate, so the opening text is no change of the user's.
    editor->setText(m_preText.value_or(QString()));
    editor->setDelegate(this);
    m_editView = editor;
    // The width of 320 here and below is only a starting value; layoutViews at the end of this
    // method replaces it with the real one.
    scroll->addSubviewInContent(editor, QRectF(0, 0, 320, kResumeTextEditorHeight));
    m_editLine = resumeTextLine(nullptr);
    scroll->addSubviewInContent(m_editLine, QRectF(0, kResumeTextEditorHeight, 320, 0.5));

    // The notes type has no sample text, so neither button nor panel is made. A null
    // m_showModelButton is what tells layoutViews and showModelBtnClick that the sample views do
    // not exist.
    if (m_type != 3) {
        auto *button = new QPushButton(text("看看他们是怎么写的"));
        button->setFont(KitStyle::font(FontRole::Text));
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: none; border-top: 1px solid %2;"
                                             " border-bottom: 1px solid %2; text-align: left; padding-left: 12px; }")
                                  .arg(Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::FieldLine)));
        connect(button, &QPushButton::clicked, this, [this] { showModelBtnClick(); });
        m_showModelButton = button;
        scroll->addSubviewInContent(button, QRectF(0, kResumeTextEditorHeight + 20, 320, kResumeSampleButtonHeight));

        auto *panel = new QWidget;
        platform::setBackgroundColor(panel, Qt::white);
        auto *sample = new QTextEdit(panel);
        sample->setReadOnly(true);
        sample->setFrameShape(QFrame::NoFrame);
        sample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sample->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sample->setFont(KitStyle::font(FontRole::Body));
        sample->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: %1; }")
                                  .arg(Palette::css(PaletteRole::TextSubtle)));
        sample->setPlainText(getModelText());
        m_modelTextView = sample;
        m_whiteView = panel;
        scroll->addSubviewInContent(panel, QRectF(0, kResumeTextEditorHeight + 20 + kResumeSampleButtonHeight, 320, 40));
        panel->hide();
        sample->hide();
    }
    layoutViews();
}

void EditResumeStateViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    layoutViews();
}

// Places everything by hand and sets the scrollable height to match. For a width of 320 and a
// sample text 200 high, the panel runs from 210 to 450, so the content ends at 450 when it is
// shown and at 210 when hidden. Without sample views it ends at 151, just below the line.
void EditResumeStateViewController::layoutViews()
{
    // setupViews creates the scroll view before the others, so without it there is nothing to
    // place.
    if (!m_scrollView)
        return;
    // A view not yet given a size would yield a width of 0; at least 1 keeps the rectangles and
    // the text measurement valid.
    const double w = std::max(1, view()->width());
    // The text starts below a see-through bar, not under it.
    m_scrollView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
    m_editView->setGeometry(QRectF(0, 0, w, kResumeTextEditorHeight).toRect());
    m_editLine->setGeometry(QRect(0, int(kResumeTextEditorHeight), int(w), 1));
    double bottom = kResumeTextEditorHeight + 1;
    if (m_showModelButton) {
        const double buttonTop = kResumeTextEditorHeight + 20;
        m_showModelButton->setGeometry(QRectF(0, buttonTop, w, kResumeSampleButtonHeight).toRect());
        // Measured at w - 14, the same width the sample view gets below. If one changes the other
        // must follow, or the lines wrap differently from the measured height and the text is cut
        // off, as its scroll bars are turned off.
        const double textHeight =
            TextSizing::heightWithFont(getModelText(), KitStyle::font(FontRole::Body), std::max(1.0, w - 14));
        const double panelTop = buttonTop + kResumeSampleButtonHeight;
        m_whiteView->setGeometry(QRectF(0, panelTop, w, textHeight + 40).toRect());
        m_modelTextView->setGeometry(QRectF(8, 0, std::max(1.0, w - 14), textHeight + 40).toRect());
        bottom = m_whiteView->isVisible() ? panelTop + textHeight + 40 : panelTop;
    }
    m_scrollView->setContentSize(QSizeF(w, bottom));
}

void EditResumeStateViewController::showModelBtnClick()
{
    if (!m_showModelButton)
        return;
    m_modelShown = !m_modelShown;
    const bool shown = m_modelShown;
    m_whiteView->setVisible(shown);
    m_modelTextView->setVisible(shown);
    // Must follow the visibility change, because layoutViews reads the panel's visibility to
    // decide how far the content scrolls.
    layoutViews();
}

// Marks the text as changed for good; typing back to the opening text does not clear the mark. The
// button update is queued on the main thread: emptiness is taken now, but isSaving() is read when
// the task runs, so typing during a save leaves the button disabled.
void EditResumeStateViewController::didChangeText(TeamTextEditView *, const QString &text)
{
    m_hasChangeText = true;
    QPointer<EditResumeStateViewController> self(this);
    platform::Dispatch::asyncOnMain([self, empty = text.isEmpty()] {
        if (!self)
            return;
        if (platform::BarButtonItem *save = self->navigationItem()->rightBarButtonItem())
            save->setEnabled(!empty && !self->isSaving());
    });
}

void EditResumeStateViewController::saveBtnClick()
{
    if (!m_editView)
        return;
    // This local hides the text() lookup function, hence the fully qualified calls in the rest of
    // the method.
    const QString text = m_editView->text();
    if (isBlankResumeText(text)) {
        ViewProgress::showMessage(view(), platform::keytext::text("请输入内容"));
        return;
    }
    platform::Keyboard::instance().dismiss();
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("propertyType"), qint64(m_type));
    // Sent as typed; trimming is used only for the blank check.
    parameters.insert(QStringLiteral("content"), text);
    ViewProgress::startLoading(view());
    // One save at a time: the one it replaces has its answer ignored.
    if (m_operation)
        m_operation->cancel();
    if (platform::BarButtonItem *save = navigationItem()->rightBarButtonItem())
        save->setEnabled(false);
    QPointer<EditResumeStateViewController> self(this);
    // The callback has to know its own operation, which exists only after the call returns, so the
    // pointer is filled in afterwards through this shared holder. It is weak so that the callback
    // does not keep its own operation alive.
    auto running = std::make_shared<std::weak_ptr<HQHTTPRequestOperation>>();
    HttpOperationPtr operation = OutingsHttpHelper::outingAuthenticateResumeEdit(
        parameters, [self, running, text](qint32 code, const QString &message) {
            if (!self)
                return;
            // Only the reply of the current, uncancelled save counts. A late reply from a replaced
            // save would otherwise clear the newer m_operation or close the editor.
            const HttpOperationPtr mine = running->lock();
            if (!mine || mine != self->m_operation || mine->isCancelled())
                return;
            // Cleared before anything else so that isSaving() is already false when the success
            // block runs or the button is enabled again.
            self->m_operation.reset();
            ViewProgress::stopLoading(self->view());
            if (code != 0) {
                ViewProgress::showMessage(self->view(), message.isEmpty() ? platform::keytext::text("网络异常") : message);
                // The button was disabled when sending, so a failure has to enable it for another
                // try. The editor stays open with its text.
                if (platform::BarButtonItem *save = self->navigationItem()->rightBarButtonItem())
                    save->setEnabled(!self->m_editView->text().isEmpty());
                return;
            }
            // Passes the text that was sent, not what the editor holds now, so the receiver shows
            // what the server accepted even if the user typed on meanwhile.
            if (self->m_editSuccessBlock)
                self->m_editSuccessBlock(self, self->m_type, text);
            self->leave();
        });
    *running = operation;
    m_operation = operation;
}

void EditResumeStateViewController::keyboardDidShow() { m_keyBoardlsVisible = true; }

void EditResumeStateViewController::keyboardDidHide() { m_keyBoardlsVisible = false; }

// Lets the pop happen when the editor is already leaving, nothing was changed or the text is
// blank. Otherwise it refuses and leaves the decision to the alert, at once or, with the keyboard
// up, half a second later.
bool EditResumeStateViewController::navigationControllerShouldPopBack()
{
    if (m_leaving || !m_hasChangeText || !m_editView || isBlankResumeText(m_editView->text()))
        return true;
    // Read before dismissing, since hiding the keyboard clears the flag.
    const bool keyboardUp = m_keyBoardlsVisible;
    platform::Keyboard::instance().dismiss();
    if (!keyboardUp) {
        askToSave();
        return false;
    }
    QPointer<EditResumeStateViewController> self(this);
    platform::Dispatch::after(
        kResumeAskDelayWithKeyboard,
        [self] {
            if (self)
                self->askToSave();
        },
        this);
    return false;
}

// Cancel discards the text and leaves; save goes through saveBtnClick, which closes the editor
// only on success, so after a failed save the user is still here.
void EditResumeStateViewController::askToSave()
{
    auto *alert = new platform::AlertController(text("是否保存当前编辑的内容?"), QString(), platform::AlertController::Style::Alert);
    QPointer<EditResumeStateViewController> self(this);
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, [self](const platform::AlertAction &) {
                          if (!self)
                              return;
                          // A save may still be running when the user backs out. Its reply will be
                          // ignored once cancelled and never reach its own stopLoading, so the
                          // indicator is stopped here.
                          if (self->m_operation) {
                              self->m_operation->cancel();
                              self->m_operation.reset();
                              ViewProgress::stopLoading(self->view());
                          }
                          self->leave();
                      }});
    alert->addAction({text("保存"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->saveBtnClick();
                      }});
    presentViewController(alert, true);
}

void EditResumeStateViewController::leave()
{
    // Set before popping, so that navigationControllerShouldPopBack answers true if the pop
    // consults it, rather than raising the question again.
    m_leaving = true;
    GlobalConfig::customerPopBack(*this);
}
