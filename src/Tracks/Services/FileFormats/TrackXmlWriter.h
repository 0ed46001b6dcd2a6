#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// The writer under the KML and GPX writers: the bytes QXmlStreamWriter writes with
// auto-formatting at an indent of one space, gathered in one buffer of 1 MiB that goes to the
// device each time it fills, so a document of any length holds no more than that (a long
// run's blocks go to the device from the buffers they were formatted in). Per-point values
// (numbers, dates) are formatted straight into the buffer.
// Names are the caller's string literals, qualified as they are to be written ("gx:Track");
// a namespace declaration is an attribute of its element. Texts that need escaping, or that
// hold a character XML cannot carry, are escaped by QXmlStreamWriter itself, so its rules and
// its refusals stay exactly as they are.
class TrackXmlWriter
{
public:
    explicit TrackXmlWriter(QIODevice *device);
    TrackXmlWriter(const TrackXmlWriter &) = delete;
    TrackXmlWriter &operator=(const TrackXmlWriter &) = delete;
    TrackXmlWriter(TrackXmlWriter &&) noexcept = default; // the bytes stay where they are

    void startDocument(); // version 1.0, UTF-8
    void startElement(std::string_view name);
    void endElement();
    // Closes what is open, ends the last line and hands the rest to the device; false when
    // any text could not be written or the device refused bytes.
    bool endDocument();
    bool hasError() const { return m_error; }

    void attribute(std::string_view name, const QString &value);
    // A value of characters that need no escaping (ASCII letters, digits, punctuation
    // but " < > &), such as a namespace name or a number.
    void plainAttribute(std::string_view name, std::string_view value);

    void text(const QString &text);
    void textElement(std::string_view name, const QString &text);
    void plainTextElement(std::string_view name, std::string_view text);

    // Element text made piece by piece: openText() once, then the pieces.
    void openText() { finishStart(true); }
    void appendPlain(std::string_view bytes);
    // "%f" of the value (KmlText::appendFixed).
    void appendFixed(double value);
    // yyyy-MM-ddTHH:mm:ssZ (KmlText::dateTimeText).
    void appendDateTime(qint64 secondsSince1970);
    void fixedTextElement(std::string_view name, double value);

    // Items 0 to count-1 of a run, each written by item(writer, i) through the calls above and
    // each leaving the writer as the one before left it (an element, or a piece of text). The
    // first is written here; the others, in a long run, are formatted in blocks on threads of
    // the run's own and written in order, so the bytes are the same as written one by one.
    template <class Item>
    void run(qint64 count, const Item &item);

private:
    // A block of a run holds about this many bytes: long enough that starting its thread
    // costs little beside it, short enough that the blocks waiting hold little.
    static constexpr qint64 kRunBlockBytes = 256 * 1024;

    // A writer into memory in the state of another, for the blocks of a run.
    explicit TrackXmlWriter(const TrackXmlWriter &state, qsizetype reserve);
    // Empty again and in that state, its bytes kept for the next block.
    void restart(const TrackXmlWriter &state);
    // A block's bytes after what this writer holds; its errors are this writer's. False once
    // the writer has failed: the run stops there.
    [[nodiscard]] bool writeBlock(const TrackXmlWriter &block);
    void grow(qsizetype bytes);

    bool finishStart(bool contents);
    void indent(std::size_t level);
    char *room(qsizetype bytes)
    {
        return m_used + bytes <= m_buffer.size() ? m_data + m_used : roomAfterFlush(bytes);
    }
    char *roomAfterFlush(qsizetype bytes);
    void put(std::string_view bytes)
    {
        if (m_used + qsizetype(bytes.size()) <= m_buffer.size()) {
            std::memcpy(m_data + m_used, bytes.data(), bytes.size());
            m_used += qsizetype(bytes.size());
        } else {
            putAfterFlush(bytes);
        }
    }
    void putAfterFlush(std::string_view bytes);
    void putEscaped(const QString &text, bool attribute);
    void flush();

    QIODevice *m_device;
    QByteArray m_buffer;
    char *m_data;
    qsizetype m_used = 0;
    qint64 m_flushed = 0; // bytes handed to the device
    std::vector<std::string_view> m_open;
    bool m_inStart = false;
    bool m_wroteSomething = false;
    bool m_lastWasStart = false;
    bool m_error = false;
};

template <class Item>
void TrackXmlWriter::run(qint64 count, const Item &item)
{
    if (count <= 0)
        return;
    const qint64 before = m_flushed + m_used;
    item(*this, 0);
    // The first item's bytes are the size of every other's, near enough.
    const qint64 itemBytes = std::max<qint64>(1, m_flushed + m_used - before);
    const qint64 blockItems = std::clamp<qint64>(kRunBlockBytes / itemBytes, 256, 65536);
    const qint64 blocks = (count - 1 + blockItems - 1) / blockItems;
    const int threads = int(std::min<qint64>(std::clamp(int(std::thread::hardware_concurrency()), 1, 8), blocks));
    // A refused write ends the run: what is left would go nowhere.
    if (threads < 2) {
        for (qint64 i = 1; i < count && !m_error; ++i)
            item(*this, i);
        return;
    }
    // A few writers in memory, each formatting block after block into the same bytes: no block
    // costs a thread, an allocation or a copy of its own. Block b goes into writer b % buffers
    // once block b - buffers has left for the device, which takes it from where it lies.
    const int buffers = 2 * threads;
    const qsizetype reserve = qsizetype(std::min(blockItems, count - 1) * itemBytes * 5 / 4);
    const TrackXmlWriter state(*this, 0);
    std::vector<std::unique_ptr<TrackXmlWriter>> pool;
    for (int k = 0; k < buffers; ++k)
        pool.emplace_back(new TrackXmlWriter(state, reserve));
    std::vector<qint64> ready(std::size_t(buffers), -1); // the block each writer holds formatted
    std::mutex mutex;
    std::condition_variable room;   // for the workers: a writer is free, or the run ends
    std::condition_variable formed; // for this thread: a block is ready
    qint64 next = 0;    // the next block to format
    qint64 written = 0; // blocks handed to the device
    bool stop = false;
    const auto work = [&] {
        for (;;) {
            qint64 block;
            {
                std::unique_lock lock(mutex);
                room.wait(lock, [&]() -> bool { return stop || next >= blocks || next - written < buffers; });
                if (stop || next >= blocks)
                    return;
                block = next++;
            }
            TrackXmlWriter &out = *pool[std::size_t(block % buffers)];
            out.restart(state);
            const qint64 end = std::min(count, 1 + (block + 1) * blockItems);
            for (qint64 i = 1 + block * blockItems; i < end; ++i)
                item(out, i);
            {
                std::lock_guard lock(mutex);
                ready[std::size_t(block % buffers)] = block;
            }
            formed.notify_one();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (qint64 block = 0; block < blocks && !m_error; ++block) {
        const std::size_t k = std::size_t(block % buffers);
        {
            std::unique_lock lock(mutex);
            formed.wait(lock, [&]() -> bool { return ready[k] == block; });
        }
        if (!writeBlock(*pool[k]))
            break;
        {
            std::lock_guard lock(mutex);
            ready[k] = -1;
            written = block + 1;
        }
        room.notify_one(); // one more block may be formatted
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    room.notify_all();
    for (std::thread &worker : workers)
        worker.join();
}
