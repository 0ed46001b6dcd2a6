/*
 * Checks the rows of a settings form: a model works out where the value starts and how high the
 * row is, then a cell lays out its parts from that model. Most expectations are worked out for a
 * row 375 wide with a 30 point margin on the right, using the same text measuring helper for
 * titles and long texts. Cells are often given a second model, which shows what is rebuilt, what
 * is kept and what is ignored. Delegates are locals of a test, so they are detached before they go
 * out of scope.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Forms/CommonSettingCell.h"
#include "Controls/Forms/ImageSettingCell.h"
#include "Controls/Forms/NSLineInfo.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Switch.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

using platform::TableViewCell;

namespace {

// The title goes through its setter because that also measures left(); the kind and the content
// are plain fields and can be set in any order.
NSSettingObjectPtr row(quint64 type, const QString &title, const QVariant &content = {})
{
    auto model = std::make_shared<NSSettingObject>();
    model->setTitle(title);
    model->settingType = type;
    model->content = content;
    return model;
}

// The expected left() of a titled row: the title's width at size 17, measured within 300, plus 50.
// It does not fit an empty title, where a new model's left() stays 0 rather than 50.
double titleLeft(const QString &title)
{
    return TextSizing::sizeWithFont(title, TextSizing::systemFontOfSize(17), 300).width() + 50;
}

// Keeps the tapped cells in order of arrival; the pointers are not owned and are only good while
// the window keeps its cells.
struct RecordingSettingDelegate : SettingCellDelegate
{
    void userButtonClick(SettingCell *cell, QPushButton *) override { taps.append(cell); }
    QList<SettingCell *> taps;
};

// Notes only the new on/off value, since the test has a single switch that could have sent it.
struct RecordingCommonDelegate : CommonSettingCellDelegate
{
    void accessoryValueChanged(CommonSettingCell *, bool on) override { values.append(on); }
    QList<bool> values;
};

class FormRowsTest : public ControlsTest
{
protected:
    // The kind is passed apart from the model, so callers must give the same number to both. The
    // frame takes its height from the model before the cell sees it, so the layout is checked at
    // the row's real height. The window is the cell's parent and deletes it, which is why no test
    // does.
    SettingCell *shown(quint64 type, const NSSettingObjectPtr &model, int top = 64)
    {
        auto *cell = new SettingCell(TableViewCell::Style::Default, QStringLiteral("setting%1").arg(type), type,
                                     window.get());
        cell->setGeometry(0, top, 375, int(model->cellHeight()));
        cell->setSettingObject(model);
        cell->show();
        return cell;
    }
};

} // namespace

TEST_F(FormRowsTest, ModelReadsItsDictionaryAndMeasuresWhereTheValueStarts)
{
    // The values are of mixed types on purpose: a number for the kind, a real bool for canEdit and
    // the string "1" for showDisclosure, which has to read as true.
    const QVariantMap dictionary{
        {QStringLiteral("title"), QStringLiteral("昵称")},    {QStringLiteral("icon"), QStringLiteral("icon_sun")},
        {QStringLiteral("menuId"), QStringLiteral("nick")},   {QStringLiteral("settingType"), 1},
        {QStringLiteral("rightOffset"), 10.5},                {QStringLiteral("canEdit"), true},
        {QStringLiteral("showDisclosure"), QStringLiteral("1")},
    };
    const NSSettingObject model(dictionary);
    EXPECT_EQ(model.title(), QStringLiteral("昵称"));
    EXPECT_EQ(model.icon, QStringLiteral("icon_sun"));
    EXPECT_EQ(model.menuId, QStringLiteral("nick"));
    EXPECT_EQ(model.settingType, 1u);
    EXPECT_FLOAT_EQ(model.rightOffset, 10.5f);
    EXPECT_TRUE(model.canEdit);
    EXPECT_TRUE(model.showDisclosure);
    EXPECT_FLOAT_EQ(model.left(), float(titleLeft(QStringLiteral("昵称"))));
    EXPECT_FALSE(model.content.isValid()) << "content is never read from the dictionary";

    const NSSettingObject empty(QVariantMap{});
    EXPECT_EQ(empty.settingType, 0u);
    EXPECT_FALSE(empty.canEdit);
    EXPECT_EQ(empty.left(), 0);
    // Unlike the empty model above, whose left() is 0, this one has already been measured, and
    // clearing its title must not reset that.
    NSSettingObject kept(dictionary);
    kept.setTitle(QString());
    EXPECT_FLOAT_EQ(kept.left(), model.left()) << "an empty title leaves left as it was";
}

TEST_F(FormRowsTest, RowHeightsFollowTheKindWith44AsTheFloor)
{
    const QString longText = QStringLiteral("这是一段很长的个人简介，用来说明多行文本的行会随着文字的增加而变高，直到全部显示出来为止。");
    auto wrapped = row(2, QStringLiteral("简介"), longText);
    // The room left for the text: the row's 375 less the title's part and the 30 point margin. The
    // model has to wrap at this same width, or the heights below would differ.
    const double width = 375 - wrapped->left() - 30;
    const double textHeight = TextSizing::sizeWithFont(longText, TextSizing::systemFontOfSize(15), float(width)).height();
    struct Case
    {
        NSSettingObjectPtr model;
        float want;
        const char *why;
    } cases[] = {
        {row(3, QStringLiteral("头像")), 80, "an avatar row is 80"},
        {row(2, QStringLiteral("简介"), QStringLiteral("短")), 44, "one line of wrapped text is 44, not less"},
        {wrapped, float(textHeight + 20), "a long text grows by its wrapped height plus 20"},
        {row(2, QStringLiteral("简介"), QVariant(12)), 44, "content that is not text is 44"},
        {row(0, QStringLiteral("空")), 44, "no value view"},
        {row(9, QStringLiteral("未知")), 44, "unknown kinds are kind 0"},
    };
    // Guards the long text case: only a text that really wraps gives more than 40, and 40 + 20 =
    // 60 is clear of the floor of 44. With a shorter text the case could pass on the floor alone.
    ASSERT_GT(textHeight, 40);
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(c.model->cellHeight(), c.want) << c.why;
}

TEST_F(FormRowsTest, ValueViewStartsAtLeftAndKeepsThirtyPointsOnTheRight)
{
    auto plain = row(1, QStringLiteral("昵称"), QStringLiteral("小明"));
    SettingCell *cell = shown(1, plain);
    auto *view = qobject_cast<SingleTextSettingView *>(cell->settingView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(cell->customSettingView(), cell->settingView());
    EXPECT_EQ(view->x(), qRound(plain->left()));
    // QRect::right() is x + width - 1, so one is added to get the true edge, 345.
    EXPECT_EQ(view->geometry().right() + 1, 375 - 30);
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("小明"));
    // The label is 20 high with 12 above it, which centres it in a row of 44: 12 + 20 + 12.
    EXPECT_EQ(view->textLabel()->geometry(), QRect(0, 12, view->width(), 20));

    // The offset moves only the right edge: -10 ends the view at 335 and 10 at 355. The left edge
    // must stay at the title's measure, so the view gets narrower or wider instead of sliding.
    for (float offset : {-10.0f, 10.0f}) {
        auto moved = row(1, QStringLiteral("昵称"), QStringLiteral("小明"));
        moved->rightOffset = offset;
        cell->setSettingObject(moved);
        EXPECT_EQ(cell->settingView()->geometry().right() + 1, qRound(375 - 30 + offset)) << offset;
        EXPECT_EQ(cell->settingView()->x(), qRound(plain->left()));
    }
    auto untitled = row(1, QString(), QStringLiteral("x"));
    cell->setSettingObject(untitled);
    EXPECT_EQ(cell->settingView()->x(), 0) << "without a title the value view starts at the edge";

    // The view pointer fetched at the start is read again below, so this part also relies on the
    // cell keeping its value view when the next model is of the same kind.
    auto rich = row(1, QStringLiteral("等级"), QStringLiteral("plain"));
    rich->attributedString.append({QStringLiteral("LV5"), TextSizing::boldSystemFontOfSize(15), QColor(Qt::red)});
    cell->setSettingObject(rich);
    EXPECT_EQ(view->textLabel()->textFormat(), Qt::RichText) << "the attributed text wins over content";
    EXPECT_TRUE(view->textLabel()->text().contains(QStringLiteral("LV5")));
    EXPECT_FALSE(view->textLabel()->text().contains(QStringLiteral("plain")));
}

// Kind 0 has no value view, yet the title, icon, selection style and disclosure arrow still have
// to follow the model, in both directions.
TEST_F(FormRowsTest, KindZeroKeepsTheCellsOwnPartsWithoutAValueView)
{
    auto model = row(0, QStringLiteral("清除缓存"));
    model->canEdit = true;
    model->showDisclosure = true;
    model->icon = QStringLiteral("icon_sun");
    SettingCell *cell = shown(0, model);
    EXPECT_EQ(cell->settingView(), nullptr);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("清除缓存"));
    EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::Gray);
    EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_FALSE(cell->imageView()->image().isNull());
    model->canEdit = false;
    model->showDisclosure = false;
    // The same model object is changed and set again. A setter that returned early for an
    // unchanged pointer would leave the grey selection and the arrow in place.
    cell->setSettingObject(model);
    EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::None);
    EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::None);
}

TEST_F(FormRowsTest, IconsRunRightToLeftAtSeventyPercentThreePointsApart)
{
    // One name appears twice, so icons cannot be told apart by picture; the tag, 1000 plus the
    // index in the list, does that.
    const QStringList names{QStringLiteral("icon_sun"), QStringLiteral("icon_mountain"), QStringLiteral("icon_sun")};
    SettingCell *cell = shown(4, row(4, QStringLiteral("徽章"), names));
    auto *view = qobject_cast<MultiIconsSettingView *>(cell->settingView());
    ASSERT_NE(view, nullptr);
    QList<QRect> frames;
    for (int i = 0; i < 3; ++i) {
        auto *icon = qobject_cast<platform::ImageView *>(CellStyle::childWithTag(view, 1000 + i));
        ASSERT_NE(icon, nullptr);
        frames.append(icon->geometry());
        EXPECT_EQ(icon->property("tag").toInt(), 1000 + i);
    }
    EXPECT_EQ(frames[0].right() + 1, view->width()) << "the first name is rightmost";
    // Each icon ends 3 points before the one to its right begins; right() + 1 is again the true
    // edge.
    EXPECT_EQ(frames[1].right() + 1, frames[0].left() - 3);
    EXPECT_EQ(frames[2].right() + 1, frames[1].left() - 3) << "the third is leftmost";
    // The icon is expected at 70 percent of a width of 40, which is 28.
    EXPECT_EQ(frames[0].width(), int(40 * 0.7));

    cell->setSettingObject(row(4, QStringLiteral("徽章"), QStringList{QStringLiteral("icon_sun")}));
    // Icons released with deleteLater remain children until this runs, and findChildren would
    // count them along with the new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->findChildren<platform::ImageView *>().size(), 1) << "a new model rebuilds the icons";
}

TEST_F(FormRowsTest, LineSampleEndsTwentyPointsBeforeTheRightEdge)
{
    NSLineInfo info{QSizeF(60, 5), QStringLiteral("0xff55ba5c")};
    SettingCell *cell = shown(5, row(5, QStringLiteral("导航轨迹"), QVariant::fromValue(info)));
    auto *view = qobject_cast<ColorLineSettingView *>(cell->settingView());
    ASSERT_NE(view, nullptr);
    // The sample is 60 wide and ends 20 before the edge, so it starts at width - 80. Vertically
    // (44 - 5) / 2 = 19.5 is rounded to 20.
    EXPECT_EQ(view->lineView()->geometry(), QRect(view->width() - 80, qRound((44 - 5) / 2.0), 60, 5));
    // In 0xff55ba5c the last six digits are red, green and blue; the result is opaque.
    EXPECT_EQ(platform::backgroundColor(view->lineView()), QColor(0x55, 0xba, 0x5c));
    // The cell still holds the first line's size, so 60 by 5 afterwards shows that a string
    // neither changed nor cleared it.
    cell->setSettingObject(row(5, QStringLiteral("导航轨迹"), QStringLiteral("not a line")));
    EXPECT_EQ(view->lineSize(), QSizeF(60, 5)) << "content of the wrong kind is ignored";
}

TEST_F(FormRowsTest, AvatarShowsAnImageAndReportsTapsToADelegate)
{
    QImage picture(66, 66, QImage::Format_ARGB32);
    picture.fill(QColor(200, 80, 40));
    auto model = row(3, QStringLiteral("头像"), picture);
    SettingCell *cell = shown(3, model);
    auto *view = qobject_cast<IconSettingView *>(cell->settingView());
    ASSERT_NE(view, nullptr);
    // The button is 66 square with 10 to its right, hence width - 76, and (80 - 66) / 2 = 7 above
    // it in the avatar row.
    EXPECT_EQ(view->userButton()->geometry(), QRect(view->width() - 76, 7, 66, 66));
    EXPECT_FALSE(view->userButton()->icon().isNull());
    // This click comes before a delegate is set: it has to pass without one, and it must not turn
    // up later, as exactly one tap is expected.
    view->userButton()->click();
    RecordingSettingDelegate delegate;
    cell->setDelegate(&delegate);
    view->userButton()->click();
    ASSERT_EQ(delegate.taps.size(), 1);
    EXPECT_EQ(delegate.taps.first(), cell);

    auto lines = row(2, QStringLiteral("简介"), QStringLiteral("户外爱好者，喜欢徒步和露营，走过很多山。"));
    // The next two rows are stacked below the avatar row only for the picture: 64 + 80 is its
    // bottom, and the last row starts after the measured height of this one.
    shown(2, lines, 64 + 80);
    NSLineInfo info{QSizeF(60, 4), QStringLiteral("0xffa810e8")};
    shown(5, row(5, QStringLiteral("记录轨迹"), QVariant::fromValue(info)), 64 + 80 + int(lines->cellHeight()));
    testing_support::renderToPng(*window, QStringLiteral("Forms/SettingCell-kinds"));
    // The cell belongs to the window and outlives the delegate, a local of this test, so the
    // pointer is cleared here.
    cell->setDelegate(nullptr);
}

// The subtitle sits beside the title by default and below it for cell type 3. Models are built on
// the stack to check the measures, then copied into shared pointers, which is what the cells take.
TEST_F(FormRowsTest, CommonRowsPlaceTheSubtitleByCellType)
{
    NSCommonSettingObject plain(QVariantMap{{QStringLiteral("title"), QStringLiteral("语音播报")},
                                            {QStringLiteral("subTitle"), QStringLiteral("每公里")},
                                            {QStringLiteral("accessoryType"), 1},
                                            {QStringLiteral("canSelected"), true}});
    EXPECT_FLOAT_EQ(plain.left(), float(plain.titleSize().width() + 25));
    EXPECT_FLOAT_EQ(plain.cellHeight(), 44);

    // Cell type 3 alone is not enough to measure the subtitle: until the accessory type is 2, the
    // switch, the row stays at 44 and the subtitle's size is empty.
    NSCommonSettingObject under;
    under.setTitle(QStringLiteral("自动暂停"));
    under.cellType = 3;
    under.subTitle = QStringLiteral("静止时自动暂停记录");
    EXPECT_FLOAT_EQ(under.cellHeight(), 44) << "no switch: 44";
    EXPECT_EQ(under.subTitleSize(), QSizeF()) << "and nothing measured under the title";

    under.accessoryType = 2;
    under.subTitle = QStringLiteral("开启后，在您长时间没有移动的时候会自动暂停记录，移动后自动继续，"
                                    "以免记录下太多没有意义的轨迹点，请按需要选择。");
    const float tall = under.cellHeight();
    // The subtitle wraps at 375 - 86 = 289, which leaves room for the switch on the right.
    const QSizeF sub = TextSizing::sizeWithFont(under.subTitle, TextSizing::systemFontOfSize(14), 375 - 86);
    // The height is the title, a gap of 5, the wrapped subtitle and 30 of padding; the check after
    // it makes sure the floor of 44 was not what matched.
    EXPECT_FLOAT_EQ(tall, float(under.titleSize().height() + 5 + sub.height() + 30));
    EXPECT_GT(tall, 44);

    auto first = std::make_shared<NSCommonSettingObject>(plain);
    CommonSettingCell line(TableViewCell::Style::Default, QStringLiteral("common"), window.get());
    line.setGeometry(0, 64, 375, 44);
    line.setSettingObject(first);
    line.show();
    EXPECT_EQ(line.accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_EQ(line.selectionStyle(), TableViewCell::SelectionStyle::Gray);
    EXPECT_EQ(line.subTitleLabel()->x(), int(first->left()));
    EXPECT_EQ(line.subTitleLabel()->width(), int(375 - first->left() - 30));
    EXPECT_EQ(line.mainTitleLabel()->x(), 16);

    auto second = std::make_shared<NSCommonSettingObject>(under);
    second->accessoryValue = true;
    CommonSettingCell below(TableViewCell::Style::Default, QStringLiteral("common"), window.get());
    // This row starts at 64 + 44 = 108, directly under the first one, so the two do not overlap in
    // the picture.
    below.setGeometry(0, 108, 375, int(tall));
    below.setSettingObject(second);
    below.show();
    RecordingCommonDelegate delegate;
    below.setDelegate(&delegate);
    ASSERT_NE(below.switchView(), nullptr);
    EXPECT_TRUE(below.switchView()->isOn());
    EXPECT_EQ(below.switchView()->x(), 375 - 60);
    // bottom() + 1 is the title's true lower edge, and the 5 is the same gap that the height above
    // counts.
    EXPECT_EQ(below.subTitleLabel()->geometry().topLeft(), QPoint(16, below.mainTitleLabel()->geometry().bottom() + 1 + 5));
    testing_support::renderToPng(*window, QStringLiteral("Forms/CommonSettingCell-layouts"));

    // The tap is sent to the window at the switch's centre, so it also needs the switch to be
    // where the layout puts it with nothing covering it.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(below.switchView()));
    ASSERT_EQ(delegate.values, QList<bool>{false}) << "turning it off reports off";
    EXPECT_TRUE(second->accessoryValue.toBool()) << "the model is the screen's to change";
    // Locals are destroyed in reverse order, so the delegate goes before the cell and must be
    // detached first.
    below.setDelegate(nullptr);
}

TEST_F(FormRowsTest, PictureRowIsASquareThirtyPointsFromTheRight)
{
    QImage cover(120, 80, QImage::Format_ARGB32);
    cover.fill(QColor(40, 120, 200));
    auto model = row(0, QStringLiteral("封面"), cover);
    ImageSettingCell cell(TableViewCell::Style::Default, QStringLiteral("image"), window.get());
    cell.setGeometry(0, 64, 375, 80);
    cell.setSettingObject(model);
    cell.show();
    EXPECT_EQ(cell.textLabel()->text(), QStringLiteral("封面"));
    EXPECT_EQ(cell.pictureView()->image(), cover);
    // The picture lies in the content view, so its position is mapped to the cell before
    // comparing. It starts at 375 - 90 = 285 and ends at 345, 30 from the edge, with 10 above and
    // below in a row of 80.
    const QRect inCell(cell.contentView()->mapTo(&cell, cell.pictureView()->pos()), cell.pictureView()->size());
    EXPECT_EQ(inCell, QRect(375 - 90, 10, 60, 60));

    // A number is not a picture source and changes nothing, while the string "0" below is read as
    // a file id and clears the picture.
    cell.setSettingObject(row(0, QStringLiteral("封面"), QVariant(42)));
    EXPECT_EQ(cell.pictureView()->image(), cover) << "other content leaves the picture";
    cell.setSettingObject(row(0, QStringLiteral("封面"), QStringLiteral("0")));
    EXPECT_TRUE(cell.pictureView()->image().isNull()) << "file id 0 loads nothing and shows no picture";
}
