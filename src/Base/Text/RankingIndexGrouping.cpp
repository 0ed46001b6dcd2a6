#include "Base/Text/RankingIndexGrouping.h"

#include <QMutex>
#include <QMutexLocker>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace {

struct RankingSurnameReading
{
    char32_t character;
    QChar initial;
    const char *reading;
};

// Surnames whose reading differs from the character's usual one; tested in this order.
constexpr RankingSurnameReading kRankingSurnames[] = {
    {U'曾', u'Z', "zeng"}, {U'解', u'X', "xie"}, {U'仇', u'Q', "qiu"}, {U'朴', u'P', "piao"}, {U'查', u'Z', "zha"},
    {U'能', u'N', "nai"},  {U'乐', u'Y', "yue"}, {U'单', u'S', "shan"}, {U'埼', u'Q', "qi"},  {U'二', u'E', "er"},
};

const RankingSurnameReading *rankingSurnameOf(char32_t character)
{
    for (const RankingSurnameReading &surname : kRankingSurnames) {
        if (surname.character == character)
            return &surname;
    }
    return nullptr;
}

// ICU's Han-Latin transliteration, toneless and lower case, one character at a time. Building
// the transliterator is slow and names repeat their characters, so both are kept.
class RankingPinyinCache
{
public:
    static RankingPinyinCache &instance()
    {
        static RankingPinyinCache cache;
        return cache;
    }

    QString readingOf(char32_t character)
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_readings.constFind(character);
        if (found != m_readings.constEnd())
            return *found;
        QString reading;
        if (m_transliterator) {
            icu::UnicodeString text{UChar32(character)};
            m_transliterator->transliterate(text);
            reading = QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
        }
        m_readings.insert(character, reading);
        return reading;
    }

private:
    RankingPinyinCache()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_transliterator.reset(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII; Lower"), UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m_transliterator.reset();
    }

    QMutex m_mutex;
    std::unique_ptr<icu::Transliterator> m_transliterator;
    QHash<char32_t, QString> m_readings;
};

bool rankingIsAsciiLetterOrDigit(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The reading of one character: ASCII as it is (lowered), anything else through ICU.
QString rankingReadingOf(char32_t character)
{
    if (character < 128)
        return QString(QChar(char16_t(character))).toLower();
    return RankingPinyinCache::instance().readingOf(character);
}

QString rankingFirstInitial(const QString &name)
{
    const char32_t first = name.toUcs4().value(0);
    if (const RankingSurnameReading *surname = rankingSurnameOf(first))
        return QString(surname->initial);
    const QString reading = rankingReadingOf(first);
    if (reading.isEmpty() || !rankingIsAsciiLetterOrDigit(reading.front()))
        return RankingIndexGrouping::kOtherInitial;
    return QString(reading.front().toUpper());
}

QString rankingSearchForm(const QString &text)
{
    QString form = text.toLower();
    form.remove(QLatin1Char(' '));
    return form;
}

// 0 digits, 1 letters, 2 anything else.
int rankingInitialRank(const QString &initial)
{
    const QChar c = initial.isEmpty() ? QChar() : initial.front();
    if (c.unicode() < 128 && c.isDigit())
        return 0;
    if (c.unicode() < 128 && c.isLetter())
        return 1;
    return 2;
}

} // namespace

void RankingIndexGrouping::regroup(const QStringList &names)
{
    if (!m_indexDicCreated) {
        m_indexDic.reserve(38);
        m_indexDicCreated = true;
    }
    m_indexDic.clear();
    m_names = names;
    m_grouped.clear();
    m_searchKeys.clear();
    m_searchKeysBuilt = false;
    QStringList initials;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        const QString initial = initialOf(name, 1);
        auto group = m_indexDic.find(initial);
        if (group == m_indexDic.end()) {
            initials.append(initial);
            group = m_indexDic.insert(initial, {});
        }
        group->append(i);
        m_grouped.append(i);
    }
    std::sort(initials.begin(), initials.end(), &RankingIndexGrouping::initialLess);
    m_letterIndexArr = initials;
}

int RankingIndexGrouping::rowCount(int section) const
{
    if (section < 0 || section >= m_letterIndexArr.size())
        return 0;
    return int(m_indexDic.value(m_letterIndexArr.at(section)).size());
}

std::optional<int> RankingIndexGrouping::nameIndexAt(int section, int row) const
{
    if (section < 0 || section >= m_letterIndexArr.size())
        return std::nullopt;
    const auto group = m_indexDic.constFind(m_letterIndexArr.at(section));
    if (group == m_indexDic.constEnd() || row < 0 || row >= group->size())
        return std::nullopt;
    return group->at(row);
}

void RankingIndexGrouping::buildSearchKeys() const
{
    if (m_searchKeysBuilt)
        return;
    m_searchKeys.reserve(m_grouped.size());
    for (const int index : m_grouped) {
        const QString &name = m_names.at(index);
        m_searchKeys.append({rankingSearchForm(name), pinyinOf(name), rankingSearchForm(initialsOf(name))});
    }
    m_searchKeysBuilt = true;
}

QList<int> RankingIndexGrouping::filter(const QString &text) const
{
    const QString wanted = rankingSearchForm(text);
    if (wanted.isEmpty())
        return m_grouped;
    buildSearchKeys();
    QList<int> found;
    for (int i = 0; i < m_grouped.size(); ++i) {
        const SearchKey &key = m_searchKeys.at(i);
        if (key.name.startsWith(wanted) || key.reading.startsWith(wanted) || key.initials.startsWith(wanted))
            found.append(m_grouped.at(i));
    }
    return found;
}

QString RankingIndexGrouping::initialOf(const QString &name, int count)
{
    if (count < 0 || name.size() < count || name.isEmpty())
        return {};
    return rankingFirstInitial(name).repeated(std::max(count, 1));
}

bool RankingIndexGrouping::searchResult(const QString &string, const QString &text)
{
    return string.startsWith(text, Qt::CaseInsensitive);
}

QString RankingIndexGrouping::pinyinOf(const QString &name)
{
    QString reading;
    const QList<uint> characters = name.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t character = characters.at(i);
        if (character == U' ')
            continue;
        const RankingSurnameReading *surname = i == 0 ? rankingSurnameOf(character) : nullptr;
        reading += surname ? QLatin1String(surname->reading) : rankingReadingOf(character);
    }
    return reading.remove(QLatin1Char(' '));
}

QString RankingIndexGrouping::initialsOf(const QString &name)
{
    QString initials;
    bool inWord = false;
    const QList<uint> characters = name.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t character = characters.at(i);
        if (character < 128) {
            const QChar c{char16_t(character)};
            if (!c.isLetterOrNumber()) {
                inWord = false;
            } else if (!inWord) {
                initials += c.toLower();
                inWord = true;
            }
            continue;
        }
        inWord = false;
        const QString first = i == 0 && rankingSurnameOf(character) ? QString(rankingSurnameOf(character)->initial)
                                                                    : rankingReadingOf(character).left(1);
        initials += first.toLower();
    }
    return initials;
}

bool RankingIndexGrouping::initialLess(const QString &a, const QString &b)
{
    const int rankA = rankingInitialRank(a);
    const int rankB = rankingInitialRank(b);
    if (rankA != rankB)
        return rankA < rankB;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}
